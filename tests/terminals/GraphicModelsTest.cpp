/*
 * Compares the graphic terminal models with tables of expected answers. GraphicRows builds one row
 * per model, partly by a loop over the firmware generations and partly from a list of touch
 * panels; the adapter variants in a row are merged along the model's chain of classes, the later
 * class overriding the earlier. The main test creates each model by its id and checks it against
 * its row. The other tests cover answers that depend on a memory card, a driver or the current
 * terminal, and these need a project environment or a current terminal installed for as long as
 * they ask.
 */
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ModelSwitches.h"
#include "terminals/TARVIK41PORTRAIT_420.h"
#include "terminals/TARVIK67PORTRAIT_420.h"
#include "terminals/TARVIK69PORTRAIT_420.h"
#include "terminals/TARVIK70_420.h"
#include "terminals/TARVIK71_420.h"
#include "terminals/TARVIK90_420.h"
#include "terminals/TARVIK91_420.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ700_121p.h"
#include "core/StringTable.h"
#include "tests/support/TestSettings.h"
#include "tests/terminals/OneModelSwitch.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using K = AdapterKind;
using Variants = std::vector<std::pair<AdapterKind, const char*>>;  // nullptr: the kind is taken away

// Reads the adapter variant a model's getter asks for and the port rule answers it builds on.
struct ModelProbe : Terminal
{
    static std::string Variant(const Terminal& model, AdapterKind kind)
    {
        // Naming the member through the derived class satisfies C++'s access rule for protected
        // members, while the pointer still has the base class's type. It can therefore be applied
        // to a model that is no ModelProbe.
        const char* variant = (model.*(&ModelProbe::GetAdapterVariant))(kind);
        // A null answer becomes a word, so that it can be compared and printed like the other
        // variants; the tables turn their own null into the same word.
        return variant ? variant : "none";
    }
    using Rule = int (Terminal::*)(int, int) const;
    // The three rules share one signature, so the main test can pick one by the row and compare it
    // with the model's public answer.
    static constexpr Rule kRuleJ = &ModelProbe::GetPortCapabilitiesJ;
    static constexpr Rule kRuleJ2 = &ModelProbe::GetPortCapabilitiesJ2;
    static constexpr Rule kRuleJ3 = &ModelProbe::GetPortCapabilitiesJ3;
};

// The adapter variants each class of the graphic lines states for itself, as the model descriptions
// list them; a model's variants are those of its chain of classes, the later class winning.
Variants With(Variants base, const Variants& changes)
{
    for (const auto& change : changes) {
        // The old row of the kind has to go before the new one is added, or the merged list would
        // expect two different answers for one kind. A null variant is added like any other and
        // means that the model must answer with none.
        std::erase_if(base, [&](const auto& row) { return row.first == change.first; });
        base.push_back(change);
    }
    return base;
}

// Unlike a null variant, this removes the class's own statement altogether, so that whatever an
// earlier class in the chain says about the kind stays in force. The list is taken by value and
// the source table is not changed.
Variants Without(Variants rows, AdapterKind kind)
{
    std::erase_if(rows, [&](const auto& row) { return row.first == kind; });
    return rows;
}

const std::map<std::string, Variants>& ClassVariants()
{
    // Built once, on the first call. The order of the statements matters: later classes copy
    // entries of earlier ones through c[name], and operator[] would quietly return an empty list
    // for a class that has not been filled in yet.
    static const std::map<std::string, Variants> classes = [] {
        std::map<std::string, Variants> c;
        c["ZAVJ700_120z"] = {{K::TxLibText, "TOTxLibText"}, {K::TextLibraryTable, "TOTextLibraryTable"},
                             {K::TextLibraryText, "TOTextLibraryText"}, {K::GrLibText, "TOGrLibText_J700_120z"},
                             {K::SetupDisk, nullptr}};
        c["ZAVJ700_200"] = {{K::TxDigText, "TOTxDigText_J700_200"}, {K::TxMultipleChoice, "TOTxMultipleChoice_J700_200"},
                            {K::GrNumericTable, "TOGrNumericTable"}, {K::GrTrend, "TOGrTrend_J700_200"},
                            {K::Key, "TOKey_J700_200"}, {K::Alarm, "TOAlarm_J700_200"}, {K::Symbol, "TOSymbol_J700_200"},
                            {K::Password, "TOPassword_J700_200"}, {K::Setup, "TOSetup_J700_200"},
                            {K::SetupAlarm, "TOSetupAlarm_J700_200"},
                            {K::SetupCardVR128J, "TOSetupCardVR128J_J700_200"},
                            {K::SetupCardMemory, "TOSetupCardMemory"}, {K::SetupCountry, "TOSetupCountry_J700_200"},
                            {K::SetupDisk, nullptr}, {K::SetupExpansionPorts, "TOSetupExpansionPorts_J700_200"},
                            {K::SetupSystemSignals, "TOSetupSystemSignals_J700_200"}, {K::PLCPort, "TOPLCPort_J300"},
                            {K::GraphicBlock, "TOGraphicBlock_J700_200"}, {K::TextBlock, "TOTextBlock_J700_200"}};
        // Shared by the two firmware 4 base classes, ZAVJ700_400 and ZAVJ900_400. NetPort is taken
        // away, while the three net setup kinds get variants.
        const Variants network = {{K::SetupNetService, "TOSetupNetService"},
                                  {K::SetupNetConnection, "TOSetupNetConnection"},
                                  {K::SetupNetAccount, "TOSetupNetAccount"}, {K::NetPort, nullptr},
                                  {K::PortSel, "TOPortSel_TARVIK"}};
        c["ZAVJ700_400"] = With(network, {{K::TxLibText, "TOTxLibText_J700_400"},
                                          {K::GrDiagram, "TOGrDiagram_J700_400"},
                                          {K::GrLibText, "TOGrLibText_J700_400"}, {K::GrSysMonitor, "TOGrSysMonitor"},
                                          {K::GrTrend, "TOGrTrend_J700_400"}, {K::GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"},
                                          {K::Key, "TOKey_J700_400"}, {K::Alarm, "TOAlarm_J700_400"},
                                          {K::Setup, "TOSetup_J700_400"}, {K::SetupAlarm, "TOSetupAlarm_J700_400"},
                                          {K::SetupExpansionPorts, "TOSetupExpansionPorts_J700_400"},
                                          {K::SetupModem, "TOSetupModem"}, {K::SetupPrinter, "TOSetupPrinter_J700_400"},
                                          {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK70"}});
        // The firmware 2.00 models of the four TARVIK families state this one variant;
        // TARVIK70_200 takes away the VR128J card setup as well.
        const Variants tarvik200 = {{K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK90_200"}};
        c["TARVIK70_200"] = With(tarvik200, {{K::SetupCardVR128J, nullptr}});
        // The 3.00 lists of the other families start from this one, so a change here reaches
        // TARVIK90, TARVIK91 and TARVIK71 too.
        c["TARVIK70_300"] = {{K::GrTrend, "TOGrTrend_J700_500"}, {K::Key, "TOKey_J900_500"},
                             {K::Alarm, "TOAlarm_J700_500"}, {K::SetupModem, "TOSetupModem_J700_500"},
                             {K::SetupUI, "TOSetupUI_J700_500"}, {K::SetupNetService, "TOSetupNetService_J900_500"},
                             {K::SetupNetConnection, "TOSetupNetConnection_J900_500"},
                             {K::SetupNetAccount, "TOSetupNetAccount_J900_500"}, {K::Block, "TOBlock_J900_500"}};
        // The 4.00 lists of the other families are copies of this one with their differences
        // applied, TARVIK91_400 by way of TARVIK90_400.
        c["TARVIK70_400"] = {{K::TxAnaNumeric, "TOTxAnaNumeric_J700_600"},
                             {K::TextLibraryTable, "TOTextLibraryTable_J7900"},
                             {K::GrAlarmBanner, "TOGrAlarmBanner_J700_600"},
                             {K::GrAnaSMeter, "TOGrAnaSMeter_J700_600"}, {K::Key, "TOKey_J900_600"},
                             {K::Alarm, "TOAlarm_J700_600"}, {K::Password, "TOPassword_J700_600"}, {K::DDX, "TODDX"},
                             {K::DigitalProperty, "TODigitalProperty"}, {K::AnalogProperty, "TOAnalogProperty"},
                             {K::Event, "TOEvent"}, {K::FuncContainer, "TOFuncContainer"}, {K::SizeFunc, "TOSizeFunc"},
                             {K::MoveFunc, "TOMoveFunc"}, {K::MacroEventContainer, "TOMacroEventContainer"},
                             {K::MacroKey, "TOMacroKey"}, {K::SetupMultiLanguage, "TOSetupMultiLanguage"},
                             {K::SetupAlarm, "TOSetupAlarm_J700_600"}, {K::SetupCountry, "TOSetupCountry_J700_510"},
                             {K::SetupSystemSignals, "TOSetupSystemSignals_J700_600"},
                             {K::SetupRecipeSignals, "TOSetupRecipeSignals_J700_600"},
                             {K::SetupTranspCfg, "TOSetupTranspCfg"}, {K::SetupUI, "TOSetupUI_J700_600"}};
        // Used as it stands by TARVIK90_410, TARVIK91_410 and TARVIK71_410.
        c["TARVIK70_410"] = {{K::TextLibraryTable, "TOTextLibraryTable_J7900_610"},
                             {K::GrAscii, "TOGrAscii_J700_610"}, {K::GrDigText, "TOGrDigText_J700_610"},
                             {K::GrJump, "TOGrJump_J700_610"}, {K::GrLibText, "TOGrLibText_J700_610"},
                             {K::GrMultipleChoice, "TOGrMultipleChoice_J700_610"},
                             {K::GrStaticText, "TOGrStaticText_J700_610"}, {K::GrTrend, "TOGrTrend_J700_600"},
                             {K::Jkey, "TOJkey"}};
        c["TARVIK70_420"] = {{K::GrAlarmBanner, "TOGrAlarmBanner_J700_620"},
                             {K::GrMultiSymbol, "TOGrMultiSymbol_J700_620"}, {K::GrTrend, "TOGrTrend_WithDataType"},
                             {K::Symbol, "TOSymbol_J700_620"}, {K::Logger, "TOLogger"}};

        // In the chains this class comes after ZAVJ700_200, so it replaces that class's alarm,
        // setup, expansion port and block variants and leaves the rest of them valid.
        c["ZAVJ900_100"] = {{K::GrDiagram, "TOGrDiagram_J900"}, {K::GrKeyBox, "TOGrKeyBox_J900"},
                            {K::GrSysMonitor, "TOGrSysMonitor"}, {K::Alarm, "TOAlarm_J900"}, {K::Setup, "TOSetup_J900"},
                            {K::SetupExpansionPorts, "TOSetupExpansionPorts_J900"}, {K::SetupModem, "TOSetupModem"},
                            {K::SetupPrinter, "TOSetupPrinter_J900"}, {K::Block, "TOBlock_J900"},
                            {K::GraphicBlock, "TOGraphicBlock_J900"}, {K::TextBlock, "TOTextBlock_J900"}};
        c["ZAVJ900_400"] = With(network, {{K::TxLibText, "TOTxLibText_J700_400"},
                                          {K::GrAlarmBanner, "TOGrAlarmBanner_J900"},
                                          {K::GrLibText, "TOGrLibText_J700_400"}, {K::GrTrend, "TOGrTrend_J700_400"},
                                          {K::GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"}, {K::Key, "TOKey_J700_400"},
                                          {K::Alarm, "TOAlarm_J900_400"}, {K::Setup, "TOSetup_J700_400"},
                                          {K::SetupAlarm, "TOSetupAlarm_J700_400"},
                                          {K::SetupExpansionPorts, "TOSetupExpansionPorts_J900_400"},
                                          {K::SetupPrinter, "TOSetupPrinter_J700_400"},
                                          {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK70"}});
        c["TARVIK90_200"] = tarvik200;
        c["TARVIK90_300"] = With(c["TARVIK70_300"], {{K::Alarm, "TOAlarm_J900_500"}});
        // SetupCountry is dropped, not set to null: the chain then still expects
        // TOSetupCountry_J700_200, which ZAVJ700_200 states, and not the J700_510 variant of
        // TARVIK70_400.
        c["TARVIK90_400"] = With(Without(c["TARVIK70_400"], K::SetupCountry),
                                 {{K::GrAlarmBanner, "TOGrAlarmBanner_J900_600"}, {K::Alarm, "TOAlarm_J900_600"}});
        c["TARVIK90_410"] = c["TARVIK70_410"];
        c["TARVIK90_420"] = With(c["TARVIK70_420"], {{K::GrAlarmBanner, "TOGrAlarmBanner_J900_620"}});
        // The null rows for Key and LED go with a model that has neither function keys nor LEDs;
        // the TARVIK91 rows below expect a key range of count 0 and no LED object.
        c["ZAVJ910_400"] = {{K::TxJump, nullptr}, {K::GrAlarmBanner, "TOGrAlarmBanner_J900"},
                            {K::GrDiagram, "TOGrDiagram_J910_400"}, {K::GrKeyBox, nullptr},
                            {K::GrTouchKey, "TOGrTouchKey_J710_400"}, {K::GrSysMonitor, "TOGrSysMonitor_J910_400"},
                            {K::Key, nullptr}, {K::LED, nullptr}, {K::AlarmGroup, "TOAlarmGroup_J910"},
                            {K::SetupOnline, "TOSetupOnline_J700"}};
        c["TARVIK91_200"] = tarvik200;
        // Key has to be dropped from the copied list. Otherwise TOKey_J900_500 would override the
        // null that ZAVJ910_400 set earlier in the chain, and the test would expect keys on a
        // model without them.
        c["TARVIK91_300"] = With(Without(c["TARVIK90_300"], K::Key), {{K::GrTouchKey, "TOGrTouchKey_J910_500"}});
        c["TARVIK91_400"] = With(Without(c["TARVIK90_400"], K::Key), {{K::GrTouchKey, "TOGrTouchKey_J910_600"}});
        c["TARVIK91_410"] = c["TARVIK70_410"];
        c["TARVIK91_420"] = With(c["TARVIK90_420"], {{K::GrTouchKey, "TOGrTouchKey_J910_620"}});

        c["ZAVJ710_200"] = {{K::TxJump, nullptr}, {K::GrKeyBox, nullptr}, {K::GrTouchKey, "TOGrTouchKey_J710_200"},
                            {K::GrTrend, "TOGrTrend_J700_200"}, {K::Key, "TOKey_J700_200"},
                            {K::AlarmGroup, "TOAlarmGroup_J710"}, {K::SetupOnline, "TOSetupOnline_J710"}};
        c["ZAVJ710_400"] = With(c["ZAVJ700_400"], {{K::GrTouchKey, "TOGrTouchKey_J710_400"},
                                                   {K::GrSysMonitor, "TOGrSysMonitor_J910_400"},
                                                   {K::SetupOnline, "TOSetupOnline_J700"}});
        c["TARVIK71_200"] = tarvik200;
        c["TARVIK71_300"] = With(Without(c["TARVIK70_300"], K::Key),
                                 {{K::GrTouchKey, "TOGrTouchKey_J910_500"}, {K::Key, "TOKey_J900_500"}});
        // As with TARVIK90_400, dropping SetupCountry leaves the variant of ZAVJ700_200 in force.
        c["TARVIK71_400"] = With(Without(c["TARVIK70_400"], K::SetupCountry), {{K::GrTouchKey, "TOGrTouchKey_J910_600"}});
        c["TARVIK71_410"] = c["TARVIK70_410"];
        c["TARVIK71_420"] = With(c["TARVIK70_420"], {{K::GrTouchKey, "TOGrTouchKey_J910_620"}});

        // Comes after TARVIK71_400 in the panels' chains, so the null rows take away the keys and
        // LEDs that the TARVIK 71 still has.
        c["TARVIK67_400"] = {{K::GrSysMonitor, "TOGrSysMonitor_J610_600"}, {K::Key, nullptr}, {K::LED, nullptr},
                             {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK30_200"},
                             {K::SetupUI, "TOSetupUI_J610_600"}, {K::PortCfgRS232, "TOPortCfg_J610"},
                             {K::PortCfgRS422, "TOPortCfg_J610"}, {K::Block, "TOBlock_J610_600"},
                             {K::TextBlock, "TOTextBlock_J610_600"}};
        // Follows TARVIK67_400 in the chain and undoes part of it: SetupUI and TextBlock return to
        // the variants the chain held before that class.
        c["TARVIK69_400"] = {{K::SetupUI, "TOSetupUI_J700_600"}, {K::Block, "TOBlock_J700_500"},
                             {K::TextBlock, "TOTextBlock_J700_200"}};
        c["TARVIK41_420"] = {{K::GrAnaSMeter, "TOGrAnaSMeter_TARVIK41_420"},
                             {K::GrTouchKey, "TOGrTouchKey_TARVIK41_420"}, {K::GrTrend, "TOGrTrend_TARVIK41_420"},
                             {K::AlarmGroup, "TOAlarmGroup_TARVIK41_420"},
                             {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK41"},
                             {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK41"},
                             {K::SetupUI, "TOSetupUI_TARVIK41_420"}, {K::PortCfgRS232, "TOPortCfg_TARVIK12"},
                             {K::PortCfgRS422, "TOPortCfg_TARVIK12"}, {K::PortSel, "TOPortSel_TARVIK41"},
                             {K::Block, "TOBlock_TARVIK41_420"}, {K::TextBlock, "TOTextBlock_TARVIK41_420"}};
        return c;
    }();
    return classes;
}

// Merges the lists from the first class to the last, so for a kind stated several times the last
// statement counts. Kinds that no class of the chain states do not appear in the result and are
// not checked.
Variants VariantsOf(const std::vector<std::string>& chain)
{
    Variants variants;
    for (const std::string& name : chain) {
        const auto it = ClassVariants().find(name);
        // A class without an entry adds nothing and raises no error, so a new class that changes a
        // variant needs its own entry in the table.
        if (it != ClassVariants().end())
            variants = With(variants, it->second);
    }
    return variants;
}

// The classes of a model, from the first class of the graphic line down to the model.
std::vector<std::string> Chain(std::vector<std::string> head, const std::string& family, const char* last)
{
    // For TARVIK70 and the model TARVIK70_400 this adds the 200, 300 and 400 classes and stops.
    // The comparison is between a std::string and a C string, so it compares the text and not the
    // address.
    for (const char* generation : {"200", "300", "400", "410", "420"}) {
        head.push_back(family + "_" + generation);
        if (head.back() == last)
            break;
    }
    return head;
}

struct Symbol
{
    const char* name;
    int bitmapId;
    int colorIndex;
};

// A record tag, the type it stands for, and whether it is also known in lower case.
struct Tag
{
    const char* tag;
    // Type 0 means that the model must not know the tag, as with TK on the lines without touch
    // keys.
    std::uint32_t type;
    bool ignoresCase;
};

const std::vector<Tag> kRootTags = {{"DL", kTypeGrLibText, false}, {"XT", kTypeTxLibText, false},
                                    {"NT", kTypeGrNumericTable, true}, {"CP", kTypeGrTCPIPCmdPrompt, true},
                                    {"KF", kTypeGrKeyBox, false}};
const std::vector<Tag> kVersion400Tags = {{"EV", kTypeEvent, false}, {"MA", kTypeMoveFunc, false},
                                          {"SZ", kTypeSizeFunc, false}};

// Adds the tags that come with version 4.00. For older models they are left out rather than
// expected to be unknown.
std::vector<Tag> Tags(std::vector<Tag> tags, bool version400)
{
    if (version400)
        tags.insert(tags.end(), kVersion400Tags.begin(), kVersion400Tags.end());
    return tags;
}

// Which rule a model's port answers follow goes with the firmware: J for 2.00, J2 for 3.00 and J3
// from 4.00 on.
enum class PortRule { J, J2, J3 };

struct GraphicRow
{
    std::uint32_t id;
    std::string modelName;
    std::string displayName;
    std::string family;
    DisplaySpec display;
    // 15 before version 4 and 255 from then on, except for the TARVIK 67 and 41 panels, which stay
    // at 15 with version 4 firmware.
    int maxColorIndex;
    int leds;  // -1: none
    // An empty optional means that the model returns no key object at all. A range with count 0,
    // as on the TARVIK 91, is an object that holds no keys, and the test tells the two apart.
    std::optional<KeyRange> functionKeys;
    std::optional<KeyRange> blockFunctionKeys;
    const char* painter;
    std::uint32_t memory;
    std::uint32_t memoryWithCard;  // a memory card in the second slot, "MemExp", size 2
    const char* driver;
    TransferMessageKind transfer;
    // The complete list of numbers accepted between 0 and 1000, so a number too many fails as much
    // as a missing one.
    std::vector<int> specialBlocks;
    // Pins the length of the model's symbol list: the last index must give lastSymbol and the
    // index after it null.
    int symbolCount;
    Symbol lastSymbol;
    std::vector<Tag> tags;
    bool resizableFont;
    std::vector<int> ports;
    PortRule portRule;
    // IsOption9, every data type, GetAutoSwitchDefault, IsAutoSwitchForced, SupportsAutoSwitch,
    // SupportsDriverDownload, WritesIOAsText, IsTarvikModel, IsOption231, second, third controller,
    // SupportsModemTransfer, HasScalableFonts, HasScalableSymbols, IsOption237, IsOption239,
    // IsPortraitModel, HasTouchKeys.
    const char* flags;
    Variants adapters;
};

// The values run kind, text columns, text rows, scale, pixel width, pixel height and colours, then
// the grey palette and the model flag, both false if left out. A column and a row are 8 pixels
// each here: 40 * 8 = 320 and 30 * 8 = 240.
constexpr DisplaySpec kJ700Display{2, 40, 30, 75, 320, 240, 256};
constexpr DisplaySpec kJ900Display{2, 80, 60, 75, 640, 480, 256};
constexpr DisplaySpec kPanel67{2, 40, 30, 75, 320, 240, 16, true};
// Portrait swaps the columns with the rows and the pixel width with the height; the painter's name
// is chosen from that later on.
constexpr DisplaySpec kPanel67Portrait{2, 30, 40, 75, 240, 320, 16, true};
constexpr DisplaySpec kPanel69{2, 40, 30, 75, 320, 240, 256};
constexpr DisplaySpec kPanel69Portrait{2, 30, 40, 75, 240, 320, 256};
constexpr DisplaySpec kPanel41{2, 40, 30, 75, 320, 240, 16, true, true};
constexpr DisplaySpec kPanel41Portrait{2, 30, 40, 75, 240, 320, 16, true, true};

constexpr std::uint32_t kJ700Memory = 409600;
constexpr std::uint32_t kJ900Memory = 1638400;
// What a card of size 2 adds to a model's own memory. A TARVIK 70 goes from 409600 to 8798208 with
// it.
constexpr std::uint32_t kCard8MB = 8388608;

const std::vector<int> kPorts400{2, 3, 5, 9, 10, 11, 12, 13};
// Firmware 4.20 adds port 14 to the ports of the earlier generations.
const std::vector<int> kPorts420{2, 3, 5, 9, 10, 11, 12, 13, 14};

const std::vector<GraphicRow>& GraphicRows()
{
    using T = TransferMessageKind;
    static const std::vector<GraphicRow> rows = [] {
        std::vector<GraphicRow> r;
        // Each list holds the base classes in order of inheritance, the oldest first. The TARVIK
        // generations are appended to it, and since later entries win, the order must not be
        // changed.
        const std::vector<std::string> j700{"ZAVJ700_120z", "ZAVJ700_200", "ZAVJ700_400"};
        const std::vector<std::string> j900{"ZAVJ700_120z", "ZAVJ700_200", "ZAVJ900_100", "ZAVJ900_400"};
        const std::vector<std::string> j910{"ZAVJ700_120z", "ZAVJ700_200", "ZAVJ900_100", "ZAVJ900_400", "ZAVJ910_400"};
        const std::vector<std::string> j710{"ZAVJ700_120z", "ZAVJ700_200", "ZAVJ710_200", "ZAVJ710_400"};
        // Two things vary between these lists: block 993 is there from firmware 3.00 on, and 997
        // is missing on the models with the large display.
        const std::vector<int> blocks200{990, 991, 992, 997};
        const std::vector<int> blocks300{990, 991, 992, 993, 997};
        const std::vector<int> j900Blocks200{990, 991, 992};
        const std::vector<int> j900Blocks300{990, 991, 992, 993};
        const auto tags = [](std::vector<Tag> line) {
            line.insert(line.begin(), kRootTags.begin(), kRootTags.end());
            return line;
        };
        // SN is known in lower case on the J700 and J710 lines and in upper case alone on the J900
        // and J910 lines.
        const std::vector<Tag> j700Tags = tags({{"SN", kTypeGrSysMonitor, true}, {"TK", 0, false}});
        const std::vector<Tag> j900Tags = tags({{"SN", kTypeGrSysMonitor, false}, {"TK", 0, false}});
        const std::vector<Tag> j910Tags = tags({{"SN", kTypeGrSysMonitor, false}, {"TK", kTypeGrTouchKey, false}});
        const std::vector<Tag> j710Tags = tags({{"SN", kTypeGrSysMonitor, true}, {"TK", kTypeGrTouchKey, false}});

        // One family of five generations: ids, names, and what each generation changes.
        const auto family = [&](const char* name, const char* shown, std::array<std::uint32_t, 5> ids,
                                const std::vector<std::string>& head, const char* familyName, DisplaySpec display,
                                int leds, std::optional<KeyRange> keys, const char* painter, std::uint32_t memory,
                                const char* driver, const std::vector<int>& blocks200Of,
                                const std::vector<int>& blocks300Of, int symbols, Symbol logo,
                                const std::vector<Tag>& tags, const char* flags200, const char* flags300,
                                const char* flags400, const char* flags410, const char* flags420) {
            // The three arrays and the ids run in parallel, with index 0 for firmware 2.00 and
            // index 4 for 4.20.
            const char* generations[] = {"200", "300", "400", "410", "420"};
            const char* versions[] = {"2.00", "3.00", "4.00", "4.10", "4.20"};
            const char* flags[] = {flags200, flags300, flags400, flags410, flags420};
            for (int g = 0; g < 5; ++g) {
                const std::string model = std::string(name) + "_" + generations[g];
                // From index 2, firmware 4.00, a model gets 255 as its highest colour index, the
                // FourK transfer messages, the additional tags and the resizable font.
                const bool v400 = g >= 2;
                // For TARVIK70 and g = 2 this gives id 113, "TARVIK70_400" and "TARVIK 70 V4.00".
                // Without a family name the model name stands in for it. The key range is passed
                // twice because the block function keys are the same as the function keys.
                r.push_back({ids[g], model, std::string(shown) + " V" + versions[g], familyName ? familyName : model,
                             display, v400 ? 255 : 15, leds, keys,
                             keys, painter, memory, memory + kCard8MB, driver, v400 ? T::FourK : T::J300,
                             g == 0 ? blocks200Of : blocks300Of, symbols, logo, Tags(tags, v400), v400,
                             g == 4 ? kPorts420 : kPorts400,
                             g == 0 ? PortRule::J : g == 1 ? PortRule::J2 : PortRule::J3, flags[g],
                             VariantsOf(Chain(head, name, model.c_str()))});
            }
        };
        // In the flag strings the first digit changes with 3.00, the second with 4.00, and the
        // eleventh, the third controller, with 4.20.
        family("TARVIK70", "TARVIK 70", {98, 104, 113, 123, 137}, j700, nullptr, kJ700Display, 16, KeyRange{1, 16},
               "TARVIK70", kJ700Memory, "DEMO32", blocks200, blocks300, 32, {"U70", 511, 15}, j700Tags,
               "001011111000000000", "101011111000000000", "111011110101110000", "111011110101110000",
               "111011110111110000");
        family("TARVIK90", "TARVIK 90", {100, 106, 115, 125, 139}, j900, nullptr, kJ900Display, 20, KeyRange{1, 22},
               "TARVIK90", kJ900Memory, "DEMO32", j900Blocks200, j900Blocks300, 32, {"U90", 510, 15}, j900Tags,
               "001011111000000000", "101011111000000000", "111011110101111000", "111011110101111000",
               "111011110111111000");
        // On the two touch families the auto switch is forced up to 4.00, the fourth digit; from
        // 4.10 that digit is 0 and the fifth, SupportsAutoSwitch, is 1.
        family("TARVIK91", "TARVIK 91", {101, 107, 116, 126, 140}, j910, "TARVIK 91", kJ900Display, -1, KeyRange{0, 0},
               "TARVIK91", kJ900Memory, "FXCPU32", j900Blocks200, j900Blocks300, 32, {"U91", 520, 15}, j910Tags,
               "001101111000000001", "101101111000000001", "111101110101111001", "111011110101111001",
               "111011110111111001");
        family("TARVIK71", "TARVIK 71", {99, 105, 114, 124, 138}, j710, "TARVIK 71", kJ700Display, 8, KeyRange{1, 8},
               "TARVIK71", kJ700Memory, "DEMO32", blocks200, blocks300, 34, {"U71", 519, 15}, j710Tags,
               "001101111000000001", "101101111000000001", "111101110101110001", "111011110101110001",
               "111011110111110001");

        // The touch panels: firmware 4.00 to 4.20 on the TARVIK 71 of firmware 4.
        const std::vector<std::string> tarvik71{"ZAVJ700_120z", "ZAVJ700_200", "ZAVJ710_200", "ZAVJ710_400",
                                                "TARVIK71_200", "TARVIK71_300", "TARVIK71_400"};
        struct Panel
        {
            std::uint32_t id;
            const char* name;
            const char* shown;
            DisplaySpec display;
            int maxColorIndex;
            Symbol logo;
            const char* flags;
            std::vector<std::string> classes;  // below TARVIK71_400
            std::vector<int> blocks;
        };
        // These pointers are also used as marks: the loop below recognises firmware 4.20 by
        // comparing addresses, so a panel has to name one of these variables and not repeat the
        // text as a literal.
        const char* kFlags400 = "111101110101110101";
        const char* kFlags400Portrait = "111101110101110111";
        const char* kFlags410 = "111011110101110101";
        const char* kFlags410Portrait = "111011110101110111";
        const char* kFlags420 = "111011110111110101";
        const char* kFlags420Portrait = "111011110111110111";
        const Symbol u67{"U67", 631, 15}, u69{"U69", 630, 15}, u41{"U41", 91, 9};
        // Has no 997, which tells it from blocks300; the loop below recognises the TARVIK 41 by
        // this list.
        const std::vector<int> blocks41{990, 991, 992, 993};
        // A portrait model lists the same classes as its landscape twin, because it states no
        // variants of its own. In the classes the panel's own 4.00 class comes before the TARVIK71
        // updates for 4.10 and 4.20, so that those win.
        const std::vector<Panel> panels = {
            {94, "TARVIK67_400", "TARVIK 67 V4.00", kPanel67, 15, u67, kFlags400, {"TARVIK67_400"}, blocks300},
            {119, "TARVIK67_410", "TARVIK 67 V4.10", kPanel67, 15, u67, kFlags410, {"TARVIK67_400", "TARVIK71_410"},
             blocks300},
            {131, "TARVIK67_420", "TARVIK 67 V4.20", kPanel67, 15, u67, kFlags420,
             {"TARVIK67_400", "TARVIK71_410", "TARVIK71_420"}, blocks300},
            {133, "TARVIK41_420", "TARVIK 41 V4.20", kPanel41, 15, u41, kFlags420,
             {"TARVIK67_400", "TARVIK71_410", "TARVIK71_420", "TARVIK41_420"}, blocks41},
            {134, "TARVIK41PORTRAIT_420", "TARVIK 41 V4.20", kPanel41Portrait, 15, u41, kFlags420Portrait,
             {"TARVIK67_400", "TARVIK71_410", "TARVIK71_420", "TARVIK41_420"}, blocks41},
            {95, "TARVIK67PORTRAIT_400", "TARVIK 67 V4.00", kPanel67Portrait, 15, u67, kFlags400Portrait,
             {"TARVIK67_400"}, blocks300},
            {120, "TARVIK67PORTRAIT_410", "TARVIK 67 V4.10", kPanel67Portrait, 15, u67, kFlags410Portrait,
             {"TARVIK67_400", "TARVIK71_410"}, blocks300},
            {132, "TARVIK67PORTRAIT_420", "TARVIK 67 V4.20", kPanel67Portrait, 15, u67, kFlags420Portrait,
             {"TARVIK67_400", "TARVIK71_410", "TARVIK71_420"}, blocks300},
            {96, "TARVIK69_400", "TARVIK 69 V4.00", kPanel69, 255, u69, kFlags400, {"TARVIK67_400", "TARVIK69_400"},
             blocks300},
            {121, "TARVIK69_410", "TARVIK 69 V4.10", kPanel69, 255, u69, kFlags410,
             {"TARVIK67_400", "TARVIK69_400", "TARVIK71_410"}, blocks300},
            {135, "TARVIK69_420", "TARVIK 69 V4.20", kPanel69, 255, u69, kFlags420,
             {"TARVIK67_400", "TARVIK69_400", "TARVIK71_410", "TARVIK71_420"}, blocks300},
            {97, "TARVIK69PORTRAIT_400", "TARVIK 69 V4.00", kPanel69Portrait, 255, u69, kFlags400Portrait,
             {"TARVIK67_400", "TARVIK69_400"}, blocks300},
            {122, "TARVIK69PORTRAIT_410", "TARVIK 69 V4.10", kPanel69Portrait, 255, u69, kFlags410Portrait,
             {"TARVIK67_400", "TARVIK69_400", "TARVIK71_410"}, blocks300},
            {136, "TARVIK69PORTRAIT_420", "TARVIK 69 V4.20", kPanel69Portrait, 255, u69, kFlags420Portrait,
             {"TARVIK67_400", "TARVIK69_400", "TARVIK71_410", "TARVIK71_420"}, blocks300},
        };
        for (const Panel& p : panels) {
            // A fresh copy for each panel, so that one panel's classes do not run on into the
            // next. TARVIK41_420 ends up with eleven classes, the seven of the TARVIK 71 and four
            // of its own.
            std::vector<std::string> chain = tarvik71;
            chain.insert(chain.end(), p.classes.begin(), p.classes.end());
            // Compares pointers, not text, which holds because the panels carry these very
            // variables.
            const bool is420 = p.flags == kFlags420 || p.flags == kFlags420Portrait;
            const bool is41 = p.blocks == blocks41;
            // The family name is the model name for the panels, and they have neither LEDs nor key
            // objects. The painter follows from the shape of the display: 240 by 320 gives
            // J610Portrait. The TARVIK 41 has ports 2, 3 and 14 and no others.
            r.push_back({p.id, p.name, p.shown, p.name, p.display, p.maxColorIndex, -1, std::nullopt, std::nullopt,
                         p.display.pixelWidth < p.display.pixelHeight ? "J610Portrait" : "J610Landscape", kJ700Memory,
                         kJ700Memory + kCard8MB, "DEMO32", T::FourK, p.blocks, 34, p.logo, Tags(j710Tags, true), true,
                         is41 ? std::vector<int>{2, 3, 14} : is420 ? kPorts420 : kPorts400, PortRule::J3, p.flags,
                         VariantsOf(chain)});
        }
        return r;
    }();
    return rows;
}

// A project with a memory card in the second expansion slot.
class CardEnvironment : public TestPortEnvironment
{
public:
    MemoryCardSetup GetMemoryCardSetup() override { return card; }
    // Returned by value at each call, so a test can change it while the environment is installed
    // and the next question sees the new card.
    MemoryCardSetup card;
};

// Every switch off but the one that shows the TARVIK 71 models in the registry.
class GraphicModels : public OneModelSwitchOn
{
protected:
    GraphicModels() : OneModelSwitchOn("TARVIK71") {}
};

// Asks a yes or no question for each number up to 1000 and collects those accepted, in rising
// order. Comparing the whole list also catches numbers that a model accepts beyond the expected
// ones.
std::vector<int> Numbers(const Terminal& model, bool (Terminal::*test)(int) const)
{
    std::vector<int> numbers;
    for (int n = 0; n <= 1000; ++n)
        if ((model.*test)(n))
            numbers.push_back(n);
    return numbers;
}

std::string FlagsOf(const Terminal& model)
{
    // The order must match the list given at GraphicRow::flags, because the result is compared
    // with that string digit by digit. The last digit, for instance, is HasTouchKeys.
    const bool flags[] = {model.IsOption9(),
                          model.IsIODataTypeAllowed(0x10000),
                          model.GetAutoSwitchDefault(),
                          model.IsAutoSwitchForced(),
                          model.SupportsAutoSwitch(),
                          model.SupportsDriverDownload(),
                          model.WritesIOAsText(),
                          model.IsTarvikModel(),
                          model.IsOption231(),
                          model.SupportsSecondController(),
                          model.SupportsThirdController(),
                          model.SupportsModemTransfer(),
                          model.HasScalableFonts(),
                          model.HasScalableSymbols(),
                          model.IsOption237(),
                          model.IsOption239(),
                          model.IsPortraitModel(),
                          model.HasTouchKeys()};
    std::string text;
    for (bool flag : flags)
        text += flag ? '1' : '0';
    return text;
}

void ExpectKeys(const TFKey* keys, const std::optional<KeyRange>& expected)
{
    // Checks that the object is there exactly when a range is expected. On a mismatch the
    // assertion leaves this helper before either side is dereferenced, and the calling test goes
    // on with its next check.
    ASSERT_EQ(keys != nullptr, expected.has_value());
    if (keys) {
        EXPECT_EQ(keys->GetFirst(), expected->first);
        EXPECT_EQ(keys->GetCount(), expected->count);
    }
}

} // namespace

TEST_F(GraphicModels, EveryFactoryModelAnswersWithItsValues)
{
    // Five generations of four families and fourteen panels. The count catches a row lost from the
    // tables, which the loop below would not notice.
    ASSERT_EQ(GraphicRows().size(), 34u);
    CardEnvironment project;
    // Type 6 in the second slot with use 1 is a card that adds memory. It is installed for the
    // whole test, so the first memory check below also shows that the card is ignored as long as
    // the model is not the current terminal.
    project.card = {.card1Type = 0, .use = 1, .size = 2, .card2Type = 6};
    ScopedPortEnvironment installed(&project);
    for (const GraphicRow& row : GraphicRows()) {
        SCOPED_TRACE(row.modelName);
        const auto model = CreateTerminal(row.id);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetModelId(), row.id);
        EXPECT_EQ(model->GetModelName(), row.modelName);
        EXPECT_EQ(model->GetDisplayName(), row.displayName);
        EXPECT_EQ(model->GetFamilyName(), row.family);
        EXPECT_EQ(model->GetDefaultDriver().driverId, row.driver);
        EXPECT_EQ(model->GetDefaultBaudrate(), 9600);
        EXPECT_EQ(model->GetTransferMessageKind(), row.transfer);
        EXPECT_EQ(model->GetSetupBaseMemory(), 30720u);
        EXPECT_EQ(FlagsOf(*model), row.flags);

        EXPECT_EQ(model->GetProjectMemorySize(), row.memory);  // not the current project's terminal
        {
            // Making the model the current terminal is what lets the card count. The inner scope
            // ends that again, so the checks after it run without a current terminal of this test.
            ScopedCurrentTerminal current(model.get());
            EXPECT_EQ(model->GetProjectMemorySize(), row.memoryWithCard);
        }

        const TDisplay* display = model->GetDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetDisplayKind(), row.display.kind);
        EXPECT_EQ(display->GetTextCols(), row.display.columns);
        EXPECT_EQ(display->GetTextRows(), row.display.rows);
        EXPECT_EQ(display->GetScale(), row.display.scale);
        EXPECT_EQ(display->GetPixelWidth(), row.display.pixelWidth);
        EXPECT_EQ(display->GetPixelHeight(), row.display.pixelHeight);
        EXPECT_EQ(display->GetColorCount(), row.display.colorCount);
        EXPECT_EQ(display->HasGreyPalette(), row.display.greyPalette);
        EXPECT_EQ(display->GetModelFlag(), row.display.modelFlag);
        EXPECT_EQ(model->GetMaxColorIndex(), row.maxColorIndex);
        EXPECT_TRUE(model->HasColors());

        if (row.leds < 0)
            EXPECT_EQ(model->GetLeds(), nullptr);
        else
            EXPECT_EQ(model->GetLeds()->GetCount(), row.leds);
        ExpectKeys(model->GetFunctionKeys(), row.functionKeys);
        ExpectKeys(model->GetBlockFunctionKeys(), row.blockFunctionKeys);
        EXPECT_STREQ(model->GetScreenPainterName(), row.painter);
        EXPECT_EQ(Numbers(*model, &Terminal::IsSpecialBlockNumber), row.specialBlocks);
        // The same two numbers for all the models, however their lists of special blocks differ.
        EXPECT_EQ(Numbers(*model, &Terminal::IsGraphicSpecialBlock), (std::vector<int>{990, 992}));

        // For 32 symbols index 31 must be the model's own logo and index 32 null.
        const BuiltInSymbol* last = model->GetBuiltInSymbol(row.symbolCount - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_STREQ(last->name, row.lastSymbol.name);
        EXPECT_EQ(last->bitmapId, row.lastSymbol.bitmapId);
        EXPECT_EQ(last->colorIndex, row.lastSymbol.colorIndex);
        EXPECT_EQ(model->GetBuiltInSymbol(row.symbolCount), nullptr);
        ASSERT_NE(model->GetBuiltInSymbol(30), nullptr);
        EXPECT_STREQ(model->GetBuiltInSymbol(30)->name, "WATCH");

        for (const Tag& tag : row.tags) {
            SCOPED_TRACE(tag.tag);
            // The shift by 'a' - 'A' is right for capital letters only, and the tags in the tables
            // consist of nothing else: DL becomes dl.
            std::string lower = tag.tag;
            for (char& c : lower)
                c = static_cast<char>(c - 'A' + 'a');
            EXPECT_EQ(model->GetTypeForTag(tag.tag), tag.type);
            EXPECT_EQ(model->GetTypeForTag(lower), tag.ignoresCase ? tag.type : 0u);
        }

        const FontSize resizable{0, 0, "Resizable"};
        // Models that know the resizable font give it index 127. The others fall back to index 1,
        // the same as for 6x8, and refuse the size when validating.
        EXPECT_EQ(model->GetFontIndex(resizable), row.resizableFont ? 127 : 1);
        EXPECT_EQ(model->GetFontName(127), row.resizableFont ? "Resizable" : "");
        EXPECT_EQ(model->ValidateFontSize(resizable), row.resizableFont ? kValid : kErrFont);
        EXPECT_EQ(model->GetFontName(32), "");
        // Prompts do not take the resizable font even where the model has it, so the fallback
        // index and the empty name are expected for each row.
        EXPECT_EQ(model->GetPromptFontIndex(resizable), 1);
        EXPECT_EQ(model->GetPromptFontName(127), "");
        EXPECT_EQ(model->GetFontIndex({6, 8, "6x8"}), 1);
        EXPECT_EQ(model->GetFontName(6), "32x32");
        EXPECT_EQ(model->ValidateFontSize({12, 16, "12x16"}), kErrFont);
        EXPECT_EQ(model->ValidateFixedFontSize({12, 16, "12x16"}), kErrFont);

        EXPECT_EQ(Numbers(*model, &Terminal::HasPort), row.ports);
        // The row names the rule, and the model's public answer must equal that rule's answer when
        // it is called on the same model with the same arguments.
        const ModelProbe::Rule rule = row.portRule == PortRule::J    ? ModelProbe::kRuleJ
                                      : row.portRule == PortRule::J2 ? ModelProbe::kRuleJ2
                                                                     : ModelProbe::kRuleJ3;
        // Goes through all combinations in the two ranges, starting from the unset port, so ports
        // the model does not have are compared as well.
        for (int function = kPortFnPrinter; function <= kPortFnPlc2; ++function)
            for (int port = kPortUnset; port <= kPortCfet; ++port)
                EXPECT_EQ(model->GetPortCapabilities(function, port), ((*model).*rule)(function, port))
                    << "function " << function << ", port " << port;

        // Structured as kind and variant; only kinds stated by a class of the model's chain are
        // asked for, and a null in the table must come back as none.
        for (const auto& [kind, variant] : row.adapters) {
            SCOPED_TRACE(testing::Message() << "adapter kind " << static_cast<int>(kind));
            EXPECT_EQ(ModelProbe::Variant(*model, kind), variant ? variant : "none");
        }
    }
}

TEST_F(GraphicModels, MemoryCardInEitherSlotOfTheGraphicLine)
{
    CardEnvironment project;
    // The environment is declared before the object that installs it, so it is still alive when
    // the installation is undone.
    ScopedPortEnvironment installed(&project);
    ZAVJ700_200 j700;
    TARVIK90_200 tarvik90;
    ZAVJ300_110 j300;  // takes the card in the first slot only
    struct Case
    {
        Terminal& model;
        bool current;
        MemoryCardSetup card;
        std::uint32_t memory;
    };
    // A card reads first slot, use, size, second slot. Type 6 with use 1 adds 4194304 bytes for
    // size 1 and 8388608 for size 2: 409600 + 4194304 = 4603904. Use 2 adds nothing, and neither
    // does a model that is not the current terminal. The J300 stays at 128000 with the card in its
    // second slot.
    const Case cases[] = {
        {j700, false, {6, 1, 2, 0}, 409600},       {j700, true, {0, 1, 2, 0}, 409600},
        {j700, true, {6, 2, 2, 0}, 409600},        {j700, true, {0, 2, 1, 6}, 409600},
        {j700, true, {6, 1, 1, 0}, 4603904},       {j700, true, {0, 1, 2, 6}, 8798208},
        {j700, true, {5, 1, 3, 6}, 409600},        {tarvik90, true, {0, 1, 1, 6}, 5832704},
        {j300, true, {0, 1, 1, 6}, 128000},        {j300, true, {6, 1, 1, 0}, 4322304}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model.GetDisplayName() << " cards " << c.card.card1Type << "/"
                                        << c.card.card2Type << ", use " << c.card.use << ", size " << c.card.size);
        project.card = c.card;
        // Without a model to make current, null is installed, so the first case does not depend on
        // what was current before.
        ScopedCurrentTerminal current(c.current ? &c.model : nullptr);
        EXPECT_EQ(c.model.GetProjectMemorySize(), c.memory);
    }
}

TEST_F(GraphicModels, DriverAcceptanceOfTheFirmware2Models)
{
    const ZAVJ700_200 j700;
    const ZAVJ700_121p private700;
    const TARVIK70_200 tarvik70;
    // Each code goes with the answers of J700, the private J700 and the TARVIK 70, in that order.
    // 39 is accepted by the private model and refused by the J700, 26 and 0 are refused by both,
    // and the TARVIK 70 takes all six.
    const std::pair<int, std::array<bool, 3>> cases[] = {
        {25, {true, false, true}}, {35, {true, false, true}}, {38, {true, false, true}},
        {39, {false, true, true}}, {26, {false, false, true}}, {0, {false, false, true}}};
    for (const auto& [code, accepted] : cases) {
        SCOPED_TRACE(code);
        const LegacyDriverIdentity driver{code, false};
        EXPECT_EQ(j700.IsDriverSupported(driver), accepted[0]);
        EXPECT_EQ(private700.IsDriverSupported(driver), accepted[1]);
        EXPECT_EQ(tarvik70.IsDriverSupported(driver), accepted[2]);
    }
}

TEST_F(GraphicModels, OwnRecordTagsAndSymbolsOfTheBaseModels)
{
    const ZAVJ700_121p private700;
    EXPECT_EQ(private700.GetTypeForTag("DL"), kTypeGrLibText);
    // The tag is matched as written, so the lower case form is unknown.
    EXPECT_EQ(private700.GetTypeForTag("dl"), 0u);
    EXPECT_EQ(private700.GetTypeForTag("nt"), 0u);  // numeric tables come with firmware 2
    EXPECT_EQ(private700.GetModelName(), "ROLVEX-2000");
    ASSERT_NE(private700.GetBuiltInSymbol(31), nullptr);
    // The private model's own logo takes the last place, index 31, so index 32 must be null.
    EXPECT_STREQ(private700.GetBuiltInSymbol(31)->name, "R2000");
    EXPECT_EQ(private700.GetBuiltInSymbol(31)->bitmapId, 332);
    EXPECT_EQ(private700.GetBuiltInSymbol(31)->colorIndex, 2);
    EXPECT_EQ(private700.GetBuiltInSymbol(32), nullptr);
    EXPECT_EQ(ModelProbe::Variant(private700, K::PTNPort), "TOPTNPort_J700_121p");

    const TARVIK71_400 tarvik71;
    // The TARVIK 71 rows above expect 34 symbols, so indexes 31 and 32 still lie before the logo
    // at 33. Index 31 has colour 9 here and colour 3 on the TARVIK 41.
    EXPECT_STREQ(tarvik71.GetBuiltInSymbol(32)->name, "H_DOWN");
    EXPECT_EQ(tarvik71.GetBuiltInSymbol(31)->colorIndex, 9);
    const TARVIK41_420 tarvik41;
    EXPECT_STREQ(tarvik41.GetBuiltInSymbol(31)->name, "H_UP");
    EXPECT_EQ(tarvik41.GetBuiltInSymbol(31)->colorIndex, 3);
    EXPECT_EQ(tarvik41.GetBuiltInSymbol(0)->bitmapId, 80);
}

TEST_F(GraphicModels, FunctionKeysOfTheTouchModelsHaveNoPlaceOnScreen)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<Terminal> model;
        int key;
        bool exists;
    };
    Case cases[] = {
        {"J710 key 1", std::make_unique<ZAVJ710_200>(), 1, true},
        {"J710 key 8", std::make_unique<TARVIK71_420>(), 8, true},
        {"J710 key 9", std::make_unique<ZAVJ710_200>(), 9, false},
        {"J710 key 0", std::make_unique<TARVIK71_200>(), 0, false},
        {"J910 key 1", std::make_unique<TARVIK91_200>(), 1, false},
        {"TARVIK 67 key 1", std::make_unique<TARVIK67_400>(), 1, false},
    };
    // Values that no answer would plausibly give, so a write to the rectangle shows.
    const ScreenRect untouched{7, 7, 7, 7};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRect rect = untouched;
        int group = -1;
        EXPECT_EQ(c.model->GetFunctionKeyRect(c.key, rect, group), c.exists);
        // The rectangle stays as it was even for a key that exists. Only the group tells the
        // difference: it is set to 0 for an existing key and left at -1 otherwise.
        EXPECT_EQ(rect, untouched);
        EXPECT_EQ(group, c.exists ? 0 : -1);
    }
}

TEST_F(GraphicModels, PortsOfTheFirstJ900)
{
    TestPortEnvironment project;
    // The driver has no accepted ports yet, so the table below is checked without what a driver
    // adds.
    project.driver1 = std::make_unique<TestDriver>();
    ScopedPortEnvironment installed(&project);
    const ZAVJ900_100 j900;
    const ZAVJ700_200 parent;
    EXPECT_EQ(Numbers(j900, &Terminal::HasPort), (std::vector<int>{2, 3, 5, 9, 10, 11}));
    struct Case
    {
        int function;
        int port;
        int bits;
    };
    // Two kinds of expectation: fixed bits where the J900 decides for itself, and the parent's
    // answer where it builds on it. For the printer it adds 0x110 on the parallel port and 0x010
    // on RS232, while PLC on RS232 and the net function pass the parent's answer through
    // unchanged.
    const Case cases[] = {
        {kPortFnHmiTools, kPortRS232, 0x10B},       {kPortFnHmiTools, kPortVrc50jRS232, 0x00B},
        {kPortFnHmiTools, kPortVrcga, 0x00B},       {kPortFnModem, kPortRS422, 0x101},
        {kPortFnModem, kPortVrcpiParallel, 0x001},  {kPortFnPlc, kPortVrcga, 0x007},
        {kPortFnPrinter, kPortVrcpiParallel, parent.GetPortCapabilities(kPortFnPrinter, kPortVrcpiParallel) | 0x110},
        {kPortFnPrinter, kPortRS232, parent.GetPortCapabilities(kPortFnPrinter, kPortRS232) | 0x010},
        {kPortFnPlc, kPortRS232, parent.GetPortCapabilities(kPortFnPlc, kPortRS232)},
        {kPortFnNet, kPortVrc50jRS422, parent.GetPortCapabilities(kPortFnNet, kPortVrc50jRS422)}};
    for (const Case& c : cases)
        EXPECT_EQ(j900.GetPortCapabilities(c.function, c.port), c.bits) << c.function << " on " << c.port;
    // Has to come after the loop, because it changes the answer for the PLC on the VGA card from
    // 0x007 to 0x307 and the table expects the former.
    project.driver1->accepted = {{5, 10}};  // controller 1 on the VGA card's connector
    EXPECT_EQ(j900.GetPortCapabilities(kPortFnPlc, kPortVrcga), 0x307);
}

TEST_F(GraphicModels, TheTarvik41SpeaksOfItsOwnPortsAndColours)
{
    const TARVIK41_420 tarvik41;
    // Node 1 joins a text from the string table with a number, so the expectation loads the same
    // resource and does not depend on its wording. Node 5 has no text.
    EXPECT_EQ(tarvik41.GetExpansionNodeText(1), LoadResString(15041) + " 3");
    EXPECT_EQ(tarvik41.GetExpansionNodeText(2), "Built in");
    EXPECT_EQ(tarvik41.GetExpansionNodeText(3), "Ethernet");
    EXPECT_EQ(tarvik41.GetExpansionNodeText(4), "Ethernet");
    EXPECT_EQ(tarvik41.GetExpansionNodeText(5), "");

    const DefaultColors grey = tarvik41.GetDefaultColors();
    // The TARVIK 41 gets by with the indexes 0, 7, 11 and 15, whereas the TARVIK 67 below,
    // although its palette is grey too, uses others such as 4 and 14 for the curves.
    EXPECT_EQ(grey, (DefaultColors{.background = 15, .foreground = 0, .trendCurve1 = 0, .trendCurve2 = 7,
                                   .trendGrid = 7, .meter = 0, .digitalFill1 = 0, .digitalFill2 = 7, .slider = 7,
                                   .color194 = 11, .bar = 0, .color196 = 11}));
    EXPECT_EQ(TARVIK67_420().GetDefaultColors(),
              (DefaultColors{.background = 7, .foreground = 0, .trendCurve1 = 4, .trendCurve2 = 14, .trendGrid = 8,
                             .meter = 4, .digitalFill1 = 4, .digitalFill2 = 2, .slider = 3, .color194 = 11, .bar = 4,
                             .color196 = 11}));

    // A stand-alone model that differs from ZAVJ700_400 in this one answer, made current for the
    // checks that follow.
    struct BxModel : ZAVJ700_400
    {
        bool IsBxModel() const override { return true; }
    } bx;
    ScopedCurrentTerminal current(&bx);
    // The models asked are temporaries and not the current terminal. While a Bx model is current
    // they have no kPortEthernetCx, and the TARVIK 71 still has kPortEthernetTp.
    EXPECT_FALSE(TARVIK71_400().HasPort(kPortEthernetCx));
    EXPECT_TRUE(TARVIK71_400().HasPort(kPortEthernetTp));
    EXPECT_FALSE(TARVIK90_420().HasPort(kPortEthernetCx));
}
