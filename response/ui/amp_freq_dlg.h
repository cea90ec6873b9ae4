#pragma once
// The amplitude-frequency window (template 134), modeless: the response curve of the record
// the main window shows ("Из базы") or of the response it has loaded ("Из файла"), computed
// afresh at every repaint from what the main window hands over then (CurveSourceProvider),
// listed, drawn, written to a FAP file, previewed and printed.  The preview and the printed
// page show the curve of the last computation with the channel and epoch it came from.

#include <QPointer>
#include <QRect>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/translate.h"
#include "platform/dialog.h"
#include "print/print_page.h"
#include "response/curve_painter.h"
#include "response/curve_source.h"
#include "response/pole_zero.h"
#include "response/response_types.h"

class QPainter;
class QWidget;

namespace veskarin {

class CPreviewTemplate;

// The texts of the window's messages.
inline constexpr std::string_view kTwoPreviewsText =
    "Невозможно открыть два окна\r\nпредворительного просмотра";
// Its lines, as the message box translates them.
[[maybe_unused]] inline constexpr const char* kTwoPreviewsLines[] = {
    TrNoop("Невозможно открыть два окна"), TrNoop("предворительного просмотра")};
inline constexpr std::string_view kWriteFileCaption = TrNoop("Запись в файл");
inline constexpr std::string_view kWriteFileErrorText = TrNoop("Ошибка при попытке записи в файл");
inline constexpr std::string_view kCurveFileFilter = "FAP (*.fap)|*.fap|All Files (*.*)|*.*||";

class CAmpFreqDlg : public Dialog {
public:
    CAmpFreqDlg();
    ~CAmpFreqDlg() override;

    // The main window, set right after the window is created: it hands over its responses
    // and takes the print command of the preview's Print.
    void SetMainWindow(Dialog& window, CurveSourceProvider& sources);
    Dialog* m_mainWindow = nullptr;
    CurveSourceProvider* m_sources = nullptr;
    QRect m_rcGraph;  // the area of IDC_AF_GRAPH less 2 on every side, client coordinates
    std::vector<ResponsePoint> m_arrPoints;        // the curve of the last computation
    PoleZeroSet m_poleZero;                        // the set of the last pole-zero computation
    bool m_bLogX = true;                           // IDC_AF_LOG_X: logarithmic frequency axis
    bool m_bLogY = true;                           // IDC_AF_LOG_Y: logarithmic amplitude axis
    bool m_bFapMotionConvert = false;              // FAP amplitudes converted by the motion kind
    bool m_bBusy = false;                          // a computation is under way
    std::unique_ptr<CPreviewTemplate> m_pPreview;  // what made the current preview; null when none
    // The edits IDC_AF_LISTING, IDC_AF_POINTS, IDC_AF_HIGH and IDC_AF_LOW are addressed by ID.

    // Computes, lists and draws the curve.
    void OnCompute();
    // Writes the listed curve to a FAP file.
    void OnWriteFile();
    // Opens the print preview of the current curve.
    void OnFullScreen();
    // The page of the current curve: the points of the last computation, the grid edits'
    // frequencies and the axis kinds as they stand, and the channel and time of the response
    // the curve was computed from.
    CurvePage Page() const;
    // Draws Page(); page is (0, 0, W, H) in device units.
    void PrintPage(QPainter& painter, QRect page) const;

    void OnUnitCounts();
    void OnUnitNm();
    void OnMotionF();
    void OnMotionF1();
    void OnMotionF2();
    void OnSourceChanged();
    void OnLogX();
    void OnLogY();

    // What the graph shows now: the points of the last drawing, and the notice written
    // instead of a curve (empty when there is a curve to draw).
    const std::vector<ResponsePoint>& GraphPoints() const { return m_graphPoints; }
    const std::string& GraphNotice() const { return m_graphNotice; }
    // Draws the graph as the window shows it (tests and screenshots draw it into images).
    void PaintGraph(QPainter& painter) const;

protected:
    bool OnInitDialog() override;
    void OnPaint(QPainter& painter) override;
    void OnSetCursor() override;
    void OnDestroy() override;

private:
    // What the main window shows now; empty texts without a main window.
    CurveSources CurrentSources() const;
    // Computes, lists and draws the curve of the selected one of sources.
    void Compute(CurveSources sources);
    void DrawGraph();
    // Writes an edit's or label's text only when it differs, so that the recomputation of
    // every repaint raises no further repaint.
    void SetTextIfChanged(int id, std::string_view text);
    void EnableIfChanged(int id, bool enable);
    void SetUnitCaptions(MotionKind kind);
    MotionKind SelectedMotion() const;
    ResponseForm SelectedForm() const;

    CurveSource m_curveSource;  // the response of the last computation, with its epoch
    std::vector<ResponsePoint> m_graphPoints;
    ResponseAxes m_graphAxes;
    std::string m_graphNotice;  // why the graph has no curve; empty when it has one
    bool m_graphDrawn = false;
    QPointer<QWidget> m_graph;  // the surface over the client area the graph is painted on
};

}  // namespace veskarin
