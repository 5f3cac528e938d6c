#pragma once

#include "core/CheckListViews.h"

// The windows of the check lists in the program: the active document's project test view and the
// verify errors dialog. The application installs them for its life.
class CheckListWindows final : public CheckListViews
{
public:
    CheckListWindows();
    ~CheckListWindows() override;
    CheckListWindows(const CheckListWindows&) = delete;
    CheckListWindows& operator=(const CheckListWindows&) = delete;

    bool IsTestViewOpen() override;
    void OpenTestView() override;
    void ClearTestView() override;
    void AddToTestView(const std::u16string& text, const DBase* object) override;
    void CloseTestView() override;
    // Runs the verify errors dialog on the list.
    void ShowVerifyErrors(const CVerifyPointList& list) override;

private:
    CheckListViews* m_previous;
};
