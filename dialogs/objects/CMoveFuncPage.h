#pragma once

#include "dialogs/objects/CPropertyPageFunc.h"

class DSizeFunc;

// The "Move" tab: the object moves between two positions with the values of an X and a Y signal.
// It stores its input whenever it is hidden.
class CMoveFuncPage : public CPropertyPageFunc
{
    Q_OBJECT
public:
    CMoveFuncPage(DBase& object, QWidget* parent = nullptr);

    void Load() override;
    bool Check(PageValidationResult& result) override;

protected:
    void OnShowPage(bool shown) override;
    void FunctionCreated() override;
    void FunctionDeleted() override;

private:
    DSizeFunc* m_sizeFunc = nullptr;
};
