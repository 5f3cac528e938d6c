/*
 * Moves values between member variables and Qt controls, in the direction fixed by m_saving. When
 * loading, a value becomes text, a check state or a selection; when saving, the control is read
 * back into the member. The steps share m_failed: the first refusal sets it after telling the
 * user, and the later exchanges of the pass then do nothing. Members saved before the refusal keep
 * their new values, so the order of the calls decides which problem is reported first.
 */
#include "uikit/DataExchange.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/ControlBinding.h"
#include "uikit/QtText.h"
#include "uikit/UikitStrings.h"
#include "uikit/ValidationReport.h"
#include "uikit/WidgetKinds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace {

QString ControlText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    // Any other widget answers with its window title, so the control must not be null here.
    return control->windowTitle();
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A combo box without an edit field can only select an existing entry: findText gives -1
        // for a text that is not in the list, and that index clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

// Parses the whole text (blanks around it allowed) as T; false when it is no number of T.
template <typename T>
bool ParseNumber(const std::string& text, T& value)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            // stod stops quietly at the first character it cannot use, so the count it reports is
            // compared with the whole length: "12abc" uses 2 of 5 characters and is refused. Text
            // with no number at all, or one too large for a double, arrives as an exception
            // instead.
            const double parsed = std::stod(std::string(begin, end), &used);
            if (used != std::size_t(end - begin))
                return false;
            value = T(parsed);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    } else {
        if (std::is_unsigned_v<T> && *begin == '-')
            return false;
        // A value too large for T comes back as an error, not wrapped: 4294967296 is refused for a
        // 32-bit unsigned. Comparing rest with end also refuses trailing characters, as in "12.5".
        const auto [rest, error] = std::from_chars(begin, end, value);
        return error == std::errc() && rest == end;
    }
}

template <typename T>
std::string NumberText(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        // digits10 is 6 for float and 15 for double, the digits each type holds reliably. A float
        // set to 0.1 therefore shows as "0.1", without the noise digits that more precision would
        // bring out.
        std::snprintf(buffer, sizeof buffer, "%.*g", std::numeric_limits<T>::digits10, double(value));
        return buffer;
    } else {
        return std::to_string(value);
    }
}

} // namespace

CodePage StoredCodePage(const QWidget* control)
{
    // Both conditions are needed: an OEM edit that currently shows OEM text itself is not an ANSI
    // text control and yields the ANSI page here.
    return dynamic_cast<const OemTextControl*>(control) && IsAnsiTextControl(control) ? CodePage::Oem
                                                                                      : CodePage::Ansi;
}

bool RefuseLettersOutside(QWidget* control, std::u16string_view text, CodePage page)
{
    const std::u16string letters = LettersOutside(text, page);
    if (letters.empty())
        return false;
    // The whole text as typed, the letters its code page lacks and what the field takes instead;
    // the 8-bit record names each letter beyond the ANSI page by its code point.
    std::u16string listed;
    for (char16_t letter : letters) {
        if (!listed.empty())
            listed += u' ';
        listed += letter;
    }
    const std::string said = DescribeFailure(LoadResString(kStringCannotBeStored), control);
    const std::u16string wide = TextNaming(said, "%s", text) + u'\n' +
                                TextNaming(LoadResString(kStringLettersOutside), "%s", listed) + u' ' +
                                AnsiToUtf16(LoadResString(page == CodePage::Oem ? kStringOemLetters : kStringAnsiLetters));
    MessageRequest request;
    request.text = Utf16ToAnsiNamingCodePoints(wide);
    request.wideText = wide;
    request.icon = MessageIcon::Exclamation;
    User().ShowMessage(request);
    // The control may be null here, in which case the message is shown but no focus moves.
    if (control) {
        control->setFocus();
        SelectAllText(control);
    }
    return true;
}

void DataExchange::Fail(QWidget* control, unsigned stringId)
{
    Fail(control, LoadResString(stringId));
}

void DataExchange::Fail(QWidget* control, const std::string& text)
{
    // Set before the message appears, so that the rest of the pass is already stopped. The control
    // is used without a check; the callers in this class have tested it through Active.
    m_failed = true;
    // The message names the field it is about.
    ShowMessage(DescribeFailure(text, control), {}, MessageIcon::Exclamation);
    control->setFocus();
    SelectAllText(control);
}

void DataExchange::Text(QWidget* control, std::string& value)
{
    if (!Active(control))
        return;
    if (!m_saving) {
        SetControlText(control, ToQt(value));
        return;
    }
    StorableLetters(control);
    // A refusal in StorableLetters has just set m_failed, and the member then keeps its old value.
    if (!m_failed)
        value = FromQt(ControlText(control));
}

void DataExchange::StorableLetters(QWidget* control)
{
    if (Active(control) && m_saving
        && RefuseLettersOutside(control, ControlText(control).toStdU16String(), StoredCodePage(control)))
        m_failed = true;
}

void DataExchange::Text(QWidget* control, std::u16string& value)
{
    if (!Active(control))
        return;
    if (m_saving)
        value = ControlText(control).toStdU16String();
    else
        SetControlText(control, QString::fromStdU16String(value));
}

template <typename T>
void DataExchange::Number(QWidget* control, T& value, unsigned failureStringId)
{
    if (!Active(control))
        return;
    if (!m_saving) {
        SetControlText(control, ToQt(NumberText(value)));
        return;
    }
    // Parsed into a local first, so that a text that is no number leaves the member unchanged.
    T parsed{};
    if (ParseNumber(FromQt(ControlText(control)), parsed))
        value = parsed;
    else
        Fail(control, failureStringId);
}

void DataExchange::Text(QWidget* control, std::int32_t& value) { Number(control, value, kStringEnterInteger); }
void DataExchange::Text(QWidget* control, std::uint32_t& value) { Number(control, value, kStringEnterInteger); }
void DataExchange::Text(QWidget* control, float& value) { Number(control, value, kStringEnterNumber); }
void DataExchange::Text(QWidget* control, double& value) { Number(control, value, kStringEnterNumber); }

// Tests the value passed in, not the control, so it belongs after the Text call that stored the
// value. With maxChars 8, a text of 8 bytes passes and one of 9 is refused; the member already
// holds the long text by then.
void DataExchange::MaxChars(QWidget* control, const std::string& value, std::size_t maxChars)
{
    if (Active(control) && m_saving && value.size() > maxChars)
        Fail(control, FormatNumbers(LoadResString(kStringEnterNoMoreThan), {static_cast<long long>(maxChars)}));
}

void DataExchange::Text(QWidget* control, std::uint32_t& value, std::uint32_t min, std::uint32_t max)
{
    // The range applies only to saving: a stored value outside it is still shown as it is when
    // loading.
    if (!m_saving || !Active(control)) {
        Text(control, value);
        return;
    }
    // The plain overload writes into a copy, so the member changes only after the range check.
    // With 1 to 10, typing 11 parses well but is refused, and the member keeps its earlier value;
    // both limits themselves are accepted.
    std::uint32_t typed = value;
    Text(control, typed);
    if (m_failed)
        return;
    if (typed < min || typed > max)
        Fail(control, FormatNumbers(LoadResString(kStringEnterIntegerBetween), {min, max}));
    else
        value = typed;
}

void DataExchange::Check(QAbstractButton* control, int& value)
{
    if (!Active(control))
        return;
    auto* check = qobject_cast<QCheckBox*>(control);
    // Only a QCheckBox can report or show the third state. For another checkable button, a value
    // of 2 loads as checked and is saved back as 1.
    if (m_saving)
        value = check && check->checkState() == Qt::PartiallyChecked ? 2 : control->isChecked() ? 1 : 0;
    else if (check)
        check->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
    else
        control->setChecked(value != 0);
}

void DataExchange::Radio(std::initializer_list<QAbstractButton*> group, int& value)
{
    // Active does not fit here because there is no single control to test; null buttons are
    // skipped one by one instead.
    if (m_failed)
        return;
    int index = 0;
    if (m_saving) {
        value = -1;
        for (QAbstractButton* button : group) {
            if (button && button->isChecked()) {
                value = index;
                return;
            }
            // A null entry still uses up its number, so the indexes stay tied to the positions in
            // the list: with the second of three buttons null, checking the third gives 2.
            ++index;
        }
        return;
    }
    // Each button is set, not just the chosen one, so a value that matches no position, such as
    // -1, leaves the whole group unchecked.
    for (QAbstractButton* button : group) {
        if (button) {
            // An exclusive button cannot be switched off directly.
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(index == value);
            button->setAutoExclusive(exclusive);
        }
        ++index;
    }
}

void DataExchange::ComboIndex(QComboBox* control, int& value)
{
    if (!Active(control))
        return;
    if (m_saving)
        value = control->currentIndex();
    else
        control->setCurrentIndex(value);
}

void DataExchange::ComboData(QComboBox* control, std::string& value)
{
    if (!Active(control))
        return;
    // findData gives -1 for a value that no entry keeps. Loading then clears the selection, and
    // saving in that state stores an empty string.
    if (m_saving)
        value = control->currentIndex() >= 0 ? FromQt(control->currentData().toString()) : std::string();
    else
        control->setCurrentIndex(control->findData(ToQt(value)));
}
