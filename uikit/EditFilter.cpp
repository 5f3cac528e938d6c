#include "uikit/EditFilter.h"

#include "core/TextConversion.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <array>

namespace {

// Strips refused characters from whatever the edit is about to show, typed or pasted.
class CharClassFilter final : public QValidator
{
public:
    CharClassFilter(CharClass charClass, QObject* parent) : QValidator(parent), m_charClass(charClass) {}

    State validate(QString& input, int& position) const override
    {
        QString kept;
        kept.reserve(input.size());
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const std::u16string one(1, input[i].unicode());
            if (m_charClass(Utf16ToAnsi(one)[0])) {
                kept.append(input[i]);
                if (i < position)
                    ++keptBeforeCursor;
            }
        }
        if (kept.size() != input.size()) {
            QApplication::beep();
            input = kept;
            position = keptBeforeCursor;
        }
        return Acceptable;
    }

private:
    CharClass m_charClass;
};

void ReplaceFilter(QLineEdit& edit, CharClass charClass)
{
    const QValidator* previous = edit.validator();
    edit.setValidator(charClass ? new CharClassFilter(charClass, &edit) : nullptr);
    if (auto* ours = dynamic_cast<const CharClassFilter*>(previous))
        delete ours;
}

} // namespace

void InstallEditFilter(QLineEdit& edit, CharClass charClass)
{
    ReplaceFilter(edit, charClass);
}

void InstallComboFilter(QComboBox& combo, CharClass charClass)
{
    static constexpr std::array<CharClass, 5> kComboClasses = {
        &IsPrintable, &IsPrintableAscii, &IsNameChar, &IsNameCharOem, &IsUpperNameCharOem};
    if (combo.lineEdit() && std::find(kComboClasses.begin(), kComboClasses.end(), charClass) != kComboClasses.end())
        ReplaceFilter(*combo.lineEdit(), charClass);
}
