#pragma once

#include <QObject>
#include <QRect>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Keeps the program's windows where a user can see them and their texts whole, whatever the screen
// and the font: windows inside the work area, labels as wide as their texts, mnemonics underlined.

// The part of the widget's screen that windows may use (the primary screen's for none).
QRect WorkArea(const QWidget* widget);
// The rectangle moved, and shrunk where it is larger, so that it lies inside area.
QRect KeptInside(QRect rect, const QRect& area);
// A top-level window (dialog, floating palette) moved into its screen's work area, its frame
// included; a window larger than the area is shrunk to it.
void KeepOnScreen(QWidget& window);
// An MDI child frame moved, and shrunk where needed, into its area's visible part.
void KeepInMdiArea(QMdiSubWindow& frame);
// A floating window that covers any of the rectangles (global coordinates) moved beside them,
// inside its work area: left or right of what it covers, else above or below, whichever is the
// shortest way; it stays where it is when no place in the area is clear.
void MoveClearOf(QWidget& window, const std::vector<QRect>& kept);

// A label whose text marks a mnemonic with '&' shows it as an underline only with a buddy: each
// such label without one takes the next control in the focus order; one with no control after it
// loses the marks ("&&" stays a literal '&').
void ApplyLabelMnemonics(QWidget& window);
// In a form whose controls are placed by position (no layout), every label, check box and radio
// button that is narrower than its text is widened, and the controls right of it move right by as
// much (those it reaches into grow), in each nested frame and group; the form grows with them.
void WidenCutLabels(QWidget& form);
// The form's size at least covers its controls (placed by position) or its layout's size hint.
void GrowToContents(QWidget& form);

// Cascades the area's windows from its top left corner, each at least two thirds of the area
// and at most what is left of it at its place, the active window last and on top.
void CascadeChildFrames(QMdiArea& area);

// Installed on the application: every top-level window and MDI child frame, as it is shown, gets
// its label mnemonics applied and is kept inside its work area.
class ScreenFitFilter final : public QObject
{
public:
    explicit ScreenFitFilter(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
