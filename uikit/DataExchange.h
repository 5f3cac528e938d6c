#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class QAbstractButton;
class QComboBox;
class QWidget;

// Moves member variables to their controls (loading) or back (saving). A number that does not
// parse stops the exchange: the user is told, the control gets the focus with its text selected,
// and the remaining exchanges of this pass do nothing.
class DataExchange
{
public:
    explicit DataExchange(bool saving) : m_saving(saving) {}

    bool IsSaving() const { return m_saving; }
    bool Failed() const { return m_failed; }

    // The text of an edit or combo box (its edit text, or the selected entry's), ANSI.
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
    // Saving: a text longer than maxChars is refused ("Enter no more than n characters.").
    void MaxChars(QWidget* control, const std::string& value, std::size_t maxChars);

private:
    template <typename T>
    void Number(QWidget* control, T& value, unsigned failureStringId);
    bool Active(const QWidget* control) const { return control && !m_failed; }
    void Fail(QWidget* control, unsigned stringId);
    void Fail(QWidget* control, const std::string& text);

    bool m_saving;
    bool m_failed = false;
};
