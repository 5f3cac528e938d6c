/*
 * Keeps a combo box of numbers and one of names in step through the shared list m_entries. The two
 * loaders collect entries from the project and pass them to SetEntries, which refills both combos
 * and selects the matching name again. After that the user's edits and choices drive
 * NameFromNumber and NumberFromName. Both are connected to signals that Qt sends only for user
 * actions, so setting one combo from code does not start the other direction.
 */
#include "dialogs/objects/NumberNameChooser.h"

#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DTextLibrary.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/ControlBinding.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace {

// A whole decimal number between optional blanks; none for anything else.
std::optional<std::uint32_t> ReadNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only digits pass, so "-5" and "+5" give none; toUInt then refuses what exceeds 32 bits, such
    // as 4294967296.
    if (trimmed.isEmpty() || !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const std::uint32_t number = trimmed.toUInt(&ok);
    return ok ? std::optional<std::uint32_t>(number) : std::nullopt;
}

} // namespace

// The number combo becomes the parent, so Qt deletes the chooser together with it.
NumberNameChooser::NumberNameChooser(QComboBox& numbers, QComboBox& names)
    : QObject(&numbers), m_numbers(numbers), m_names(names)
{
    // The number list keeps its order and a typed number is no new entry.
    m_numbers.setInsertPolicy(QComboBox::NoInsert);
    // Only an editable combo has a line edit, so the number combo must be made editable before the
    // chooser is built.
    if (QLineEdit* edit = m_numbers.lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { NameFromNumber(text); });
    connect(&m_numbers, &QComboBox::activated, this, [this](int index) { NameFromNumber(m_numbers.itemText(index)); });
    connect(&m_names, &QComboBox::activated, this, [this] { NumberFromName(); });
}

QString NumberNameChooser::DisplayName(const std::string& oemName) const
{
    return ToQt(IsAnsiTextControl(&m_names) ? OemToAnsi(oemName) : oemName);
}

void NumberNameChooser::SetEntries(std::vector<Entry> entries)
{
    m_entries = std::move(entries);
    // Kept because clearing and refilling the combo changes its edit text; it is put back once
    // both lists are filled.
    const QString current = m_numbers.currentText();
    m_numbers.clear();
    m_names.clear();
    QStringList names;
    for (const Entry& entry : m_entries) {
        m_numbers.addItem(QString::number(entry.number));
        if (!entry.name.empty())
            names.append(DisplayName(entry.name));
    }
    // Sorted as a list box sorts: letter case ignored, equal names side by side.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return CompareNoCase(a.toStdU16String(), b.toStdU16String()) < 0; });
    m_names.addItems(names);
    m_numbers.setEditText(current);
    NameFromNumber(current);
}

void NumberNameChooser::LoadBlocks()
{
    std::vector<Entry> entries;
    // Without a container the entries stay empty, and SetEntries then empties both lists.
    if (DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : blocks->Children())
            if (auto* block = dynamic_cast<DBlock*>(child.get()))
                entries.push_back({block->GetNumber(), block->GetNameField().GetText()});
    SetEntries(std::move(entries));
}

void NumberNameChooser::LoadMessageLibraries()
{
    std::vector<Entry> entries;
    DProject* project = GetProject();
    // The first null table ends the loop, while a table numbered as a user language is only
    // skipped.
    if (auto* library = project ? project->Get<DTextLibrary>(DProject::kTextLibrary) : nullptr)
        for (std::size_t i = 0; DTextLibraryTable* table = library->GetTableAt(i); ++i)
            if (table->GetNumber() < DTextLibraryTable::kFirstUserLanguage)
                entries.push_back({table->GetNumber(), table->m_descr.GetText()});
    SetEntries(std::move(entries));
}

void NumberNameChooser::NameFromNumber(const QString& text)
{
    int found = -1;
    if (const std::optional<std::uint32_t> number = ReadNumber(text))
        for (const Entry& entry : m_entries)
            if (entry.number == *number) {
                // Exact whole text, letter case ignored, as a list box finds an entry.
                if (!entry.name.empty())
                    found = m_names.findText(DisplayName(entry.name), Qt::MatchFixedString);
                // The first entry with the number decides, even when it has no name; found then
                // stays -1 and the name combo shows no selection.
                break;
            }
    m_names.setCurrentIndex(found);
}

void NumberNameChooser::NumberFromName()
{
    if (m_names.currentIndex() < 0)
        return;
    const std::string shown = FromQt(m_names.currentText());
    // Undoes the conversion of DisplayName, because the entries hold OEM text. The comparison is
    // exact: with entries 3 and 7 both named "Pump", choosing either name gives 3.
    const std::string name = IsAnsiTextControl(&m_names) ? AnsiToOem(shown) : shown;
    for (const Entry& entry : m_entries)
        if (entry.name == name) {
            m_numbers.setEditText(QString::number(entry.number));
            return;
        }
}
