#include "response/ui/compare_dlg.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <cstdio>

#include "formats/translate.h"
#include "platform/file_dialogs.h"
#include "print/print_command.h"
#include "response/response_plot_file.h"

namespace veskarin {

namespace {

// The figure's surface over the frame: it paints the figure and passes the mouse on.
class FigureCanvas : public QWidget {
public:
    FigureCanvas(QWidget* parent, CCompareDlg& dlg) : QWidget(parent), m_dlg(&dlg) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setObjectName(QStringLiteral("figure"));
    }
    void Detach() { m_dlg = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_dlg) return;
        QPainter painter(this);
        m_dlg->PaintFigure(painter, QRectF(rect()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_dlg) m_dlg->PointAt(e->position());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) m_pressed = e->position();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !m_pressed || !m_dlg) return;
        const QPointF from = *m_pressed;
        m_pressed.reset();
        m_dlg->Drag(from, e->position());
    }
    void wheelEvent(QWheelEvent* e) override {
        if (!m_dlg) return;
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0) m_dlg->Wheel(e->position(), steps);
        e->accept();
    }

private:
    CCompareDlg* m_dlg;
    std::optional<QPointF> m_pressed;
};

std::string Printed(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

CCompareDlg::CCompareDlg() : Dialog(IDD_COMPARE) {
    for (int id : {IDC_CMP_MOTION_F, IDC_CMP_MOTION_F1, IDC_CMP_MOTION_F2, IDC_CMP_UNIT_NM,
                   IDC_CMP_UNIT_COUNTS})
        OnCommand(id, Event::Click, [this] { Recompute(); });
    for (int id : {IDC_CMP_LOW, IDC_CMP_HIGH, IDC_CMP_POINTS})
        OnCommand(id, Event::TextChange, [this] {
            if (!m_filling) Recompute();
        });
    OnCommand(IDC_CMP_REFERENCE, Event::SelChange, [this] {
        m_view.reference = Combo(IDC_CMP_REFERENCE).GetCurSel() - 1;
        Redraw();
    });
    OnCommand(IDC_CMP_RESET, Event::Click, [this] { OnReset(); });
    OnCommand(IDC_CMP_SAVE, Event::Click, [this] { OnSave(); });
    OnCommand(IDC_CMP_PRINT, Event::Click, [this] { OnPrint(); });
    OnCommand(2, Event::Click, [this] { DestroyWindow(); });
}

CCompareDlg::~CCompareDlg() {
    if (auto* canvas = static_cast<FigureCanvas*>(m_canvas.data())) canvas->Detach();
}

bool CCompareDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_filling = true;
    SetDlgItemText(IDC_CMP_LOW, "0.001");
    SetDlgItemText(IDC_CMP_HIGH, "20");
    SetDlgItemText(IDC_CMP_POINTS, "300");
    m_filling = false;
    CheckRadioButton(IDC_CMP_UNIT_NM, IDC_CMP_UNIT_COUNTS, IDC_CMP_UNIT_COUNTS);
    CheckRadioButton(IDC_CMP_MOTION_F, IDC_CMP_MOTION_F2, IDC_CMP_MOTION_F1);
    if (QWidget* frame = GetDlgItem(IDC_CMP_GRAPH)) {
        auto* canvas = new FigureCanvas(frame->parentWidget(), *this);
        canvas->setGeometry(frame->geometry());
        canvas->raise();
        m_canvas = canvas;
    }
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(IDC_CMP_CURVES))) {
        QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem*) {
            if (!m_filling) Recompute();
        });
    }
    Recompute();
    return true;
}

void CCompareDlg::OnDestroy() {
    if (auto* canvas = static_cast<FigureCanvas*>(m_canvas.data())) canvas->Detach();
    Dialog::OnDestroy();
}

void CCompareDlg::SetMainWindow(Dialog& window, ComparisonSourceProvider& sources) {
    m_mainWindow = &window;
    m_sources = &sources;
    Refill();
}

bool CCompareDlg::IsTicked(int index) const {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(IDC_CMP_CURVES));
    if (!list || index < 0 || index >= list->count()) return false;
    return list->item(index)->checkState() == Qt::Checked;
}

void CCompareDlg::Tick(int index, bool ticked) {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(IDC_CMP_CURVES));
    if (!list || index < 0 || index >= list->count()) return;
    list->item(index)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool CCompareDlg::OfferedComplete(int index) const {
    return index >= 0 && index < static_cast<int>(m_offeredComplete.size()) &&
           m_offeredComplete[static_cast<std::size_t>(index)];
}

void CCompareDlg::Refill() {
    if (!m_sources) return;
    const ComparisonSources sources = m_sources->CurrentComparisonSources();
    if (!sources.failure.empty()) MessageBox(sources.failure, {}, MB_ICONEXCLAMATION);
    std::vector<CurveSource> offered;
    std::vector<std::string> kinds;
    std::vector<bool> complete;
    std::vector<bool> ticked;
    auto keyOf = [](const std::string& kind, bool full, const CurveSource& s) {
        return kind + (full ? "+" : "") + DottedId(s.epoch.id) +
               EpochLegendText(s.epoch.interval) + s.epoch.text;
    };
    std::vector<std::string> before;
    for (std::size_t i = 0; i < m_offered.size(); ++i)
        if (IsTicked(static_cast<int>(i)))
            before.push_back(keyOf(m_offeredKinds[i], m_offeredComplete[i], m_offered[i]));
    auto offer = [&](const std::string& kind, bool full, const CurveSource& s, bool tick) {
        const std::string key = keyOf(kind, full, s);
        bool was = false;
        for (const std::string& b : before) was = was || b == key;
        offered.push_back(s);
        kinds.push_back(kind);
        complete.push_back(full);
        ticked.push_back(m_offered.empty() ? tick : was);
    };
    // The complete response of a chain of stages beside its poles and zeros, unticked.
    auto add = [&](const std::string& kind, const CurveSource& s, bool tick) {
        offer(kind, false, s, tick);
        if (CompleteFault(s.epoch.response).empty()) offer(kind, true, s, false);
    };
    for (const CurveSource& s : sources.storedEpochs) add(Tr("БД"), s, false);
    // The right panel's response is one of the file's blocks when the file has several.
    if (sources.hasLoaded && sources.fileBlocks.empty()) add(Tr("Панель"), sources.loaded, true);
    for (const CurveSource& s : sources.fileBlocks) add(Tr("Файл"), s, true);

    m_filling = true;
    m_offered = std::move(offered);
    m_offeredKinds = std::move(kinds);
    m_offeredComplete = std::move(complete);
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(IDC_CMP_CURVES))) {
        list->clear();
        for (std::size_t i = 0; i < m_offered.size(); ++i) {
            const CurveSource& s = m_offered[i];
            std::string label = m_offeredKinds[i] + ": " + DottedId(s.epoch.id) + "  " +
                                EpochLegendText(s.epoch.interval);
            if (m_offeredComplete[i]) label += "  " + FamilyName(CURVE_COMPLETE);
            auto* item = new QListWidgetItem(QString::fromStdString(label));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
            list->addItem(item);
        }
    }
    m_filling = false;
    Recompute();
}

MotionKind CCompareDlg::SelectedMotion() const {
    if (IsDlgButtonChecked(IDC_CMP_MOTION_F)) return MOTION_DISPLACEMENT;
    if (IsDlgButtonChecked(IDC_CMP_MOTION_F2)) return MOTION_ACCELERATION;
    return MOTION_VELOCITY;
}

ResponseForm CCompareDlg::SelectedForm() const {
    return IsDlgButtonChecked(IDC_CMP_UNIT_NM) ? FORM_NM_PER_COUNT : FORM_COUNTS_PER_NM;
}

void CCompareDlg::Recompute() {
    const std::string low = GetDlgItemText(IDC_CMP_LOW);
    const std::string high = GetDlgItemText(IDC_CMP_HIGH);
    const std::string points = GetDlgItemText(IDC_CMP_POINTS);
    CurveRequest request;
    request.lowText = low;
    request.highText = high;
    request.pointsText = points;
    request.motion = SelectedMotion();
    request.form = SelectedForm();
    SetDlgItemText(IDC_CMP_UNIT_NM, UnitLabel(request.motion, FORM_NM_PER_COUNT));
    SetDlgItemText(IDC_CMP_UNIT_COUNTS, UnitLabel(request.motion, FORM_COUNTS_PER_NM));
    m_curves.clear();
    for (std::size_t i = 0; i < m_offered.size(); ++i)
        if (IsTicked(static_cast<int>(i)))
            m_curves.push_back(m_offeredComplete[i] ? CompareComplete(m_offered[i].epoch, request)
                                                    : CompareEpoch(m_offered[i].epoch, request));
    const ComparisonView full = FullView(m_curves);
    if (!m_zoomed) {
        m_view.lowHz = full.lowHz;
        m_view.highHz = full.highHz;
        m_view.lowAmplitude.reset();
        m_view.highAmplitude.reset();
    }
    m_view.amplitudeLabel = AmplitudeAxisLabel(request.motion, request.form);
    FillReference();
    Redraw();
}

void CCompareDlg::FillReference() {
    ComboBox box = Combo(IDC_CMP_REFERENCE);
    const int keep = m_view.reference;
    box.ResetContent();
    box.AddString(Tr("нет"));
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        box.AddString(std::to_string(i + 1) + ": " + m_curves[i].channel + "  " +
                      m_curves[i].epochText +
                      (m_curves[i].family == CURVE_COMPLETE ? "  " + FamilyName(CURVE_COMPLETE) : ""));
    m_view.reference = keep < static_cast<int>(m_curves.size()) ? keep : -1;
    box.SetCurSel(m_view.reference + 1);
}

void CCompareDlg::Redraw() {
    if (m_canvas) {
        m_layout = LayoutComparison(QRectF(m_canvas->rect()), m_curves, m_view);
        m_canvas->update();
    }
}

void CCompareDlg::PaintFigure(QPainter& painter, const QRectF& rect) const {
    PaintComparison(painter, rect, m_curves, m_view);
}

void CCompareDlg::PointAt(QPointF point) {
    if (!m_layout.PanelAt(point)) return;
    const double f = m_layout.FrequencyOfX(point.x());
    std::string text = Printed("f = %.5g ", f) + Tr("Гц");
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        text += "\r\n" + std::to_string(i + 1) + ": ";
        const auto a = AmplitudeAt(m_curves[i], f);
        text += a ? Printed("%.5g", *a) : std::string("-");
        if (!m_curves[i].hasPhase) {
            text += "  " + Tr("(без фазы)");
        } else if (const auto p = PhaseAt(m_curves[i], f)) {
            text += Printed("  %.1f°", *p);
        }
        const int ref = m_view.reference;
        if (a && ref >= 0 && ref < static_cast<int>(m_curves.size()) && ref != static_cast<int>(i)) {
            if (const auto r = AmplitudeAt(m_curves[ref], f))
                text += Printed("  %+.2f ", 20.0 * std::log10(*a / *r)) + Tr("дБ");
        }
    }
    SetDlgItemText(IDC_CMP_READOUT, text);
}

void CCompareDlg::Wheel(QPointF point, int steps) {
    if (!m_layout.PanelAt(point) || m_curves.empty()) return;
    const double f = m_layout.FrequencyOfX(point.x());
    const double k = std::pow(0.8, steps);
    m_view.lowHz = f * std::pow(m_view.lowHz / f, k);
    m_view.highHz = f * std::pow(m_view.highHz / f, k);
    m_zoomed = true;
    Redraw();
}

void CCompareDlg::Drag(QPointF from, QPointF to) {
    const auto panel = m_layout.PanelAt(from);
    if (!panel || std::abs(to.x() - from.x()) < 5) return;
    const double a = m_layout.FrequencyOfX(std::min(from.x(), to.x()));
    const double b = m_layout.FrequencyOfX(std::max(from.x(), to.x()));
    m_view.lowHz = a;
    m_view.highHz = b;
    if (*panel == PANEL_AMPLITUDE && std::abs(to.y() - from.y()) >= 5) {
        m_view.lowAmplitude = m_layout.AmplitudeOfY(std::max(from.y(), to.y()));
        m_view.highAmplitude = m_layout.AmplitudeOfY(std::min(from.y(), to.y()));
    }
    m_zoomed = true;
    Redraw();
}

void CCompareDlg::OnReset() {
    m_zoomed = false;
    Recompute();
}

void CCompareDlg::OnSave() {
    FileDialogRequest request;
    request.save = true;
    request.filter = std::string(kPictureFilter);
    request.initialName = "compare.png";
    request.overwritePrompt = true;
    const std::optional<std::string> path = RunFileDialog(request, Window());
    if (!path) return;
    const std::string failure =
        WriteComparisonPicture(*path, m_curves, m_view, kPictureWidth, kPictureHeight);
    if (!failure.empty()) MessageBox(failure, Tr(kSavePictureCaption), MB_ICONEXCLAMATION);
}

void CCompareDlg::OnPrint() {
    PrintCommand print(*this);
    print.OnFilePrint([this](QPainter& painter, QRect page) {
        // The figure at the saved picture's width, scaled onto the page.
        const double height = kPictureWidth * static_cast<double>(page.height()) / page.width();
        painter.save();
        painter.setViewport(page);
        painter.setWindow(0, 0, kPictureWidth, static_cast<int>(height));
        PaintComparison(painter, QRectF(0, 0, kPictureWidth, height), m_curves, m_view);
        painter.restore();
    });
}

}  // namespace veskarin
