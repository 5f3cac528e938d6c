#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DBase;

// One problem found by a project test, and the object it belongs to.
struct CTestPoint
{
    std::string text;
    const DBase* object = nullptr;
};

// The problems a project test found, for the test list view and the printed list.
class CTestPointList
{
public:
    void Add(std::string text, const DBase* object);
    void Clear() { m_points.clear(); }
    std::size_t GetCount() const { return m_points.size(); }
    // Null past the end.
    const CTestPoint* GetAt(std::size_t index) const;

private:
    std::vector<CTestPoint> m_points;
};

// Makes list the current project test list and hands back the previous one, so a nested run can
// restore it.
std::unique_ptr<CTestPointList> SetCheckReport(std::unique_ptr<CTestPointList> list);
CTestPointList* GetCheckReport();
void DeleteTestList();

// While a project test runs, checks report every failure here instead of stopping at the first.
bool IsProjectTestActive();
// Unless quiet, starting a test begins a new empty list and a new error count.
void SetProjectTestActive(bool active, bool quiet);
int GetTestErrorCount();

// Counts a failure and adds "<object text> - <pending validation message>" (at most 399
// characters) to the current list, if there is one.
void ReportTestError(std::string_view objectText, const DBase* object);
