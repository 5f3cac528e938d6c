/*
 * Checks which setup adapter each terminal model names for each kind, and what those adapters
 * offer, check, reset and transfer. The adapter tests make a model current through ModelScope,
 * fetch its adapter by kind and run it on data objects whose available fields depend on that
 * model. Expected results come mostly from tables, with SignalKind working out the address kind of
 * a signal from its key and the variant's line. The last test needs no current model: it builds
 * every model class and compares the variant names with kKindVariants.
 */
#include "adapters/core/TOSetupObject.h"
#include "adapters/setup/TOSetupIndex.h"
#include "core/Validation.h"
#include "model/DSetupClock.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/AdapterCreators.h"
#include "transfer/TransferMessage.h"
#include "tests/adapters/AnyModelClass.h"
#include "tests/adapters/TableDriver.h"
#include "tests/support/SimulatedTerminal.h"
#include "transfer/TransferCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A model class made current for a test's scope.
class ModelScope
{
public:
    explicit ModelScope(std::string_view name) : m_model(MakeModelClass(name)), m_scope(m_model.get())
    {
        // Fatal assertions can't be used in a constructor, so an unknown model name is only
        // reported here, together with the name.
        EXPECT_NE(m_model, nullptr) << name;
    }
    TOSetupObject* Adapter(AdapterKind kind) const
    {
        // Gives null both when the model has no adapter of the kind and when the adapter isn't a
        // TOSetupObject, since dynamic_cast passes null through.
        return dynamic_cast<TOSetupObject*>(m_model->GetAdapter(kind));
    }

private:
    // Must stay declared before m_scope: the scope is built from this pointer and, as members are
    // destroyed in reverse order, ends before the terminal is deleted.
    std::unique_ptr<Terminal> m_model;
    ScopedCurrentTerminal m_scope;
};

using Names = std::set<std::string_view>;

// Takes the first set by value, so the shared constants it is called with stay unchanged. The
// views point at string literals and therefore never dangle.
Names With(Names names, const Names& more)
{
    names.insert(more.begin(), more.end());
    return names;
}

// ---- System signals -------------------------------------------------------------------------

// How far a variant's line reaches, for the signal checks that begin at a generation.
enum class Line { Root, Series90, Series90_11, J700, J700_110, J, JCursorMove };

struct SignalsRow
{
    // Serves only as a label in failure messages, which is why "_J700_600 touch" can stand here;
    // the variant names themselves are checked in the last test.
    const char* variant;
    const char* model;
    // SignalKind compares lines with <= and >=, so the order of the enumerators carries meaning
    // and a new one must go in at its proper place.
    Line line;
    Names offered;  // besides "IODisplay" and "Commands", which every variant offers
};

// Keys are matched letter for letter against GetKeyName, so the spelling in these sets must be
// that of the fields.
const Names kSignals90 = {"IONewDisplay", "IOPrinter", "IOBeep", "IONoProtCtrl", "IOReverse", "IOBacklight"};
const Names kSignalsJ700 = {"IONewDisplay", "IOBeep", "IONoProtCtrl", "IOBacklight", "IOCursorCtrl"};
// Constants in one source file are initialised from top to bottom, so a set must stand below the
// one it extends.
const Names kSignalsJ700_200 = With(kSignalsJ700, {"IORecipeCtrl", "IOCurrentRecipe"});
const Names kSignalsJ200 = {"IONewDisplay", "IONoProtCtrl", "IOBacklight", "IORecipeCtrl", "IOCurrentRecipe"};
const Names kSignalsTarvik30 = With(kSignalsJ700_200, {"IOLibraryIndex"});
const Names kSignalsJ600 = With(kSignalsTarvik30, {"IOReverse"});
const Names kSignalsJ700_600 = With(kSignalsTarvik30, {"IOCurrentRecipeDiretory", "IOPrinterStatus"});

// What is offered and what is checked are separate matters. The touch row and _TARVIK41 don't
// offer IOCursorMove, yet their line makes its address a checked word all the same.
const SignalsRow kSignalsRows[] = {
    {"base", "ZAV50_230", Line::Root, {"IOPrinter"}},
    {"_300", "ZAV50_300", Line::Root, {"IONewDisplay", "IOPrinter", "IOBeep", "IOVFLum", "IONoProtCtrl"}},
    {"_90", "ZAV90_100", Line::Series90, kSignals90},
    {"_90_11", "ZAV90_110", Line::Series90_11, With(kSignals90, {"IOCursorCtrl"})},
    {"_J700", "ZAVJ700_100", Line::J700, kSignalsJ700},
    {"_J700_110", "ZAVJ700_110", Line::J700_110, With(kSignalsJ700, {"IORecipeCtrl"})},
    {"_J700_200", "ZAVJ900_100", Line::J, kSignalsJ700_200},
    {"_J200", "ZAVJ200_100", Line::J, kSignalsJ200},
    {"_TARVIK20", "TARVIK20_200", Line::J, With(kSignalsJ200, {"IOLibraryIndex"})},
    {"_J200_600", "TARVIK20_400", Line::J,
     With(kSignalsJ200, {"IOLibraryIndex", "IOCurrentRecipeDiretory", "IOPrinterStatus"})},
    {"_TARVIK12", "TARVIK12_420", Line::J,
     With(kSignalsJ200, {"IOLibraryIndex", "IOCurrentRecipeDiretory", "IOPrinterStatus", "IODimBackLight"})},
    {"_J50", "ZAVJ50_100", Line::J, {"IONewDisplay", "IONoProtCtrl", "IOBacklight"}},
    {"_TARVIK30", "TARVIK30_200", Line::J, kSignalsTarvik30},
    {"_TARVIK70", "ZAVJ700_400", Line::J, kSignalsTarvik30},
    {"_J600", "TARVIK60_300", Line::J, kSignalsJ600},
    // Without touch keys the cursor can be moved by a signal.
    {"_J300_600", "TARVIK30_410", Line::JCursorMove, With(kSignalsJ700_600, {"IOCursorMove"})},
    {"_J700_600", "TARVIK70_400", Line::JCursorMove, With(kSignalsJ700_600, {"IOCursorMove"})},
    {"_J700_600 touch", "TARVIK67_400", Line::JCursorMove, kSignalsJ700_600},
    {"_J600_600", "TARVIK60_420", Line::JCursorMove,
     With(kSignalsJ600, {"IOCurrentRecipeDiretory", "IOPrinterStatus", "IOCursorMove"})},
    {"_TARVIK41", "TARVIK41_420", Line::JCursorMove, With(kSignalsJ700_600, {"IODimBackLight"})},
};

// NotChecked is more than a missing rule: the adapter must then answer kValidNoMessage for
// whatever address is set, where a checked signal answers kValid or an error.
enum class Kind { Word, Bit, NotChecked };

// The address kind a signal's check wants on a variant.
Kind SignalKind(std::string_view key, Line line, bool offered)
{
    // Signals whose check begins at some line keep it on all later ones. IORecipeCtrl begins at
    // J700_110: on J700 it is NotChecked, on J700_110, J and JCursorMove it is a Word.
    const auto from = [line](Line first, Kind kind) { return line >= first ? kind : Kind::NotChecked; };
    // The reverse case: the check ends after Series90_11, so from J700 on the printer signal is no
    // longer looked at.
    if (key == "IOPrinter")
        return line <= Line::Series90_11 ? Kind::Bit : Kind::NotChecked;
    // The beep signal changes its kind instead of losing its check: a bit up to Series90_11, a
    // word from J700 on, even on variants such as _J200 that don't offer it.
    if (key == "IOBeep")
        return line <= Line::Series90_11 ? Kind::Bit : Kind::Word;
    // Checked on both Root rows, although only _300 offers it.
    if (key == "IOVFLum")
        return line == Line::Root ? Kind::Word : Kind::NotChecked;
    if (key == "IOReverse" || key == "IOBacklight")
        return from(Line::Series90, Kind::Bit);
    if (key == "IOCursorCtrl")
        return from(Line::Series90_11, Kind::Word);
    if (key == "IOCursorMove")
        return from(Line::JCursorMove, Kind::Word);
    if (key == "IORecipeCtrl")
        return from(Line::J700_110, Kind::Word);
    if (key == "IOCurrentRecipe")
        return from(Line::J, Kind::Word);
    // The one signal whose check follows the offer and not the line, because variants of the same
    // line differ: _J200 leaves it unchecked while _TARVIK20 checks it.
    if (key == "IOLibraryIndex")
        return offered ? Kind::Word : Kind::NotChecked;
    // Reached by the signals not named above, such as IODisplay, IONewDisplay and IOPrinterStatus.
    // They are checked as words on every line, whether offered or not.
    return Kind::Word;
}

// The tests count on the table driver taking D addresses as words and M addresses as bits, and
// refusing Q addresses.
class SetupKindAdapters : public TableDriverTest
{
};

TEST_F(SetupKindAdapters, SystemSignalsOfferedAndCheckedPerVariant)
{
    for (const SignalsRow& row : kSignalsRows) {
        SCOPED_TRACE(std::string(row.variant) + " on " + row.model);
        ModelScope model(row.model);
        TOSetupObject* adapter = model.Adapter(AdapterKind::SetupSystemSignals);
        // Fatal, because the adapter is used below; the scope object still ends the model's turn
        // when the test returns here.
        ASSERT_NE(adapter, nullptr);
        DSetupSystemSignals signals;
        FieldRef ref;
        // Walks the fields by index until GetFieldRef returns false, so a field added to
        // EnumFields is tested as well and, without an entry in the tables, is expected to be
        // unavailable and to be a word.
        for (int i = 0; DBase::GetFieldRef(signals, &DSetupSystemSignals::EnumFields, i, ref); ++i) {
            DDataField& field = *ref.field;
            const std::string_view key = field.GetKeyName();
            SCOPED_TRACE(key);
            const bool offered = key == "IODisplay" || key == "Commands" || row.offered.contains(key);
            EXPECT_EQ(field.IsAvailable(), offered);
            // The command text is no address, so only its availability is tested here; its length
            // check has a test of its own.
            if (key == "Commands")
                continue;
            const Kind kind = SignalKind(key, row.line, offered);
            // The answer for an address there is nothing to object to. For IOBeep on ZAV90_100, a
            // bit, "" and "M5" give kValid and "D5" gives kErrIONotBit. On ZAVJ700_100, where it
            // is a word, "D5" gives kValid and "M5" gives kErrIONotWord. A NotChecked signal gives
            // kValidNoMessage for all three.
            const int notChecked = kind == Kind::NotChecked ? kValidNoMessage : kValid;
            const struct { const char* address; int code; } checks[] = {
                {"", notChecked},
                {"D5", kind == Kind::Bit ? kErrIONotBit : notChecked},
                {"M5", kind == Kind::Word ? kErrIONotWord : notChecked},
            };
            for (const auto& check : checks) {
                field.SetText(check.address);
                EXPECT_EQ(adapter->ValidateField(field), check.code) << check.address;
            }
        }
    }
}

TEST_F(SetupKindAdapters, SystemSignalsObjectCheckGoesOnPastASignalItDoesNotCheck)
{
    ModelScope model("ZAVJ900_100");
    DSetupSystemSignals signals;
    signals.m_ioRecipeCtrl.SetText("M5");  // checked by its own field only
    DDataField* failing = nullptr;
    // The check of the whole object passes over the wrong recipe address, whereas the check of
    // that one field, next, refuses it.
    EXPECT_TRUE(signals.Verify(0, failing));
    EXPECT_EQ(DDataField::ValidateWithAdapter(DSetupSystemSignals::kType, signals.m_ioRecipeCtrl), false);
    // The last code is shared by all checks, so it has to be read before the next Verify call.
    EXPECT_EQ(GetLastValidationCode(), kErrIONotWord);

    // The fields after it are still checked: the command text, one column too long.
    signals.m_commands.SetText(std::string(81, 'x'));
    EXPECT_FALSE(signals.Verify(0, failing));
    EXPECT_EQ(failing, &signals.m_commands);
    EXPECT_EQ(GetLastValidationCode(), kErrStringTooLong);
    // 80 characters is the longest command accepted. The recipe signal still holds "M5" here, and
    // the object passes nevertheless.
    signals.m_commands.SetText(std::string(80, 'x'));
    EXPECT_TRUE(signals.Verify(0, failing));
}

TEST_F(SetupKindAdapters, SystemSignalsDefaultsKeepThePrinterStatusAndTheDimmedBacklight)
{
    ModelScope model("TARVIK12_420");
    DSetupSystemSignals signals;
    FieldRef ref;
    // Every field gets a text first, offered by the model or not, since a field that was empty
    // from the start couldn't show whether SetDefaults touched it.
    for (int i = 0; DBase::GetFieldRef(signals, &DSetupSystemSignals::EnumFields, i, ref); ++i)
        ref.field->SetText(ref.field == &signals.m_commands ? "RUN" : "D7");
    model.Adapter(AdapterKind::SetupSystemSignals)->SetDefaults(signals);
    for (int i = 0; DBase::GetFieldRef(signals, &DSetupSystemSignals::EnumFields, i, ref); ++i) {
        // The other fields must come back empty, including the command and signals this model
        // doesn't offer, such as IOBeep.
        const bool kept = ref.field == &signals.m_ioPrinterStatus || ref.field == &signals.m_ioDimBackLight;
        EXPECT_EQ(ref.field->GetText(), kept ? "D7" : "") << ref.field->GetKeyName();
    }
}

// ---- Clock and index registers ----------------------------------------------------------------

TEST_F(SetupKindAdapters, IndexRegistersTheModelCountsAreOfferedCheckedAndDefaulted)
{
    struct Row { const char* model; int count; };
    for (const Row& row : {Row{"ZAV50_300", 3}, Row{"ZAV90_110", 3}, Row{"ZAVJ700_100", 8}, Row{"TARVIK41_420", 8}}) {
        SCOPED_TRACE(row.model);
        ModelScope model(row.model);
        // The more specific type is needed for GetIndexCount; the cast also fails if the model
        // hands out some other adapter for this kind.
        auto* adapter = dynamic_cast<TOSetupIndex*>(model.Adapter(AdapterKind::SetupIndex));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->GetIndexCount(), row.count);
        DSetupIndex index;
        for (auto& io : index.m_registers)
            io.SetText("D1");
        index.m_registers.back().SetText("Q1");  // the driver refuses it
        DDataField* failing = nullptr;
        // With a count of 8 the last register is reached and its address refused. With a count of
        // 3 it lies past the counted ones, so the same bad address goes unnoticed and the object
        // is valid.
        EXPECT_EQ(adapter->ValidateObject(index, failing), row.count == 8 ? kErrInvalidIO : kValid);
        // Takes the refused address away again, so that the bit address in the second register is
        // the only thing wrong. That register lies within both counts, so every model must report
        // it.
        index.m_registers.back().SetText("D1");
        index.m_registers[1].SetText("M1");
        EXPECT_EQ(adapter->ValidateObject(index, failing), kErrIONotWord);
        EXPECT_EQ(failing, &index.m_registers[1]);
        // Only counted registers are cleared. With a count of 3, registers 0 to 2 become empty,
        // among them the one holding "M1", and those from 3 on keep "D1".
        adapter->SetDefaults(index);
        for (std::size_t i = 0; i < index.m_registers.size(); ++i) {
            EXPECT_EQ(index.m_registers[i].IsAvailable(), int(i) < row.count) << i;
            EXPECT_EQ(index.m_registers[i].GetText(), int(i) < row.count ? "" : "D1") << i;
        }
    }
    ModelScope none("ZAV50_230");
    // A model without index registers has no adapter of this kind, so callers must expect null
    // here.
    EXPECT_EQ(none.Adapter(AdapterKind::SetupIndex), nullptr);
}

TEST_F(SetupKindAdapters, ClockOffersSummerTimeAndASecondDumpByModel)
{
    struct Row { const char* model; bool summerTime; bool secondDump; };
    const Row rows[] = {
        {"ZAV90_100", false, false}, {"ZAVJ700_100", true, false}, {"TARVIK70_300", true, false}, {"TARVIK70_400", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        ModelScope model(row.model);
        // Built while the model is current and anew for each row, so no value carries over from
        // one model to the next.
        DSetupClock clock;
        EXPECT_EQ(clock.m_startMonth.IsAvailable(), row.summerTime);
        EXPECT_EQ(clock.m_endAdjust.IsAvailable(), row.summerTime);
        // The three fields of the second dump come and go together, while the first dump is there
        // on every model tested.
        EXPECT_EQ(clock.m_ioDump2.IsAvailable(), row.secondDump);
        EXPECT_EQ(clock.m_interval2.IsAvailable(), row.secondDump);
        EXPECT_EQ(clock.m_dumpToDevice2.IsAvailable(), row.secondDump);
        EXPECT_TRUE(clock.m_ioDump.IsAvailable());
        // Last Sunday of March at 2 h, +1.0; last Sunday of October at 3 h, -1.0.
        EXPECT_EQ(clock.m_startWDay.GetValue(), 0u);
        // Orders count from 0, so 4 stands for the last such weekday of the month. These defaults
        // are expected on ZAV90_100 too, although it doesn't offer the summer time fields.
        EXPECT_EQ(clock.m_startOrderWDay.GetValue(), 4u);
        EXPECT_EQ(clock.m_startMonth.GetValue(), 3u);
        EXPECT_EQ(clock.m_startHour.GetValue(), 2u);
        EXPECT_EQ(clock.m_startAdjust.GetValue(), 1.0);
        EXPECT_EQ(clock.m_endMonth.GetValue(), 10u);
        EXPECT_EQ(clock.m_endHour.GetValue(), 3u);
        EXPECT_EQ(clock.m_endAdjust.GetValue(), -1.0);

        TOSetupObject* adapter = model.Adapter(AdapterKind::SetupClock);
        // Zero is the lowest interval accepted; -1 is the first value below the limit.
        clock.m_interval.SetValue(0);
        EXPECT_EQ(adapter->ValidateField(clock.m_interval), kValid);
        clock.m_interval.SetValue(-1);
        EXPECT_EQ(adapter->ValidateField(clock.m_interval), kErrTooSmall);
        DDataField* failing = nullptr;
        // The object check must give the same code as the field check and also point out the
        // field, which lies inside clock and is valid only as long as clock is.
        EXPECT_EQ(adapter->ValidateObject(clock, failing), kErrTooSmall);
        EXPECT_EQ(failing, &clock.m_interval);
    }
}

// ---- No-protocol mode and slave ----------------------------------------------------------------

TEST_F(SetupKindAdapters, NoProtocolSignalsAreAWordAndABitAndTheSlaveTransfersNothing)
{
    ModelScope model("ZAVJ900_100");
    // Has to be declared before the table, which holds pointers to its fields.
    DSetupNoProt noProt;
    struct Case { const char* control; const char* on; int code; DDataField* failing; };
    // In the last case both addresses are wrong, "Q5" because the driver refuses it and "D6"
    // because it isn't a bit. The control word is checked first, so its error and its field are
    // the ones reported.
    const Case cases[] = {
        {"", "", kValid, nullptr},
        {"D5", "M5", kValid, nullptr},
        {"M5", "M5", kErrIONotWord, &noProt.m_noProtCtrl},
        {"D5", "D6", kErrIONotBit, &noProt.m_noProtOn},
        {"Q5", "D6", kErrInvalidIO, &noProt.m_noProtCtrl},
    };
    TOSetupObject* adapter = model.Adapter(AdapterKind::SetupNoProt);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.on);
        noProt.m_noProtCtrl.SetText(c.control);
        noProt.m_noProtOn.SetText(c.on);
        // Reset for each case, so a pointer left by the case before can't pass for the result of
        // this one.
        DDataField* failing = nullptr;
        EXPECT_EQ(adapter->ValidateObject(noProt, failing), c.code);
        EXPECT_EQ(failing, c.failing);
    }

    TObject* slave = model.Adapter(AdapterKind::SetupSlave);
    ASSERT_NE(slave, nullptr);
    TransferMessage message;
    message.BeginMessage(0);
    // Both calls return 1 even though nothing is transferred; the data length below shows that the
    // message stayed empty.
    EXPECT_EQ(slave->WriteObject(message, noProt), 1);
    EXPECT_EQ(slave->ReadObject(message, noProt), 1);
    EXPECT_EQ(message.GetDataLength(), 0u);
}

TEST_F(SetupKindAdapters, TransparentModeFieldsGoAsCodesAndComeBack)
{
    ModelScope model("TARVIK30_420");
    DSetupTranspCfg config;
    config.m_mode.SetValue(2);        // passthrough
    config.m_controller.SetValue(2);  // controller 2
    config.m_timeOut.SetValue(10);
    TransferMessage message;
    message.BeginMessage(kCodeSetup);
    ASSERT_TRUE(config.WriteToTerminal(message));
    // Closes the message into a complete frame, which the sent bytes are then compared with and
    // which ParseFrame reads back.
    message.BuildFrame();
    const Bytes sent(message.GetSendBytes().begin(), message.GetSendBytes().end());
    // Mode and controller travel as their value less one, so 2 is sent as "1", while the time-out
    // of 10 is sent as it is. Each field ends with a line feed.
    EXPECT_EQ(sent, RecordFrame("SU", "1\n1\n10\n"));

    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(sent));
    DSetupTranspCfg back;
    ASSERT_TRUE(back.ReadFromTerminal(reply));
    // The new object began with its defaults, so equality shows that reading adds back the one
    // that writing took off.
    EXPECT_TRUE(back.IsEquivalent(config));
    // Empty fields keep their values; code 0 is transparent mode on controller 1.
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "0\n\n\n")));
    ASSERT_TRUE(back.ReadFromTerminal(reply));
    EXPECT_EQ(back.m_mode.GetValue(), 1u);
    // The 2 and the 10 are left from the frame read before, so this part depends on using the same
    // object again.
    EXPECT_EQ(back.m_controller.GetValue(), 2u);
    EXPECT_EQ(back.m_timeOut.GetValue(), 10u);

    // Fields that do not fit fail the part.
    message.BeginMessage(kCodeSetup);
    // Fills the message until at most three bytes are free, while the fields "1\n1\n10\n" need
    // seven.
    ASSERT_TRUE(message.PutString(std::string(message.GetFreeSpace() - 3, 'x')));
    EXPECT_FALSE(config.WriteToTerminal(message));
}

// ---- Which variant each model names ---------------------------------------------------------

// The models of the families in the firmware lines, as "TARVIK67_400".
std::vector<std::string> InLines(std::initializer_list<const char*> families, std::initializer_list<const char*> lines)
{
    // Pairs each family with each line: {"TARVIK30", "TARVIK60"} with {"400", "410"} gives
    // TARVIK30_400, TARVIK30_410, TARVIK60_400 and TARVIK60_410. Names that no model bears are
    // caught later by the variant test.
    std::vector<std::string> models;
    for (const char* family : families)
        for (const char* line : lines)
            models.push_back(std::string(family) + "_" + line);
    return models;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> models;
    for (const auto& part : parts)
        models.insert(models.end(), part.begin(), part.end());
    return models;
}

// Stored in a model list like any name and found by the same search, which works because no model
// is called "*".
constexpr const char* kEveryOther = "*";

struct VariantModels
{
    const char* variant;              // null: these models have no adapter of the kind
    std::vector<std::string> models;  // {kEveryOther}: the models no other row names
    // A negative count means that the number isn't checked. A row with a count must name a
    // variant, since the test compares and looks up that name without testing it for null.
    int count = -1;                   // for a variant listed by its number of models only
};

struct KindVariants
{
    AdapterKind kind;
    const char* name;
    std::vector<VariantModels> rows;
};

// Ten families in three lines plus two single models make 32 names. As this list and the next are
// copied into kKindVariants, they must stay above it.
const std::vector<std::string> kTarvikFirmware4 = Joined({
    InLines({"TARVIK30", "TARVIK60", "TARVIK67", "TARVIK67PORTRAIT", "TARVIK69", "TARVIK69PORTRAIT", "TARVIK70",
             "TARVIK71", "TARVIK90", "TARVIK91"},
            {"400", "410", "420"}),
    {"TARVIK41_420", "TARVIK41PORTRAIT_420"}});
const std::vector<std::string> kTarvikText4 = {"TARVIK10_400", "TARVIK12_400", "TARVIK12_420", "TARVIK20_400",
                                               "TARVIK20_420"};

// A model named in a row must have exactly that row's variant, and kEveryOther takes the models
// left over. In a kind with neither kEveryOther nor a count, such as country, a model that isn't
// listed must have no adapter. Where a count is given, unlisted models may name the counted
// variant or none: 36 models share TOSetupCardVR128J_J700_200, ZAVJ900_100 among them, but only
// the twelve listed ones may name TOSetupCardVR128J.
const KindVariants kKindVariants[] = {
    {AdapterKind::SetupSystemSignals, "system signals", {
        {"TOSetupSystemSignals", {"ZAV50_230"}},
        {"TOSetupSystemSignals_300", {"ZAV50_300"}},
        {"TOSetupSystemSignals_90", {"ZAV90_100"}},
        {"TOSetupSystemSignals_90_11", {"ZAV90_110"}},
        {"TOSetupSystemSignals_J700", {"ZAVJ700_100"}},
        {"TOSetupSystemSignals_J700_110", {"ZAVJ300_100", "ZAVJ700_110", "ZAVJ700_120", "ZAVJ700_120z", "ZAVJ700_121p"}},
        {"TOSetupSystemSignals_J700_200", {"ZAVJ300_110", "ZAVJ700_200", "ZAVJ710_200", "ZAVJ900_100"}},
        {"TOSetupSystemSignals_J200", {"ZAVJ200_100"}},
        {"TOSetupSystemSignals_TARVIK20", {"TARVIK10_200", "TARVIK20_100", "TARVIK20_200", "ZAVJ100_400", "ZAVJ200_400"}},
        {"TOSetupSystemSignals_J200_600", {"TARVIK10_400", "TARVIK20_400", "TARVIK20_420"}},
        {"TOSetupSystemSignals_TARVIK12", {"TARVIK12_400", "TARVIK12_420"}},
        {"TOSetupSystemSignals_J50", {"TARVIK5_100", "ZAVJ50_100"}},
        {"TOSetupSystemSignals_TARVIK30", {"TARVIK30_100", "TARVIK30_200", "TARVIK30_300", "ZAVJ300_400"}},
        {"TOSetupSystemSignals_J300_600", InLines({"TARVIK30"}, {"400", "410", "420"})},
        {"TOSetupSystemSignals_J600", {"TARVIK60_200", "TARVIK60_300", "ZAVJ600_400"}},
        {"TOSetupSystemSignals_J600_600", InLines({"TARVIK60"}, {"400", "410", "420"})},
        {"TOSetupSystemSignals_TARVIK70", Joined({InLines({"TARVIK70", "TARVIK71", "TARVIK90", "TARVIK91"}, {"200", "300"}),
                                                   {"ZAVJ700_400", "ZAVJ710_400", "ZAVJ900_400", "ZAVJ910_400"}})},
        {"TOSetupSystemSignals_J700_600", InLines({"TARVIK67", "TARVIK67PORTRAIT", "TARVIK69", "TARVIK69PORTRAIT",
                                                   "TARVIK70", "TARVIK71", "TARVIK90", "TARVIK91"}, {"400", "410", "420"})},
        {"TOSetupSystemSignals_TARVIK41", {"TARVIK41_420", "TARVIK41PORTRAIT_420"}},
    }},
    {AdapterKind::SetupCountry, "country", {
        {"TOSetupCountry", {"ZAV50_230", "ZAV50_300"}},
        {"TOSetupCountry_90", {"ZAV90_100", "ZAV90_110"}},
        {"TOSetupCountry_J700", {"ZAVJ700_100", "ZAVJ700_110", "ZAVJ700_120", "ZAVJ700_120z", "ZAVJ700_121p"}},
        {"TOSetupCountry_J300", {"ZAVJ300_100"}},
        {"TOSetupCountry_J200", {"TARVIK20_100", "TARVIK20_200", "ZAVJ200_100", "ZAVJ200_400"}},
        {"TOSetupCountry_J200_600", {"TARVIK20_400", "TARVIK20_420"}},
        {"TOSetupCountry_U12", {"TARVIK12_400", "TARVIK12_420"}},
        {"TOSetupCountry_J100", {"TARVIK5_100", "TARVIK10_200", "TARVIK10_400", "ZAVJ50_100", "ZAVJ100_400"}},
        {"TOSetupCountry_J300_110", {"TARVIK30_100", "TARVIK30_200", "TARVIK30_300", "TARVIK60_200", "TARVIK60_300",
                                     "ZAVJ300_110", "ZAVJ300_400", "ZAVJ600_400"}},
        {"TOSetupCountry_J300_510", InLines({"TARVIK30", "TARVIK60"}, {"400", "410", "420"})},
        {"TOSetupCountry_J700_510", InLines({"TARVIK70"}, {"400", "410", "420"})},
        {"TOSetupCountry_J700_200", Joined({
            {"TARVIK41_420", "TARVIK41PORTRAIT_420", "TARVIK70_200", "TARVIK70_300"},
            InLines({"TARVIK67", "TARVIK67PORTRAIT", "TARVIK69", "TARVIK69PORTRAIT"}, {"400", "410", "420"}),
            InLines({"TARVIK71", "TARVIK90", "TARVIK91"}, {"200", "300", "400", "410", "420"}),
            {"ZAVJ700_200", "ZAVJ700_400", "ZAVJ710_200", "ZAVJ710_400", "ZAVJ900_100", "ZAVJ900_400", "ZAVJ910_400"}})},
    }},
    {AdapterKind::SetupClock, "clock", {
        {"TOSetupClock", {"ZAV50_230", "ZAV50_300", "ZAV90_100", "ZAV90_110"}},
        {nullptr, {"TARVIK5_100", "ZAVJ50_100"}},
        {"TOSetupClock_J700", {kEveryOther}},
    }},
    {AdapterKind::SetupOnline, "online", {
        {"TOSetupOnline", {"ZAV50_230", "ZAV50_300"}},
        {"TOSetupOnline_90", {"ZAV90_100", "ZAV90_110"}},
        {"TOSetupOnline_J710", {"ZAVJ710_200"}},
        {nullptr, {"TARVIK5_100", "ZAVJ50_100"}},
        {"TOSetupOnline_J700", {kEveryOther}},
    }},
    {AdapterKind::SetupIndex, "index", {
        {"TOSetupIndex", {"ZAV50_300", "ZAV90_100", "ZAV90_110"}},
        {nullptr, {"TARVIK5_100", "ZAV50_230", "ZAVJ50_100"}},
        {"TOSetupIndex_J700", {kEveryOther}},
    }},
    {AdapterKind::SetupDataBuffert, "data buffer", {
        {"TOSetupDataBuffert", {"ZAV90_100", "ZAV90_110"}},
        {nullptr, {kEveryOther}},
    }},
    {AdapterKind::SetupRecipeSignals, "recipe signals", {
        {"TOSetupRecipeSignals_J700_600", kTarvikFirmware4},
        {"TOSetupRecipeSignals_J100_600", kTarvikText4},
        {nullptr, {kEveryOther}},
    }},
    {AdapterKind::SetupTranspCfg, "transparent mode", {
        {"TOSetupTranspCfg", Joined({kTarvikFirmware4, kTarvikText4})},
        {nullptr, {kEveryOther}},
    }},
    {AdapterKind::SetupDisk, "disk", {
        {"TOSetupDisk", {"ZAV90_110", "ZAVJ700_100", "ZAVJ700_110", "ZAVJ700_120"}},
        {"TOSetupDisk_J300", {"ZAVJ300_100"}},
        {nullptr, {kEveryOther}},
    }},
    {AdapterKind::SetupSlave, "slave", {
        {nullptr, {"ZAV50_230", "ZAV50_300"}},
        {"TOSetupSlave", {kEveryOther}},
    }},
    {AdapterKind::SetupNoProt, "no protocol", {
        {"TOSetupNoProt", {kEveryOther}},
    }},
    {AdapterKind::SetupCardVR128J, "keyboard card", {
        {"TOSetupCardVR128J", Joined({InLines({"TARVIK60"}, {"200", "300", "400", "410", "420"}),
                                      {"ZAVJ300_100", "ZAVJ300_110", "ZAVJ300_400", "ZAVJ600_400", "ZAVJ700_120",
                                       "ZAVJ700_120z", "ZAVJ700_121p"}})},
        {"TOSetupCardVR128J_J700_200", {"ZAVJ900_100"}, 36},
    }},
    {AdapterKind::SetupCardMemory, "memory card", {{"TOSetupCardMemory", {}, 55}}},
    {AdapterKind::SetupCardPBDP, "PROFIBUS-DP card", {{"TOSetupCardPBDP", {}, 60}}},
};

TEST(SetupKindVariants, EveryModelNamesItsVariantAndEveryVariantHasACreator)
{
    const auto models = MakeEveryModelClass();
    // Fatal, since the counts and the kEveryOther rows mean something only over the full set of
    // models. A new model has to be added to this number and to the tables.
    ASSERT_EQ(models.size(), 78u);
    const auto known = [&models](const std::string& name) {
        return std::any_of(models.begin(), models.end(), [&](const auto& model) { return model.first == name; });
    };
    for (const KindVariants& kind : kKindVariants) {
        SCOPED_TRACE(kind.name);
        // Returns the first row that holds the model, as a pointer into the static table. The
        // return type is spelled out because a row's address and nullptr would otherwise give the
        // lambda two different types.
        const auto listed = [&kind](const std::string& model) -> const VariantModels* {
            for (const VariantModels& row : kind.rows)
                if (std::find(row.models.begin(), row.models.end(), model) != row.models.end())
                    return &row;
            return nullptr;
        };
        // Null for kinds without a kEveryOther row; their unlisted models go on to the check by
        // count.
        const VariantModels* rest = listed(kEveryOther);
        // Without this a mistyped model name would match nothing and its row would quietly test
        // less than it seems to.
        for (const VariantModels& row : kind.rows)
            for (const std::string& model : row.models)
                EXPECT_TRUE(model == kEveryOther || known(model)) << model;
        std::map<std::string, int> counts;
        for (const auto& [name, model] : models) {
            const char* variant = model->GetAdapterVariantName(kind.kind);
            // Gives a missing adapter a printable name, so both cases go through one string
            // comparison and a failure message can show it.
            const std::string named = variant ? variant : "none";
            if (variant) {
                // Counted before the rows are consulted, so a model listed by name adds to its
                // variant's number as well.
                ++counts[variant];
                // A variant name alone isn't enough: a creator must be registered under it, or the
                // adapter couldn't be made from it.
                EXPECT_NE(AdapterCreators().Find(variant), nullptr) << name << ": " << variant;
            }
            // A row that names the model goes before kEveryOther, so exceptions may stand above or
            // below the general row.
            const VariantModels* row = listed(name);
            if (!row)
                row = rest;
            if (row) {
                EXPECT_EQ(named, std::string(row->variant ? row->variant : "none")) << name;
                continue;
            }
            // A kind given partly by its number of models: an unlisted model names one of those
            // variants or none.
            const bool counted = std::any_of(kind.rows.begin(), kind.rows.end(), [&](const VariantModels& r) {
                // The count is tested first, which keeps rows with a null variant out of the
                // string comparison.
                return r.count >= 0 && named == r.variant;
            });
            EXPECT_TRUE(!variant || counted) << name << ": " << named;
        }
        for (const VariantModels& row : kind.rows)
            if (row.count >= 0) {
                // The map yields 0 for a variant that no model named, so that too shows up as a
                // wrong count.
                EXPECT_EQ(counts[row.variant], row.count) << row.variant;
            }
    }
}

} // namespace
