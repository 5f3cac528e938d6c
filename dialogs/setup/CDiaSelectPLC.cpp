/*
 * Offers the drivers a terminal can use as three dependent lists: brand, protocol and model. The
 * constructor collects the library paths and the terminal's port codes, then FillBrandList starts
 * a chain in which OnBrandChanged fills the protocols, OnProtocolChanged the models, and
 * OnModelChanged sets the OK button. A user's selection enters the same chain at its own list.
 * Entries appear only if at least one model below them passes IsModelUsable. While m_keepCurrent
 * is set, the chain looks for the current selection; accept replaces that selection with the
 * chosen model.
 */
#include "dialogs/setup/CDiaSelectPLC.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "platform/Profile.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalTypes.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lists sort themselves, so a row number says nothing about the record behind it. Each item
// carries the index of its record in m_brands, m_protocols or m_models under this role.
constexpr int kRecordRole = Qt::UserRole;
constexpr const char* kNoneEntry = "<None>";

// The resource code of each terminal port the drivers are told of; the Ethernet ports give one
// code 11 together. The two fieldbus cards' codes run against the port order.
struct PortResource
{
    int port;
    std::uint16_t code;
};
constexpr PortResource kPortResources[] = {
    {kPortRS232, 1}, {kPortRS422, 2}, {kPortVrc50jRS232, 3}, {kPortVrc50jRS422, 4}, {kPortVrc50jParallel, 5},
    {kPortVrcpiRS232, 6}, {kPortVrcpiRS422, 7}, {kPortVrcpiParallel, 8}, {kPortVrcga, 10}, {kPortVrcpbdp, 9},
};
constexpr int kEthernetPorts[] = {kPortEthernetCx, kPortEthernetTp, kPortCfet};
constexpr std::uint16_t kEthernetCode = 11;

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return QString::compare(ToQt(a), ToQt(b), Qt::CaseInsensitive) == 0;
}

// Gives -1 for no item, which the callers test before indexing a vector.
int RecordOf(const QListWidgetItem* item)
{
    return item ? item->data(kRecordRole).toInt() : -1;
}

// Uses the selection and not the current item, because a Qt list can have a current item that is
// not selected.
QListWidgetItem* Selected(const QListWidget& list)
{
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// Whether the terminal takes this driver, protocol and model.
bool AcceptsDriverSelection(const Terminal& terminal, const std::string& driver, const std::string& protocol,
                            const std::string& model)
{
    // The names are reduced to a legacy model code and a fieldbus flag, and the terminal decides
    // on these two alone.
    const DriverSelection selection(driver, protocol, model);
    return terminal.IsDriverSupported({int(selection.GetLegacyModelCode()), selection.IsLegacyFieldbus() != 0});
}

// Both ranges of interface versions the terminal runs with overlap the driver's.
bool InterfaceVersionsOverlap(const Terminal& terminal, DriverDll& driver)
{
    // Each array holds two ranges as low, high, low, high. Two ranges overlap when each starts no
    // later than the other ends: 3 to 5 and 5 to 7 pass because they share 5, while 1 to 2 and 3
    // to 4 fail because 3 is above 2. A driver that cannot report its versions counts as not
    // overlapping.
    std::uint16_t t[4] = {}, d[4] = {};
    terminal.GetDriverInterfaceVersions(t[0], t[1], t[2], t[3]);
    if (!driver.GetInterfaceVersions(d[0], d[1], d[2], d[3]))
        return false;
    return t[0] <= d[1] && d[0] <= t[1] && d[2] <= t[3] && t[2] <= d[3];
}

} // namespace

CDiaSelectPLC::CDiaSelectPLC(Terminal& terminal, const DriverSelection& controller1,
                             const DriverSelection& controller2, int controller, QWidget* parent)
    : QDialog(parent),
      m_terminal(terminal),
      m_selection(controller == 2 ? controller2 : controller1),
      m_controller2(controller == 2)
{
    // The paths and port codes must be complete before FillBrandList runs, since it tests the
    // libraries against them.
    ScanDriverDlls(m_paths, int(terminal.GetModelId()));
    for (const PortResource& resource : kPortResources)
        if (terminal.HasPort(resource.port))
            m_resources.push_back(resource.code);
    for (int port : kEthernetPorts)
        if (terminal.HasPort(port)) {
            // Leaving the loop at the first match keeps the shared code from being listed twice on
            // a terminal with two of these ports.
            m_resources.push_back(kEthernetCode);
            break;
        }

    setWindowTitle(ToQt(std::string("Select driver for controller ") + (m_controller2 ? "2" : "1")));
    auto* outer = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    outer->addLayout(lists);
    auto addList = [&](int id, const char* caption) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(ToQt(caption), this));
        auto* list = DialogBuilder::Make<QListWidget>(*this, id);
        // Items find their sorted place as they are added, so row 0, used as the fallback choice,
        // is the first in sort order and not the first one scanned.
        list->setSortingEnabled(true);
        column->addWidget(list);
        lists->addLayout(column);
        return list;
    };
    m_brandList = addList(kBrandList, "Brand name");
    m_protocolList = addList(kProtocolList, "Protocol");
    m_modelList = addList(kModelList, "Model");
    m_showAll = DialogBuilder::Make<QCheckBox>(*this, kShowAll);
    m_showAll->setText(ToQt("Show &all"));
    m_showAll->setChecked(Profile::GetInt("General", "ShowAllDrivers", 0) != 0);
    m_showAll->setEnabled(false);
    outer->addWidget(m_showAll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    m_ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CDiaSelectPLC::accept);
    connect(cancel, &QPushButton::clicked, this, &CDiaSelectPLC::reject);

    // The first fill runs the whole chain by direct calls. The selection signals are connected
    // afterwards and serve later changes by the user.
    FillBrandList();
    connect(m_brandList, &QListWidget::itemSelectionChanged, this, &CDiaSelectPLC::OnBrandChanged);
    connect(m_protocolList, &QListWidget::itemSelectionChanged, this, &CDiaSelectPLC::OnProtocolChanged);
    connect(m_modelList, &QListWidget::itemSelectionChanged, this, &CDiaSelectPLC::OnModelChanged);
    connect(m_modelList, &QListWidget::itemDoubleClicked, this, &CDiaSelectPLC::accept);
}

CDiaSelectPLC::~CDiaSelectPLC() = default;

// Applies the tests in order and stops at the first failure. The names must be read first because
// the terminal check and SelectPLCModel take them. The model is selected in the library before the
// library is asked about ports and interface versions. This changes the state of the driver object
// passed in, so callers should not rely on an earlier selection in it.
bool CDiaSelectPLC::IsModelUsable(DriverDll& driver, std::uint16_t protocol, std::uint16_t model)
{
    std::string display, protocolName, modelName;
    if (!driver.GetProtocol(protocol, display, protocolName) ||
        !driver.GetPLCModel(protocol, model, display, modelName))
        return false;
    if (!AcceptsDriverSelection(m_terminal, driver.GetName(), protocolName, modelName))
        return false;
    if (!driver.SelectPLCModel(protocolName, modelName))
        return false;
    if (!driver.CanRunWithResources(std::uint16_t(m_resources.size()), m_resources.data()))
        return false;
    // Interface versions matter only on terminals with indexed register addresses; others accept
    // the model at this point.
    return !m_terminal.HasIndexedRegisterAddresses() || InterfaceVersionsOverlap(m_terminal, driver);
}

// Stops at the first usable model, since one is enough to list the protocol.
bool CDiaSelectPLC::ProtocolHasUsableModel(DriverDll& driver, std::uint16_t protocol)
{
    const std::uint16_t count = driver.GetNoOfPLCModels(protocol);
    for (std::uint16_t model = 0; model < count; ++model)
        if (IsModelUsable(driver, protocol, model))
            return true;
    return false;
}

bool CDiaSelectPLC::DriverHasUsableModel(DriverDll& driver)
{
    // For controller 2 the library must answer exactly 1 to this query; any other value drops the
    // whole driver before its protocols are tried.
    if (m_controller2 && driver.GetDriverSupportsTerminal("DRIVER 2") != 1)
        return false;
    const std::uint16_t protocols = driver.GetNoOfProtocols();
    for (std::uint16_t protocol = 0; protocol < protocols; ++protocol)
        if (ProtocolHasUsableModel(driver, protocol))
            return true;
    return false;
}

// Selects the given item or, without one, the first row. The result tells whether the remembered
// entry was there, not whether something was selected: a null item in a filled list selects row 0
// and still returns false.
bool CDiaSelectPLC::SelectRemembered(QListWidget& list, QListWidgetItem* item)
{
    // Entries of equal text (protocols of two libraries) are told apart by the entry itself.
    QListWidgetItem* chosen = item ? item : list.item(0);
    if (chosen)
        list.setCurrentItem(chosen);
    return item != nullptr;
}

bool CDiaSelectPLC::SelectRemembered(QListWidget& list, const std::string& text)
{
    QListWidgetItem* found = nullptr;
    if (!text.empty()) {
        // MatchFixedString compares whole texts without regard to case, so a brand spelled with
        // other capitals is still found. An empty text skips the search and falls to the first
        // row.
        const QList<QListWidgetItem*> matches = list.findItems(ToQt(text), Qt::MatchFixedString);
        if (!matches.isEmpty())
            found = matches.front();
    }
    QListWidgetItem* chosen = found ? found : list.item(0);
    if (chosen)
        list.setCurrentItem(chosen);
    return found != nullptr;
}

void CDiaSelectPLC::FillBrandList()
{
    // Blocked because clearing and selecting below would otherwise start OnBrandChanged on a
    // half-built list; it is called once at the end instead.
    const QSignalBlocker blockBrands(m_brandList);
    m_modelList->clear();
    m_models.clear();
    m_protocolList->clear();
    m_protocols.clear();
    m_brandList->clear();
    m_brands.clear();
    std::string remembered;
    // Lets the chain look for the current protocol and model. It is dropped as soon as one level
    // does not find its entry, and in any case at the end of this method.
    m_keepCurrent = true;
    for (const std::string& path : m_paths) {
        // The library object lives for one pass of the loop. Records keep the path, and the later
        // lists open the library again from it.
        DriverDll driver(path);
        if (!driver.IsOk() || !DriverHasUsableModel(driver))
            continue;
        std::string brand;
        driver.GetBrandName(brand);
        // Libraries reporting the same brand, compared without case, share one item. The second
        // library then adds its path to the existing record, so two libraries of one brand give
        // one row with two paths.
        const QList<QListWidgetItem*> same = m_brandList->findItems(ToQt(brand), Qt::MatchFixedString);
        if (!same.isEmpty()) {
            m_brands[std::size_t(RecordOf(same.front()))].paths.push_back(path);
        } else {
            auto* item = new QListWidgetItem(ToQt(brand));
            item->setData(kRecordRole, int(m_brands.size()));
            m_brands.push_back({{path}});
            m_brandList->addItem(item);
        }
        // Keeps the brand's text and not the item; the lookup after the loop finds the shared row
        // from it.
        if (EqualNoCase(driver.GetName(), m_selection.GetDriver()))
            remembered = brand;
    }
    if (m_controller2) {
        auto* item = new QListWidgetItem(ToQt(kNoneEntry));
        item->setData(kRecordRole, int(m_brands.size()));
        // The record is left without paths, which is how IsNoneSelected recognises this entry.
        m_brands.push_back({});
        m_brandList->addItem(item);
    }
    if (!SelectRemembered(*m_brandList, remembered))
        m_keepCurrent = false;
    // Needed because the brand list's signals are blocked here. Once the chain has run, the flag
    // is cleared so that later brand changes by the user start at the first protocol and model.
    OnBrandChanged();
    m_keepCurrent = false;
}

void CDiaSelectPLC::OnBrandChanged()
{
    {
        // The inner block ends this blocker before OnProtocolChanged is called. Without blocking,
        // clear and setCurrentItem could run that method while m_protocols and the list disagree.
        const QSignalBlocker blockProtocols(m_protocolList);
        m_protocolList->clear();
        m_protocols.clear();
        const int brand = RecordOf(Selected(*m_brandList));
        if (brand >= 0) {
            QListWidgetItem* remembered = nullptr;
            // A brand without paths, "<None>", skips this loop and leaves the protocol list empty.
            for (const std::string& path : m_brands[std::size_t(brand)].paths) {
                DriverDll driver(path);
                if (!driver.IsOk())
                    continue;
                const std::uint16_t count = driver.GetNoOfProtocols();
                for (std::uint16_t index = 0; index < count; ++index) {
                    std::string display, name;
                    if (!driver.GetProtocol(index, display, name) || !ProtocolHasUsableModel(driver, index))
                        continue;
                    auto* item = new QListWidgetItem(ToQt(display));
                    // Taken before the record is added, so the size is the index the record is
                    // about to get.
                    item->setData(kRecordRole, int(m_protocols.size()));
                    m_protocols.push_back({path, driver.GetName(), name, index});
                    m_protocolList->addItem(item);
                    // Libraries of one brand may name their protocols alike: the current one is
                    // the current library's.
                    if (m_keepCurrent && name == m_selection.GetProtocol() &&
                        EqualNoCase(driver.GetName(), m_selection.GetDriver()))
                        remembered = item;
                }
            }
            // If the current protocol is missing, the flag must go before the models are filled.
            // They are compared by name alone, and a model of the same name under another protocol
            // would otherwise be taken for the current one.
            if (!SelectRemembered(*m_protocolList, remembered))
                m_keepCurrent = false;
        }
    }
    // Called even when no protocol is selected, so that models of the previous brand are cleared
    // and the OK button is updated.
    OnProtocolChanged();
}

void CDiaSelectPLC::OnProtocolChanged()
{
    {
        const QSignalBlocker blockModels(m_modelList);
        m_modelList->clear();
        m_models.clear();
        const int protocol = RecordOf(Selected(*m_protocolList));
        if (protocol >= 0) {
            const ProtocolEntry entry = m_protocols[std::size_t(protocol)];
            QListWidgetItem* remembered = nullptr;
            DriverDll driver(entry.path);
            // A library that no longer opens gives a count of 0, and the model list stays empty.
            const std::uint16_t count = driver.IsOk() ? driver.GetNoOfPLCModels(entry.protocolIndex) : 0;
            for (std::uint16_t index = 0; index < count; ++index) {
                std::string display, name;
                if (!driver.GetPLCModel(entry.protocolIndex, index, display, name) ||
                    !IsModelUsable(driver, entry.protocolIndex, index))
                    continue;
                auto* item = new QListWidgetItem(ToQt(display));
                item->setData(kRecordRole, int(m_models.size()));
                // The record repeats the driver and protocol names so that accept can build the
                // selection from it alone. The display text is kept beside the model's name
                // because the two may differ.
                m_models.push_back({entry.path, entry.driver, entry.protocol, entry.protocolIndex, name, index, display});
                m_modelList->addItem(item);
                if (m_keepCurrent && name == m_selection.GetModel())
                    remembered = item;
            }
            if (!SelectRemembered(*m_modelList, remembered))
                m_keepCurrent = false;
        }
    }
    // Called directly, as the model list's signals were blocked while it was filled.
    OnModelChanged();
}

bool CDiaSelectPLC::IsNoneSelected() const
{
    // "<None>" is the only brand without libraries.
    const int brand = RecordOf(Selected(*m_brandList));
    // The test for controller 2 comes first because the entry is added for that controller only.
    return m_controller2 && brand >= 0 && m_brands[std::size_t(brand)].paths.empty();
}

void CDiaSelectPLC::OnModelChanged()
{
    // "<None>" has no models; its OK removes controller 2's driver.
    m_ok->setEnabled(Selected(*m_modelList) != nullptr || IsNoneSelected());
}

// Reached from the OK button and from a double click on a model. A complete choice of brand,
// protocol and model replaces m_selection, and "<None>" replaces it with an empty one.
void CDiaSelectPLC::accept()
{
    const int model = RecordOf(Selected(*m_modelList));
    if (Selected(*m_brandList) && Selected(*m_protocolList) && model >= 0) {
        const ModelEntry& entry = m_models[std::size_t(model)];
        m_selection = DriverSelection(entry.driver, entry.protocol, entry.model);
        m_modelText = entry.display;
    } else if (IsNoneSelected()) {
        m_selection = DriverSelection();
        m_modelText.clear();
    } else {
        // Without a usable choice the dialog stays open and m_selection keeps its previous value.
        return;
    }
    QDialog::accept();
}
