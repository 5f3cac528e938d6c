/*
 * Edits a private copy of one project TCP/IP connection and writes it back on store. The
 * connection number held in the copy is the link to the project: each step looks the target up
 * again by it instead of keeping a pointer.
 */
#include "dialogs/setup/ConnectionDialogBase.h"

#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "core/Validation.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"

#include <string>

namespace {

DSetupNetConn* ProjectConnection(std::uint32_t number)
{
    DSetup* setup = GetProjectSetup();
    return setup ? setup->GetNetConnections().FindConnection(number) : nullptr;
}

} // namespace

ConnectionDialogBase::ConnectionDialogBase(int connection, QWidget* parent) : CDiaGeneral(parent), m_connection(connection)
{
    // Set before the lookup, so the copy has its number even when the project has no such
    // connection.
    m_copy.m_connectionNumber.SetValue(std::uint32_t(connection));
    if (const DSetupNetConn* source = ProjectConnection(std::uint32_t(connection)))
        m_copy.CopyFrom(*source);
}

DSetupNetConn* ConnectionDialogBase::TargetConnection() const
{
    // On null the message is already pending, so a caller need only stop.
    DSetupNetConn* target = ProjectConnection(m_copy.m_connectionNumber.GetValue());
    if (!target)
        SetPendingMessage("The project has no TCP/IP connection " +
                          std::to_string(m_copy.m_connectionNumber.GetValue()) + "; nothing was changed.");
    return target;
}

void ConnectionDialogBase::StoreData()
{
    // Without a target nothing is written, and no message is set here.
    if (DSetupNetConn* target = ProjectConnection(m_copy.m_connectionNumber.GetValue()))
        target->CopyFrom(m_copy);
}

void ConnectionDialogBase::AfterApply()
{
    if (DSetupNetConn* target = ProjectConnection(m_copy.m_connectionNumber.GetValue()))
        Host().UpdateActiveDocumentViews(nullptr, kHintObjectChanged, target);
}
