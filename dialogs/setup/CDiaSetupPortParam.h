#pragma once

#include "dialogs/setup/PortLineControls.h"
#include "uikit/CDiaGeneral.h"

#include <memory>
#include <string>

class DPortConfig;
class DSetup;
class QComboBox;

// "Port parameters": the line settings of the terminal's RS-232C port (mode 1) or RS-422 port
// (mode 2). Where the ports can change their electrical connection, the two are kept on different
// connections.
class CDiaSetupPortParam final : public CDiaGeneral
{
public:
    enum : int { IDC_CONNECTION = 190 };

    // The dialog on the project's configuration of that mode; null for another mode or without a
    // setup.
    static std::unique_ptr<CDiaSetupPortParam> Create(int mode, QWidget* parent = nullptr);
    ~CDiaSetupPortParam() override;

protected:
    void PreInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    CDiaSetupPortParam(DSetup& setup, int mode, QWidget* parent);
    PortLineControls::Fields LineFields() const;

    DPortConfig& m_config;
    DPortConfig& m_other;  // the other port's configuration
    int m_mode;

    std::string m_connection;
    PortLineControls m_line;
    QComboBox* m_connectionCombo;
};
