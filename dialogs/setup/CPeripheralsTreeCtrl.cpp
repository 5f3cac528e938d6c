/*
 * Shows the current terminal's ports as a tree, with each available port function under the node
 * of the port it uses, and lets the user move functions and open their settings. The setup's port
 * selection holds the truth: a drag or a menu choice ends in MoveFunction, and RebuildTree then
 * makes the whole tree anew from the setup. Items carry a packed number saying what they are, and
 * member handles point at those that must be found again. A rebuild deletes every item, so no item
 * pointer may be used after it. InitTree has to run first, as it fetches the keyboard list the
 * function nodes read.
 */
#include "dialogs/setup/CPeripheralsTreeCtrl.h"

#include "core/BrandTexts.h"
#include "core/ObjectAdapter.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "dialogs/setup/PeripheralDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverDll.h"
#include "model/DJkey.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterQueries.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ProductText.h"
#include "terminals/Terminal.h"
#include "uikit/CBubble.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/GeneralSettings.h"
#include "uikit/PortMenus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

constexpr int kNodeDataRole = Qt::UserRole;

// Puts the kind in the top byte and the function number in the next, so that KindOf and Byte2 read
// them back. Function 4 has 4 in Byte2, and its two low bytes stay 0.
constexpr std::uint32_t FunctionData(int function)
{
    return (std::uint32_t(CPeripheralsTreeCtrl::kFunctionNode) << 24) | (std::uint32_t(function) << 16);
}

// Packs one byte each for kind, category, slot and index, so each value must fit in 0 to 255. The
// third port of the card in slot 2 has kCardPort in Byte2, 2 in Byte1 and 3 in Byte0. For a card
// node the low byte holds the card type instead of an index.
constexpr std::uint32_t HardwareData(int category, int slot, int index)
{
    return (std::uint32_t(CPeripheralsTreeCtrl::kHardwareNode) << 24) | (std::uint32_t(category) << 16) |
           (std::uint32_t(slot) << 8) | std::uint32_t(index);
}

// Gives 0 for nodes with data 0 and also for keyboard nodes, whose data is the bare station
// number. Those nodes are therefore told apart by comparing them with the recorded handles.
int KindOf(std::uint32_t data) { return int(data >> 24); }
int Byte2(std::uint32_t data) { return int((data >> 16) & 0xFF); }
int Byte1(std::uint32_t data) { return int((data >> 8) & 0xFF); }
int Byte0(std::uint32_t data) { return int(data & 0xFF); }

// The port functions: node text (a product text where the number is not 0) and image.
struct FunctionRow
{
    // Null where the text comes from the product texts; AddFunctionNode looks at this pointer, not
    // at the number, to choose.
    const char* text;
    int productText;
    int image;
};
// Indexed by function number minus 1, so the rows must stay in number order: function 11 reads row
// 10, "Controller 2" with image 18. The order on screen comes from kFunctionOrder instead.
constexpr FunctionRow kFunctionRows[CPeripheralsTreeCtrl::kFunctionCount] = {
    {"Printer", 0, 0},           {"No protocol mode", 0, 1}, {nullptr, 10, 2},
    {"Controller 1", 0, 3},      {"Transparent mode", 0, 4}, {"Network", 0, 5},
    {"Modem", 0, 6},             {nullptr, 23, 7},           {"TCP/IP Connection 1", 0, 5},
    {"TCP/IP Connection 2", 0, 5}, {"Controller 2", 0, 18},
};
// The order in which the function nodes are added.
constexpr int kFunctionOrder[] = {1, 2, 3, 4, 11, 5, 6, 9, 10, 7, 8};

// The card ports: port value, text and image.
struct CardPortRow
{
    int port;
    const char* text;
    int image;
};
// Searched by port value, so the order of rows does not matter. Port 7 gives "RS-232C" with image
// 10; a port value without a row gets no node.
constexpr CardPortRow kCardPortRows[] = {{4, "RS-232C", 10}, {7, "RS-232C", 10}, {5, "RS-422", 9},
                                         {8, "RS-422", 9},   {6, "Centronics", 15}, {9, "Centronics", 15}};

constexpr int kImageUnused = 17;
constexpr int kImageDriver = 18;
constexpr int kImageKeyboard = 8;
constexpr int kImageCard = 16;
constexpr int kImageExpansion = 12;
constexpr int kBlinkA = 19;
constexpr int kBlinkB = 20;

// Our pictures of the 21 images: a tile of its own colour with a short mark.
struct ImageRow
{
    QRgb colour;
    const char* mark;
};
// The position of a row is its image number, which the tables and constants above use, so rows may
// not be moved or removed without changing those numbers.
constexpr ImageRow kImages[CPeripheralsTreeCtrl::kImageCount] = {
    {0xff6a5acd, "P"},  {0xff708090, "N"},  {0xff2e8b57, "T"},  {0xff1e6fd9, "C"},  {0xff8b6914, "M"},
    {0xff008b8b, "W"},  {0xffb8860b, "~"},  {0xff9932cc, "K"},  {0xff9932cc, "K"},  {0xffc0392b, "42"},
    {0xff2874a6, "23"}, {0xff000000, ""},   {0xff566573, "E"},  {0xff566573, "1"},  {0xff566573, "2"},
    {0xff7d6608, "L"},  {0xff117a65, "#"},  {0xff909497, "?"},  {0xff1e6fd9, "D"},  {0xffe74c3c, ">"},
    {0xfff5b041, ">"},
};

// Draws one 16 by 16 picture in one of three ways: opaque black stands for an empty, fully
// transparent image, the mark ">" becomes an arrow, and other marks are written in white on a
// rounded tile.
QIcon MakeImage(const ImageRow& row)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (row.colour == 0xff000000)
        return QIcon(pixmap);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString mark = QString::fromLatin1(row.mark);
    if (mark == QLatin1String(">")) {
        // The drop-target mark: an arrow pointing at the node.
        QPainterPath arrow;
        arrow.moveTo(1, 5);
        arrow.lineTo(8, 5);
        arrow.lineTo(8, 1);
        arrow.lineTo(15, 8);
        arrow.lineTo(8, 15);
        arrow.lineTo(8, 11);
        arrow.lineTo(1, 11);
        arrow.closeSubpath();
        painter.fillPath(arrow, QColor(row.colour));
        painter.setPen(Qt::black);
        painter.drawPath(arrow);
        return QIcon(pixmap);
    }
    painter.setBrush(QColor(row.colour));
    painter.setPen(QColor(row.colour).darker(150));
    // The half-pixel offset puts the one-pixel outline on whole pixels: it runs from 0.5 to 15.5
    // and so fills pixels 0 and 15 without being cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    // Two-character marks such as "42" need the smaller size to fit the tile's width.
    font.setPixelSize(mark.size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

// Takes each byte as one Latin-1 character, with the length from the string, so a zero byte inside
// the text does not end it.
QString Text(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

DSetup* Setup() { return GetProjectSetup(); }

// Null when there is no project setup. The pointer leads into the setup and is not owned here.
DPortSel* PortSelection()
{
    DSetup* setup = Setup();
    return setup ? &setup->GetPortSel() : nullptr;
}

// The dialog of a function node's settings, where the function has one through a launcher.
struct FunctionDialog
{
    int function;
    SetupDialog kind;
};
// Functions missing here either have their own case in OpenProperties or have no settings dialog
// at all.
constexpr FunctionDialog kFunctionDialogs[] = {{1, SetupDialog::Printer},
                                               {2, SetupDialog::NoProtocol},
                                               {6, SetupDialog::NetworkPort},
                                               {7, SetupDialog::Modem}};

// The second controller's settings depend on the driver in slot 1: without a project or such a
// driver, or with any answer but 1 from it, they are not offered. OpenProperties asks this for
// both the function node and its driver node.
bool ControllerTwoAllowed()
{
    DProject* project = GetProject();
    DriverDll* driver = project ? project->GetSlotDriver(1) : nullptr;
    return driver && driver->GetDriverSupportsTerminal("DRIVER 1") == 1;
}

// One of four conditions is enough: either of two terminal families, a port shared with TCP/IP, or
// a terminal that uses the service. Without a terminal or a setup the answer is no.
bool TransparentModeOffered()
{
    const Terminal* terminal = GetCurrentTerminal();
    const DPortSel* selection = PortSelection();
    if (!terminal || !selection)
        return false;
    const std::string family = terminal->GetFamilyName();
    return family == "50" || family == "90" || selection->IsTranspPortSharedWithTcpIp() ||
           terminal->UsesTranspModeService();
}

} // namespace

CPeripheralsTreeCtrl::CPeripheralsTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The bubble needs mouse moves that arrive while no button is held, which Qt sends only with
    // tracking on.
    setMouseTracking(true);
    setIconSize(QSize(16, 16));
    m_blink.setInterval(kBlinkMs);
    // Each tick swaps the two arrow images on all drop targets. SetTargetImages stores the image
    // it was given, so the next tick knows which one to show.
    connect(&m_blink, &QTimer::timeout, this, [this] { SetTargetImages(m_blinkImage == kBlinkA ? kBlinkB : kBlinkA); });
}

CPeripheralsTreeCtrl::~CPeripheralsTreeCtrl() = default;

const QIcon& CPeripheralsTreeCtrl::Image(int index)
{
    // Made on the first call and then kept for all trees. The delay matters because a QPixmap can
    // only be made once the application object exists. The index is not checked, so callers must
    // pass 0 to kImageCount - 1.
    static const std::array<QIcon, kImageCount> images = [] {
        std::array<QIcon, kImageCount> made;
        for (int i = 0; i < kImageCount; ++i)
            made[std::size_t(i)] = MakeImage(kImages[i]);
        return made;
    }();
    return images[std::size_t(index)];
}

void CPeripheralsTreeCtrl::InitTree()
{
    // The bubble is made once, while the keyboard list is fetched on every call. That list pointer
    // leads into the setup, so InitTree must run again whenever the setup is replaced.
    if (!m_bubble)
        m_bubble = std::make_unique<CBubble>(this);
    DSetup* setup = Setup();
    m_keyboardList = setup ? &setup->GetJkeys() : nullptr;
    RebuildTree();
}

std::uint32_t CPeripheralsTreeCtrl::NodeData(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kNodeDataRole).toUInt() : 0;
}

// Lists the addresses of the handles, not their values, in a fixed order. RebuildTree relies on
// this: a position noted before the rebuild means the same role after it, so 7 is the unused
// functions node both times, although the item is a new one. The driver nodes are not in the list,
// so their selection is lost in a rebuild.
std::vector<QTreeWidgetItem**> CPeripheralsTreeCtrl::RecordedHandles()
{
    std::vector<QTreeWidgetItem**> handles{&m_ports[0], &m_ports[1], &m_expansionRoot, &m_slots[0], &m_slots[1],
                                           &m_cards[0], &m_cards[1], &m_unused};
    for (auto& slot : m_cardPorts)
        for (auto& node : slot)
            handles.push_back(&node);
    for (auto& node : m_functions)
        handles.push_back(&node);
    for (auto& node : m_keyboards)
        handles.push_back(&node);
    return handles;
}

// Forgets every item pointer, those of a drag, a press, the context menu and the bubble included.
// It deletes nothing; RebuildTree calls it just before clear() frees the items, so nothing is left
// pointing at them.
void CPeripheralsTreeCtrl::ClearHandles()
{
    m_ports = {};
    m_expansionRoot = nullptr;
    m_slots = {};
    m_cards = {};
    m_cardPorts = {};
    m_functions = {};
    m_unused = nullptr;
    m_drivers = {};
    m_keyboards = {};
    m_targets.clear();
    m_highlight = nullptr;
    m_dragNode = nullptr;
    m_pressNode = nullptr;
    m_contextNode = nullptr;
    m_bubbleNode = nullptr;
}

// A null parent makes a top-level node. The parent item or the tree owns the result; the returned
// pointer is only for recording.
QTreeWidgetItem* CPeripheralsTreeCtrl::AddNode(QTreeWidgetItem* parent, const QString& text, int image,
                                               std::uint32_t data)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setIcon(0, Image(image));
    node->setData(0, kNodeDataRole, data);
    return node;
}

// The order of building matters: port and card nodes first, then the unused functions node, then
// the functions, because AddFunctionNode looks for its parent among the nodes already recorded.
// Without a terminal or a setup no port nodes are made, and without a setup no functions either,
// but the unused functions node is there in any case.
void CPeripheralsTreeCtrl::RebuildTree()
{
    // Only the selection of a recorded handle survives; every node ends up expanded anyway.
    int selected = -1;
    {
        const auto handles = RecordedHandles();
        for (std::size_t i = 0; i < handles.size(); ++i)
            if (*handles[i] && (*handles[i])->isSelected())
                selected = int(i);
    }
    // Must come after the selection has been read and before clear(), which deletes the items the
    // handles point at.
    ClearHandles();
    setUpdatesEnabled(false);
    clear();

    const Terminal* terminal = GetCurrentTerminal();
    DSetup* setup = Setup();
    if (terminal && setup) {
        if (terminal->HasAdapterKind(AdapterKind::PortCfgRS232))
            AddBuiltInPort(1);
        if (terminal->HasAdapterKind(AdapterKind::PortCfgRS422))
            AddBuiltInPort(2);
        if (terminal->HasAdapterKind(AdapterKind::SetupExpansionPorts)) {
            m_expansionRoot = AddNode(nullptr, Text(terminal->GetExpansionNodeText(1)), kImageExpansion,
                                      HardwareData(kExpansionRoot, 0, 0));
            m_slots[0] = AddNode(m_expansionRoot, Text(terminal->GetExpansionNodeText(2)), 13, HardwareData(kSlot, 1, 0));
            BuildPortNodes(1);
            const auto* slots =
                dynamic_cast<const TExpansionSlots*>(terminal->GetAdapter(AdapterKind::SetupExpansionPorts));
            // The second slot is left out only when the adapter reports fewer than two slots. If
            // the adapter is not a TExpansionSlots, both slots are shown.
            if (!slots || slots->GetSlotCount() > 1) {
                m_slots[1] = AddNode(m_expansionRoot, QStringLiteral("Slot 2"), 14, HardwareData(kSlot, 2, 0));
                BuildPortNodes(2);
            }
        }
    }
    m_unused = AddNode(nullptr, QStringLiteral("Unused functions"), kImageUnused, 0);
    if (setup)
        for (int function : kFunctionOrder)
            AddFunctionNode(function);

    if (selected >= 0) {
        const auto handles = RecordedHandles();
        // The selected role may have no node any more, for example when its port has gone; then
        // nothing is selected.
        if (QTreeWidgetItem* node = *handles[std::size_t(selected)]) {
            setCurrentItem(node);
            node->setSelected(true);
        }
    }
    expandAll();
    setUpdatesEnabled(true);
}

// Takes 1 for the RS-232 port and 2 for the RS-422 port. The caller must have checked that there
// is a setup, since it is dereferenced at once.
void CPeripheralsTreeCtrl::AddBuiltInPort(int port)
{
    DSetup& setup = *Setup();
    const DPortConfig& config = port == 1 ? setup.GetRS232Config() : setup.GetRS422Config();
    // When the port has an available connection setting, the node is called "Port1" or "Port2" and
    // the connection's text goes on a child node; otherwise the node itself is named after the
    // interface.
    const bool numbered = config.m_connection.IsAvailable();
    const QString base = numbered ? QStringLiteral("Port") + QString::number(port)
                                  : (port == 1 ? QStringLiteral("RS-232C") : QStringLiteral("RS-422"));
    const int image = port == 1 ? 10 : 9;
    // The port number serves as the category, so 1 and 2 must stay equal to kBuiltInPort1 and
    // kBuiltInPort2, which the drop and properties code compares with. The child node gets the
    // same data and so opens the same dialog as its port.
    const std::uint32_t data = HardwareData(port, 0, 0);
    QTreeWidgetItem* node = AddNode(nullptr, base + QLatin1Char(' ') + Text(config.GetSummaryText()), image, data);
    m_ports[std::size_t(port - 1)] = node;
    if (numbered)
        AddNode(node, Text(config.m_connection.GetText()), image, data);
}

// Any slot other than 1 reads the second card, so callers with a slot taken from node data must
// know that the node belongs to a card. Without a setup the type is 0, which BuildPortNodes treats
// as no card.
int CPeripheralsTreeCtrl::CardTypeOf(int slot) const
{
    DSetup* setup = Setup();
    if (!setup)
        return 0;
    const DSetupExpansionPorts& ports = setup->GetExpansionPorts();
    return int((slot == 1 ? ports.m_card1Type : ports.m_card2Type).GetValue());
}

void CPeripheralsTreeCtrl::BuildPortNodes(int slot)
{
    const int cardType = CardTypeOf(slot);
    if (cardType == 0 || cardType == int(DSetupExpansionPorts::kCardNotUsed))
        return;
    const Terminal& terminal = *GetCurrentTerminal();
    const DSetupExpansionPorts& ports = Setup()->GetExpansionPorts();
    std::string text = (slot == 1 ? ports.m_card1Type : ports.m_card2Type).GetText();
    // Two card names that match brand texts are replaced by the terminal's own names for those
    // cards.
    if (text == GetBrandText(8))
        text = terminal.GetExpansionNodeText(3);
    else if (text == GetBrandText(24))
        text = terminal.GetExpansionNodeText(4);
    QTreeWidgetItem* card =
        AddNode(m_slots[std::size_t(slot - 1)], Text(text), kImageCard, HardwareData(kCard, slot, cardType));
    m_cards[std::size_t(slot - 1)] = card;

    // Keeps the index rather than the port, because the node data and the handle are both filed by
    // index. Port values 0 and 1 and ports the terminal lacks are left out. If only indexes 1 and
    // 3 remain, the handles at 0 and 2 are set and the one at 1 stays null.
    std::vector<int> indices;
    for (int index = 1; index <= 3; ++index) {
        const int port = ports.GetCardPort(slot, index);
        if (port != 0 && port != 1 && terminal.HasPort(port))
            indices.push_back(index);
    }
    // A card of one port stands for that port itself.
    if (indices.size() == 1)
        return;
    for (int index : indices) {
        const int port = ports.GetCardPort(slot, index);
        for (const CardPortRow& row : kCardPortRows)
            if (row.port == port)
                m_cardPorts[std::size_t(slot - 1)][std::size_t(index - 1)] =
                    AddNode(card, QString::fromLatin1(row.text), row.image, HardwareData(kCardPort, slot, index));
    }
}

// Finds the node a function on this port belongs under. It needs a setup for all but the two
// built-in ports, and returns null for a port that has no node in the tree.
QTreeWidgetItem* CPeripheralsTreeCtrl::FindPortNode(std::uint32_t port) const
{
    if (port == DPortSel::kPortRS232)
        return m_ports[0];
    if (port == DPortSel::kPortRS422)
        return m_ports[1];
    const DSetupExpansionPorts& ports = Setup()->GetExpansionPorts();
    for (int slot = 1; slot <= 2; ++slot)
        for (int index = 1; index <= 3; ++index)
            if (ports.GetCardPort(slot, index) == int(port)) {
                // The port's own node is preferred. A card with a single usable port has no port
                // nodes, so the card node takes its place, matching the way BuildPortNodes leaves
                // them out.
                if (QTreeWidgetItem* node = m_cardPorts[std::size_t(slot - 1)][std::size_t(index - 1)])
                    return node;
                if (m_cards[std::size_t(slot - 1)])
                    return m_cards[std::size_t(slot - 1)];
            }
    return nullptr;
}

// A function whose field is missing or not available gets no node at all, and its handle stays
// null. One that is available but whose port has no node goes under the unused functions.
void CPeripheralsTreeCtrl::AddFunctionNode(int function)
{
    DSetup& setup = *Setup();
    const DPortSel::PortField* field = setup.GetPortSel().GetFieldByRole(function);
    if (!field || !field->IsAvailable())
        return;
    QTreeWidgetItem* parent = FindPortNode(field->GetPort());
    if (!parent)
        parent = m_unused;
    const FunctionRow& row = kFunctionRows[function - 1];
    const QString text = row.text ? QString::fromLatin1(row.text) : Text(GetProductText(row.productText));
    QTreeWidgetItem* node = AddNode(parent, text, row.image, FunctionData(function));
    m_functions[std::size_t(function - 1)] = node;

    if (function == DPortSel::kRoleController1 || function == DPortSel::kRoleController2) {
        const int controller = function == DPortSel::kRoleController1 ? 1 : 2;
        std::string model;
        std::string driver;
        DProject* project = GetProject();
        // The driver node is added only when the project can name a driver for this controller.
        // Its data is 0, so it is known only by its handle in m_drivers.
        if (project && project->GetDriverVersionText(model, driver, controller))
            m_drivers[std::size_t(controller - 1)] = AddNode(node, Text(driver), kImageDriver, 0);
    }
    if (function == DPortSel::kRolePadlix && m_keyboardList) {
        int count = 0;
        for (const auto& child : m_keyboardList->Children()) {
            if (count == kMaxKeyboards)
                break;
            const auto* keyboard = dynamic_cast<const DJkey*>(child.get());
            if (!keyboard)
                continue;
            // The station number is the node's whole data and also picks its handle: station 3
            // goes to m_keyboards[2]. A number outside 1 to kMaxKeyboards still gets a node but no
            // handle, so it has no keyboard commands or properties.
            const int number = int(keyboard->m_station.GetValue());
            QTreeWidgetItem* keyNode =
                AddNode(node, Text(GetProductText(22)) + QLatin1Char(' ') + QString::number(number), kImageKeyboard,
                        std::uint32_t(number));
            if (number >= 1 && number <= kMaxKeyboards)
                m_keyboards[std::size_t(number - 1)] = keyNode;
            ++count;
        }
    }
}

// A node counts as containing itself, which is how GetDropPort keeps a dragged node from being its
// own target.
bool CPeripheralsTreeCtrl::Contains(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* node) const
{
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// Answers which port a function would get if dropped on this node, or 0 if it may not go there.
// BeginDrag uses it to collect targets, DragOver to choose the highlight and Drop to get the final
// port, so all three follow the same rule.
int CPeripheralsTreeCtrl::GetDropPort(const QTreeWidgetItem* node, int function) const
{
    if (!node)
        return 0;
    int port = 0;
    // Tested before the node's data, because the unused functions node has data 0 and would be
    // turned away below.
    if (node == m_unused) {
        port = DPortSel::kPortNone;
    } else {
        const std::uint32_t data = NodeData(node);
        // Rules out the dragged node, everything under it and the parent it already hangs from.
        // This relies on m_dragNode being set.
        if (data == 0 || (m_dragNode && (Contains(m_dragNode, node) || m_dragNode->parent() == node)))
            return 0;
        if (KindOf(data) != kHardwareNode)
            return 0;
        const DSetupExpansionPorts& ports = Setup()->GetExpansionPorts();
        const Terminal* terminal = GetCurrentTerminal();
        switch (Byte2(data)) {
        case kBuiltInPort1: port = DPortSel::kPortRS232; break;
        case kBuiltInPort2: port = DPortSel::kPortRS422; break;
        case kCardPort: port = ports.GetCardPort(Byte1(data), Byte0(data)); break;
        // A card takes a drop only when it has exactly one usable port, the case in which it has
        // no port nodes. With two or three, the user must drop on one of the port nodes, and the
        // card itself gives 0.
        case kCard: {
            int found = 0;
            int count = 0;
            for (int index = 1; index <= 3; ++index) {
                const int candidate = ports.GetCardPort(Byte1(data), index);
                if (candidate != 0 && candidate != 1 && terminal && terminal->HasPort(candidate)) {
                    found = candidate;
                    ++count;
                }
            }
            port = count == 1 ? found : 0;
            break;
        }
        default: return 0;
        }
        if (port == 0)
            return 0;
    }
    const DPortSel* selection = PortSelection();
    const DPortSel::PortField* field = selection ? selection->GetFieldByRole(function) : nullptr;
    // The place in the tree is not enough: the function's own field must also offer the port as a
    // choice.
    return field && field->IsChoiceAvailable(std::uint32_t(port)) ? port : 0;
}

bool CPeripheralsTreeCtrl::MoveFunction(int function, std::uint32_t port)
{
    DSetup* setup = Setup();
    if (!setup)
        return false;
    DPortSel& selection = setup->GetPortSel();
    // The copy must be taken before the port changes, because ApplyTcpIpConnDefaults is given the
    // earlier selection alongside the new one.
    DPortSel before;
    before.CopyFrom(selection);
    const bool moved = selection.SetFunctionPort(function, port);
    selection.ApplyTcpIpConnDefaults(before);
    if (moved)
        MarkDocumentModified();
    return moved;
}

void CPeripheralsTreeCtrl::MarkDocumentModified()
{
    Host().SetActiveDocumentModified(true);
}

// Starts a drag for function nodes only, and only if at least one node would accept the function.
// On false, nothing is left in the drag state, and the mouse move is handled as usual.
bool CPeripheralsTreeCtrl::BeginDrag(QTreeWidgetItem* node)
{
    const std::uint32_t data = NodeData(node);
    if (m_dragging || KindOf(data) != kFunctionNode)
        return false;
    const int function = Byte2(data);
    // Set before the search, since GetDropPort uses it to leave out the node's own branch and
    // parent.
    m_dragNode = node;
    std::vector<QTreeWidgetItem*> targets;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (GetDropPort(*it, function) != 0)
            targets.push_back(*it);
    if (targets.empty()) {
        m_dragNode = nullptr;
        return false;
    }
    m_dragging = true;
    m_dragFunction = function;
    m_targets = std::move(targets);
    clearSelection();
    m_highlight = nullptr;
    SetTargetImages(kBlinkA);
    m_blink.start();
    expandAll();
    if (!m_dragImage) {
        // The label is made on the first drag and reused. It is a window of its own but a child of
        // the tree, so Qt deletes it. It ignores the mouse so that moves and the release still
        // reach the tree beneath.
        m_dragImage = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_dragImage->setText(node->text(0));
    m_dragImage->adjustSize();
    ShowDragImage(QCursor::pos());
    viewport()->setCursor(Qt::BlankCursor);
    return true;
}

void CPeripheralsTreeCtrl::SetTargetImages(int image)
{
    m_blinkImage = image;
    for (QTreeWidgetItem* node : m_targets)
        node->setIcon(0, Image(image));
}

void CPeripheralsTreeCtrl::ShowDragImage(const QPoint& globalPoint)
{
    if (m_dragImage && isVisible()) {
        m_dragImage->move(globalPoint - QPoint(0, 7));
        m_dragImage->show();
    }
}

void CPeripheralsTreeCtrl::DragOver(QTreeWidgetItem* node)
{
    if (!m_dragging)
        return;
    QTreeWidgetItem* target = GetDropPort(node, m_dragFunction) != 0 ? node : nullptr;
    // Does nothing while the pointer stays on the same target, so the selection is not cleared and
    // set again at every mouse move.
    if (target == m_highlight)
        return;
    m_highlight = target;
    clearSelection();
    if (target) {
        setCurrentItem(target);
        target->setSelected(true);
    }
}

// Stops the blinking and restores the cursor but leaves the arrow images on the targets; both
// callers rebuild the tree afterwards, which brings back the normal pictures.
void CPeripheralsTreeCtrl::EndDrag()
{
    m_blink.stop();
    m_dragging = false;
    if (m_dragImage)
        m_dragImage->hide();
    viewport()->unsetCursor();
}

bool CPeripheralsTreeCtrl::Drop()
{
    if (!m_dragging)
        return false;
    const int function = m_dragFunction;
    // Worked out while m_dragNode is still set, because GetDropPort depends on it. With no
    // highlighted node the port is 0, so letting go over empty space beeps and moves nothing.
    const int port = GetDropPort(m_highlight, function);
    EndDrag();
    const bool moved = port != 0 && MoveFunction(function, std::uint32_t(port));
    if (!moved)
        QApplication::beep();
    m_dragNode = nullptr;
    // The dragged function stays selected in its new place.
    clearSelection();
    RebuildTree();
    // The old item is gone after the rebuild, so the function's new node is looked up by number.
    // It is selected after a refused drop too.
    if (QTreeWidgetItem* node = FunctionNode(function)) {
        setCurrentItem(node);
        node->setSelected(true);
    }
    return moved;
}

bool CPeripheralsTreeCtrl::CancelDrag()
{
    if (!m_dragging)
        return false;
    EndDrag();
    m_dragNode = nullptr;
    RebuildTree();
    return true;
}

bool CPeripheralsTreeCtrl::OpenSelected()
{
    const auto selected = selectedItems();
    return !selected.isEmpty() && OpenProperties(selected.front(), true);
}

// Works in two ways. With open false it only tells whether the node has properties, which the
// context menu and the bubble ask often, so no branch may show a dialog or change anything then.
// With open true it also runs the dialog. The result says that there is something to open, not
// that the user ended with OK.
bool CPeripheralsTreeCtrl::OpenProperties(QTreeWidgetItem* node, bool open)
{
    if (!node || m_dragging)
        return false;
    const std::uint32_t data = NodeData(node);
    const auto launch = [open](SetupDialog kind, const SetupDialogArguments& arguments = {}) {
        if (!HasSetupDialog(kind))
            return std::pair{false, false};
        return std::pair{true, open && RunSetupDialog(kind, arguments) == 1};
    };
    // Each branch: whether the node has an action, and whether it ended with OK.
    std::pair<bool, bool> result{false, false};
    bool rebuild = false;

    // Driver nodes have data 0, so they are recognised by handle before the data is looked at.
    if (node == m_drivers[0] || node == m_drivers[1]) {
        const int controller = node == m_drivers[0] ? 1 : 2;
        if (controller == 2 && !ControllerTwoAllowed())
            return false;
        if (open && ConfigureControllerDriver(controller) == 1)
            if (auto* dialog = qobject_cast<CDiaGeneral*>(window()))
                dialog->SetModified(true);
        return true;
    }
    // The range test must stand before the array access: the data of the unused functions node is
    // 0 and would give index -1.
    if (const int number = int(data); KindOf(data) == kOtherNode && number >= 1 && number <= kMaxKeyboards &&
                                      node == m_keyboards[std::size_t(number - 1)]) {
        DJkey* keyboard = m_keyboardList ? m_keyboardList->FindByStation(std::uint32_t(number)) : nullptr;
        if (!keyboard)
            return false;
        SetupDialogArguments arguments;
        arguments.object = keyboard;
        result = launch(SetupDialog::JkeyProperties, arguments);
        rebuild = true;
    } else if (KindOf(data) == kHardwareNode) {
        const int slot = Byte1(data);
        switch (Byte2(data)) {
        case kBuiltInPort1:
        case kBuiltInPort2: {
            SetupDialogArguments arguments;
            arguments.mode = Byte2(data);
            result = launch(SetupDialog::PortParam, arguments);
            rebuild = true;
            break;
        }
        case kExpansionRoot:
        case kSlot: {
            SetupDialogArguments arguments;
            arguments.mode = Byte2(data) == kSlot ? slot : 0;
            result = launch(SetupDialog::ExpansionSlots, arguments);
            rebuild = true;
            break;
        }
        case kCard:
        case kCardPort: {
            const int cardType = CardTypeOf(slot);
            if (!HasCardDialog(cardType))
                return false;
            if (open)
                RunCardDialog(slot, cardType);
            return true;
        }
        default: return false;
        }
    } else if (KindOf(data) == kFunctionNode) {
        const int function = Byte2(data);
        switch (function) {
        case DPortSel::kRoleController1:
        case DPortSel::kRoleController2: {
            if (function == DPortSel::kRoleController2 && !ControllerTwoAllowed())
                return false;
            if (open && SelectControllerDriver(function == DPortSel::kRoleController1 ? 1 : 2) == 1) {
                // A different driver can change what the ports allow, so conflicts are checked
                // before the tree is rebuilt from the selection.
                if (DPortSel* selection = PortSelection())
                    selection->CheckPortConflict();
                RebuildTree();
            }
            return true;
        }
        case DPortSel::kRoleTranspMode:
            if (!TransparentModeOffered())
                return false;
            result = launch(SetupDialog::TransparentMode);
            break;
        case DPortSel::kRoleTcpIp1:
        case DPortSel::kRoleTcpIp2: {
            const int connection = function == DPortSel::kRoleTcpIp1 ? 1 : 2;
            const std::uint32_t parent = NodeData(node->parent());
            const int category = KindOf(parent) == kHardwareNode ? Byte2(parent) : 0;
            // Under a parent that is no card the slot byte says nothing, and CardTypeOf then
            // returns the second card's type. The type therefore counts only together with the
            // category test below.
            const int cardType = CardTypeOf(Byte1(parent));
            const ConnectionDialogKind kind =
                category == kBuiltInPort1 || category == kBuiltInPort2 ? ConnectionDialogKind::Serial
                : (category == kCard || category == kCardPort) &&
                        (cardType == 3 || cardType == 9 || cardType == 10 || cardType == 11)
                    ? ConnectionDialogKind::Ethernet
                    : ConnectionDialogKind::None;
            // Both connections always offer their settings; a parent without a connection
            // dialog opens nothing.
            if (open && HasConnectionDialog(kind))
                RunConnectionDialog(kind, connection);
            return true;
        }
        default:
            for (const FunctionDialog& row : kFunctionDialogs)
                if (row.function == function)
                    result = launch(row.kind);
            break;
        }
    }
    // The second value can be true only with open set, so asking never rebuilds. After the rebuild
    // the node passed in no longer exists.
    if (result.second && rebuild)
        RebuildTree();
    return result.first;
}

// Makes the menu for a node and remembers that node for the commands, which run later from the
// menu's signals. Returns null when nothing applies. The caller owns the menu.
std::unique_ptr<QMenu> CPeripheralsTreeCtrl::BuildContextMenu(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    m_contextNode = node;
    auto menu = std::make_unique<QMenu>(this);
    const auto addCommand = [this, &menu](const char* text, int command) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        return action;
    };
    const std::uint32_t data = NodeData(node);
    const int keyboards = m_keyboardList ? int(m_keyboardList->GetCount()) : 0;
    const bool isKeyboard = KindOf(data) == kOtherNode && data >= 1 && data <= kMaxKeyboards &&
                            node == m_keyboards[std::size_t(data - 1)];
    if (isKeyboard) {
        if (HasKeyboardPicture())
            addCommand("&Open", kCmdOpenKeyboard);
        if (keyboards < kMaxKeyboards)
            addCommand("&Add Keyboard", kCmdAddKeyboard);
        if (keyboards > 0)
            addCommand("&Delete Keyboard", kCmdDeleteKeyboard);
    }
    if (KindOf(data) == kFunctionNode) {
        const int function = Byte2(data);
        if (function == DPortSel::kRolePadlix && keyboards < kMaxKeyboards)
            addCommand("&Add Keyboard", kCmdAddKeyboard);
        auto* connection = new QMenu(QStringLiteral("&Connection"), menu.get());
        const DPortSel* selection = PortSelection();
        if (selection && FillPortMenu(*selection, function, *connection)) {
            // The items follow the ports the function may take, in port order.
            const DPortSel::PortField& field = *selection->GetFieldByRole(function);
            const QList<QAction*> items = connection->actions();
            qsizetype item = 0;
            // Pairs the menu's items with ports by walking both lists together, so it depends on
            // FillPortMenu adding one item per available port in the order of kPorts. If only the
            // second and fourth ports are available, items 0 and 1 get those two.
            for (const EnumEntry& entry : DPortSel::kPorts)
                if (item < items.size() && field.IsChoiceAvailable(entry.value)) {
                    const std::uint32_t port = entry.value;
                    connect(items[item++], &QAction::triggered, this,
                            [this, function, port] { SetConnection(function, port); });
                }
            menu->addMenu(connection);
        } else {
            delete connection;
        }
    }
    // Only asks whether there are properties; the dialog opens later through RunCommand.
    if (OpenProperties(node, false)) {
        QAction* properties = addCommand("&Properties", kCmdProperties);
        menu->setDefaultAction(properties);
    }
    if (menu->isEmpty())
        return nullptr;
    return menu;
}

void CPeripheralsTreeCtrl::SetConnection(int function, std::uint32_t port)
{
    if (m_contextNode)
        m_contextNode->setExpanded(true);
    // A refusal is silent here; the tree shows what the selection now holds.
    MoveFunction(function, port);
    RebuildTree();
}

void CPeripheralsTreeCtrl::RunCommand(int command)
{
    // Read at the start, before a rebuild can clear m_contextNode. For a keyboard node this is its
    // station number, which deleting and opening use as the key.
    const std::uint32_t data = NodeData(m_contextNode);
    switch (command) {
    case kCmdProperties: OpenProperties(m_contextNode, true); break;
    case kCmdAddKeyboard: {
        if (!m_keyboardList || m_keyboardList->GetCount() >= std::size_t(kMaxKeyboards))
            return;
        // Takes the lowest free station number: with 1 and 3 in use, the new keyboard gets 2. If
        // all are taken, nothing is added.
        int number = 1;
        while (number <= kMaxKeyboards && m_keyboardList->FindByStation(std::uint32_t(number)))
            ++number;
        if (number > kMaxKeyboards)
            return;
        DJkey keyboard;
        keyboard.m_station.SetValue(std::uint32_t(number));
        if (m_keyboardList->AddCopy(keyboard)) {
            MarkDocumentModified();
            RebuildTree();
        }
        break;
    }
    case kCmdDeleteKeyboard:
        if (m_keyboardList && m_keyboardList->RemoveByStation(data)) {
            MarkDocumentModified();
            RebuildTree();
        }
        break;
    case kCmdOpenKeyboard:
        if (DJkey* keyboard = m_keyboardList ? m_keyboardList->FindByStation(data) : nullptr)
            RunKeyboardPicture(*keyboard);
        break;
    default: break;
    }
}

QString CPeripheralsTreeCtrl::BubbleText(const QTreeWidgetItem* node) const
{
    if (m_dragging)
        return QStringLiteral("Drop object at any of the blinking arrows.");
    // The casts are needed because OpenProperties is not const; with open false it changes neither
    // the tree nor the node.
    if (node && (KindOf(NodeData(node)) == kFunctionNode ||
                 const_cast<CPeripheralsTreeCtrl*>(this)->OpenProperties(const_cast<QTreeWidgetItem*>(node), false)))
        return QStringLiteral("Right-click to edit.");
    return {};
}

void CPeripheralsTreeCtrl::UpdateBubble(const QPoint& point)
{
    if (!m_bubble)
        return;
    const GeneralSettings* settings = Bars().Settings();
    if (!settings || !settings->m_showToolTips || !isActiveWindow())
        return;
    QTreeWidgetItem* node = itemAt(point);
    // The row counts from the tree's left edge to the end of the node's text.
    if (node && point.x() > visualItemRect(node).right())
        node = nullptr;
    const QString text = BubbleText(node);
    // An unchanged text on the same node leaves the bubble where it is instead of moving it with
    // every mouse step. During a drag the text is always the same, so there it is the change of
    // node that moves the bubble.
    if (text == m_bubbleText && node == m_bubbleNode)
        return;
    m_bubble->Hide();
    m_bubbleText = text;
    m_bubbleNode = node;
    if (!text.isEmpty()) {
        const QPoint at = QCursor::pos() + QPoint(0, style()->pixelMetric(QStyle::PM_SmallIconSize) / 2);
        m_bubble->Show(at.x(), at.y(), text);
    }
}

void CPeripheralsTreeCtrl::HideBubble()
{
    if (m_bubble)
        m_bubble->Hide();
    m_bubbleText.clear();
    m_bubbleNode = nullptr;
}

void CPeripheralsTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    HideBubble();
    m_pressPoint = event->position().toPoint();
    m_pressNode = itemAt(m_pressPoint);
    // The base class is not called for the right button. The node is selected here, so that
    // contextMenuEvent finds it as the current one.
    if (event->button() == Qt::RightButton) {
        if (m_pressNode) {
            setCurrentItem(m_pressNode);
            m_pressNode->setSelected(true);
        }
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CPeripheralsTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        ShowDragImage(event->globalPosition().toPoint());
        DragOver(itemAt(point));
        UpdateBubble(point);
        return;
    }
    // The drag starts once the pointer has gone far enough from the press, adding both directions:
    // with a start distance of 10, a move of 6 across and 4 down is enough.
    if ((event->buttons() & Qt::LeftButton) && m_pressNode &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* node = m_pressNode;
        // Cleared before the attempt, so a node that cannot be dragged is tried once per press and
        // not again at every move.
        m_pressNode = nullptr;
        if (BeginDrag(node)) {
            DragOver(itemAt(point));
            UpdateBubble(point);
            return;
        }
    }
    UpdateBubble(point);
    QTreeWidget::mouseMoveEvent(event);
}

void CPeripheralsTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressNode = nullptr;
    if (m_dragging && event->button() == Qt::LeftButton) {
        // The release may come at a point no move event reported, so the target is brought up to
        // date before Drop reads it.
        DragOver(itemAt(event->position().toPoint()));
        Drop();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CPeripheralsTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenSelected();
        // Keeps Enter from going on to the surrounding dialog, where it would press the default
        // button.
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CPeripheralsTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A request during a drag only ends the drag.
    if (CancelDrag())
        return;
    const auto selected = selectedItems();
    // Only a request by mouse looks under the pointer. The menu key, or a click on empty space,
    // falls back to the selected node.
    QTreeWidgetItem* node = event->reason() == QContextMenuEvent::Mouse ? itemAt(event->pos()) : nullptr;
    if (!node && !selected.isEmpty())
        node = selected.front();
    if (!node)
        return;
    setCurrentItem(node);
    node->setSelected(true);
    HideBubble();
    if (auto menu = BuildContextMenu(node)) {
        // Measured before the menu runs, because a command may rebuild the tree and delete the
        // node; nothing here uses the node after exec.
        const QRect rect = visualItemRect(node);
        menu->exec(viewport()->mapToGlobal(rect.bottomLeft()));
    }
}

void CPeripheralsTreeCtrl::leaveEvent(QEvent* event)
{
    // While dragging, the hint stays up even when the pointer leaves the tree.
    if (!m_dragging)
        HideBubble();
    QTreeWidget::leaveEvent(event);
}
