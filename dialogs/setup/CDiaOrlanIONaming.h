#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class IONameServer;
class IONamingDrvInt;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TagServer;

// Chooses where a controller's I/O names come from: the project's own list (or the driver's), an
// ORLAN name file read by a name server, or the TagBridge tag server, which is configured with the
// controller's target and the project list and then leaves the names to the driver or the list.
class CDiaOrlanIONaming final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 461;
    static constexpr int IDC_INTERNAL = 1067;
    static constexpr int IDC_ORLAN = 1065;
    static constexpr int IDC_TAGBRIDGE = 1066;
    static constexpr int IDC_PATH = 1068;
    static constexpr int IDC_CONFIGURE = 1070;
    static constexpr int IDC_BROWSE = 1071;
    enum Choice { kInternal = 0, kOrlanFile = 1, kTagBridge = 2 };

    CDiaOrlanIONaming(IONamingDrvInt& owner, QWidget* parent = nullptr);
    ~CDiaOrlanIONaming() override;

    int GetChoice() const;
    const std::vector<std::string>& ProjectList() const { return m_projectList; }
    // "Configure...": hands the target and the project list to a tag server and lets it configure.
    void ConfigureTagServer();
    void accept() override;

private:
    void SyncControls();
    void SetTarget(TagServer& server) const;
    void ShowErrors(const std::shared_ptr<TagServer>& server);

    IONamingDrvInt& m_owner;
    std::shared_ptr<IONameServer> m_server;
    bool m_tagServerOffered = false;
    bool m_configured = false;
    std::vector<std::string> m_projectList;
    QRadioButton* m_internal;
    QRadioButton* m_orlan;
    QRadioButton* m_tagBridge;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QPushButton* m_configure;
};
