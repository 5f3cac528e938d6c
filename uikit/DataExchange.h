#pragma once

#include "platform/TextConversion.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class QAbstractButton;
class QComboBox;
class QWidget;

// Refuses a text typed into the control whose letters the code page it is stored in cannot hold:
// the message names them and the control takes the focus. True when the text was refused.
bool RefuseLettersOutside(QWidget* control, std::u16string_view text, CodePage page);
// The code page in which the 8-bit text of a control is stored: OEM for the edits of OEM text
// that show ANSI, ANSI for any other.
CodePage StoredCodePage(const QWidget* control);

// Moves member variables to their controls (loading) or back (saving). A number that does not
// parse stops the exchange: the user is told, the control gets the focus with its text selected,
// and the remaining exchanges of this pass do nothing.
class DataExchange
{
public:
    explicit DataExchange(bool saving) : m_saving(saving) {}

    bool IsSaving() const { return m_saving; }
    bool Failed() const { return m_failed; }

    // The text of an edit or combo box (its edit text, or the selected entry's), ANSI; saving
    // refuses letters that the text's code page cannot hold (RefuseLettersOutside).
    void Text(QWidget* control, std::string& value);
    void Text(QWidget* control, std::u16string& value);
    void Text(QWidget* control, std::int32_t& value);
    void Text(QWidget* control, std::uint32_t& value);
    // A number that must lie within min..max: one outside is refused ("Enter an integer between
    // min and max.") and the member keeps its value.
    void Text(QWidget* control, std::uint32_t& value, std::uint32_t min, std::uint32_t max);
    void Text(QWidget* control, float& value);
    void Text(QWidget* control, double& value);
    // A check box: 0 unchecked, 1 checked, 2 indeterminate.
    void Check(QAbstractButton* control, int& value);
    // The index of the checked button of a choice group; -1 when none.
    void Radio(std::initializer_list<QAbstractButton*> group, int& value);
    // The selected entry of a combo box; -1 when none.
    void ComboIndex(QComboBox* control, int& value);
    // The text kept as item data by the selected entry of a combo box whose entries show more than
    // the value (empty when none is selected); loading selects the entry that keeps the value.
    void ComboData(QComboBox* control, std::string& value);
    // Saving: a text longer than maxChars is refused ("Enter no more than n characters.").
    void MaxChars(QWidget* control, const std::string& value, std::size_t maxChars);
    // Saving: the control's text is refused when its code page cannot hold its letters
    // (RefuseLettersOutside), for a dialog that reads the control itself.
    void StorableLetters(QWidget* control);

private:
    template <typename T>
    void Number(QWidget* control, T& value, unsigned failureStringId);
    bool Active(const QWidget* control) const { return control && !m_failed; }
    void Fail(QWidget* control, unsigned stringId);
    void Fail(QWidget* control, const std::string& text);

    bool m_saving;
    bool m_failed = false;
};
