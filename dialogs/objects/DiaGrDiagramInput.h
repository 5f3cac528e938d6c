#pragma once

#include "dialogs/objects/PageRows.h"

#include <string>

class QComboBox;
class QLabel;
class SecurityLevelPair;

// The Access page of the numeric table: input limits, operator input, input direction and the
// security level, which stays at "0" while operator input is off.
class DiaGrDiagramInput : public GraphicSheetPage
{
public:
    DiaGrDiagramInput(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrDiagramInput() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;
    double& Minimum();
    double& Maximum();
    QWidget* GetMinimumEdit() const;
    QWidget* GetMaximumEdit() const;
    QComboBox* GetLevelNumbers() const { return m_numbers; }
    QComboBox* GetLevelNames() const { return m_names; }

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    DDataField* LevelField() const;
    // Enables the level with the switch; a cleared switch puts the level back to 0.
    void ApplySwitch(bool checked);

    PageRows m_rows;
    std::string m_level;
    QLabel* m_levelLabel = nullptr;
    QComboBox* m_numbers = nullptr;
    QComboBox* m_names = nullptr;
    SecurityLevelPair* m_pair = nullptr;
};
