#pragma once

#include "dialogs/objects/CPropertyPageFunc.h"

class QRadioButton;

// The "Size" tab: the object's width and height follow a width and a height signal, measured from
// the corner the origin names. While the object also moves, the origin is the upper-left corner.
class CSizeFuncPage : public CPropertyPageFunc
{
    Q_OBJECT
public:
    CSizeFuncPage(DBase& object, QWidget* parent = nullptr);

    void Load() override;
    QRadioButton* GetOriginButton(int index) const { return m_origins[std::size_t(index)]; }
    // 0 lower left, 1 upper left, 2 upper right, 3 lower right; -1 none.
    int GetOrigin() const { return m_origin; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    void DataToVariables() override;
    void VariablesToData() override;
    void SetDefaults() override;
    void FunctionDeleted() override;
    void OnShowPage(bool shown) override;

private:
    // The origin held at the upper left while a move function exists.
    void ApplyOriginRule();

    std::array<QRadioButton*, 4> m_origins{};
    int m_origin = 0;
    bool m_sawMove = false;
};
