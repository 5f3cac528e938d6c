#pragma once

#include "dialogs/objects/DynamicsWorkingCopy.h"
#include "dialogs/objects/GraphicObjectSheet.h"

#include <array>

class CEventPage;
class CMoveFuncPage;
class CPropPage;
class CSizeFuncPage;
class CTabCtrlGeneral;

// The "Dynamics" page of a graphic object's sheet: tabs for the property, size and move functions
// and the events the object supports, in that order. The tabs edit a working copy of the object's
// function container; OK and Apply keep it, Cancel puts the object's own container back.
class DiaDynamics : public GraphicSheetPage
{
    Q_OBJECT
public:
    enum Tab { kProperty, kSize, kMove, kEvent, kTabCount };

    DiaDynamics(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaDynamics() override;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    // The size, move and property tabs check (and store) their input; the event tab has stored
    // every change already. A failure names the failing tab.
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;
    // Shows the failing tab with the focus on the tabs.
    void FocusResult(const PageValidationResult& result) override;
    void OnCancel() override;
    void BeforeWriteBack() override;
    void AfterWriteBack() override;

    CTabCtrlGeneral* GetTabs() const { return m_tabs; }
    CPropPage* GetPropertyTab() const { return m_property; }
    CSizeFuncPage* GetSizeTab() const { return m_size; }
    CMoveFuncPage* GetMoveTab() const { return m_move; }
    CEventPage* GetEventTab() const { return m_event; }
    // The tab index of a tab; -1 when the object does not support it.
    int GetTabIndex(Tab tab) const { return m_tabIndex[std::size_t(tab)]; }
    const DynamicsWorkingCopy& GetWorkingCopy() const { return m_working; }

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    void AddTabs();
    void ReloadTabs();
    void DetachTabs();

    CTabCtrlGeneral* m_tabs = nullptr;
    CPropPage* m_property = nullptr;
    CSizeFuncPage* m_size = nullptr;
    CMoveFuncPage* m_move = nullptr;
    CEventPage* m_event = nullptr;
    std::array<int, kTabCount> m_tabIndex{-1, -1, -1, -1};
    int m_failedTab = -1;
    DynamicsWorkingCopy m_working;
};
