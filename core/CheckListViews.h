#pragma once

#include <string>

class CVerifyPointList;
class DBase;

// The windows that show the check lists: the project test view of the active document and the
// verify errors dialog. The application installs them; without them no test view is open and
// verify errors are not listed.
class CheckListViews
{
public:
    virtual ~CheckListViews() = default;

    virtual bool IsTestViewOpen() = 0;
    // Opens the active document's test view, or brings it forward.
    virtual void OpenTestView() = 0;
    virtual void ClearTestView() = 0;
    virtual void AddToTestView(const std::u16string& text, const DBase* object) = 0;
    // Closes the test view's frame.
    virtual void CloseTestView() = 0;
    // Lists the differences (object text, message) in the verify errors dialog, modally.
    virtual void ShowVerifyErrors(const CVerifyPointList& list) = 0;
};

// The installed views; null when none are.
CheckListViews* GetCheckListViews();
// Installs views (borrowed; null: none) and returns the ones they replace.
CheckListViews* InstallCheckListViews(CheckListViews* views);
