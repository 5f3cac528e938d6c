#pragma once

#include "drivers/DriverUpdateList.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CQMListCtrl;
class QPushButton;
class QTemporaryFile;
class QUrl;
class WebClient;

// "Download drivers from Internet": the drivers a driver list offers beside the versions installed
// here; the chosen ones are installed by unpacking their cabinets. Without a list path it fetches
// the list "drivers.osd" and the cabinets from the download address over https; with one it reads
// that list file and the cabinets beside it ("Update drivers from disk").
class CDiaDriverDownloadWEB final : public QDialog
{
public:
    enum : int { IDC_MARK_NEWER = 26, IDC_DOWNLOAD = 1085, IDC_EXIT = 2, IDC_DRIVER_LIST = 712 };
    enum Column : int { kName, kDescription, kVersion, kInstalled, kLocation };

    explicit CDiaDriverDownloadWEB(std::string listPath = {}, QWidget* parent = nullptr);
    ~CDiaDriverDownloadWEB() override;

    // The address of the list and of cabinets given by a relative location (the brand's download
    // address unless set).
    void SetDownloadBase(std::string base) { m_downloadBase = std::move(base); }
    // Reads the list (asking how to connect first in Internet mode) and the installed versions.
    void LoadList();
    // Selects the rows whose offered version is newer than the installed one.
    void OnMarkNewer();
    // Installs every selected row in list order until the progress window is cancelled.
    void OnDownload();
    CQMListCtrl& List() const { return *m_list; }

    // Whether a list or cabinet is fetched from the address: https, or plain http from this machine
    // itself, since the cabinets hold driver libraries the program will load.
    static bool IsFetchableAddress(const QUrl& url);

private:
    bool IsDiskMode() const { return !m_listPath.empty(); }
    void FillInstalledVersions();
    void UpdateDownloadButton();
    // Fetches url into file under the progress text; false with the reason when it failed or was
    // cancelled.
    bool Download(const QUrl& url, const std::string& progressText, QTemporaryFile& file, std::string& error);
    bool Unpack(const std::string& cabinet, std::string& error);
    void InstallFromInternet(const DriverOffer& offer);

    std::string m_listPath;
    std::string m_downloadBase;
    std::vector<DriverOffer> m_offers;
    std::unique_ptr<WebClient> m_web;  // made once the user chose how to connect
    CQMListCtrl* m_list = nullptr;
    QPushButton* m_download = nullptr;
};
