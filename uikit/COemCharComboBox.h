#pragma once

#include <QComboBox>

// The Text palette's box of terminal characters: one item for every printable code of the 8-bit
// character set (32 to 255) in code order, each item's data its code. Items are 16 pixels high.
class COemCharComboBox final : public QComboBox
{
public:
    explicit COemCharComboBox(QWidget* parent = nullptr);

    // The code of the selected item; -1 without a selection.
    int SelectedCode() const;
    // Each item's picture: its character in the current terminal's text font for the project's
    // character set; no picture without a terminal or where the font has no bitmap.
    void UpdateGlyphIcons();

protected:
    // The pictures follow the project current when the list opens.
    void showPopup() override;
};
