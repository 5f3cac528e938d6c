#pragma once

#include <QDialog>

#include <memory>

class IONameServer;
class IONamingDrvInt;
class QLineEdit;

// Chooses the name file that a controller's name server reads: OK attaches a name server
// configured with it to the controller's naming, an empty path releases the attached one.
class CDiaTewIONaming final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 548;
    static constexpr int IDC_PATH = 1068;
    static constexpr int IDC_BROWSE = 1071;

    CDiaTewIONaming(IONamingDrvInt& owner, QWidget* parent = nullptr);
    ~CDiaTewIONaming() override;

    // Without a name server of its own the dialog does not open: it says so and answers Rejected.
    int DoModal();
    void accept() override;

private:
    void Browse();

    IONamingDrvInt& m_owner;
    std::shared_ptr<IONameServer> m_server;
    QLineEdit* m_path;
};
