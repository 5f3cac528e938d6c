/*
 * Maps the numeric type ids of data objects to key names, display texts and new objects, and key
 * names back to ids. One constant table feeds two lookups, each built on first use: a vector
 * indexed by type id, which FindRow reads for the id-based functions, and a map of upper-cased
 * names for TypeIdFromName. That function also keeps a small cache per thread in front of its map.
 * Object creation needs both a row here and a creator from the class registry, so a kind can have
 * a name and still yield no object.
 */
#include "core/ObjectTypeTable.h"

#include "core/DBase.h"
#include "core/DataClassRegistry.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace {

// Ids are unsorted and have gaps (no row has 0, 2 or 28), so a row's position says nothing about
// its id. Id 0 must stay free, because TypeIdFromName answers 0 for an unknown name. Key names are
// matched whole, blanks included, as in "Text library table".
constexpr ObjectTypeRow kRows[] = {
    {18, "Container", 17100},
    {1, "Main", 17101},
    {21, "BlockContainer", 17102},
    {5, "TextBlock", 17103},
    {4, "SystemBlock", 17104},
    {3, "GraphicBlock", 17105},
    {22, "KeyContainer", 17106},
    {23, "LEDContainer", 17107},
    {19, "AlarmContainer", 17108},
    {25, "TimeChContainer", 17109},
    {24, "SymbolContainer", 17110},
    {26, "MacrosContainer", 21158},
    {27, "MacroEventContainer", 21159},
    {7, "AlarmGroup", 17171},
    {20, "AlarmGroupContainer", 17172},
    {10, "Password", 17173},
    {11, "DriverDataExchange", 21197},
    {12, "DriverDataExchangeContainer", 21198},
    {13, "Jkey", 930},
    {14, "JkeyContainer", 931},
    {35, "GrAnaVU", 17112},
    {30, "GrAnaBar", 17113},
    {31, "GrAnaFill", 17174},
    {60, "GrTrend", 17114},
    {33, "GrAnaSlide", 17115},
    {34, "GrAnaSMeter", 17116},
    {38, "GrClockAnalog", 17117},
    {57, "GrStaticText", 17118},
    {37, "GrAscii", 17119},
    {43, "GrDigText", 17120},
    {32, "GrAnaNumeric", 17121},
    {51, "GrMultipleChoice", 17122},
    {39, "GrClockDigital", 17123},
    {46, "GrJump", 17124},
    {49, "GrKeyBox", 17175},
    {54, "GrOPC", 17177},
    {58, "GrTouchKey", 17176},
    {56, "GrStaticSymbol", 17125},
    {42, "GrDigSymbol", 17126},
    {52, "GrMultiSymbol", 17127},
    {41, "GrDigFill", 17128},
    {55, "GrRectangle", 17129},
    {45, "GrEllipse", 17130},
    {36, "GrArc", 17131},
    {50, "GrLine", 17132},
    {29, "GrAlarmBanner", 17168},
    {40, "GrDiagram", 17169},
    {47, "GrGroup", 17180},
    {48, "GrGroupObject", 17181},
    {65, "TxDigText", 17133},
    {62, "TxAnaNumeric", 17134},
    {63, "TxAnaBar", 17135},
    {71, "TxText", 17136},
    {67, "TxJump", 17137},
    {64, "TxDateTime", 17138},
    {68, "TxMultipleChoice", 17139},
    {69, "TxStaticChar", 17140},
    {70, "TxStaticString", 17141},
    {66, "TxEndOfBlock", 17142},
    {17, "TimeChannel", 17143},
    {8, "Key", 17144},
    {6, "Alarm", 17145},
    {9, "LED", 17146},
    {15, "Project", 17147},
    {16, "Symbol", 17148},
    {72, "Setup", 17149},
    {85, "SetupSystemSignals", 17150},
    {86, "SetupRecipeSignals", 879},
    {87, "SetupTransparentCfg", 21184},
    {78, "SetupIndex", 17151},
    {74, "SetupClock", 17152},
    {95, "SetupNoProt", 17199},
    {75, "SetupCountry", 17153},
    {82, "SetupOnline", 17154},
    {73, "SetupAlarm", 17155},
    {88, "SetupUI", 17156},
    {89, "SetupExpansionPorts", 17178},
    {90, "SetupCardPBDP", 17179},
    {91, "SetupCardVRC128J", 11009},
    {92, "SetupCardVRC64J", 11012},
    {93, "SetupCardVRC50J", 0},
    {94, "SetupCardMemory", 11011},
    {83, "SetupPrinter", 17157},
    {81, "SetupModem", 17159},
    {76, "SetupDataBuffert", 17160},
    {77, "SetupDisk", 17170},
    {100, "PLCPort", 17163},
    {101, "PTNPort", 17164},
    {99, "NetPort", 17165},
    {96, "DocHeader", 17166},
    {109, "BlockDiagramSettings", 17188},
    {98, "OstPrinterSetup", 17167},
    {102, "KeyField", 17182},
    {104, "TxLibText", 17183},
    {103, "GrLibText", 17184},
    {106, "Text library table", 17185},
    {107, "Text library text", 17187},
    {108, "Text language library text", 21072},
    {105, "Text library", 17186},
    {110, "TextStrip", 17189},
    {111, "TextStripContainer", 17190},
    {53, "GrNumericTable", 17191},
    {59, "GrSysMonitor", 17192},
    {61, "GrTCPIPCmdPrompt", 17215},
    {113, "IONaming", 17193},
    {114, "IONamingContainer", 17194},
    {112, "Driver", 17195},
    {115, "RS232", 17196},
    {116, "RS422", 17197},
    {117, "PortSel", 17198},
    {118, "NetServices", 17200},
    {119, "NetServiceAPLTR", 17201},
    {120, "NetServiceDHCPSvr", 17202},
    {121, "NetServiceQLNPSvr", 17203},
    {122, "NetServiceQLNPClnt", 17204},
    {123, "NetServiceTerminalCtl", 17209},
    {124, "NetServiceTransparentMode", 17216},
    {125, "NetServiceFTPSvr", 17205},
    {126, "NetServiceSMTPSvr", 17206},
    {127, "NetServiceSMTPClnt", 17212},
    {128, "NetServicePOP3Clnt", 17207},
    {129, "NetServiceWWWSvr", 17208},
    {130, "NetConnections", 17210},
    {131, "NetConn", 17211},
    {132, "NetAccounts", 17213},
    {133, "NetAccount", 17214},
    {135, "AlarmImportProjectContainer", 17217},
    {134, "AlarmImportProject", 17218},
    {136, "Event", 534},
    {137, "DigitalProperty", 541},
    {138, "AnalogProperty", 540},
    {139, "FuncContainer", 539},
    {140, "SizeFunc", 21057},
    {141, "MoveFunc", 21056},
    {142, "SetupMultiLanguage", 21085},
    {143, "MacroKey", 870},
    {144, "LoggerContainer", 985},
    {145, "Logger", 986},
};

// The row of each type id, the first in table order; every object written asks for its key name.
const ObjectTypeRow* FindRow(std::uint32_t typeId)
{
    // Built once, on the first call; the language makes the initialization of a local static safe
    // across threads, and the vector is only read afterwards.
    static const std::vector<const ObjectTypeRow*> byId = [] {
        std::uint32_t largest = 0;
        for (const ObjectTypeRow& row : kRows)
            largest = std::max(largest, row.typeId);
        // One slot for each id from 0 to the largest: with 145 as the largest id that is 146
        // slots, and ids without a row keep null.
        std::vector<const ObjectTypeRow*> rows(largest + 1, nullptr);
        // A slot already filled is left alone, so a repeated id would keep its first row, the same
        // rule as for names below.
        for (const ObjectTypeRow& row : kRows)
            if (!rows[row.typeId])
                rows[row.typeId] = &row;
        return rows;
    }();
    // The size check must come before the indexing, since ids from outside can exceed the largest
    // one in the table; both an id past the end and a gap give null.
    return typeId < byId.size() ? byId[typeId] : nullptr;
}

} // namespace

std::span<const ObjectTypeRow> ObjectTypeRows()
{
    // The span views the constant table itself, so it stays valid for the whole run.
    return kRows;
}

std::uint32_t TypeIdFromName(std::string_view keyName)
{
    // Every section of a file asks: the names in upper case, mapped once (the first row wins).
    static const std::unordered_map<std::string, std::uint32_t> byName = [] {
        std::unordered_map<std::string, std::uint32_t> names;
        for (const ObjectTypeRow& row : kRows) {
            std::string name(row.keyName);
            for (char& c : name)
                c = AnsiCharToUpper(c);
            // try_emplace leaves an existing entry unchanged, which is what makes the first of two
            // names differing only in case win.
            names.try_emplace(std::move(name), row.typeId);
        }
        return names;
    }();
    // Sections of a few kinds alternate in a file: the names met last are answered first.
    struct Recent
    {
        // The spelling as the caller gave it, not upper-cased; an empty name marks a slot not yet
        // used.
        std::string name;
        std::uint32_t type = 0;
    };
    // Each thread has its own cache, so it can be rewritten without a lock.
    thread_local std::array<Recent, 4> recent;
    // The slot to overwrite next. Slots are replaced in turn, and a hit does not renew its slot.
    thread_local std::size_t oldest = 0;
    // Names are short: compared here rather than by a library call for each section.
    const auto sameName = [keyName](const std::string& name) {
        // Reads keyName up to name's length, so the caller must have compared the sizes first.
        for (std::size_t i = 0; i < name.size(); ++i)
            if (name[i] != keyName[i])
                return false;
        return true;
    };
    // This comparison is case-sensitive: "alarm" after "Alarm" misses here, is found through the
    // map and takes a slot of its own. An empty keyName matches no slot and goes on to the map.
    for (const Recent& entry : recent)
        if (entry.name.size() == keyName.size() && !entry.name.empty() && sameName(entry.name))
            return entry.type;
    std::string upper(keyName);
    for (char& c : upper)
        c = AnsiCharToUpper(c);
    const auto found = byName.find(upper);
    // Unknown names are cached with type 0 as well, so a repeated unknown section name is also
    // answered from the cache.
    const std::uint32_t type = found != byName.end() ? found->second : 0;
    // The name is copied because the view may refer to text that does not outlive the call.
    recent[oldest] = {std::string(keyName), type};
    oldest = (oldest + 1) % recent.size();
    return type;
}

const char* KeyNameOfType(std::uint32_t typeId)
{
    // The result points at a string literal and needs no freeing; callers must test for null
    // before making a string of it.
    const ObjectTypeRow* row = FindRow(typeId);
    return row ? row->keyName : nullptr;
}

bool TypeDisplayName(std::uint32_t typeId, std::string& out)
{
    const ObjectTypeRow* row = FindRow(typeId);
    if (!row) {
        // This fixed text is set without a resource lookup, so out is filled even when the answer
        // is false.
        out = "Undefined";
        return false;
    }
    // A row with text id 0 is still a known type: for type 93 (SetupCardVRC50J) out becomes empty
    // and the answer is true. Callers therefore have to tell an unknown type by the return value,
    // not by an empty text.
    out = row->displayTextId != 0 ? AnsiToOem(LoadResString(row->displayTextId)) : std::string();
    return true;
}

std::unique_ptr<DBase> CreateObjectOfType(std::uint32_t typeId)
{
    // The table is asked first, so a creator registered for an id without a row is not used.
    if (!FindRow(typeId))
        return nullptr;
    // A known type may have no creator; that gives null just as an unknown type does.
    const CreateObjectFn create = FindTypeCreator(typeId);
    return create ? create() : nullptr;
}
