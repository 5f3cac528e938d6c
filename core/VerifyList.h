#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DBase;

// One difference found by a comparison: the object's name, the message and the object (none for
// the closing entry of a full list).
struct CVerifyPoint
{
    std::string objectText;
    std::string message;
    const DBase* object = nullptr;
};

// The differences a comparison run found, for the verify errors dialog.
class CVerifyPointList
{
public:
    void Add(std::string objectText, std::string message, const DBase* object);
    std::size_t GetCount() const { return m_points.size(); }
    // Null past the end.
    const CVerifyPoint* GetAt(std::size_t index) const;
    // The object of the last entry; null when the list is empty.
    const DBase* GetLastObject() const;

private:
    std::vector<CVerifyPoint> m_points;
};

// The verify list of the running comparison; null when there is none.
CVerifyPointList* GetVerifyList();
// Replaces the current verify list by a new empty one.
void CreateVerifyList();
void DeleteVerifyList();

// While on, comparisons go on after the first difference and report every one.
bool GetVerifyMode();
void SetVerifyMode(bool on);

class ScopedVerifyMode
{
public:
    explicit ScopedVerifyMode(bool on);
    ~ScopedVerifyMode();
    ScopedVerifyMode(const ScopedVerifyMode&) = delete;
    ScopedVerifyMode& operator=(const ScopedVerifyMode&) = delete;

private:
    bool m_previous;
};

// Adds a difference to the current list: with a message, as given; without one, "Difference found"
// once per object in a row. The list ends with "Verify stopped" after 1000 entries. Nothing
// without a list.
void AddVerifyDifference(std::string_view message, std::string_view objectText, const DBase* object);

// Shows the differences of a compare run in the verify errors dialog, or "No differences found"
// when there are none (or no list). True when no differences were found.
bool ShowVerifyErrors(bool differencesFound);

// Compares mine with other into a new verify list with every difference reported; the list stays
// for the caller to show and delete. True when they are equivalent.
bool CompareReportingDifferences(const DBase& mine, const DBase& other);
// A compare run: the comparison above, its result shown, the list deleted. True when equivalent.
bool CompareAndShowDifferences(const DBase& mine, const DBase& other);
