#pragma once

#include "model/DSetupNetServices.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <memory>
#include <span>
#include <vector>

class CQMListCtrl;
class NumberedEntryEditor;
class QComboBox;
class QGridLayout;
class QSpinBox;

// The settings dialog of one network service, on a working copy. Each kind lists its plain fields
// as rows (an edit, a digits-only edit or a check box each); the kinds with more add their own
// controls. OK checks the copy as if the service were on, then copies it into the service.
class CDiaSetupNetServiceBase : public CDiaGeneral
{
public:
    struct Row
    {
        enum Kind { Number, Text, Check };
        int id;
        const char* label;
        Kind kind;
        int maxLength;  // 0: the field's own
        DDataField& (*field)(DSetupNetService& copy);
    };

    DSetupNetService& Copy() const { return *m_copy; }

protected:
    CDiaSetupNetServiceBase(DSetupNetService& service, const char* caption, std::span<const Row> rows,
                            QWidget* parent);

    void PreInitDialog() override;
    bool Validate() override;
    void StoreData() override;
    // The kind's own controls into the copy; false (message pending, control focused) when refused.
    virtual bool ExtraToCopy() { return true; }
    // The control showing a field, for the focus after a refused check.
    virtual QWidget* ExtraControlOf(const DDataField*) const { return nullptr; }
    // The rows into the copy; false (focused) at the first refused value.
    bool RowsToCopy();
    // Adds a labelled control in the next row of the grid.
    void AddRow(const char* label, QWidget* control);
    void AddOkCancelRow();

    DSetupNetService& m_service;
    std::unique_ptr<DSetupNetService> m_copy;
    QGridLayout* m_grid;

private:
    std::span<const Row> m_rows;
    std::vector<QWidget*> m_controls;
    int m_nextRow = 0;
};

// "Setup Service": a service with only its port.
class CDiaSetupNetServiceGeneral final : public CDiaSetupNetServiceBase
{
public:
    explicit CDiaSetupNetServiceGeneral(DSetupNetService& service, QWidget* parent = nullptr);
};

// "Setup Terminal Controller service".
class CDiaSetupNetServiceTermCtrl final : public CDiaSetupNetServiceBase
{
public:
    explicit CDiaSetupNetServiceTermCtrl(DSetupNetService& service, QWidget* parent = nullptr);
};

// "Setup FTP server service".
class CDiaSetupNetServiceFTPServer final : public CDiaSetupNetServiceBase
{
public:
    explicit CDiaSetupNetServiceFTPServer(DSetupNetService& service, QWidget* parent = nullptr);
};

// "Setup WWW server service": the port and the account the pages log in with.
class CDiaSetupNetServiceWWWServer final : public CDiaSetupNetServiceBase
{
public:
    enum : int { IDC_ACCOUNT = 1360 };
    explicit CDiaSetupNetServiceWWWServer(DSetupNetService& service, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool ExtraToCopy() override;

private:
    QComboBox* m_account;
};

// "Setup SMTP Client service": the mail server and the sixteen recipients.
class CDiaSetupNetServiceSMTPClient final : public CDiaSetupNetServiceBase
{
public:
    enum : int {
        IDC_CONNECTION = 1359, IDC_RECIPIENTS = 1358, IDC_ADDRESS = 1365, IDC_APPEND = 1116, IDC_UPDATE = 1117,
        IDC_DELETE = 1118
    };
    explicit CDiaSetupNetServiceSMTPClient(DSetupNetService& service, QWidget* parent = nullptr);
    NumberedEntryEditor& Recipients() const { return *m_recipients; }

protected:
    void OnPostInit() override;
    bool ExtraToCopy() override;

private:
    DSetupNetServiceSMTPClient& Client() const;

    QComboBox* m_connection;
    NumberedEntryEditor* m_recipients;  // owned by the list
};

// "Setup QLNP Client service": the sixteen servers, the default and the clock server, and the
// control and data registers.
class CDiaSetupNetServiceQLNPClient final : public CDiaSetupNetServiceBase
{
public:
    enum : int {
        IDC_SERVERS = 984, IDC_ADDRESS = 1125, IDC_DEFAULT = 1126, IDC_CLOCK_SERVER = 1127, IDC_CLOCK_SYNC = 1324,
        IDC_APPEND = 1116, IDC_UPDATE = 1117, IDC_DELETE = 1118, IDC_DATA_IO = 1309, IDC_DATA_BROWSE = 1310,
        IDC_DATA_NAME = 1311, IDC_CTRL_IO = 1313, IDC_CTRL_BROWSE = 1314, IDC_CTRL_NAME = 1315
    };
    explicit CDiaSetupNetServiceQLNPClient(DSetupNetService& service, QWidget* parent = nullptr);
    NumberedEntryEditor& Servers() const { return *m_servers; }

protected:
    void OnPostInit() override;
    bool ExtraToCopy() override;
    void StoreData() override;

private:
    DSetupNetServiceQLNPClient& Client() const;
    void RebuildCombos();

    QComboBox* m_default;
    QComboBox* m_clockServer;
    NumberedEntryEditor* m_servers;  // owned by the list
    IOFieldBinder m_dataReg;
    IOFieldBinder m_ctrlReg;
    std::uint32_t m_defaultServer = 0;
};

// "Setup QLNP Server service": port, clock, the most clients (a spin box that wraps within
// 1..the model's most) and the data register.
class CDiaSetupNetServiceQLNPServer final : public CDiaSetupNetServiceBase
{
public:
    enum : int {
        IDC_MAX_CLIENTS = 1314, IDC_CLOCK = 1323, IDC_DATA_IO = 1309, IDC_DATA_BROWSE = 1310,
        IDC_DATA_NAME = 1311
    };
    explicit CDiaSetupNetServiceQLNPServer(DSetupNetService& service, QWidget* parent = nullptr);
    // The model's most clients (20 without a network service adapter).
    static int MaxClients();

protected:
    void OnPostInit() override;
    bool ExtraToCopy() override;

private:
    QSpinBox* m_maxClients;
    IOFieldBinder m_dataReg;
};

// The dialog of a service by its type; null for a type without one here (transparent mode has the
// launcher's).
std::unique_ptr<CDiaGeneral> MakeNetServiceDialog(DSetupNetService& service);
