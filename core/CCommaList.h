#pragma once

#include <list>
#include <string>
#include <string_view>

// Numbers that an item keeps as one comma-separated text (such as its e-mail recipients), in
// ascending order of value; equal values keep the order they came in. A value is what atoi makes
// of the entry, so an empty entry counts as 0.
class CCommaList : public std::list<std::string>
{
public:
    CCommaList() = default;
    // Every piece between commas, untrimmed, even an empty one.
    explicit CCommaList(std::string_view text);

    void AddSorted(std::string entry);
    // Removes the first entry whose text equals entry exactly; false when none does.
    bool Remove(std::string_view entry);
    // The entries joined by ",": empty for an empty list.
    std::string GetText() const;
};
