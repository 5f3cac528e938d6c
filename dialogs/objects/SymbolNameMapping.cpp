/*
 * Translates between the symbol names that objects store and the texts that the user sees. Stored
 * names are OEM, Qt widgets use UTF-16 and the selection dialog uses ANSI, so the conversions sit
 * at these borders and the two central lookups work on OEM text alone. The combo functions build
 * on the same lookups, which keeps a listed text and its way back to a name consistent.
 */
#include "dialogs/objects/SymbolNameMapping.h"

#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/objects/CSymbolSelect.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <QComboBox>
#include <QDialog>

std::string GetSymbolDisplayName(std::string_view name)
{
    if (name.empty())
        return {};
    const Terminal* terminal = GetCurrentTerminal();
    // The terminal's built-in symbols are asked first, so one of them hides a library symbol of
    // the same name.
    if (const BuiltInSymbol* builtIn = terminal ? terminal->FindSymbolByName(name) : nullptr)
        return builtIn->name;
    const DSymbolContainer* library = GetSymbolContainer();
    const DSymbol* symbol = library ? library->FindByName(name) : nullptr;
    return symbol ? symbol->GetDisplayName() : std::string();
}

std::string GetSymbolNameFromDisplayName(std::string_view text)
{
    const DSymbolContainer* library = GetSymbolContainer();
    if (text.empty() || !library)
        return {};
    if (std::string name = library->GetShortName(text); !name.empty())
        return name;
    // A library symbol without a long name is shown by its Name on terminals with long names too.
    const DSymbol* symbol = SymbolsHaveLongNames() ? library->FindByName(text) : nullptr;
    // A symbol with a long name is refused here: it is shown by that long name, so its plain Name
    // is not a display text.
    return symbol && symbol->m_longName.GetString().empty() ? symbol->m_name.GetString() : std::string();
}

QString SymbolDisplayText(std::string_view name)
{
    return QString::fromStdU16String(OemToUtf16(GetSymbolDisplayName(name)));
}

std::string SymbolNameOfText(const QString& text)
{
    return GetSymbolNameFromDisplayName(Utf16ToOem(text.toStdU16String()));
}

bool ChooseSymbol(std::string_view current, QWidget* parent, std::string& chosen)
{
    CSymbolSelect dialog(OemToAnsi(GetSymbolDisplayName(current)), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK; on cancel the caller's string keeps its value.
    chosen = GetSymbolNameFromDisplayName(AnsiToOem(dialog.GetSelectedName()));
    return true;
}

void FillSymbolNameCombo(QComboBox& combo)
{
    QStringList names;
    // Both loops end at the first null entry, so no count is needed.
    if (const DSymbolContainer* library = GetSymbolContainer())
        for (std::size_t i = 0; const DSymbol* symbol = library->GetAt(i); ++i)
            names.append(SymbolDisplayText(symbol->m_name.GetString()));
    if (const Terminal* terminal = GetCurrentTerminal())
        for (int i = 0; const BuiltInSymbol* builtIn = terminal->GetBuiltInSymbol(i); ++i)
            names.append(QString::fromStdU16String(OemToUtf16(builtIn->name)));
    // One sort over both sources mixes library and built-in names. It is case-sensitive, so "Zoom"
    // comes before "arrow".
    names.sort();
    // The items are appended: the combo is not cleared first, and filling it twice would list the
    // names twice.
    combo.addItems(names);
}

std::string SymbolNameOfComboText(const QString& text)
{
    const std::string typed = Utf16ToOem(text.toStdU16String());
    std::string name = GetSymbolNameFromDisplayName(typed);
    // A text that no symbol shows is stored as typed, so a name without a symbol is not lost.
    return name.empty() ? typed : name;
}
