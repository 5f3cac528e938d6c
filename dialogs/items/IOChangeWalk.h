#pragma once

#include "core/DIOValue.h"

#include <cstddef>
#include <optional>
#include <vector>

class CRefIOCollector;
class DBase;

// The references of an I/O or station change in collector order (addresses ascending, the objects
// of an address as recorded, the fields of an object) with the address each one is proposed to
// take. A move gives every reference the address at its distance from From, counted from To, with
// its own data type and index register; a station change rewrites the station prefix of the
// references on the From station and passes over all others.
class IOChangeWalk
{
public:
    // A station value for addresses without a station prefix.
    static constexpr int kNoStation = -1;

    IOChangeWalk(CRefIOCollector& collector, const DIOValue& from, const DIOValue& to);
    IOChangeWalk(CRefIOCollector& collector, int fromStation, int toStation);

    bool AtEnd() const { return m_current >= m_references.size(); }
    DBase* CurrentObject() const { return AtEnd() ? nullptr : m_references[m_current].object; }
    DIOValue* CurrentField() const { return AtEnd() ? nullptr : m_references[m_current].field; }
    // The address the current reference is proposed to take; none when the driver cannot split it.
    const std::optional<DIOValue>& Proposal() const { return m_proposal; }

    // The current reference takes its proposal; false when it has none.
    bool ApplyCurrent();
    // Moves to the next reference (of the From station in a station change).
    void Advance();
    // Applies the current reference and every later one, passing over those without a proposal;
    // answers how many were changed.
    std::size_t ApplyRemaining();
    // How many references this walk has changed.
    std::size_t ChangedCount() const { return m_changed; }

    // The station of an address: the number before its first '>', or kNoStation.
    static int StationOf(const DIOValue& address);

private:
    struct Reference
    {
        DBase* object;
        DIOValue* field;
    };

    void Gather(CRefIOCollector& collector);
    bool Matches(const DIOValue& address) const;
    void SkipToMatch();
    std::optional<DIOValue> ProposeMove(const DIOValue& address) const;
    std::optional<DIOValue> ProposeStation(const DIOValue& address) const;

    std::vector<Reference> m_references;
    std::size_t m_current = 0;
    std::optional<DIOValue> m_proposal;
    bool m_stationMode = false;
    DIOValue m_from;
    DIOValue m_to;
    int m_fromStation = kNoStation;
    int m_toStation = kNoStation;
    std::size_t m_changed = 0;
};
