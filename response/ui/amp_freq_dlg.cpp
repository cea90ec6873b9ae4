#include "response/ui/amp_freq_dlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "app/calibration_dlg.h"
#include "browse/export.h"
#include "formats/file_header.h"
#include "formats/numbers.h"
#include "import/ui/file_format_dlg.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"
#include "platform/text.h"
#include "print/print_page.h"
#include "print/view_print_preview.h"
#include "response/curve.h"
#include "formats/file_writer.h"
#include "response/curve_file.h"
#include "formats/translate.h"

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
    OnCommand(1051, Event::Click, [this] { OnCompute(); });
    OnCommand(1052, Event::Click, [this] { OnWriteFile(); });
    OnCommand(1058, Event::Click, [this] { OnUnitCounts(); });
    OnCommand(1057, Event::Click, [this] { OnUnitNm(); });
    OnCommand(1054, Event::Click, [this] { OnMotionF(); });
    OnCommand(1055, Event::Click, [this] { OnMotionF1(); });
    OnCommand(1056, Event::Click, [this] { OnMotionF2(); });
    OnCommand(1064, Event::Click, [this] { OnSourceChanged(); });
    OnCommand(1065, Event::Click, [this] { OnSourceChanged(); });
    OnCommand(1048, Event::Click, [this] { OnLogX(); });
    OnCommand(1049, Event::Click, [this] { OnLogY(); });
    OnCommand(1037, Event::Click, [this] { OnFullScreen(); });
}

CAmpFreqDlg::~CAmpFreqDlg() {
    if (auto* surface = static_cast<GraphSurface*>(m_graph.data())) surface->Detach();
}

bool CAmpFreqDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    CenterWindow();
    SetDlgItemText(1063, "0.001");
    SetDlgItemText(1062, "20");
    SetDlgItemText(1061, "300");
    CheckRadioButton(1064, 1065, 1064);
    CheckRadioButton(1057, 1058, 1058);
    CheckRadioButton(1054, 1056, 1055);
    CheckDlgButton(1048, true);
    CheckDlgButton(1049, true);
    m_bLogX = m_bLogY = true;
    if (QWidget* frame = GetDlgItem(1047)) {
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
    if (IsDlgButtonChecked(1054)) return MOTION_DISPLACEMENT;
    if (IsDlgButtonChecked(1056)) return MOTION_ACCELERATION;
    return MOTION_VELOCITY;
}

ResponseForm CAmpFreqDlg::SelectedForm() const {
    return IsDlgButtonChecked(1058) ? FORM_COUNTS_PER_NM : FORM_NM_PER_COUNT;
}

void CAmpFreqDlg::SetTextIfChanged(int id, std::string_view text) {
    if (GetDlgItemText(id) != text) SetDlgItemText(id, text);
}

void CAmpFreqDlg::EnableIfChanged(int id, bool enable) {
    if (IsItemEnabled(id) != enable) EnableItem(id, enable);
}

void CAmpFreqDlg::OnPaint(QPainter&) {
    if (!m_pMainDlg) {
        OnCompute();
        return;
    }
    const bool fromFile = IsDlgButtonChecked(1065);
    const bool sac = CurveUsesSac(!m_pMainDlg->m_bViewSac, fromFile, m_pMainDlg->GetDlgItemText(1021));
    for (int id : {1061, 1062, 1063}) EnableIfChanged(id, sac);
    EnableIfChanged(1065, !m_pMainDlg->GetDlgItemText(1008).empty());
    OnCompute();
}

void CAmpFreqDlg::OnCompute() {
    const bool convert = m_bFapMotionConvert;
    m_bBusy = true;
    ShowWaitCursor();
    m_bLogX = IsDlgButtonChecked(1048);
    m_bLogY = IsDlgButtonChecked(1049);

    std::string stored, file, label;
    CurveRequest request;
    if (m_pMainDlg) {
        request.mainViewIsFap = !m_pMainDlg->m_bViewSac;
        stored = m_pMainDlg->GetDlgItemText(1007);
        file = m_pMainDlg->GetDlgItemText(1008);
        label = m_pMainDlg->GetDlgItemText(1021);
    }
    const std::string low = GetDlgItemText(1063);
    const std::string high = GetDlgItemText(1062);
    const std::string points = GetDlgItemText(1061);
    request.fromFile = IsDlgButtonChecked(1065);
    request.storedText = stored;
    request.fileText = file;
    request.fileLabel = label;
    request.lowText = low;
    request.highText = high;
    request.pointsText = points;
    request.logX = m_bLogX;
    request.motion = SelectedMotion();
    request.form = SelectedForm();
    request.fapMotionConvert = convert;

    CurveResult result = ComputeCurve(request);
    if (result.sacRoute) m_poleZero = std::move(result.poleZero);
    m_arrPoints = std::move(result.points);
    if (result.gridEdits) {
        SetTextIfChanged(1063, result.gridEdits->low);
        SetTextIfChanged(1062, result.gridEdits->high);
        SetTextIfChanged(1061, result.gridEdits->points);
        for (int id : {1061, 1062, 1063}) EnableIfChanged(id, false);
    }
    SetTextIfChanged(1050, result.listing);
    DrawGraph();
}

void CAmpFreqDlg::DrawGraph() {
    const ResponseAxes axes{LenientAtof(GetDlgItemText(1063)), LenientAtof(GetDlgItemText(1062)),
                            IsDlgButtonChecked(1048), IsDlgButtonChecked(1049)};
    m_bLogX = axes.logX;
    m_bLogY = axes.logY;
    // The surface is repainted only when the drawing changes: a repaint computes again, and
    // the same drawing then asks for nothing more.
    auto same = [](const ResponsePoint& a, const ResponsePoint& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const bool changed = !m_graphDrawn || axes.lowHz != m_graphAxes.lowHz || axes.highHz != m_graphAxes.highHz ||
                         axes.logX != m_graphAxes.logX || axes.logY != m_graphAxes.logY ||
                         !std::equal(m_arrPoints.begin(), m_arrPoints.end(), m_graphPoints.begin(),
                                     m_graphPoints.end(), same);
    if (changed) {
        m_graphPoints = m_arrPoints;
        m_graphAxes = axes;
        m_graphDrawn = true;
        if (m_graph) m_graph->update();
    }
    m_bBusy = false;
    ShowArrowCursor();
}

void CAmpFreqDlg::PaintGraph(QPainter& painter) const {
    paintResponse(painter, m_rcGraph, m_graphPoints, m_graphAxes);
}

void CAmpFreqDlg::OnSetCursor() {
    if (m_bBusy) {
        ShowWaitCursor();
    } else {
        ShowArrowCursor();
    }
}

void CAmpFreqDlg::OnUnitCounts() {
    m_bFapMotionConvert = IsDlgButtonChecked(1054);
    OnCompute();
}

void CAmpFreqDlg::OnUnitNm() {
    m_bFapMotionConvert = IsDlgButtonChecked(1056);
    OnCompute();
}

void CAmpFreqDlg::SetUnitCaptions(MotionKind kind) {
    SetDlgItemText(1058, UnitLabel(kind, FORM_COUNTS_PER_NM));
    SetDlgItemText(1057, UnitLabel(kind, FORM_NM_PER_COUNT));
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
    m_bLogX = IsDlgButtonChecked(1048);
    m_bLogY = IsDlgButtonChecked(1049);
    SetDlgItemText(1033, m_bLogX ? Tr("Число точек на декаду") : Tr("Число точек"));
    OnCompute();
}

void CAmpFreqDlg::OnLogY() { OnCompute(); }

void CAmpFreqDlg::OnDestroy() {
    Dialog::OnDestroy();
    m_pPreview.reset();
}

void CAmpFreqDlg::OnWriteFile() {
    if (!m_pMainDlg) {
        MessageBox(kWriteFileErrorText, kWriteFileCaption, MB_ICONEXCLAMATION);
        return;
    }
    const std::string station = m_pMainDlg->GetDlgItemText(1018);
    const std::string channel = m_pMainDlg->GetDlgItemText(1019);
    const std::string time = m_pMainDlg->GetDlgItemText(1002);

    FileDialogRequest request;
    request.save = true;
    request.filter = std::string(kCurveFileFilter);
    request.initialName = ExportDefaultFileName(station, channel, time);
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    const std::optional<std::string> path = RunFileDialog(request, Window());
    if (!path) return;

    const std::string text = GetDlgItemText(1050);
    CFileFormatDlg format(true, this);
    std::optional<int> layout;
    if (format.DoModal() == IDOK) layout = format.m_nChoice == 2 ? FILE_FAP_GSE2 : FILE_FAP_KVQ;

    const std::string bytes = BuildCurveFile(text, SelectedForm(), layout, station, channel, time);
    int error = 0;
    if (!WriteWholeFile(*path, bytes, error)) {
        MessageBox(kWriteFileErrorText, kWriteFileCaption, MB_ICONEXCLAMATION);
        return;
    }
    MessageBox(kWriteFileDoneText, kWriteFileCaption, MB_ICONINFORMATION);
}

void CAmpFreqDlg::TitleTexts(std::string& station, std::string& channel, std::string& time) const {
    station.clear();
    channel.clear();
    time.clear();
    if (!m_pMainDlg) return;
    const bool fromDb = IsDlgButtonChecked(1064);
    station = m_pMainDlg->GetDlgItemText(fromDb ? 1018 : 1029);
    channel = m_pMainDlg->GetDlgItemText(fromDb ? 1019 : 1030);
    time = m_pMainDlg->GetDlgItemText(fromDb ? 1002 : 1033);
}

void CAmpFreqDlg::OnFullScreen() {
    Dialog* mainWnd = m_pMainDlg;
    if (!FindPreviewWindow()) m_pPreview.reset();
    if (m_pPreview) {
        MessageBox(kTwoPreviewsText, {}, MB_ICONINFORMATION);
        return;
    }
    m_pPreview = std::make_unique<CPreviewTemplate>();
    CViewPrintPreview* view = m_pPreview->CreateFrame();
    view->m_dHigh = LenientAtof(GetDlgItemText(1062));
    view->m_dLow = LenientAtof(GetDlgItemText(1063));
    view->m_bLogX = m_bLogX;
    view->m_bLogY = m_bLogY;
    std::string station, channel, time;
    TitleTexts(station, channel, time);
    view->SetTitle(station, channel, time);
    view->m_arrPoints = m_arrPoints;
    view->SetSavedMainWnd(mainWnd);
    view->setWindowTitle(FromBytes(Tr(kPreviewTitle)));
    view->showMaximized();
    view->OnFilePrintPreview();
}

void CAmpFreqDlg::PrintPage(QPainter& painter, QRect page) {
    PageValues values;
    values.axes = ResponseAxes{LenientAtof(GetDlgItemText(1063)), LenientAtof(GetDlgItemText(1062)), m_bLogX,
                               m_bLogY};
    TitleTexts(values.station, values.channel, values.time);
    DrawPrintPage(painter, page, m_arrPoints, values);
}

}  // namespace veskarin
