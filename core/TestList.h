#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Printable.h"

class DBase;

// One problem found by a project test, and the object it belongs to. The text names the object in
// the current language's letters, 8-bit or 16-bit.
struct CTestPoint
{
    std::u16string text;
    const DBase* object = nullptr;
};

// The problems a project test found, for the test list view and the printed list.
class CTestPointList final : public Printable
{
public:
    // Listed with "PrintTestList", on a page of its own unless the listing is compact.
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
    // Under "Project Test", one line per problem; nothing for an empty list.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    void Add(std::u16string text, const DBase* object);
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
// Unless quiet, starting a test begins a new empty list and a new error count and empties an open
// test view; ending one without errors closes an open test view.
void SetProjectTestActive(bool active, bool quiet);
int GetTestErrorCount();

// Counts a failure and adds "<object text> - <pending validation message>" (at most 399
// characters) to the current list, if there is one. The object text is as the user reads it
// (DBase::GetShownName), the message ANSI.
void ReportTestError(std::u16string_view objectText, const DBase* object);

// Fills an open test view with the current list's lines and deletes the list; nothing without a
// view.
void ShowTestResults();
// Closes an open test view and deletes the current list.
void CloseTestView();

// A project test run: every check of project reports into a new list. With showResult, errors
// open the test view with them, and a valid project says "Project is valid"; without, the view is
// closed and the list freed. True when the project is valid.
bool TestProject(DBase& project, bool showResult);
