#pragma once

#include <QListWidget>

#include <cstdint>
#include <unordered_map>
#include <vector>

// A list box that shows marked items in red and keeps a value per key.
class CQMListBox : public QListWidget
{
public:
    explicit CQMListBox(QWidget* parent = nullptr);

    // Ignored outside the items; marking an item twice keeps one mark.
    void SetMarked(int index, bool marked);
    // The place of the index in the marked list; -1 when it is not marked.
    int FindMarked(int index) const;
    bool IsMarked(int index) const { return FindMarked(index) >= 0; }
    void SetItemValue(std::uint32_t key, std::uint32_t value) { m_values[key] = value; }
    // 0 for a key without a value.
    std::uint32_t GetItemValue(std::uint32_t key) const;
    // Removes an item and its mark (as clear() removes all marks); the marks of later items keep
    // their numbers.
    void DeleteString(int index);

private:
    class MarkDelegate;

    std::vector<int> m_marked;
    std::unordered_map<std::uint32_t, std::uint32_t> m_values;
};
