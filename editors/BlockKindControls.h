#pragma once

class DataExchange;
class DialogBuilder;
class DTextBlock;
class QGroupBox;
class QRadioButton;

// The choices of a block's kind (graphic or text), its text width (to the end of line or the
// display's columns) and its screen size, as the block header and the new-block dialogs show them.
// Each dialog decides which of them it offers; these are the controls and what both do alike.
struct BlockKindControls
{
    enum : int {
        IDC_EOL = 226, IDC_COLUMNS = 227, IDC_GRID = 228, IDC_LARGE_GRID = 229, IDC_REPORT = 230, IDC_TEXT = 320,
        IDC_GRAPHIC = 321,
    };

    // The three groups, in that order; the two dialogs name the kinds and the line end apart.
    void Build(DialogBuilder& builder, unsigned graphicCaption, unsigned textCaption, unsigned eolCaption);
    // The grid sizes of the current display; the large grid only when it differs from the normal one.
    void ShowDisplayGrids();
    void Exchange(DataExchange& dx, int& widthChoice, int& screenChoice);
    // An existing text block's width and screen size are shown, not changed.
    void ShowExistingSizing(const DTextBlock& block, int widthChoice);

    QGroupBox* typeGroup = nullptr;
    QRadioButton* graphicRadio = nullptr;
    QRadioButton* textRadio = nullptr;
    QGroupBox* widthGroup = nullptr;
    QRadioButton* eolRadio = nullptr;
    QRadioButton* columnsRadio = nullptr;
    QGroupBox* screenGroup = nullptr;
    QRadioButton* gridRadio = nullptr;
    QRadioButton* largeGridRadio = nullptr;
    QRadioButton* reportRadio = nullptr;
};
