#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/PageRows.h"

class QCheckBox;

// The General page of a TCP/IP command prompt: columns, rows, border, colours and the four
// accelerator keys with their texts, all through the sheet's bindings. The keys' texts can be
// edited only while the keys are enabled; they keep their texts while they are not.
class DiaGrTCPIPCmdPromptGeneral : public GraphicSheetPage
{
public:
    DiaGrTCPIPCmdPromptGeneral(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrTCPIPCmdPromptGeneral() override;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    bool GetPageBinding(int index, ControlBinding& binding) override;
    QCheckBox* GetEnableKeys() const { return m_enableKeys; }

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    void ApplyKeyEnabling();

    PageRows m_rows;
    QCheckBox* m_enableKeys = nullptr;
};
