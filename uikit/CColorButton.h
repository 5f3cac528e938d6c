#pragma once

#include <QColor>
#include <QPushButton>

// A push button drawn in given face and text colours with the graded 3D frame.
class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Takes over the dialog's control id of the parent; false when there is no such push button.
    static CColorButton* Attach(int controlId, QWidget& parent, QColor face, QColor text, QColor disabledText,
                                QColor disabledFace, int frameDepth);
    void SetColors(QColor face, QColor text, QColor disabledText, QColor disabledFace, int frameDepth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_text = Qt::black;
    QColor m_face = Qt::lightGray;
    QColor m_disabledText = Qt::gray;
    QColor m_disabledFace = Qt::lightGray;
    int m_frameDepth = 2;
};
