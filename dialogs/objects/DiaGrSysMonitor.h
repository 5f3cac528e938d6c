#pragma once

#include "core/DFColor.h"
#include "model/DGrTerminalKinds.h"
#include "uikit/CDiaGeneral.h"

#include <memory>

class CColorSelectButton;
class DBase;

// The system monitor's two colours, edited on a copy of the object that OK writes back.
class DiaGrSysMonitor : public CDiaGeneral
{
    Q_OBJECT
public:
    enum ControlId : int { kBgButton = 570, kTextButton = 572 };

    explicit DiaGrSysMonitor(DGrSysMonitor& object, QWidget* parent = nullptr);
    ~DiaGrSysMonitor() override;

    bool GetBinding(int index, ControlBinding& binding) override;
    CColorSelectButton* GetButton(int id) const;
    DGrSysMonitor& GetWorkingCopy() { return m_copy; }

    // The object's dialog, for the launcher; null for other kinds.
    static std::unique_ptr<QDialog> Create(DBase& object, int page);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void PreInitDialog() override;
    bool Validate() override;
    void StoreData() override;

private:
    DGrSysMonitor& m_object;
    DGrSysMonitor m_copy;
    CColorSelectButton* m_bgButton;
    CColorSelectButton* m_textButton;
    DFColor m_bgColor;
    DFColor m_textColor;
};
