/*
 * Shows a list of offered drivers next to their installed versions and installs the selected ones
 * from cabinets. LoadList must run first: it reads the list from disk or over the net, fills
 * m_offers and the rows, and in Internet mode makes the web client that later cabinet downloads
 * reuse. OnDownload then goes through the selected rows, fetching each cabinet to a temporary file
 * in Internet mode, and hands it to Unpack. Progress text and cancelling go through the current
 * progress window, which the free functions reach without a pointer to it.
 */
#include "app/CDiaDriverDownloadWEB.h"

#include "app/CInternetConnect.h"
#include "core/BrandTexts.h"
#include "core/StringTable.h"
#include "drivers/DriverCabinet.h"
#include "drivers/DriverScan.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "transfer/LinkDevices.h"
#include "transfer/LinkModule.h"
#include "uikit/CDiaProgressText.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kStringVersion = 451;
constexpr unsigned kStringTemporaryFile = 527;
constexpr unsigned kStringFailedToConnect = 753;
constexpr unsigned kStringListFailed = 754;
constexpr unsigned kStringNotInstalled = 755;
constexpr unsigned kStringDownloadingList = 756;
constexpr unsigned kStringReadingList = 757;
constexpr unsigned kStringConnecting = 758;
constexpr unsigned kStringLocation = 759;
constexpr unsigned kStringInstalledVersion = 760;
constexpr unsigned kStringDescription = 761;
constexpr unsigned kStringDriverName = 762;
constexpr unsigned kStringInstall = 763;
constexpr unsigned kStringFromDisk = 764;
constexpr unsigned kStringDriverFailed = 765;
constexpr unsigned kStringExtractFailed = 766;
constexpr unsigned kStringDownloadingDriver = 767;
constexpr unsigned kStringUpdating = 768;
constexpr unsigned kStringDownloading = 769;
constexpr unsigned kStringExtracting = 770;
// What the request is doing, shown under the operation's own text.
constexpr unsigned kStringConnectingToServer = 750;
constexpr unsigned kStringRequestSent = 747;
constexpr unsigned kStringReceiving = 746;
constexpr unsigned kStringResponseReceived = 745;
constexpr unsigned kStringCompleted = 740;

constexpr const char* kListName = "drivers.osd";
constexpr int kListWidth = 620;
// A driver list is a short text and a cabinet a few libraries: anything larger is refused.
constexpr qint64 kMaxListBytes = 1 << 20;
// 64 << 20 is 67,108,864 bytes, or 64 MiB; the limit for the list is 1 << 20, or 1 MiB.
constexpr qint64 kMaxCabinetBytes = 64 << 20;

constexpr std::pair<WebStage, unsigned> kStageTexts[] = {{WebStage::RequestSent, kStringRequestSent},
                                                         {WebStage::ResponseReceived, kStringResponseReceived},
                                                         {WebStage::Receiving, kStringReceiving}};

// One download's side of the request: its stages under the progress text, the progress window
// pumped and asked for a cancel, the body into the file.
class DownloadObserver final : public WebRequestObserver
{
public:
    explicit DownloadObserver(QTemporaryFile& file) : m_file(file) {}

    void Stage(WebStage stage) override
    {
        // A stage without a row in kStageTexts leaves the text shown before it in place.
        for (const auto& [shown, text] : kStageTexts)
            if (shown == stage)
                SetProgressStatusText(LoadResString(text));
    }
    bool Poll() override
    {
        // Events are dispatched before the question, so a click on Cancel that is still waiting
        // counts in this very call.
        PumpProgressMessages();
        return !IsProgressCancelled();
    }
    // QIODevice::write returns -1 on an error, for example on a full disk, which makes this false.
    bool Store(std::span<const char> bytes) override { return m_file.write(bytes.data(), qint64(bytes.size())) >= 0; }

private:
    // Held by reference: the file must be open and outlive the observer.
    QTemporaryFile& m_file;
};

// Whether host is an address of this machine itself: 127.0.0.0/8, ::1, or 127.x.y.z as an IPv6 address.
bool IsLoopbackHost(const QString& host)
{
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return ntohl(v4.s_addr) >> 24 == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

// A list is plain text: no NUL bytes.
bool IsPlainText(const std::string& content)
{
    return content.find('\0') == std::string::npos;
}

} // namespace

bool CDiaDriverDownloadWEB::IsFetchableAddress(const QUrl& url)
{
    // A relative or unparsable address has no host and is refused here, before its scheme is
    // looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && IsLoopbackHost(url.host());
}

CDiaDriverDownloadWEB::CDiaDriverDownloadWEB(std::string listPath, QWidget* parent)
    : QDialog(parent), m_listPath(std::move(listPath)), m_downloadBase(GetBrandText(kBrandDriverDownloadAddress))
{
    setWindowTitle(IsDiskMode() ? ToQt(LoadResString(kStringFromDisk))
                                : QStringLiteral("Download drivers from Internet"));
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_DRIVER_LIST);
    m_list->setFixedWidth(kListWidth);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* markNewer = DialogBuilder::MakeButton(*this, IDC_MARK_NEWER, "&Mark newer");
    const std::string downloadCaption = IsDiskMode() ? LoadResString(kStringInstall) : "&Download";
    m_download = DialogBuilder::MakeButton(*this, IDC_DOWNLOAD, downloadCaption);
    auto* exitButton = DialogBuilder::MakeButton(*this, IDC_EXIT, "E&xit");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {markNewer, m_download, exitButton})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // (620 - 20) / 6 gives a unit of 100, so the columns are 100, 200, 100, 200 and 300 wide.
    const int unit = (kListWidth - 20) / 6;
    const std::pair<unsigned, int> columns[] = {{kStringDriverName, unit},     {kStringDescription, 2 * unit},
                                                {kStringVersion, unit},        {kStringInstalledVersion, 2 * unit},
                                                {kStringLocation, 3 * unit}};
    for (int column = 0; column < int(std::size(columns)); ++column)
        m_list->InsertColumn(column, LoadResString(columns[column].first), columns[column].second);

    connect(markNewer, &QPushButton::clicked, this, [this] { OnMarkNewer(); });
    connect(m_download, &QPushButton::clicked, this, [this] { OnDownload(); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateDownloadButton(); });
    UpdateDownloadButton();
}

// Defined here because the header only declares WebClient, and destroying a unique_ptr needs the
// complete type.
CDiaDriverDownloadWEB::~CDiaDriverDownloadWEB() = default;

// Each early return comes before m_offers and the rows are touched, so a failed or cancelled load
// leaves the former list standing.
void CDiaDriverDownloadWEB::LoadList()
{
    CDiaProgressText progress(LoadResString(IsDiskMode() ? kStringReadingList : kStringConnecting), this);
    std::string content;
    if (IsDiskMode()) {
        std::ifstream file(m_listPath, std::ios::binary);
        std::ostringstream read;
        read << file.rdbuf();
        content = read.str();
        // The stream is in a failed state when the file could not be opened. An empty file passes
        // as empty text.
        if (!file || !IsPlainText(content)) {
            ShowMessage(AnsiToUtf16(LoadResString(kStringListFailed) + "\n") + FilePathToUtf16(m_listPath), {},
                        MessageIcon::Exclamation);
            return;
        }
    } else {
        // Cancelling the connection question ends here without a message.
        CInternetConnect connection(this);
        if (connection.exec() != QDialog::Accepted)
            return;
        LinkDevices* devices = GetLinkDevices();
        if (!devices) {
            ShowMessage(AnsiToUtf16(LoadResString(kStringListFailed) + "\n") + LinkModuleFailure(), {},
                        MessageIcon::Exclamation);
            return;
        }
        // Kept in a member because InstallFromInternet fetches the cabinets later with the same
        // proxy choice; until this line has run, m_web is null.
        m_web = devices->MakeWebClient(CInternetConnect::IsDirectConnection() ? WebProxy::Direct : WebProxy::System);
        QTemporaryFile list(QDir::tempPath() + QStringLiteral("/~drXXXXXX"));
        std::string error;
        const QUrl url(ToQt(m_downloadBase + kListName));
        if (!IsFetchableAddress(url)) {
            ShowMessage(m_downloadBase, LoadResString(kStringFailedToConnect), MessageIcon::Stop);
            return;
        }
        // A failure after the user cancelled is passed over in silence, as the user knows the
        // reason.
        if (!Download(url, LoadResString(kStringDownloadingList), list, error)) {
            if (!progress.IsCancelled())
                ShowMessage(LoadResString(kStringListFailed) + "\n" + error, {}, MessageIcon::Exclamation);
            return;
        }
        // Writing left the position at the end of the file, so without the seek readAll would
        // return nothing.
        list.seek(0);
        content = list.readAll().toStdString();
        if (!IsPlainText(content)) {
            ShowMessage(LoadResString(kStringListFailed), {}, MessageIcon::Exclamation);
            return;
        }
    }

    m_offers = ParseDriverList(content);
    m_list->DeleteAllItems();
    const fs::path listFolder = fs::path(m_listPath).parent_path();
    // The offers are changed in place so that OnDownload later finds the full path in them. With
    // the list in /media/cd, the location "abc.cab" becomes /media/cd/abc.cab, while an absolute
    // location stays as it is.
    for (DriverOffer& offer : m_offers) {
        // On disk a relative location lies beside the list file.
        if (IsDiskMode() && !offer.location.empty() && fs::path(offer.location).is_relative())
            offer.location = (listFolder / offer.location).string();
        const int row = m_list->InsertItem(m_list->GetItemCount(), offer.name);
        m_list->SetItemText(row, kDescription, offer.description);
        m_list->SetItemText(row, kVersion, offer.version);
        m_list->SetItemText(row, kLocation, offer.location);
        // The row carries its index into m_offers, which OnDownload uses to get from a selected
        // row to its offer.
        m_list->SetItemData(row, std::uint32_t(row));
    }
    FillInstalledVersions();
}

void CDiaDriverDownloadWEB::FillInstalledVersions()
{
    // The index of a version serves as the row it is written to. This runs after loading and again
    // after an install run, so the column follows what has just been unpacked.
    const std::vector<std::string> versions = InstalledDriverVersions(m_offers);
    for (int row = 0; row < int(versions.size()); ++row) {
        const std::string& version = versions[std::size_t(row)];
        m_list->SetItemText(row, kInstalled, version.empty() ? LoadResString(kStringNotInstalled) : version);
    }
}

void CDiaDriverDownloadWEB::UpdateDownloadButton()
{
    m_download->setEnabled(m_list->GetSelectedCount() > 0);
}

void CDiaDriverDownloadWEB::OnMarkNewer()
{
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        const bool newer = DriverVersionKey(m_list->GetItemText(row, kVersion)) >
                           DriverVersionKey(m_list->GetItemText(row, kInstalled));
        // Sets or clears the selection of each row, so whatever the user had selected before is
        // replaced.
        m_list->SetItemSelected(row, newer);
    }
    UpdateDownloadButton();
}

void CDiaDriverDownloadWEB::OnDownload()
{
    std::vector<int> rows = m_list->GetSelectedItems(m_list->GetItemCount());
    std::sort(rows.begin(), rows.end());
    {
        // The progress window lives in its own block and is gone before the installed versions are
        // read again below.
        CDiaProgressText progress(LoadResString(IsDiskMode() ? kStringUpdating : kStringDownloading), this);
        for (int row : rows) {
            // Cancel is looked at between drivers. The unpacking callback can't report it, so a
            // cabinet being unpacked is finished before the loop ends; drivers already installed
            // stay.
            if (progress.IsCancelled())
                break;
            const DriverOffer& offer = m_offers[m_list->GetItemData(row)];
            std::string error;
            if (!IsDiskMode())
                InstallFromInternet(offer);
            else if (!Unpack(offer.location, error))
                ShowMessage(LoadResString(kStringExtractFailed) + ".\n" + error, {}, MessageIcon::Exclamation);
        }
    }
    FillInstalledVersions();
}

void CDiaDriverDownloadWEB::InstallFromInternet(const DriverOffer& offer)
{
    // A location starting with "http" is a full address. Anything else is appended to the base as
    // it stands, so the base has to bring its own closing slash.
    const std::string address =
        offer.location.starts_with("http") ? offer.location : m_downloadBase + offer.location;
    const QUrl url(ToQt(address));
    // Preset to the address, so a refused address or a missing web client names it in the message.
    // Download overwrites it with its own reason.
    std::string error = address;
    QTemporaryFile cabinet(QDir::tempPath() + QStringLiteral("/~drXXXXXX"));
    // The order matters: Download uses m_web without testing it, so the null test has to come
    // first.
    if (!IsFetchableAddress(url) || !m_web ||
        !Download(url, LoadResString(kStringDownloadingDriver) + " " + offer.name, cabinet, error)) {
        if (!IsProgressCancelled())
            ShowMessage(error, LoadResString(kStringDriverFailed), MessageIcon::Stop);
        return;
    }
    // Closing keeps the file on disk under its name, so it can be opened by path. It is removed
    // when the QTemporaryFile goes out of scope.
    cabinet.close();
    if (!Unpack(FilePathFromQt(cabinet.fileName()), error))
        ShowMessage(LoadResString(kStringExtractFailed) + ".\n" + error, {}, MessageIcon::Exclamation);
}

bool CDiaDriverDownloadWEB::Unpack(const std::string& cabinet, std::string& error)
{
    const DriverCabinetTargets targets{FilePathFromQt(QCoreApplication::applicationDirPath()), GetDriverFolder(),
                                       GetBrandText(kBrandProjectExtension)};
    // The callback names the file being written and dispatches events, which keeps the progress
    // window alive during a long cabinet.
    return UnpackDriverCabinet(cabinet, targets, error, [](const std::string& target) {
        SetProgressStatusText(LoadResString(kStringExtracting) + " " + target);
        PumpProgressMessages();
    });
}

bool CDiaDriverDownloadWEB::Download(const QUrl& url, const std::string& progressText, QTemporaryFile& file,
                                     std::string& error)
{
    SetProgressStatusText(progressText);
    if (!file.open()) {
        error = LoadResString(kStringTemporaryFile);
        ShowMessage(error, {}, MessageIcon::Exclamation);
        return false;
    }
    // The end of the address path picks the limit: ".../drivers.osd" gets the 1 MiB of a list, any
    // other path the 64 MiB of a cabinet.
    const qint64 limit = url.path().endsWith(QLatin1String(kListName)) ? kMaxListBytes : kMaxCabinetBytes;
    SetProgressStatusText(LoadResString(kStringConnectingToServer));
    DownloadObserver observer(file);
    const WebGetResult result = m_web->Get(url.toEncoded().toStdString(), limit, observer);
    // Pushes buffered bytes to disk before the callers read the file back or open it by name.
    file.flush();
    SetProgressStatusText(LoadResString(kStringCompleted));
    if (result.outcome == WebGetResult::Fetched)
        return true;
    error = result.outcome == WebGetResult::TooLarge ? FromQt(url.toString()) + ": too large"
                                                     : Utf16ToAnsi(result.error);
    return false;
}
