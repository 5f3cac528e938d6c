/*
 * Describes the fields of the move tab in a table for the base class and keeps the object's size
 * function informed whether a move function exists. Load and Check look the size function up and
 * report the present state; the two callbacks report a creation or deletion in between.
 */
#include "dialogs/objects/CMoveFuncPage.h"

#include "core/ObjectTypeIds.h"
#include "model/DFunc.h"

namespace {

using D = FuncDefault;

const FuncTabLayout kMoveLayout = {
    565,
    kTypeMoveFunc,
    "&X",
    "&Y",
    {{
        {"X1", 1411, "From X position:", 0, D::ObjectX, false},
        {"Y1", 1410, "From Y position:", 1, D::ObjectY, false},
        {"X2", 1409, "To X position:", 0, D::ObjectXHalfDisplay, false},
        {"Y2", 1408, "To Y position:", 1, D::ObjectYHalfDisplay, false},
        {"ValLow_X", 1438, "Value From:", 0, D::Zero, true},
        {"ValHigh_X", 1439, "Value To:", 0, D::Hundred, true},
        {"ValLow_Y", 1406, "Value From:", 1, D::Zero, true},
        {"ValHigh_Y", 1417, "Value To:", 1, D::Hundred, true},
    }},
};

} // namespace

CMoveFuncPage::CMoveFuncPage(DBase& object, QWidget* parent) : CPropertyPageFunc(kMoveLayout, object, parent) {}

void CMoveFuncPage::Load()
{
    if (!m_object || !m_object->SupportsMoveDynamics())
        return;
    CPropertyPageFunc::Load();
    // Stays null when the object has no size function, so each use tests it first.
    m_sizeFunc = static_cast<DSizeFunc*>(FindInContainer(kTypeSizeFunc));
    if (m_sizeFunc)
        m_sizeFunc->SetMovePresent(m_function != nullptr);
}

bool CMoveFuncPage::Check(PageValidationResult& result)
{
    if (!m_object)
        return true;
    m_container = m_object->GetFuncContainer();
    // Looked up before the base check, so that FunctionCreated and FunctionDeleted have the
    // current size function if they run during it.
    m_sizeFunc = static_cast<DSizeFunc*>(FindInContainer(kTypeSizeFunc));
    const bool checked = CPropertyPageFunc::Check(result);
    if (m_sizeFunc)
        m_sizeFunc->SetMovePresent(m_function != nullptr);
    return checked;
}

void CMoveFuncPage::FunctionCreated()
{
    if (m_sizeFunc)
        m_sizeFunc->SetMovePresent(true);
}

void CMoveFuncPage::FunctionDeleted()
{
    if (m_sizeFunc)
        m_sizeFunc->SetMovePresent(false);
}

void CMoveFuncPage::OnShowPage(bool shown)
{
    if (!shown)
        OnOK();
}
