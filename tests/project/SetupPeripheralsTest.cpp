#include "adapters/core/TOSetupObject.h"
#include "core/DataClassRegistry.h"
#include "core/Validation.h"
#include "drivers/CRefIOCollector.h"
#include "drivers/DriverSelection.h"
#include "model/DGrObject.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_110.h"
#include "terminals/ZAVJ700_120.h"
#include "tests/project/DriverProject.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint32_t kTarvik30_420 = 129;  // two colours, one expansion slot, recipe directories
// The J-series models are not made by id yet: the ZAVJ700_110 (16 colours, two expansion slots)
// stands in for the model of this id.
constexpr std::uint32_t kColourModel = 98;

// Projects made as File/New makes them, with the shipped drivers.
class SetupPeripheralsProject : public ShippedDriverProjects
{
protected:
    // Being a member, the registration exists before SetUp runs and lasts through the whole test
    // body, so both NewProject and ChangeTerminal can make a terminal for kColourModel.
    ScopedCreator<TerminalCreator> m_colourModel{TerminalModelClasses(), GetTerminalClassName(kColourModel),
                                                 &CreateModel<ZAVJ700_110>};
};

// A VU meter standing in for the graphic object, with its colour defaults.
class StandInMeter final : public DGrObject
{
public:
    // Has the signature that ScopedTypeCreator takes, so that code asking for an object of type
    // kTypeGrAnaVU gets this class.
    static std::unique_ptr<DBase> Create() { return std::make_unique<StandInMeter>(); }
    std::uint32_t GetType() const override { return kTypeGrAnaVU; }
    bool IsSupportedByTerminal() const override { return true; }
    // The comma operator drops whatever SetValue gives back and returns true, which tells the
    // caller that the object has a colour of its own. The values 9 and 12 are what the test later
    // finds in the project.
    bool GetBgColor(DFColor& color) const override { return color.SetValue(9), true; }
    bool GetFgColor(DFColor& color) const override { return color.SetValue(12), true; }
};

TEST_F(SetupPeripheralsProject, AMoveToAColourModelTakesTheMetersColoursAsProjectDefaults)
{
    ScopedTypeCreator meter(kTypeGrAnaVU, &StandInMeter::Create);
    DProject& project = NewProject(kTarvik30_420, FxDriver());
    // The starting values 0 and 15 differ from the meter's 9 and 12, so a takeover shows in both
    // fields.
    project.m_defaultObjectBgColor.SetValue(0);
    project.m_defaultObjectFgColor.SetValue(15);
    DSetupUI& ui = project.Get<DSetup>(DProject::kSetup)->GetUI();

    ASSERT_TRUE(project.ChangeTerminal(kColourModel, FxDriver(), DriverSelection()));
    // ChangeTerminal has already put the new model in place, so the old one is made again to serve
    // as the previous terminal. It is declared before the scope that holds its raw pointer, and so
    // is destroyed after it.
    const std::unique_ptr<Terminal> before = CreateTerminal(kTarvik30_420);
    ScopedPreviousTerminal previous(before.get());
    // With false the call just answers whether something would change: it returns true, yet the
    // background default is still 0 afterwards. The pass with true below does the change.
    EXPECT_TRUE(ui.PurgeUnsupported(false));
    EXPECT_EQ(project.m_defaultObjectBgColor.GetValue(), 0u);
    project.PurgeUnsupported(true);
    EXPECT_EQ(project.m_defaultObjectBgColor.GetValue(), 9u);
    EXPECT_EQ(project.m_defaultObjectFgColor.GetValue(), 12u);
    EXPECT_EQ(ui.m_bgColor.GetValue(), 1u);  // newly offered: the new model's default

    // Between two colour models the defaults stay.
    project.m_defaultObjectBgColor.SetValue(3);
    // This scope nests inside the earlier one and replaces the two-colour model as the previous
    // terminal. The value 3 is neither the meter's 9 nor the old 0, so a second takeover would be
    // seen.
    const std::unique_ptr<Terminal> colours = CreateModel<ZAVJ700_110>();
    ScopedPreviousTerminal fromColours(colours.get());
    EXPECT_FALSE(ui.PurgeUnsupported(false));
    project.PurgeUnsupported(true);
    EXPECT_EQ(project.m_defaultObjectBgColor.GetValue(), 3u);
}

TEST_F(SetupPeripheralsProject, RecipeCheckAsksTheProjectsRecipeSignals)
{
    DProject& project = NewProject(kTarvik30_420, FxDriver());
    auto& recipes = *project.Get<DSetupRecipeSignals>(DProject::kRecipeSignals);
    DSetupSystemSignals& signals = project.Get<DSetup>(DProject::kSetup)->GetSystemSignals();
    // Makes sure the model offers the control signal; otherwise the fault set on it further down
    // would prove nothing.
    ASSERT_TRUE(signals.m_ioRecipeCtrl.IsAvailable());
    DDataField* failing = nullptr;
    EXPECT_TRUE(recipes.Verify(0, failing));

    // A failing signal is reported with its own fault: a bit where a register belongs, an address
    // the driver refuses (with the driver's words for it).
    signals.m_ioCurrentRecipe.SetText("M100");
    // The pointer handed back must be the very field at fault, since the caller has nothing else
    // to tell the two signals apart.
    EXPECT_FALSE(recipes.Verify(0, failing));
    EXPECT_EQ(failing, &signals.m_ioCurrentRecipe);
    EXPECT_EQ(GetLastValidationCode(), kErrIONotWord);
    EXPECT_EQ(GetPendingMessage(), "I/O must be of word type");
    // D100 is a register and puts the first signal right, which leaves the control signal as the
    // one at fault.
    signals.m_ioCurrentRecipe.SetText("D100");
    signals.m_ioRecipeCtrl.SetText("Q7");
    EXPECT_FALSE(recipes.Verify(0, failing));
    EXPECT_EQ(failing, &signals.m_ioRecipeCtrl);
    EXPECT_EQ(GetLastValidationCode(), kErrInvalidIO);
    EXPECT_EQ(GetPendingMessage(), "Invalid I/O - Unknown device in \"Q7\"");
    // An empty address is no fault: clearing the control signal is enough to make the whole check
    // pass again.
    signals.m_ioRecipeCtrl.SetText("");
    EXPECT_TRUE(recipes.Verify(0, failing));
}

TEST_F(SetupPeripheralsProject, ThePortCardAsksTheProjectsControllerAndSlotsBringPorts)
{
    DProject& project = NewProject(kColourModel, FxDriver());
    DSetupExpansionPorts& ports = project.Get<DSetup>(DProject::kSetup)->GetExpansionPorts();
    EXPECT_TRUE(ports.m_card1Type.IsChoiceAvailable(3));  // an FX controller works beside the port card
    ports.m_card2Type.SetValue(3);
    EXPECT_EQ(ports.GetCardPort(2, 2), 5);
}

TEST_F(SetupPeripheralsProject, OnlyTheCardsInTheSlotsReferToTheirAddresses)
{
    DProject& project = NewProject(kColourModel, FxDriver());
    DSetupExpansionPorts& ports = project.Get<DSetup>(DProject::kSetup)->GetExpansionPorts();
    // The three addresses are filled in whether or not their card is in a slot. Type 4 in slot 1
    // brings in the keyboard card, so M100 is collected while X0 of the I/O card is not.
    ports.m_card1Type.SetValue(4);
    ports.m_keyboardCard.m_startIO.SetText("M100");
    ports.m_ioCard.m_startIO.SetText("X0");
    ports.m_ioCard.m_startIOLed.SetText("Y0");
    {
        CRefIOCollector collector;
        ASSERT_TRUE(project.CollectIOReferences(collector));
        ASSERT_NE(collector.FindEntry("M100"), nullptr);
        EXPECT_EQ(collector.FindEntry("M100")->GetFirstObject(), &ports.m_keyboardCard);
        EXPECT_EQ(collector.FindEntry("X0"), nullptr);
    }
    // Type 5 in slot 2 brings in the I/O card, and its Y0 now appears. A fresh collector is used
    // so that entries of the first pass cannot answer for the second.
    ports.m_card2Type.SetValue(5);
    CRefIOCollector collector;
    ASSERT_TRUE(project.CollectIOReferences(collector));
    ASSERT_NE(collector.FindEntry("Y0"), nullptr);
    EXPECT_EQ(collector.FindEntry("Y0")->GetFirstObject(), &ports.m_ioCard);
}

// A model whose keyboard card offers "AllKeysOnExp".
class AllKeysModel final : public ZAVJ700_120
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // Just the keyboard card's adapter is swapped; other kinds go on to the base model, so the
        // rest of the terminal behaves as a ZAVJ700_120.
        return kind == AdapterKind::SetupCardVR128J ? "TOSetupCardVR128J_J700_200" : ZAVJ700_120::GetAdapterVariant(kind);
    }
};

TEST_F(SetupPeripheralsProject, KeyboardCardKeysAndItsStartBit)
{
    // The card stands alone here, outside the fixture's project. The services and the current
    // terminal are scoped to this test, and the FX driver is loaded for controller 1 before an
    // address is checked.
    DriverProject project;
    ScopedProjectServices services(&project);
    project.LoadDriver(1, "FXCPU32", "Orlan FX CPU", "FX2n");
    AllKeysModel model;
    ScopedCurrentTerminal current(&model);
    DSetupCardVR128J card;
    struct Case { const char* start; std::uint32_t keys; bool allKeys; int code; DDataField* failing; };
    // An address and a key count belong together: neither is fine, 16 keys without an address fail
    // on the address, and an address with 0 keys fails on the count. 129 keys are too many. With
    // allKeys set the lower limit rises, so 39 keys fail and 40 pass, while 1 key is enough
    // without it.
    const Case cases[] = {
        {"", 0, false, kValid, nullptr},
        {"", 16, false, kErrObjectWithoutIO, &card.m_startIO},
        {"M100", 0, false, kErrNotPositive, &card.m_numberOfKeys},
        {"M100", 129, false, kErrTooLarge, &card.m_numberOfKeys},
        {"D100", 16, false, kErrIONotBit, &card.m_startIO},
        {"M100", 39, true, kErrTooSmall, &card.m_numberOfKeys},
        {"M100", 40, true, kValid, nullptr},
        {"M100", 1, false, kValid, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.keys) + (c.allKeys ? " all" : ""));
        card.m_startIO.SetText(c.start);
        card.m_numberOfKeys.SetValue(c.keys);
        card.m_allKeysOnExp.SetValue(c.allKeys);
        // Starts as null for each row, so the valid rows also prove that Verify leaves the pointer
        // alone when nothing fails.
        DDataField* failing = nullptr;
        ClearPendingMessage();
        EXPECT_EQ(card.Verify(0, failing), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        EXPECT_EQ(failing, c.failing);
    }
}

// The recipe adapter of the test: writes the switch and the first directory, reads as told.
class RecipeRecordAdapter final : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;
    int WriteObject(TransferMessage& message, DBase& object) override
    {
        // The cast is unchecked. It holds because this adapter is registered under the recipe
        // signals' adapter name and so is handed that kind of object.
        auto& recipes = static_cast<DSetupRecipeSignals&>(object);
        message.PutShort(recipes.m_enableDirectories.GetValue() ? 1 : 0);
        return message.PutString(recipes.m_directories[0].GetText());
    }
    // Takes nothing from the message. The result is static because the adapter is made through the
    // registered creator, which leaves the test no object on which to set it.
    int ReadObject(TransferMessage&, DBase&) override { return s_readResult; }
    static inline int s_readResult = 1;
};

TEST_F(SetupPeripheralsProject, RecipeRecordGoesThroughTheModelsAdapter)
{
    SteppedClock clock;
    // Takes the place of the adapter under this name until the test ends, and is registered before
    // the model is created and asked for it.
    ScopedCreator<AdapterCreator> adapter(AdapterCreators(), "TOSetupRecipeSignals_J700_600",
                                          &CreateAdapter<RecipeRecordAdapter>);
    DriverProject project;
    ScopedProjectServices services(&project);
    const std::unique_ptr<Terminal> model = CreateTerminal(kTarvik30_420);
    ScopedCurrentTerminal current(model.get());
    DSetupRecipeSignals recipes;
    recipes.m_directories[0].SetText("DEFAULT");

    for (const auto answer : {TerminalAnswer::Ack, TerminalAnswer::Nak}) {
        SCOPED_TRACE(int(answer));
        SimulatedTerminal terminal;
        // Eight copies of the same answer are laid in, so a frame sent again would meet the same
        // reply as the first.
        terminal.Script(std::vector<TerminalAnswer>(8, answer));
        TransferMessage message;
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
        EXPECT_EQ(recipes.WriteToTerminal(message), answer == TerminalAnswer::Ack);
        ASSERT_FALSE(terminal.Frames().empty());
        // The record is the same in both rounds, as a refusal comes after the frame has gone out.
        // The switch is off and gives "0", then the first directory follows.
        EXPECT_EQ(terminal.Frames().front(), RecordFrame("RS", "0\nDEFAULT\n"));
        EXPECT_EQ(message.GetState(), answer == TerminalAnswer::Ack ? kStateRecipeSignals : kStateError);
    }

    TransferMessage reading;
    for (const int result : {1, 0}) {
        RecipeRecordAdapter::s_readResult = result;
        EXPECT_EQ(recipes.ReadFromTerminal(reading), result != 0);
        EXPECT_EQ(reading.GetState(), kStateRecipeSignals);
    }
    // The static outlives the test, so its starting value is put back.
    RecipeRecordAdapter::s_readResult = 1;

    // Without the model's adapter nothing is written.
    const std::unique_ptr<Terminal> without = CreateModel<ZAVJ700_110>();
    // Lies over the earlier scope, whose model still has the adapter. The new simulated terminal
    // starts without frames, so an empty list speaks for this write alone.
    ScopedCurrentTerminal none(without.get());
    SimulatedTerminal terminal;
    TransferMessage message;
    message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    EXPECT_FALSE(recipes.WriteToTerminal(message));
    EXPECT_TRUE(terminal.Frames().empty());
}

} // namespace
