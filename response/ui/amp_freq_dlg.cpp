#include "response/ui/amp_freq_dlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "browse/export.h"
#include "formats/file_writer.h"
#include "formats/number_reading.h"
#include "formats/translate.h"
#include "import/ui/file_format_dlg.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"
#include "platform/text.h"
#include "print/print_page.h"
#include "print/view_print_preview.h"
#include "response/curve.h"
#include "response/curve_file.h"

namespace veskarin {

namespace {

// The graph's surface: it lies over the whole client area, takes no input and paints what
// the window drew last.  Nothing is clipped to the graph rectangle: the graph is drawn onto
// the window itself, and a point outside the frequency range shows beside the graph.
class GraphSurface : public QWidget {
public:
    GraphSurface(QWidget* parent, const CAmpFreqDlg& dlg) : QWidget(parent), m_dlg(&dlg) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("graph"));
    }

    // The window outlives the dialog object for a moment when it is destroyed later.
    void Detach() { m_dlg = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_dlg) return;
        QPainter painter(this);
        m_dlg->PaintGraph(painter);
    }

private:
    const CAmpFreqDlg* m_dlg;
};

}  // namespace

CAmpFreqDlg::CAmpFreqDlg() : Dialog(IDD_AMP_FREQ) {
    OnCommand(IDC_AF_COMPUTE, Event::Click, [this] { OnCompute(); });
    OnCommand(IDC_AF_WRITE_FILE, Event::Click, [this] { OnWriteFile(); });
    OnCommand(IDC_AF_UNIT_COUNTS, Event::Click, [this] { OnUnitCounts(); });
    OnCommand(IDC_AF_UNIT_NM, Event::Click, [this] { OnUnitNm(); });
    OnCommand(IDC_AF_MOTION_F, Event::Click, [this] { OnMotionF(); });
    OnCommand(IDC_AF_MOTION_F1, Event::Click, [this] { OnMotionF1(); });
    OnCommand(IDC_AF_MOTION_F2, Event::Click, [this] { OnMotionF2(); });
    OnCommand(IDC_AF_FROM_DB, Event::Click, [this] { OnSourceChanged(); });
    OnCommand(IDC_AF_FROM_FILE, Event::Click, [this] { OnSourceChanged(); });
    OnCommand(IDC_AF_LOG_X, Event::Click, [this] { OnLogX(); });
    OnCommand(IDC_AF_LOG_Y, Event::Click, [this] { OnLogY(); });
    OnCommand(IDC_AF_FULL_SCREEN, Event::Click, [this] { OnFullScreen(); });
}

CAmpFreqDlg::~CAmpFreqDlg() {
    if (auto* surface = static_cast<GraphSurface*>(m_graph.data())) surface->Detach();
}

bool CAmpFreqDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    CenterWindow();
    SetDlgItemText(IDC_AF_LOW, "0.001");
    SetDlgItemText(IDC_AF_HIGH, "20");
    SetDlgItemText(IDC_AF_POINTS, "300");
    CheckRadioButton(IDC_AF_FROM_DB, IDC_AF_FROM_FILE, IDC_AF_FROM_DB);
    CheckRadioButton(IDC_AF_UNIT_NM, IDC_AF_UNIT_COUNTS, IDC_AF_UNIT_COUNTS);
    CheckRadioButton(IDC_AF_MOTION_F, IDC_AF_MOTION_F2, IDC_AF_MOTION_F1);
    CheckDlgButton(IDC_AF_LOG_X, true);
    CheckDlgButton(IDC_AF_LOG_Y, true);
    m_bLogX = m_bLogY = true;
    if (QWidget* frame = GetDlgItem(IDC_AF_GRAPH)) {
        m_rcGraph = frame->geometry().adjusted(2, 2, -2, -2);
        QWidget* client = frame->parentWidget();
        auto* surface = new GraphSurface(client, *this);
        surface->setGeometry(client->rect());
        surface->raise();
        m_graph = surface;
    }
    return true;
}

MotionKind CAmpFreqDlg::SelectedMotion() const {
    if (IsDlgButtonChecked(IDC_AF_MOTION_F)) return MOTION_DISPLACEMENT;
    if (IsDlgButtonChecked(IDC_AF_MOTION_F2)) return MOTION_ACCELERATION;
    return MOTION_VELOCITY;
}

ResponseForm CAmpFreqDlg::SelectedForm() const {
    return IsDlgButtonChecked(IDC_AF_UNIT_COUNTS) ? FORM_COUNTS_PER_NM : FORM_NM_PER_COUNT;
}

void CAmpFreqDlg::SetTextIfChanged(int id, std::string_view text) {
    if (GetDlgItemText(id) != text) SetDlgItemText(id, text);
}

void CAmpFreqDlg::EnableIfChanged(int id, bool enable) {
    if (IsItemEnabled(id) != enable) EnableItem(id, enable);
}

void CAmpFreqDlg::SetMainWindow(Dialog& window, CurveSourceProvider& sources) {
    m_mainWindow = &window;
    m_sources = &sources;
}

CurveSources CAmpFreqDlg::CurrentSources() const {
    return m_sources ? m_sources->CurrentCurveSources() : CurveSources{};
}

void CAmpFreqDlg::OnPaint(QPainter&) {
    CurveSources sources = CurrentSources();
    if (m_sources) {
        const bool fromFile = IsDlgButtonChecked(IDC_AF_FROM_FILE);
        const bool sac = IsPoleZero((fromFile ? sources.loaded : sources.stored).epoch.response);
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW}) EnableIfChanged(id, sac);
        EnableIfChanged(IDC_AF_FROM_FILE, !sources.loaded.epoch.text.empty());
    }
    Compute(std::move(sources));
}

void CAmpFreqDlg::OnCompute() { Compute(CurrentSources()); }

void CAmpFreqDlg::Compute(CurveSources sources) {
    const bool convert = m_bFapMotionConvert;
    m_bBusy = true;
    ShowWaitCursor();
    m_bLogX = IsDlgButtonChecked(IDC_AF_LOG_X);
    m_bLogY = IsDlgButtonChecked(IDC_AF_LOG_Y);

    m_curveSource =
        std::move(IsDlgButtonChecked(IDC_AF_FROM_FILE) ? sources.loaded : sources.stored);
    CurveRequest request;
    const std::string low = GetDlgItemText(IDC_AF_LOW);
    const std::string high = GetDlgItemText(IDC_AF_HIGH);
    const std::string points = GetDlgItemText(IDC_AF_POINTS);
    request.lowText = low;
    request.highText = high;
    request.pointsText = points;
    request.logX = m_bLogX;
    request.motion = SelectedMotion();
    request.form = SelectedForm();
    request.fapMotionConvert = convert;

    // A row without a response of the view's family has no curve: the graph says why.
    CurveResult result = m_curveSource.absence.empty()
                             ? ComputeCurve(m_curveSource.epoch.response, request)
                             : CurveResult{};
    if (result.sacRoute) m_poleZero = std::move(result.poleZero);
    m_arrPoints = std::move(result.points);
    // The unit captions name what the numbers are: a table's amplitudes that the motion kind
    // does not convert stay those of its own kind, velocity.
    SetUnitCaptions(IsPoleZero(m_curveSource.epoch.response) || convert ? SelectedMotion()
                                                                        : MOTION_VELOCITY);
    if (result.gridEdits) {
        SetTextIfChanged(IDC_AF_LOW, result.gridEdits->low);
        SetTextIfChanged(IDC_AF_HIGH, result.gridEdits->high);
        SetTextIfChanged(IDC_AF_POINTS, result.gridEdits->points);
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW}) EnableIfChanged(id, false);
    }
    SetTextIfChanged(IDC_AF_LISTING, result.listing);
    DrawGraph();
}

void CAmpFreqDlg::DrawGraph() {
    const ResponseAxes axes{LenientAtof(GetDlgItemText(IDC_AF_LOW)),
                            LenientAtof(GetDlgItemText(IDC_AF_HIGH)),
                            IsDlgButtonChecked(IDC_AF_LOG_X), IsDlgButtonChecked(IDC_AF_LOG_Y)};
    m_bLogX = axes.logX;
    m_bLogY = axes.logY;
    // The surface is repainted only when the drawing changes: a repaint computes again, and
    // the same drawing then asks for nothing more.
    auto same = [](const ResponsePoint& a, const ResponsePoint& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const bool changed = !m_graphDrawn || m_graphNotice != m_curveSource.absence ||
                         axes.lowHz != m_graphAxes.lowHz || axes.highHz != m_graphAxes.highHz ||
                         axes.logX != m_graphAxes.logX || axes.logY != m_graphAxes.logY ||
                         !std::equal(m_arrPoints.begin(), m_arrPoints.end(), m_graphPoints.begin(),
                                     m_graphPoints.end(), same);
    if (changed) {
        m_graphPoints = m_arrPoints;
        m_graphAxes = axes;
        m_graphNotice = m_curveSource.absence;
        m_graphDrawn = true;
        if (m_graph) m_graph->update();
    }
    m_bBusy = false;
    ShowArrowCursor();
}

void CAmpFreqDlg::PaintGraph(QPainter& painter) const {
    ResponsePaintOptions options;
    options.notice = m_graphNotice;
    paintResponse(painter, m_rcGraph, m_graphPoints, m_graphAxes, options);
}

void CAmpFreqDlg::OnSetCursor() {
    if (m_bBusy) {
        ShowWaitCursor();
    } else {
        ShowArrowCursor();
    }
}

void CAmpFreqDlg::OnUnitCounts() {
    m_bFapMotionConvert = IsDlgButtonChecked(IDC_AF_MOTION_F);
    OnCompute();
}

void CAmpFreqDlg::OnUnitNm() {
    m_bFapMotionConvert = IsDlgButtonChecked(IDC_AF_MOTION_F2);
    OnCompute();
}

void CAmpFreqDlg::SetUnitCaptions(MotionKind kind) {
    SetTextIfChanged(IDC_AF_UNIT_COUNTS, UnitLabel(kind, FORM_COUNTS_PER_NM));
    SetTextIfChanged(IDC_AF_UNIT_NM, UnitLabel(kind, FORM_NM_PER_COUNT));
}

void CAmpFreqDlg::OnMotionF() {
    SetUnitCaptions(MOTION_DISPLACEMENT);
    OnCompute();
}

void CAmpFreqDlg::OnMotionF1() {
    SetUnitCaptions(MOTION_VELOCITY);
    OnCompute();
}

void CAmpFreqDlg::OnMotionF2() {
    SetUnitCaptions(MOTION_ACCELERATION);
    OnCompute();
}

void CAmpFreqDlg::OnSourceChanged() {
    OnCompute();
    if (QWidget* w = Window()) w->repaint();
}

void CAmpFreqDlg::OnLogX() {
    m_bLogX = IsDlgButtonChecked(IDC_AF_LOG_X);
    m_bLogY = IsDlgButtonChecked(IDC_AF_LOG_Y);
    SetDlgItemText(IDC_AF_POINTS_LABEL, m_bLogX ? Tr("Число точек на декаду") : Tr("Число точек"));
    OnCompute();
}

void CAmpFreqDlg::OnLogY() { OnCompute(); }

void CAmpFreqDlg::OnDestroy() {
    Dialog::OnDestroy();
    m_pPreview.reset();
}

void CAmpFreqDlg::OnWriteFile() {
    if (!m_sources) {
        MessageBox(kWriteFileErrorText, kWriteFileCaption, MB_ICONEXCLAMATION);
        return;
    }
    // The file is named and headed by the channel and epoch the listed curve was computed
    // from, whichever panel of the main window that was and whatever it shows now.
    const CurveSource source = m_curveSource;
    if (!source.absence.empty()) {
        MessageBox(source.absence, kWriteFileCaption, MB_ICONEXCLAMATION);
        return;
    }
    const std::string& station = source.epoch.id.station;
    const std::string& channel = source.epoch.id.channel;
    const std::string& time = source.timeText;

    FileDialogRequest request;
    request.save = true;
    request.filter = std::string(kCurveFileFilter);
    request.initialName = ExportDefaultFileName(station, channel, time);
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    const std::optional<std::string> path = RunFileDialog(request, Window());
    if (!path) return;

    const std::string text = GetDlgItemText(IDC_AF_LISTING);
    CFileFormatDlg format(true, this);
    std::optional<FileFormat> layout;
    if (format.DoModal() == IDOK)
        layout = format.m_nChoice == 2 ? FileFormat::FapGse2 : FileFormat::FapKvq;

    const std::string bytes = BuildCurveFile(text, SelectedForm(), layout, station, channel, time);
    int error = 0;
    if (!WriteWholeFile(*path, bytes, error)) {
        MessageBox(kWriteFileErrorText, kWriteFileCaption, MB_ICONEXCLAMATION);
        return;
    }
    MessageBox(kWriteDoneText, kWriteFileCaption, MB_ICONINFORMATION);
}

void CAmpFreqDlg::OnFullScreen() {
    Dialog* mainWnd = m_mainWindow;
    if (!FindPreviewWindow()) m_pPreview.reset();
    if (m_pPreview) {
        MessageBox(kTwoPreviewsText, {}, MB_ICONINFORMATION);
        return;
    }
    m_pPreview = std::make_unique<CPreviewTemplate>();
    CViewPrintPreview* view = m_pPreview->CreateFrame();
    view->SetPage(Page());
    view->SetSavedMainWnd(mainWnd);
    view->setWindowTitle(FromBytes(Tr(kPreviewTitle)));
    view->showMaximized();
    view->OnFilePrintPreview();
}

CurvePage CAmpFreqDlg::Page() const {
    CurvePage page;
    page.points = m_arrPoints;
    page.values.axes = ResponseAxes{LenientAtof(GetDlgItemText(IDC_AF_LOW)),
                                    LenientAtof(GetDlgItemText(IDC_AF_HIGH)), m_bLogX, m_bLogY};
    page.values.station = m_curveSource.epoch.id.station;
    page.values.channel = m_curveSource.epoch.id.channel;
    page.values.time = m_curveSource.timeText;
    page.values.notice = m_curveSource.absence;
    return page;
}

void CAmpFreqDlg::PrintPage(QPainter& painter, QRect page) const {
    const CurvePage curve = Page();
    DrawPrintPage(painter, page, curve.points, curve.values);
}

}  // namespace veskarin
