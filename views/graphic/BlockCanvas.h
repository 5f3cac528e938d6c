#pragma once

#include <QAbstractScrollArea>

class QPainter;
class QRegion;

// What a block editor does with the events of its scrolling window.
class BlockCanvasInput
{
public:
    virtual ~BlockCanvasInput() = default;

    virtual void Paint(QPainter& painter, const QRegion& region) = 0;
    virtual void OnSize(int width, int height) = 0;
    // A scroll bar's action with the slider's position.
    virtual void OnScrollAction(bool horizontal, int action, int position) = 0;
    virtual void OnLButtonDown(const QPoint& point) = 0;
    virtual void OnLButtonUp(const QPoint& point) = 0;
    virtual void OnLButtonDblClk(const QPoint& point) = 0;
    virtual void OnMouseMove(const QPoint& point) = 0;
    virtual void OnMouseLeave() {}
    // A pressed key with the text it types; false hands the key on to the scroll area.
    virtual bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) = 0;
    virtual void OnKeyUp(int) {}
    virtual void OnFocus(bool gained) = 0;
};

// The scrolling window of a block editor: its viewport shows the block and hands paints, resizes,
// scroll-bar actions, the mouse and the keys to the editor. The editor scrolls itself; the scroll
// area only reports the scroll bars' actions.
class BlockCanvas final : public QAbstractScrollArea
{
public:
    BlockCanvas(BlockCanvasInput& input, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab is a key of the editor, never a focus move.
    bool focusNextPrevChild(bool) override { return false; }

private:
    BlockCanvasInput& m_input;
};
