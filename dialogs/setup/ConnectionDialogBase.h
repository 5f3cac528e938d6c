#pragma once

#include "model/DSetupNetServices.h"
#include "uikit/CDiaGeneral.h"

// A TCP/IP connection's dialog on a working copy of connection 1 or 2; a connection the project
// lacks leaves the copy at its defaults, and OK then changes nothing and says so.
class ConnectionDialogBase : public CDiaGeneral
{
public:
    ConnectionDialogBase(int connection, QWidget* parent);

    DSetupNetConn& Copy() { return m_copy; }

protected:
    // The project's connection of the copy's number; null (with its message pending) when none.
    DSetupNetConn* TargetConnection() const;
    // The copy into the project's connection.
    void StoreData() override;
    void AfterApply() override;

    int m_connection;
    DSetupNetConn m_copy;
};
