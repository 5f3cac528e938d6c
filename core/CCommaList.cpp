/*
 * Keeps comma-separated numbers in order of value but stores the entries as text, so a spelling
 * such as 03 survives from the constructor to GetText.
 */
#include "core/CCommaList.h"

#include <algorithm>
#include <cstdlib>

namespace {

int ValueOf(const std::string& entry)
{
    return std::atoi(entry.c_str());
}

} // namespace

CCommaList::CCommaList(std::string_view text)
{
    // The loop adds a piece before it tests for the end, so an empty text would otherwise yield
    // one empty entry.
    if (text.empty())
        return;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        AddSorted(std::string(text.substr(start, end - start)));
        if (end >= text.size())
            break;
        start = end + 1;
    }
}

void CCommaList::AddSorted(std::string entry)
{
    const int value = ValueOf(entry);
    // Stopping at the first strictly greater value puts an equal entry behind the earlier ones:
    // 3,1,03 becomes 1,3,03.
    const auto greater = std::find_if(begin(), end(), [&](const std::string& e) { return ValueOf(e) > value; });
    insert(greater, std::move(entry));
}

bool CCommaList::Remove(std::string_view entry)
{
    const auto found = std::find(begin(), end(), entry);
    if (found == end())
        return false;
    erase(found);
    return true;
}

std::string CCommaList::GetText() const
{
    std::string text;
    for (auto it = begin(); it != end(); ++it) {
        if (it != begin())
            text += ',';
        text += *it;
    }
    return text;
}
