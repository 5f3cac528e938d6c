#pragma once

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QString;

// A target chosen twice over: an editable combo box of numbers in list order and a sorted list of
// names. Typing or choosing a number selects its name; choosing a name puts the number of the first
// entry of that name into the number combo. Only the number is what a page stores; the name list
// is a reading aid, and entries without a name appear only among the numbers.
class NumberNameChooser : public QObject
{
public:
    struct Entry
    {
        std::uint32_t number;
        std::string name;  // OEM, as the project stores it; empty: no name entry
    };

    NumberNameChooser(QComboBox& numbers, QComboBox& names);

    // Fills both combos (the numbers in the given order, the names sorted) and selects the name of
    // the number the number combo shows.
    void SetEntries(std::vector<Entry> entries);
    // The project's blocks, in container order.
    void LoadBlocks();
    // The project's message library tables, in library order; the language tables (1000 up) are
    // never offered.
    void LoadMessageLibraries();

    // The name combo selects the name of the number the text reads (nothing for no entry).
    void NameFromNumber(const QString& text);
    // The number combo takes the number of the first entry named as the chosen name.
    void NumberFromName();

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    QString DisplayName(const std::string& oemName) const;

    QComboBox& m_numbers;
    QComboBox& m_names;
    std::vector<Entry> m_entries;
};
