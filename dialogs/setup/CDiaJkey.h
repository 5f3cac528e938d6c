#pragma once

#include <QDialog>

#include <memory>

class CBubble;
class DJkey;
class TerminalPainter;

// The picture of one expansion keyboard: its keys, LEDs and text strips as the keyboard's painter
// draws them. A double click edits the item under the pointer at once (the item dialogs change the
// keyboard themselves); the balloon names the item under the pointer.
class CDiaJkey final : public QDialog
{
    Q_OBJECT
public:
    // The dialog needs the keyboard's painter, which exists only on a model with an expansion
    // keyboard adapter: null elsewhere.
    static std::unique_ptr<CDiaJkey> Create(DJkey& keyboard, QWidget* parent = nullptr);
    ~CDiaJkey() override;

    // The point in terminal pixels of a point of the dialog.
    QPoint ToTerminal(const QPoint& point) const;
    // The balloon's text for a point of the dialog; empty over no item.
    QString TipAt(const QPoint& point) const;
    // Opens the editor of the item at a point of the dialog; true when something changed.
    bool EditAt(const QPoint& point);
    QString ShownTip() const { return m_shownText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CDiaJkey(DJkey& keyboard, TerminalPainter& painter, QWidget* parent);
    void UpdateBubble(const QPoint& point);

    DJkey& m_keyboard;
    TerminalPainter& m_painter;  // the keyboard painter of the run, bound to this keyboard
    std::unique_ptr<CBubble> m_bubble;  // a top-level tip window: owned here, not by Qt
    QString m_shownText;
};
