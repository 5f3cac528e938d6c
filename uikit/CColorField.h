#pragma once

#include <QWidget>

class DFColor;

// A swatch of one colour field in the terminal's palette, framed in black. Clicks go on to the
// parent.
class CColorField : public QWidget
{
    Q_OBJECT
public:
    explicit CColorField(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetColorField(const DFColor* field);
    const DFColor* GetColorField() const { return m_field; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const DFColor* m_field = nullptr;  // borrowed
};
