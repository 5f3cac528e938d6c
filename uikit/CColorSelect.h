#pragma once

#include <QTimer>
#include <QWidget>

#include <vector>

class CBubble;
class DFColor;

// The palette grid a colour is picked from, in the terminal's own palette. Its layout follows the
// display: three shades, the 16 colours in a 5 x 6 arrangement, or a grid of the field's colours.
// A click sets the field and, once the button is released, emits Picked.
class CColorSelect : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 20;
    static constexpr int kEmpty = -1;

    explicit CColorSelect(DFColor* field, QWidget* parent = nullptr);
    ~CColorSelect() override;

    void SetColorField(DFColor* field);
    QSize GetGridSize() const;
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetCellCount() const { return int(m_cells.size()); }
    // The palette index of a cell; kEmpty for an empty one.
    int CellIndex(int cell) const { return m_cells[cell]; }
    int GetSelectedCell() const { return m_selected; }
    bool IsChanged() const { return m_changed; }
    // Who the tips belong to.
    void SetNotifyWindow(QWidget* window) { m_notify = window; }
    CBubble& Balloon() const { return *m_balloon; }

Q_SIGNALS:
    void Picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ChooseLayout();
    QRect CellRect(int cell) const;
    int CellAt(QPoint point) const;
    int CellOfValue() const;
    void SetValue(int cell);
    void Move(int step);
    void RenewTip(QPoint point, bool inside);
    void CheckPointer();

    DFColor* m_field;  // borrowed
    CBubble* m_balloon;
    QWidget* m_notify = nullptr;
    std::vector<int> m_cells;
    int m_columns = 1;
    int m_rows = 1;
    int m_selected = -1;
    int m_initial = -1;
    bool m_changed = false;
    bool m_clicked = false;
    bool m_inside = false;
    bool m_otherCaption = false;
    QPoint m_lastPoint;
    QTimer m_pointerTimer;
};
