#include "uikit/EditFilter.h"

#include "core/StringTable.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/ControlBinding.h"
#include "uikit/UikitStrings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// How an edit applies a class: the OEM name classes test the display text as the plain name class
// does, the upper-case one after converting the text to upper case.
struct FilterRule
{
    CharClass test;
    bool upperCase;
    bool oemCodes = false;   // the class tests each character's OEM code rather than its ANSI one
    unsigned takenText = 0;  // the string that says what the class takes; 0: none
};

// The words for what a class takes, told with the letters it refused.
struct TakenText
{
    CharClass charClass;
    unsigned stringId;
};
constexpr TakenText kTakenTexts[] = {
    {&IsNameChar, 26114},     {&IsNameCharOem, 26114},       {&IsUpperNameCharOem, 26115},
    {&IsDigitOrBlank, 26116}, {&IsDigitBlankOrMinus, 26117}, {&IsNumberChar, 26118},
    {&IsHexDigit, 26119},     {&IsTimeChar, 26120},
};

unsigned TakenTextOf(CharClass charClass)
{
    for (const TakenText& row : kTakenTexts)
        if (row.charClass == charClass)
            return row.stringId;
    return 0;
}

// The letters a filter refused while the edit held nothing else: a blank edit is then refused
// with them named, not only as blank.
constexpr const char* kRefusedLettersProperty = "hmiRefusedLetters";
constexpr const char* kTakenTextProperty = "hmiTakenText";

// A name in an edit of 16-bit text may hold the letters and digits of any script: the ANSI page
// judges only the characters it holds.
bool IsNameRule(const FilterRule& rule)
{
    return rule.test == &IsNameChar && !rule.oemCodes;
}

bool EditsSixteenBitText(const QObject* edit)
{
    const auto* unicode = dynamic_cast<const CUniCodeEdit*>(edit);
    return unicode && unicode->IsUnicodeEnabled();
}

bool BeyondAnsi(QChar shown)
{
    return shown != u'?' && Utf16ToAnsi(std::u16string(1, shown.unicode())) == "?";
}

FilterRule RuleOf(CharClass charClass)
{
    if (charClass == &IsNameCharOem)
        return {&IsNameChar, false, false, TakenTextOf(charClass)};
    if (charClass == &IsUpperNameCharOem)
        return {&IsNameChar, true, false, TakenTextOf(charClass)};
    return {charClass, false, false, TakenTextOf(charClass)};
}

// What a user reads about refused letters: the letters and, where known, what the field takes.
std::u16string NotTakenNote(const QString& letters, unsigned takenText)
{
    std::u16string note = TextNaming(LoadResString(kStringNotTaken), "%s", letters.toStdU16String());
    if (takenText)
        note += u' ' + AnsiToUtf16(LoadResString(takenText));
    return note;
}

// One character as the edit shows it: its ANSI code and its OEM code. An edit in OEM font mode
// holds the OEM codes themselves.
struct ShownChar
{
    char ansi;
    char oem;
};

ShownChar CodesOf(QChar shown, bool oemShown)
{
    const std::u16string one(1, shown.unicode());
    if (oemShown) {
        const char oem = Utf16ToAnsi(one)[0];
        return {OemCharToAnsi(oem), oem};
    }
    return {Utf16ToAnsi(one)[0], Utf16ToOem(one)[0]};
}

// How an edit in OEM font mode shows the OEM form of an ANSI letter.
QChar OemShownOf(char ansi)
{
    return QChar(AnsiToUtf16(std::string(1, AnsiCharToOem(ansi)))[0]);
}

// Strips refused characters from whatever the edit is about to show, typed or pasted; the
// upper-case rule capitalises the text first, so a typed 'a' arrives as 'A'.
class CharClassFilter final : public QValidator
{
public:
    CharClassFilter(FilterRule rule, QObject* parent) : QValidator(parent), m_rule(rule) {}

    State validate(QString& input, int& position) const override
    {
        auto* edit = qobject_cast<QWidget*>(parent());
        const bool oemShown = edit && !IsAnsiTextControl(edit);
        const bool anyScript = IsNameRule(m_rule) && EditsSixteenBitText(edit);
        QString kept;
        kept.reserve(input.size());
        int keptBeforeCursor = 0;
        QString refused;
        for (int i = 0; i < input.size(); ++i) {
            if (const std::optional<QChar> shown = Accepted(input[i], oemShown, anyScript)) {
                kept.append(*shown);
                if (i < position)
                    ++keptBeforeCursor;
            } else if (!refused.contains(input[i])) {
                refused.append(input[i]);
            }
        }
        if (edit)
            Tell(*edit, refused, kept.isEmpty());
        if (kept != input) {
            input = kept;
            position = keptBeforeCursor;
        }
        return Acceptable;
    }

private:
    // A refusal is not silent: a beep and a tip under the edit name the letters and what the field
    // takes; while the edit holds nothing else they are kept for the message of a blank field.
    void Tell(QWidget& edit, const QString& refused, bool nothingKept) const
    {
        if (refused.isEmpty())
            return;
        if (nothingKept) {
            QString remembered = edit.property(kRefusedLettersProperty).toString();
            for (QChar letter : refused)
                if (!remembered.contains(letter))
                    remembered.append(letter);
            edit.setProperty(kRefusedLettersProperty, remembered);
        }
        QApplication::beep();
        QToolTip::showText(edit.mapToGlobal(QPoint(0, edit.height())),
                           QString::fromStdU16String(NotTakenNote(refused, m_rule.takenText)), &edit);
    }

    // The character as the edit keeps it, or nothing when the class refuses it.
    std::optional<QChar> Accepted(QChar typed, bool oemShown, bool anyScript) const
    {
        if (anyScript && BeyondAnsi(typed)) {
            if (!typed.isLetterOrNumber())
                return std::nullopt;
            return m_rule.upperCase ? typed.toUpper() : typed;
        }
        ShownChar codes = CodesOf(typed, oemShown);
        QChar shown = typed;
        if (m_rule.upperCase) {
            codes.ansi = AnsiCharToUpper(codes.ansi);
            codes.oem = AnsiCharToOem(codes.ansi);
            shown = oemShown ? OemShownOf(codes.ansi) : typed.toUpper();
        }
        if (!m_rule.test(m_rule.oemCodes ? codes.oem : codes.ansi))
            return std::nullopt;
        return shown;
    }

    FilterRule m_rule;
};

void ReplaceFilter(QLineEdit& edit, CharClass charClass, bool oemCodes = false)
{
    const QValidator* previous = edit.validator();
    FilterRule rule = oemCodes ? FilterRule{charClass, false, true, 0} : RuleOf(charClass);
    auto* filter = charClass ? new CharClassFilter(rule, &edit) : nullptr;
    edit.setValidator(filter);
    if (auto* ours = dynamic_cast<const CharClassFilter*>(previous))
        delete ours;
    edit.setProperty(kRefusedLettersProperty, QString());
    edit.setProperty(kTakenTextProperty, rule.takenText);
    // Refused letters count for a blank edit only: any text the edit then holds forgets them.
    if (filter)
        QObject::connect(&edit, &QLineEdit::textChanged, filter, [&edit](const QString& text) {
            if (!text.isEmpty())
                edit.setProperty(kRefusedLettersProperty, QString());
        });
}

} // namespace

std::u16string RefusedLettersNote(const QWidget& edit)
{
    const QString refused = edit.property(kRefusedLettersProperty).toString();
    return refused.isEmpty() ? std::u16string() : NotTakenNote(refused, edit.property(kTakenTextProperty).toUInt());
}

void InstallEditFilter(QLineEdit& edit, CharClass charClass)
{
    ReplaceFilter(edit, charClass);
}

void InstallOemCodeFilter(QLineEdit& edit, CharClass oemClass)
{
    ReplaceFilter(edit, oemClass, true);
}

void InstallComboFilter(QComboBox& combo, CharClass charClass)
{
    static constexpr std::array<CharClass, 5> kComboClasses = {
        &IsPrintable, &IsPrintableAscii, &IsNameChar, &IsNameCharOem, &IsUpperNameCharOem};
    if (combo.lineEdit() && std::find(kComboClasses.begin(), kComboClasses.end(), charClass) != kComboClasses.end())
        ReplaceFilter(*combo.lineEdit(), charClass);
}
