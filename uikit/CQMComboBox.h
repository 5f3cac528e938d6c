#pragma once

#include <QComboBox>

// A combo box whose drop-down list is as wide as its widest item.
class CQMComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // The width the drop-down list takes: the widest item text in the control's font, plus the
    // edges.
    int DroppedWidth() const;
    void showPopup() override;
};
