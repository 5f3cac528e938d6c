/*
 * Reads the child sections of a numbered list, records where their numbers repeat or fall, and
 * later turns that record into project test errors. ReadNumberedChildren fills the
 * NumberedListFileOrder and VerifyNumberedListFileOrder reads it. The record has to be kept
 * between the two calls, because the list itself is sorted and unique by then and no longer shows
 * what the file gave.
 */
#include "model/NumberedListText.h"

#include "core/DContainer.h"
#include "core/ObjectTextForm.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace {

constexpr unsigned kIdsOutOfOrder = 62708;
constexpr unsigned kIdsRepeatedNumber = 62709;

int CompareNumbers(const DBase& a, const DBase& b, const void* kind)
{
    // The kind arrives as the untyped argument given to Sort. The numbers are compared, not
    // subtracted, since an unsigned difference would wrap.
    const auto numberOf = static_cast<const NumberedChildKind*>(kind)->numberOf;
    return numberOf(a) < numberOf(b) ? -1 : numberOf(a) > numberOf(b) ? 1 : 0;
}

} // namespace

bool ReadNumberedChildren(TextFormFile& file, DContainer& list, const NumberedChildKind& kind,
                          NumberedListFileOrder& order)
{
    using Change = TextFormLoadReport::Change;
    struct Noted
    {
        Change reason;
        std::size_t line;
        std::string text;
    };
    order = {};
    // Noted once the list is read: what is noted inside a section that is kept whole is forgotten.
    std::vector<Noted> noted;
    std::unordered_set<std::uint32_t> numbers;
    std::optional<std::uint32_t> highest;
    const bool read = ReadChildObjects(
        file, list, [&list](std::uint32_t type) { return list.AcceptsChildType(type); },
        [&](std::unique_ptr<DBase> child, const SectionPlace& place) {
            const std::uint32_t number = kind.numberOf(*child);
            const bool repeated = !numbers.insert(number).second;
            // Numbers 3, 7, 5, 5, 4: the first 5 is below 7 and is noted, the second 5 is refused
            // as repeated, 4 is out of order but not noted again. The list ends as 3, 4, 5, 7.
            if (repeated || (highest && number < *highest)) {
                const auto [line, text] = SectionEntryLine(file.Text(), place, kind.numberKeyOf(*child));
                if (repeated) {
                    noted.push_back({Change::RepeatedNumber, line, std::string(text)});
                    if (std::find(order.repeated.begin(), order.repeated.end(), number) == order.repeated.end())
                        order.repeated.push_back(number);
                    return false;
                }
                if (!order.outOfOrder)
                    noted.push_back({Change::OutOfOrder, line, std::string(text)});
                order.outOfOrder = true;
            }
            // Keeps the maximum, not the last number: after 7 and 5, a 6 still counts as out of
            // order.
            highest = std::max(highest.value_or(number), number);
            list.AddTail(std::move(child));
            return true;
        });
    if (order.outOfOrder)
        list.Sort(&CompareNumbers, &kind);
    for (const Noted& note : noted)
        file.Report().NoteChanged(note.reason, note.line, note.text);
    return read;
}

bool VerifyNumberedListFileOrder(DBase& list, const NumberedListFileOrder& order)
{
    const bool valid = !order.outOfOrder && order.repeated.empty();
    // Outside a project test the answer is the same, but nothing is reported.
    if (valid || !IsProjectTestActive())
        return valid;
    const std::u16string name = list.GetShownName();
    if (order.outOfOrder) {
        LoadPendingMessage(kIdsOutOfOrder);
        ReportTestError(name, &list);
    }
    for (const std::uint32_t number : order.repeated) {
        std::string text = LoadResString(kIdsRepeatedNumber);
        if (const std::size_t at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, std::to_string(number));
        SetPendingMessage(text);
        ReportTestError(name, &list);
    }
    return false;
}
