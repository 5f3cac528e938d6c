/*
 * Checks which fields the objects of a project offer on two terminal models, and that project
 * files written with those fields survive import and export. The first test is driven by a table:
 * a row names a model, a function that finds or makes one object, and the keys expected from it,
 * which OfferedKeys joins into one string. Which fields are offered depends on the current
 * project, so a project of the row's model is made before the object is asked. Objects that belong
 * to no project are kept in a shared list that is emptied after each row.
 */
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/DAlarm.h"
#include "model/DKey.h"
#include "model/DMacroKey.h"
#include "model/DPassword.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupUI.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik5_100 = 87;
constexpr std::uint32_t kTarvik60_420 = 130;

// A fresh profile with the shipped drivers and an application DMain.
class FieldAvailability : public testing::Test
{
protected:
    // Runs after m_main is constructed but before the test body, so the drivers are set up by the
    // time NewProject selects one.
    void SetUp() override
    {
        UseShippedDrivers();
    }

    // A new project of the model, current, as File/New makes it; null when it cannot be made.
    DProject* NewProject(std::uint32_t modelId)
    {
        // This terminal serves only to check the id and to give the model's default driver; it is
        // gone when the function returns.
        std::unique_ptr<Terminal> model = CreateTerminal(modelId);
        if (!model)
            return nullptr;
        DriverSelectionTexts driver = model->GetDefaultDriver();
        if (!m_main.NewProjectFor(modelId, DriverSelection(driver.driverId, driver.protocol, driver.model)))
            return nullptr;
        // A borrowed pointer: the tests ask for a new one with every project and keep none from an
        // earlier call.
        return m_main.GetCurrentProject();
    }

    // Declared before m_main, so it is constructed first and destroyed last and is there for the
    // whole life of m_main.
    RecordingUserInteraction m_user;
    DMain m_main;
};

// The keys of the fields an object offers, over every field level above DBase's, in file order.
std::string OfferedKeys(DBase& object)
{
    // Base fields are left out by key, not by level, so these four never appear in a row's
    // expected keys.
    static const std::set<std::string> kBaseKeys = {"CreateTime", "ModTime", "Doc", "ObjectId"};
    std::string keys;
    std::set<std::string> seen;
    // The levels are counted first because they run from the object's own class at 0 to the base
    // at the end, while the list needs the base's fields in front.
    int levels = 0;
    while (object.GetFieldEnumerator(levels))
        ++levels;
    for (int level = levels - 1; level >= 0; --level) {
        FieldRef ref;
        for (int i = 0; DBase::GetFieldRef(object, object.GetFieldEnumerator(level), i, ref); ++i) {
            const std::string key = ref.field->GetKeyName();
            // The insert stands last on purpose: only a key that passed the other two tests is
            // remembered, so a field unavailable on one level does not hide an available one of
            // the same key on another. A key already listed is not repeated.
            if (kBaseKeys.count(key) || !ref.field->IsAvailable() || !seen.insert(key).second)
                continue;
            // The comma goes in front of every key but the first, and an object that offers
            // nothing gives an empty string, as the first row expects.
            keys += (keys.empty() ? "" : ",") + key;
        }
    }
    return keys;
}

// Refers into the project and is valid only as long as it; the project must already have its setup
// part.
DSetup& SetupOf(DProject& project)
{
    return *project.Get<DSetup>(DProject::kSetup);
}

// The name only labels a failure; modelId decides which model the row runs on. The keys must match
// in order as well as in content.
struct OfferedCase
{
    const char* name;
    std::uint32_t modelId;
    std::function<DBase&(DProject&)> object;
    const char* keys;
};

// Objects made for a row live as long as the test.
std::vector<std::unique_ptr<DBase>> g_made;

// The list owns the object on the heap, so the reference stays good while the list grows, until it
// is cleared. T has to derive from DBase.
template <class T, class... Args>
T& Make(Args&&... args)
{
    g_made.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return static_cast<T&>(*g_made.back());
}

// The event type is set before the fields are asked, and the row expects EventValue among them.
// The project goes unused; the parameter is there to fit the table's function type.
DBase& AnalogStep(DProject&)
{
    auto& step = Make<DMacroKey>();
    step.m_ioEventType.SetValue(6);
    return step;
}

// The block belongs to the project's block list, not to g_made. The result is used unchecked, so
// the number must be one the list can create; with a new project for each row, 3 can be used
// several times.
DBase& Block(DProject& project, std::uint32_t number, bool graphic)
{
    return *project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(number, graphic);
}

// The fields each kind offers, as the kind's Parts give them (the root adapter's answers where the
// model's own adapter is not built yet).
const OfferedCase kOffered[] = {
    {"terminal options, none on the TARVIK 5", kTarvik5_100, [](DProject& p) -> DBase& { return SetupOf(p).GetUI(); }, ""},
    {"terminal options, J600_600", kTarvik60_420, [](DProject& p) -> DBase& { return SetupOf(p).GetUI(); },
     "Beep,Repeat,Reverse,ScreenSaveTime,KeyDelayTime,TrendStorage,Delimiter"},
    {"printer, TARVIK30", kTarvik60_420, [](DProject& p) -> DBase& { return SetupOf(p).GetPrinter(); },
     "Handshake,NewLine,PageLength,GrSize,GrOrientation,IOPrinterDisable"},
    {"online change, J700", kTarvik60_420, [](DProject& p) -> DBase& { return SetupOf(p).GetOnline(); },
     "OnlineTimeCh"},
    {"no-protocol mode, J50", kTarvik5_100, [](DProject& p) -> DBase& { return SetupOf(p).GetNoProt(); },
     "NoProtCtrl,NoProtOn"},
    {"no-protocol mode, J300", kTarvik60_420, [](DProject& p) -> DBase& { return SetupOf(p).GetNoProt(); },
     "NoProtCtrl,NoProtOn"},
    {"controller port", kTarvik60_420, [](DProject& p) -> DBase& { return SetupOf(p).GetPLCPort(); },
     "Port,Baudrate,Parity,StopBits,DataBits"},
    {"printer port", kTarvik5_100, [](DProject& p) -> DBase& { return SetupOf(p).GetPTNPort(); },
     "Port,Baudrate,Parity,StopBits,DataBits,Station"},
    {"network port of a model without one", kTarvik5_100, [](DProject& p) -> DBase& { return SetupOf(p).GetNetPort(); },
     "Port,Baudrate,Parity,StopBits,DataBits"},
    {"RS-232 configuration", kTarvik5_100, [](DProject& p) -> DBase& { return SetupOf(p).GetRS232Config(); },
     "Baudrate,Parity,StopBits,DataBits"},
    {"port roles, J50", kTarvik5_100, [](DProject& p) -> DBase& { return SetupOf(p).GetPortSel(); }, "PLCPort"},
    {"port roles, TARVIK 4.20", kTarvik60_420, [](DProject& p) -> DBase& { return SetupOf(p).GetPortSel(); },
     "PrinterPort,NoProtPort,HMIToolsPort,PLCPort,TranspModePort,TCPIPConn1Port,TCPIPConn2Port,ModemPort,PLC2Port,PadlixPort"},
    {"recipe directories", kTarvik60_420, [](DProject& p) -> DBase& { return *p.GetPart(DProject::kRecipeSignals); },
     "EnableDirectories,Directory"},
    {"function key without security levels", kTarvik5_100, [](DProject&) -> DBase& { return Make<DKey>(1); },
     "No,Type,IOEventType,IO"},
    {"function key with security levels", kTarvik60_420, [](DProject&) -> DBase& { return Make<DKey>(1); },
     "No,Type,SecurityLevel,IOEventType,IO"},
    {"macro step", kTarvik60_420, AnalogStep, "No,Type,SecurityLevel,IOEventType,IO,EventValue"},
    {"alarm, newest generation", kTarvik60_420, [](DProject&) -> DBase& { return Make<DAlarm>(); },
     "IOActive,IOAck,IORemoteAck,Printer,Acknowledge,History,AckIOReset,GroupName,BlockNo,AlarmOnFalling,MailTo,"
     "TagID,Repeat,Condition,ConditionValue,Text"},
    {"passwords, J300_600", kTarvik60_420, [](DProject&) -> DBase& { return Make<DPassword>(); },
     "IOLogin,IOLogout,Password,Name,TimeoutLimit,ConfirmText,IOCurrentLevel,PasswordRunProg,IOLoginLevel,AutoLogin"},
    {"text block, J50", kTarvik5_100, [](DProject& p) -> DBase& { return Block(p, 3, false); },
     "No,Name,IODisplay,IOPrinter,IOPrCompl,PrComplIOReset,StatusWord,Blockwidth"},
    {"text block, TARVIK 4.20", kTarvik60_420, [](DProject& p) -> DBase& { return Block(p, 3, false); },
     "No,Name,IODisplay,IOPrinter,IOPrCompl,PrComplIOReset,StatusWord,SecurityLevel,MailToSignal,IOMailCompl,"
     "MailComplIOReset,MailTo,MailAttach,RecipeDirectory,ScreenSize"},
    {"graphic block, TARVIK 4.20", kTarvik60_420, [](DProject& p) -> DBase& { return Block(p, 4, true); },
     "No,Name,IODisplay,IOPrinter,IOPrCompl,PrComplIOReset,StatusWord,SecurityLevel,MailToSignal,IOMailCompl,"
     "MailComplIOReset,MailTo,MailAttach,RecipeDirectory"},
};

TEST_F(FieldAvailability, EachKindOffersTheFieldsOfItsParts)
{
    for (const OfferedCase& row : kOffered) {
        SCOPED_TRACE(row.name);
        DProject* project = NewProject(row.modelId);
        ASSERT_NE(project, nullptr);
        // The same DKey(1) is expected with SecurityLevel on one model and without it on the
        // other, although it is given no project. The answer comes from the project made above,
        // which is why that step has to come first.
        EXPECT_EQ(OfferedKeys(row.object(*project)), row.keys);
        // Emptied before the next project is made, so that no object is left over from a row whose
        // project has been replaced.
        g_made.clear();
    }
}

TEST_F(FieldAvailability, TheProjectOffersReverseWhereTheTerminalOptionsDo)
{
    // The first pair is spelled out so that the compiler can deduce the list's element type; the
    // second then needs only braces.
    for (const auto& [model, offered] : {std::pair{kTarvik5_100, false}, {kTarvik60_420, true}}) {
        DProject* project = NewProject(model);
        ASSERT_NE(project, nullptr);
        // Agrees with the table's terminal options rows, where the first model offers nothing and
        // the second has Reverse among its keys.
        EXPECT_EQ(project->m_reverse.IsAvailable(), offered);
    }
}

// Files written by hand from the field tables: every field each model offers, set away from its
// default. They come back byte for byte through the document's own import and export.
TEST_F(FieldAvailability, ModelFilesOpenAndSaveByteIdentically)
{
    const fs::path folder = TestSettingsDir() / "projects";
    fs::create_directories(folder);
    for (const char* name : {"TARVIK5_100.tva", "TARVIK60_420.tva"}) {
        SCOPED_TRACE(name);
        const fs::path original = fs::path(HMI_TEST_DATA_DIR) / name;
        auto project = std::make_unique<DProject>();
        // Makes the project current without going through m_main. Declared after the project, it
        // is destroyed first, so the project is still alive when its scope ends.
        ScopedCurrentProject current(project.get());
        // The parts have to exist before the import, which fills them.
        ASSERT_TRUE(project->CreateSubObjects(false));
        ASSERT_TRUE(project->ImportTextForm(original.string()));
        const fs::path saved = folder / name;
        // An ASSERT, since comparing files means nothing unless the export reports that it saved.
        ASSERT_EQ(project->ExportTextForm(saved.string()), DProject::ExportResult::Saved);
        EXPECT_EQ(ReadFile(saved), ReadFile(original));
    }
}

} // namespace
