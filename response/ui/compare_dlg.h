#pragma once
// The comparison window (template 143), modeless: the amplitude and phase of several
// responses on one figure (response/response_plot.h) — every stored epoch of the channel the
// main window's left panel shows, the response its right panel holds, and every block of a
// loaded file of several epochs, each ticked in a list — with the motion, form and frequency
// range of the amplitude-frequency window, a reference curve for a panel of ratios, the
// values under the cursor, wheel and drag zoom, and the picture saved or printed.

#include <QPointF>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "response/compared_curve.h"
#include "response/curve_source.h"
#include "response/response_plot.h"

class QPainter;
class QWidget;

namespace veskarin {

inline constexpr std::string_view kPictureFilter =
    "PNG (*.png)|*.png|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf||";
inline constexpr const char* kSavePictureCaption = TrNoop("Сохранение рисунка");
// The size a saved picture has, as `veskarin-cli plot` draws it by default.
inline constexpr int kPictureWidth = 1600;
inline constexpr int kPictureHeight = 1000;

class CCompareDlg : public Dialog {
public:
    CCompareDlg();
    ~CCompareDlg() override;

    // The main window, set right after the window is created: it hands over what it shows.
    void SetMainWindow(Dialog& window, ComparisonSourceProvider& sources);

    // The curves offered, in the list's order, and whether each is ticked; a source with
    // stages is offered twice, the second time as its complete response.
    const std::vector<CurveSource>& Offered() const { return m_offered; }
    bool OfferedComplete(int index) const;
    bool IsTicked(int index) const;
    void Tick(int index, bool ticked);  // as a click on the item's check box does
    // Asks the main window again and fills the list; ticks kept where the same curve stays.
    void Refill();

    // What the figure shows now.
    const std::vector<ComparedCurve>& Curves() const { return m_curves; }
    const ComparisonView& View() const { return m_view; }
    const ComparisonLayout& Layout() const { return m_layout; }
    // The figure as the window draws it, into rect.
    void PaintFigure(QPainter& painter, const QRectF& rect) const;

    // What the mouse does over the figure, in the figure's coordinates.
    void PointAt(QPointF point);           // the read-out of the values under it
    void Wheel(QPointF point, int steps);  // zoom in (steps > 0) or out around it
    void Drag(QPointF from, QPointF to);   // zoom to the dragged span
    void OnReset();
    void OnSave();
    void OnPrint();
    // Computes the ticked curves anew from the controls.
    void Recompute();

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    MotionKind SelectedMotion() const;
    ResponseForm SelectedForm() const;
    void FillReference();
    void Redraw();

    Dialog* m_mainWindow = nullptr;
    ComparisonSourceProvider* m_sources = nullptr;
    std::vector<CurveSource> m_offered;
    std::vector<std::string> m_offeredKinds;  // "БД", "Панель", "Файл" of each
    std::vector<bool> m_offeredComplete;      // drawn as the complete response
    std::vector<ComparedCurve> m_curves;
    ComparisonView m_view;
    bool m_zoomed = false;
    ComparisonLayout m_layout;
    bool m_filling = false;
    QPointer<QWidget> m_canvas;
};

}  // namespace veskarin
