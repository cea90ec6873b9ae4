#pragma once
// The amplitude-frequency window (template 134), modeless: the response curve of the record
// the main window shows ("Из базы") or of the text it has loaded ("Из файла"), computed
// afresh at every repaint, listed, drawn, written to a FAP file, previewed and printed.

#include <QPointer>
#include <QRect>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/translate.h"
#include "platform/dialog.h"
#include "response/curve_painter.h"
#include "response/pole_zero.h"
#include "response/response_types.h"

class QPainter;
class QWidget;

namespace veskarin {

class CCalibrationDlg;
class CPreviewTemplate;

// The texts of the window's messages.
inline constexpr std::string_view kTwoPreviewsText =
    "Невозможно открыть два окна\r\nпредворительного просмотра";
// Its lines, as the message box translates them.
[[maybe_unused]] inline constexpr const char* kTwoPreviewsLines[] = {
    TrNoop("Невозможно открыть два окна"), TrNoop("предворительного просмотра")};
inline constexpr std::string_view kWriteFileCaption = TrNoop("Запись в файл");
inline constexpr std::string_view kWriteFileErrorText = TrNoop("Ошибка при попытке записи в файл");
inline constexpr std::string_view kWriteFileDoneText = TrNoop("Запись прошла успешно!");
inline constexpr std::string_view kCurveFileFilter = "FAP (*.fap)|*.fap|All Files (*.*)|*.*||";

class CAmpFreqDlg : public Dialog {
public:
    CAmpFreqDlg();
    ~CAmpFreqDlg() override;

    CCalibrationDlg* m_pMainDlg = nullptr;  // set right after the window is created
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
    // Draws the printed page from the window's live values; page is (0, 0, W, H) in device units.
    void PrintPage(QPainter& painter, QRect page);

    void OnUnitCounts();
    void OnUnitNm();
    void OnMotionF();
    void OnMotionF1();
    void OnMotionF2();
    void OnSourceChanged();
    void OnLogX();
    void OnLogY();

    // What the graph shows now: the points and axes of the last drawing.
    const std::vector<ResponsePoint>& GraphPoints() const { return m_graphPoints; }
    const ResponseAxes& GraphAxes() const { return m_graphAxes; }
    // Draws the graph as the window shows it (tests and screenshots draw it into images).
    void PaintGraph(QPainter& painter) const;

protected:
    bool OnInitDialog() override;
    void OnPaint(QPainter& painter) override;
    void OnSetCursor() override;
    void OnDestroy() override;

private:
    void DrawGraph();
    // Writes an edit's or label's text only when it differs, so that the recomputation of
    // every repaint raises no further repaint.
    void SetTextIfChanged(int id, std::string_view text);
    void EnableIfChanged(int id, bool enable);
    void SetUnitCaptions(MotionKind kind);
    MotionKind SelectedMotion() const;
    ResponseForm SelectedForm() const;
    // Station, channel and time of the page title, by the source selected.
    void TitleTexts(std::string& station, std::string& channel, std::string& time) const;

    std::vector<ResponsePoint> m_graphPoints;
    ResponseAxes m_graphAxes;
    bool m_graphDrawn = false;
    QPointer<QWidget> m_graph;  // the surface over the client area the graph is painted on
};

}  // namespace veskarin
