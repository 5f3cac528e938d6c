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
#include <string>

namespace {

constexpr unsigned kIdsOutOfOrder = 62708;
constexpr unsigned kIdsRepeatedNumber = 62709;

// Puts child before the first child of a greater number in the list.
void InsertInPlace(DContainer& list, std::unique_ptr<DBase> child, std::uint32_t number,
                   std::uint32_t (*numberOf)(const DBase&))
{
    DContainer::Position position;
    for (DBase* existing = list.GetFirst(position); existing; existing = list.GetNext(position))
        if (numberOf(*existing) > number) {
            list.InsertBefore(position, child);
            return;
        }
    list.AddTail(std::move(child));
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
    const bool read = ReadChildObjects(
        file, list, [&list](std::uint32_t type) { return list.AcceptsChildType(type); },
        [&](std::unique_ptr<DBase> child, const SectionPlace& place) {
            const std::uint32_t number = kind.numberOf(*child);
            DContainer::Position last;
            const DBase* highest = list.GetLast(last);
            if (!highest || kind.numberOf(*highest) < number) {
                list.AddTail(std::move(child));
                return true;
            }
            const auto [line, text] = SectionEntryLine(file.Text(), place, kind.numberKeyOf(*child));
            const bool repeated = std::any_of(list.Children().begin(), list.Children().end(),
                                              [&](const auto& existing) { return kind.numberOf(*existing) == number; });
            if (repeated) {
                noted.push_back({Change::RepeatedNumber, line, std::string(text)});
                if (std::find(order.repeated.begin(), order.repeated.end(), number) == order.repeated.end())
                    order.repeated.push_back(number);
                return false;
            }
            if (!order.outOfOrder)
                noted.push_back({Change::OutOfOrder, line, std::string(text)});
            order.outOfOrder = true;
            InsertInPlace(list, std::move(child), number, kind.numberOf);
            return true;
        });
    for (const Noted& note : noted)
        file.Report().NoteChanged(note.reason, note.line, note.text);
    return read;
}

bool VerifyNumberedListFileOrder(DBase& list, const NumberedListFileOrder& order)
{
    const bool valid = !order.outOfOrder && order.repeated.empty();
    if (valid || !IsProjectTestActive())
        return valid;
    const std::string name = OemToAnsi(list.GetTypeDisplayName());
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
