#pragma once

#include <array>

class CIOEdit;
class DIOValue;
class IOFieldBinder;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls of one signal: label, address edit, browse button, the index and data-type combos
// (either may be missing) and the edit that shows the signal's name.
struct SignalControls
{
    QLabel* label = nullptr;
    CIOEdit* address = nullptr;
    QPushButton* browse = nullptr;
    QComboBox* index = nullptr;
    QComboBox* dataType = nullptr;
    QLineEdit* name = nullptr;

    // Makes them into a grid row with their ids (0: the control is left out) and the caption.
    static SignalControls Make(QWidget& parent, QGridLayout& grid, const char* caption,
                               const std::array<int, 6>& ids);
    // Makes them for the caller to place; the index and data-type lists take typed text when asked.
    static SignalControls Create(QWidget& parent, const char* caption, const std::array<int, 6>& ids,
                                 bool editableLists = false);
    // Attaches the binder to them and the field, and fills them from it.
    void Init(IOFieldBinder* binder, DIOValue* field) const;
    void Enable(bool enable) const;
};
