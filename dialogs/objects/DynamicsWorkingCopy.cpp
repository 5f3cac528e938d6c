/*
 * Moves the object's function container out as the restore point and leaves a copy of it in its
 * place; Commit, Apply or Cancel then settles which of the two the object keeps.
 */
#include "dialogs/objects/DynamicsWorkingCopy.h"

#include "core/DBase.h"
#include "core/DFuncContainer.h"

DynamicsWorkingCopy::DynamicsWorkingCopy() = default;
DynamicsWorkingCopy::~DynamicsWorkingCopy() = default;

void DynamicsWorkingCopy::Open(DBase& object)
{
    m_object = &object;
    m_restorePoint = object.SetFuncContainer(nullptr);
    InstallWorkingCopy();
}

void DynamicsWorkingCopy::InstallWorkingCopy()
{
    auto working = std::make_unique<DFuncContainer>();
    if (m_restorePoint)
        working->CopyFrom(*m_restorePoint);
    m_object->SetFuncContainer(std::move(working));
}

void DynamicsWorkingCopy::KeepCommitted()
{
    // An empty working copy of an object that had no dynamics is not kept: the object stays as it
    // was stored, without a container.
    const DFuncContainer* working = m_object->GetFuncContainer();
    if (!m_restorePoint && working && working->GetCount() == 0)
        m_object->SetFuncContainer(nullptr);
    m_restorePoint.reset();
}

void DynamicsWorkingCopy::Commit()
{
    if (!m_object)
        return;
    KeepCommitted();
    m_object = nullptr;
}

void DynamicsWorkingCopy::Apply()
{
    if (!m_object)
        return;
    // Commit clears m_object, so the reference is taken first for Open to use again.
    DBase& object = *m_object;
    Commit();
    Open(object);
}

void DynamicsWorkingCopy::Cancel()
{
    if (!m_object)
        return;
    // A null restore point goes back as null, so an object that had no dynamics before loses the
    // working container too.
    m_object->SetFuncContainer(std::move(m_restorePoint));
    m_object = nullptr;
}
