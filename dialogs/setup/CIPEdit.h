#pragma once

#include <QLineEdit>

// An edit for a dotted TCP/IP address: typed characters other than digits and "." are dropped
// (control keys pass). The address itself is checked when its dialog is confirmed.
class CIPEdit final : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
