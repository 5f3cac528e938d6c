/*
 * Walks a fixed list of I/O references and works out a new address for each, either by distance or
 * by station prefix. Both constructors gather the list and stop at the first match; from then on
 * each step of m_current ends in SkipToMatch, which keeps m_proposal in line with the current
 * reference. Applying and advancing are separate calls, so a dialog can skip a reference by
 * advancing alone.
 */
#include "dialogs/items/IOChangeWalk.h"

#include "drivers/CRefIOCollector.h"
#include "project/CQLNPStation.h"

#include <charconv>

IOChangeWalk::IOChangeWalk(CRefIOCollector& collector, const DIOValue& from, const DIOValue& to)
    : m_from(from), m_to(to)
{
    Gather(collector);
    SkipToMatch();
}

IOChangeWalk::IOChangeWalk(CRefIOCollector& collector, int fromStation, int toStation)
    : m_stationMode(true), m_fromStation(fromStation), m_toStation(toStation)
{
    Gather(collector);
    SkipToMatch();
}

// The list holds plain pointers to the objects and their fields, so these must stay alive and in
// place as long as the walk is used.
void IOChangeWalk::Gather(CRefIOCollector& collector)
{
    // Taken in advance: applying a proposal changes the fields the collector was sorted by.
    for (CRefIOGroup* group = collector.GetFirst(); group; group = collector.GetNext())
        for (DIOValue* field : group->GetFields())
            m_references.push_back({group->GetKey(), field});
}

int IOChangeWalk::StationOf(const DIOValue& address)
{
    std::string prefix;
    if (!SplitPrefixedName(address.FormatAddress(true), nullptr, &prefix))
        return kNoStation;
    int station = 0;
    // The whole prefix must be a number: "12" gives 12, while "1a" stops at the 'a' and gives
    // kNoStation, as an empty prefix does.
    const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), station);
    return error == std::errc() && end == prefix.data() + prefix.size() ? station : kNoStation;
}

bool IOChangeWalk::Matches(const DIOValue& address) const
{
    // With kNoStation as the From station, a station change picks the addresses without a valid
    // station number.
    return !m_stationMode || StationOf(address) == m_fromStation;
}

void IOChangeWalk::SkipToMatch()
{
    while (!AtEnd() && !Matches(*CurrentField()))
        ++m_current;
    // Cleared first so that no proposal of the previous reference survives at the end of the list.
    m_proposal.reset();
    if (!AtEnd())
        m_proposal = m_stationMode ? ProposeStation(*CurrentField()) : ProposeMove(*CurrentField());
}

void IOChangeWalk::Advance()
{
    if (AtEnd())
        return;
    ++m_current;
    SkipToMatch();
}

bool IOChangeWalk::ApplyCurrent()
{
    if (AtEnd() || !m_proposal)
        return false;
    // Does not advance: a second call on the same reference would assign again and count it twice.
    CurrentField()->Assign(*m_proposal);
    ++m_changed;
    return true;
}

std::size_t IOChangeWalk::ApplyRemaining()
{
    // m_changed also counts earlier single changes, so the difference is what this call did.
    const std::size_t before = m_changed;
    for (; !AtEnd(); Advance())
        ApplyCurrent();
    return m_changed - before;
}

std::optional<DIOValue> IOChangeWalk::ProposeMove(const DIOValue& address) const
{
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    if (!address.SplitAddress(base, dataType, indexRegister, name) || base.empty())
        return std::nullopt;
    // Only the base address moves: the distance is counted to it, in the driver's units, and is
    // one more when From advanced by it falls short of it (a base inside a unit of the driver's
    // counting).
    DIOValue baseAddress(address);
    baseAddress.SetText(base);
    baseAddress.SetController(address.GetController(true));
    std::int32_t distance = std::int32_t(m_from.GetDistance(baseAddress));
    // Say GetDistance answers 3 but From advanced by 3 is not the base: the distance becomes 4,
    // and the proposal is To advanced by 4.
    if (m_from.Offset(distance) != baseAddress)
        ++distance;
    DIOValue proposal = m_to.Offset(distance);
    std::string movedBase;
    std::uint32_t movedType = 0;
    std::uint16_t movedIndex = 0;
    std::string movedName;
    // The reference keeps its data type and index register; only the base address moves.
    if (proposal.SplitAddress(movedBase, movedType, movedIndex, movedName))
        proposal.SetFromParts(movedBase, dataType, indexRegister);
    // If the driver cannot split the moved address, it is returned as Offset made it.
    return proposal;
}

std::optional<DIOValue> IOChangeWalk::ProposeStation(const DIOValue& address) const
{
    std::string rest;
    SplitPrefixedName(address.FormatAddress(true), &rest, nullptr);
    // For "5>D10", a To station of 7 gives "7>D10", and kNoStation gives plain "D10".
    const std::string text = m_toStation == kNoStation ? rest : std::to_string(m_toStation) + ">" + rest;
    DIOValue proposal(address);
    proposal.SetTextNormalized(text);
    proposal.SetController(address.GetController(true));
    return proposal;
}
