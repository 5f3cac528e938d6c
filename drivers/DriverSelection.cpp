/*
 * Turns driver, protocol and model texts, or the numeric controller codes of older projects, into
 * one opened driver library. Constant tables hold the old knowledge: one renames combined driver
 * ids, the other ties driver and protocol to model rows and two flags. The code lookups walk the
 * second table forwards to build a selection, and the legacy getters walk it back from a selection
 * to its row. The legacy open functions reduce their arguments to a selection and end in
 * OpenDriverForSelection, which scans the libraries and tries those with the wanted id in scan
 * order.
 */
#include "drivers/DriverSelection.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <vector>

namespace {

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The casts to unsigned char are needed since std::tolower is undefined for negative char
// values. Bytes are compared one by one, so multi-byte characters are not folded.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One renaming rule: oldDriver and protocol together select driver. None of the new ids occurs in
// the oldDriver column, so converting a selection a second time changes nothing.
struct LegacyName
{
    const char* oldDriver;
    const char* protocol;
    const char* driver;
};

// Older projects name one combined driver per make; the protocol decides the present one.
constexpr LegacyName kLegacyNames[] = {
    {"ORLAN32", "Orlan A CPU", "ACPU32"},     {"ORLAN32", "Orlan FX CPU", "FXCPU32"},
    {"ORLAN32", "Orlan A C24", "C2432"},      {"ORLAN32", "Orlan A PB", "ADP32"},
    {"SIEMEN32", "SIS5PG", "S5PG32"},         {"SIEMEN32", "SIS5DP", "S5DP32"},
    {"SIEMEN32", "SIS7MPI", "S7MPI32"},       {"SIEMEN32", "SIS7DP", "S7DP32"},
    {"ALLENB32", "Allen Bradley DF1", "DF132"},
};

// One model of an older controller. Unused alias places are filled with "", which lookups by alias
// have to skip. Several rows may share a code and differ only in variant, as with 36, where 0 is
// English and 1 is German.
struct LegacyModel
{
    const char* aliases[4];  // the first is the model name a selection stores
    std::uint32_t code;
    std::uint16_t variant;
    const char* variantText;
};

// Row order matters for shared aliases: "ASERIES" stands in the first two rows, and
// FindLegacyModelCode answers 1, the code of the earlier one.
constexpr LegacyModel kAList[] = {
    {{"OrlanA", "Orlan_A", "ASERIES", "A0J2"}, 1, 0, ""},
    {{"OrlanA1N", "Orlan_A1N", "ASERIES", "A1"}, 2, 0, ""},
    {{"OrlanA2N", "Orlan_A2N", "A2", "A2/S"}, 3, 0, ""},
    {{"OrlanA3N", "Orlan_A3N", "A3", ""}, 4, 0, ""},
    {{"OrlanA1S", "Orlan_A1S", "A1S", ""}, 6, 0, ""},
    {{"OrlanA1SS1", "Orlan_A1SS1", "A1S-S1", ""}, 7, 0, ""},
    {{"OrlanA2S", "Orlan_A2S", "A2S", ""}, 8, 0, ""},
    {{"OrlanA2A", "Orlan_A2A", "A2A", "A2A/S"}, 10, 0, ""},
    {{"OrlanA2AS1", "Orlan_A2AS1", "A2A-S1", ""}, 11, 0, ""},
    {{"OrlanA3A", "Orlan_A3A", "A3A", ""}, 12, 0, ""},
    {{"OrlanA2AS", "Orlan_A2AS", "A2AS", ""}, 14, 0, ""},
    {{"OrlanA2C", "Orlan_A2C", "A2C", ""}, 16, 0, ""},
    {{"OrlanA3H", "Orlan_A3H", "", ""}, 18, 0, ""},
    {{"OrlanA3M", "Orlan_A3M", "", ""}, 19, 0, ""},
};

constexpr LegacyModel kFxList[] = {
    {{"OrlanFX0", "Orlan_FX0", "FX0", ""}, 20, 0, ""},
    {{"Orlan_FX0n", "FX0N", "", ""}, 23, 0, ""},
    {{"OrlanFX2", "Orlan_FX2", "FX", "FX2"}, 21, 0, ""},
    {{"Orlan_FX2C", "", "", ""}, 24, 0, ""},
    {{"FX2n", "", "", ""}, 25, 0, ""},
    {{"OrlanFXn", "Orlan_FXn", "FXSERIES", ""}, 22, 0, ""},
};

constexpr LegacyModel kQList[] = {{{"ORLAN_QnA", "", "", ""}, 35, 0, ""}};

constexpr LegacyModel kS5PgList[] = {
    {{"S5PG_ENG", "SIMATIC_S5", "", ""}, 36, 0, "English"},
    {{"S5PG_GER", "SIMATIC_S5", "", ""}, 36, 1, "German"},
};

constexpr LegacyModel kS5DpList[] = {
    {{"S5DP_ENG", "SIMATIC_S5", "", ""}, 36, 0, "English"},
    {{"S5DP_GER", "SIMATIC_S5", "", ""}, 36, 1, "German"},
};

constexpr LegacyModel kS7List[] = {
    {{"S7_SIMATIC_ENG", "S7_SIMATIC", "SIMATIC_S7", ""}, 37, 0, "IEC"},
    {{"S7_SIMATIC_GER", "S7_SIMATIC", "SIMATIC_S7", ""}, 37, 1, "SIMATIC"},
};

// Both rows have code 38 and variant 0, so a lookup by code always ends at the first,
// "MicroLogix". The second is reached only through its model name.
constexpr LegacyModel kDf1List[] = {
    {{"MicroLogix", "AllenBradley", "", ""}, 38, 0, ""},
    {{"SLC", "AllenBradley", "", ""}, 38, 0, ""},
};

// A driver and protocol pair with the models it serves. The span refers to one of the constant
// lists above, so rows and pointers to them stay valid for the whole run. Both flags are compared
// as exact numbers, so a value other than 0 or 1 matches no row.
struct LegacyController
{
    const char* driver;
    const char* protocol;
    std::span<const LegacyModel> models;
    std::uint32_t computerLink;
    std::uint32_t fieldbus;
};

// The lookups take the first row that fits, so the order is part of the data. Code 35 with both
// flags 0 fits three QCPU32 rows and gives the protocol of the first, "Orlan Q CPU". The same
// model list may serve several rows, which is why a code alone does not decide the driver.
constexpr LegacyController kLegacyControllers[] = {
    {"ACPU32", "Orlan A CPU", kAList, 0, 0},
    {"C2432", "Orlan A C24", kAList, 1, 0},
    {"ADP32", "Orlan A DP", kAList, 0, 1},
    {"FXCPU32", "Orlan FX CPU", kFxList, 0, 0},
    {"QCPU32", "Orlan Q CPU", kQList, 0, 0},
    {"QCPU32", "Orlan QnA CPU", kQList, 0, 0},
    {"QCPU32", "Orlan QnA/Q CPU", kQList, 0, 0},
    {"S5PG32", "SIS5PG", kS5PgList, 0, 0},
    {"S5DP32", "SIS5DP", kS5DpList, 0, 1},
    {"S7DP32", "SIS7DP", kS7List, 0, 1},
    {"S7DP32", "SIS7DP", kS7List, 0, 0},
    {"DF132", "Allen Bradley DF1", kDf1List, 0, 0},
};

// Finds the row by driver and protocol without regard to case; the model plays no part. Null when
// the pair is not in the table.
const LegacyController* FindController(const DriverSelection& selection)
{
    for (const LegacyController& row : kLegacyControllers)
        if (EqualNoCase(row.driver, selection.GetDriver()) && EqualNoCase(row.protocol, selection.GetProtocol()))
            return &row;
    return nullptr;
}

// Searches only the list of the selection's own controller row, and only by the first alias. A
// selection with the model "A2A" therefore has no row here, although FindLegacyModelCode knows
// that alias as 10.
const LegacyModel* FindModel(const DriverSelection& selection)
{
    const LegacyController* row = FindController(selection);
    if (!row)
        return nullptr;
    for (const LegacyModel& model : row->models)
        if (EqualNoCase(model.aliases[0], selection.GetModel()))
            return &model;
    return nullptr;
}

// The first controller row with these flags whose list holds a model row that matches.
template <typename Matches>
DriverSelection FromLegacy(std::uint32_t computerLink, std::uint32_t fieldbus, Matches matches)
{
    for (const LegacyController& row : kLegacyControllers) {
        // The flags are checked before the models because the same codes occur under different
        // flags: code 10 gives ACPU32 with 0 and 0, C2432 with 1 and 0, and ADP32 with 0 and 1.
        if (row.computerLink != computerLink || row.fieldbus != fieldbus)
            continue;
        // A row with the right flags but no matching model does not end the search. Code 22 with
        // both flags 0 passes over ACPU32, whose list lacks it, and is found under FXCPU32 as
        // "OrlanFXn".
        for (const LegacyModel& model : row.models)
            if (matches(model))
                return DriverSelection(row.driver, row.protocol, model.aliases[0]);
    }
    return DriverSelection();
}

constexpr const char* kProfileSection = "General";

} // namespace

// Converting here means that callers may pass an old combined id and still get the present one
// from GetDriver.
DriverSelection::DriverSelection(std::string driver, std::string protocol, std::string model)
    : m_driver(std::move(driver)), m_protocol(std::move(protocol)), m_model(std::move(model))
{
    ConvertLegacyDriverName(*this);
}

// No conversion is needed, since the source was converted when it was built, assigned or loaded.
// Declaring the copy operations also suppresses the implicit moves, so moving a selection copies
// its texts.
DriverSelection::DriverSelection(const DriverSelection& other)
    : m_driver(other.m_driver), m_protocol(other.m_protocol), m_model(other.m_model)
{
}

DriverSelection& DriverSelection::operator=(const DriverSelection& other)
{
    m_driver = other.m_driver;
    m_protocol = other.m_protocol;
    m_model = other.m_model;
    ConvertLegacyDriverName(*this);
    return *this;
}

bool DriverSelection::operator==(const DriverSelection& other) const
{
    // Stricter than the table and library lookups, which ignore case: two selections can differ
    // here and still open the same driver.
    return m_driver == other.m_driver && m_protocol == other.m_protocol && m_model == other.m_model;
}

// Changes only the driver id. An old id with a protocol that no row lists stays as it is.
void ConvertLegacyDriverName(DriverSelection& selection)
{
    for (const LegacyName& row : kLegacyNames) {
        // The driver id is compared without case, the protocol exactly. "orlan32" with "Orlan FX
        // CPU" becomes "FXCPU32", but with "orlan fx cpu" it is left alone.
        if (EqualNoCase(row.oldDriver, selection.m_driver) && row.protocol == selection.m_protocol) {
            selection.m_driver = row.driver;
            return;
        }
    }
}

void DriverSelection::LoadDefault()
{
    m_driver = Profile::GetString(kProfileSection, "DefaultPLCDriverName");
    m_protocol = Profile::GetString(kProfileSection, "DefaultPLCProtocol");
    m_model = Profile::GetString(kProfileSection, "DefaultPLCModel");
    // The members were filled directly, past the constructor and the assignment, so the conversion
    // has to be called here. A profile that still names a combined driver then yields the present
    // id.
    ConvertLegacyDriverName(*this);
}

// Uses the same section and keys as LoadDefault, so the two must change together. The id written
// is the converted one.
void DriverSelection::SaveAsDefault() const
{
    Profile::WriteString(kProfileSection, "DefaultPLCDriverName", m_driver);
    Profile::WriteString(kProfileSection, "DefaultPLCProtocol", m_protocol);
    Profile::WriteString(kProfileSection, "DefaultPLCModel", m_model);
}

bool DriverSelection::IsAvailable() const
{
    if (m_driver.empty() || m_protocol.empty() || m_model.empty())
        return false;
    // This is a full trial: it scans, loads the library and selects the model, then drops the
    // driver at once. It is costlier than a lookup, and terminal id 0 is passed because no
    // terminal is given.
    return OpenDriverForSelection(*this, 0) != nullptr;
}

void DriverSelection::FromLegacyCode(std::uint32_t code, std::uint16_t variant, std::uint32_t computerLink,
                                     std::uint32_t fieldbus)
{
    *this = FromLegacy(computerLink, fieldbus,
                       [&](const LegacyModel& model) { return model.code == code && model.variant == variant; });
}

void DriverSelection::FromLegacyVariant(std::uint32_t code, std::string_view variantText, std::uint32_t computerLink,
                                        std::uint32_t fieldbus)
{
    *this = FromLegacy(computerLink, fieldbus, [&](const LegacyModel& model) {
        // Rows without a variant text match only an empty variantText. Code 36 with "german" and
        // fieldbus 1 gives S5DP32 with the model "S5DP_GER".
        return model.code == code && EqualNoCase(model.variantText, variantText);
    });
}

// No table row has code 0, so 0 clearly means that the selection has no row.
std::uint32_t DriverSelection::GetLegacyModelCode() const
{
    const LegacyModel* model = FindModel(*this);
    return model ? model->code : 0;
}

// 0 is also the variant of real rows, so this value alone does not tell a missing row from the
// first variant; GetLegacyModelCode does.
std::uint16_t DriverSelection::GetLegacyVariantNumber() const
{
    const LegacyModel* model = FindModel(*this);
    return model ? model->variant : 0;
}

std::string DriverSelection::GetLegacyVariantText() const
{
    const LegacyModel* model = FindModel(*this);
    return model ? model->variantText : "";
}

// Gives the name in the table's spelling, which may differ in case from the selection's own model
// text.
std::string DriverSelection::GetLegacyModelName() const
{
    const LegacyModel* model = FindModel(*this);
    return model ? model->aliases[0] : "";
}

// Depends on driver and protocol alone, so the flag is found even when the model is not in the
// controller's list. The same holds for IsLegacyFieldbus.
std::uint32_t DriverSelection::IsLegacyComputerLink() const
{
    const LegacyController* row = FindController(*this);
    return row ? row->computerLink : 0;
}

std::uint32_t DriverSelection::IsLegacyFieldbus() const
{
    const LegacyController* row = FindController(*this);
    return row ? row->fieldbus : 0;
}

// Searches all the controllers, so the code found says nothing about the driver; the flags decide
// that later. Returns 0 for an unknown name.
std::uint32_t FindLegacyModelCode(std::string_view name)
{
    for (const LegacyController& row : kLegacyControllers)
        for (const LegacyModel& model : row.models)
            for (const char* alias : model.aliases)
                if (*alias && EqualNoCase(alias, name))
                    return model.code;
    return 0;
}

std::unique_ptr<DriverDll> OpenDriverForSelection(const DriverSelection& selection, int terminalModelId)
{
    std::vector<std::string> list;
    ScanDriverDlls(list, terminalModelId);
    // The driver id only ever picks a scanned library by its file name, without regard to case; it
    // never becomes a path.
    for (const std::string& path : list) {
        if (!EqualNoCase(DriverIdOfPath(path), selection.GetDriver()))
            continue;
        // Loads the library. A candidate that fails a later step is released as the loop goes on,
        // so at most one is held at a time.
        auto driver = std::make_unique<DriverDll>(path);
        // A library that does not load is passed over rather than ending the search, since a later
        // path may have the same file name in another folder.
        if (!driver->IsOk())
            continue;
        // Tells the driver 1 for terminal ids 1 to 3 and 0 for all others, before the model is
        // selected.
        driver->BWC_TerminalSupportsPreset(terminalModelId >= 1 && terminalModelId <= 3 ? 1 : 0);
        // The driver is returned with protocol and model already selected, so callers need not
        // select them again.
        if (driver->SelectPLCModel(selection.GetProtocol(), selection.GetModel()))
            return driver;
    }
    return nullptr;
}

std::unique_ptr<DriverDll> OpenDriverForLegacyCode(std::uint32_t code, std::uint16_t variant,
                                                   std::uint32_t computerLink, std::uint32_t fieldbus,
                                                   int terminalModelId)
{
    DriverSelection selection;
    // When no row matches, the selection is left empty and the scan still runs.
    selection.FromLegacyCode(code, variant, computerLink, fieldbus);
    return OpenDriverForSelection(selection, terminalModelId);
}

std::unique_ptr<DriverDll> OpenDriverForLegacyAlias(std::string_view name, std::uint16_t variant,
                                                    std::uint32_t computerLink, std::uint32_t fieldbus,
                                                    int terminalModelId)
{
    // An unknown alias becomes code 0, which no row has, so it leads to an empty selection and not
    // to some default controller.
    return OpenDriverForLegacyCode(FindLegacyModelCode(name), variant, computerLink, fieldbus, terminalModelId);
}

std::unique_ptr<DriverDll> OpenDriverForLegacyVariant(std::uint32_t code, std::string_view variantText,
                                                      std::uint32_t computerLink, std::uint32_t fieldbus,
                                                      int terminalModelId)
{
    DriverSelection selection;
    selection.FromLegacyVariant(code, variantText, computerLink, fieldbus);
    return OpenDriverForSelection(selection, terminalModelId);
}

std::unique_ptr<DriverDll> OpenDriverForLegacyAliasVariant(std::string_view name, std::string_view variantText,
                                                           std::uint32_t computerLink, std::uint32_t fieldbus,
                                                           int terminalModelId)
{
    return OpenDriverForLegacyVariant(FindLegacyModelCode(name), variantText, computerLink, fieldbus,
                                      terminalModelId);
}
