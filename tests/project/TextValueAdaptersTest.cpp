/*
 * Checks how seven kinds of text-value objects behave on eight terminal models: the records they
 * write and read, the fields offered, validation, defaults and memory sizes. Most tests walk a
 * table whose rows pair a kind with a model. For a row, CurrentModel must come first, because
 * objects take their defaults and limits from the current terminal; then Make builds the object,
 * Fill or a Change alters it, and the result is compared with the row. The last test sends one
 * object of each kind through a whole message between two projects and compares their text forms.
 */
#include "adapters/core/TOTxObject.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectAccessors.h"
#include "model/TTxDynamicRules.h"
#include "model/DTextLibrary.h"
#include "model/DSetupSystemSignals.h"
#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAVJ200_100.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_200.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/TestSettings.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One model of each family.
constexpr TerminalCreator kZav50 = &CreateModel<ZAV50_230>;
constexpr TerminalCreator kZav90 = &CreateModel<ZAV90_100>;
constexpr TerminalCreator kJ700 = &CreateModel<ZAVJ700_100>;
constexpr TerminalCreator kJ700_200 = &CreateModel<ZAVJ700_200>;
constexpr TerminalCreator kJ300 = &CreateModel<ZAVJ300_100>;
constexpr TerminalCreator kTarvik30 = &CreateModel<TARVIK30_400>;
constexpr TerminalCreator kJ200 = &CreateModel<ZAVJ200_100>;
constexpr TerminalCreator kJ50 = &CreateModel<ZAVJ50_100>;
// The same model as kTarvik30, but as the number NewProject takes; the creators above build a bare
// terminal without a project.
constexpr std::uint32_t kTarvik30_400 = 111;

// Makes a freshly created model the current terminal for as long as the struct lives. The member
// order matters: scope is built from model.get(), so model has to be initialised before it, and
// since members are destroyed in reverse, the scope ends while the terminal still exists.
struct CurrentModel
{
    explicit CurrentModel(TerminalCreator create) : model(create()), scope(model.get()) {}
    std::unique_ptr<Terminal> model;
    ScopedCurrentTerminal scope;
};

using Change = std::function<void(DTxFieldObject&)>;

// The lambda copies the key pointer, not its characters, so callers pass string literals, which
// outlive any stored Change. The entry picks one of several fields that share a key: Set("Man", 1,
// 7) sets the eighth flag of a choice.
Change Set(const char* key, double value, int entry = 0)
{
    return [=](DTxFieldObject& object) { object.SetNumber(key, value, entry); };
}

// The text counterpart of Set; value is also held as a bare pointer until the change runs, so it
// too has to be a literal or something equally long-lived.
Change Text(const char* key, const char* value, int entry = 0)
{
    return [=](DTxFieldObject& object) { object.SetFieldText(key, value, entry); };
}

// Applies a and then b to the same object. Nesting gives longer chains: Both(Both(x, y), z) runs
// x, y, z, which is how a check case breaks two rules at once.
Change Both(Change a, Change b)
{
    return [=](DTxFieldObject& object) { a(object), b(object); };
}

// The change for rows that test an object at its defaults; it lets the loops call change without
// asking whether there is one.
void None(DTxFieldObject&) {}

// The current model's text columns.
int Columns()
{
    // Reads the current terminal, so the answer is only meaningful while the CurrentModel of the
    // tested row is alive.
    return GetCurrentTerminal()->GetDisplay()->GetTextCols();
}

// "Positions" at the current model's columns plus more.
Change PastColumns(int more)
{
    // Columns() is called when the change runs, not when the case table is built. The tables are
    // built before the loop installs a row's model, so computing the number earlier would take the
    // columns of the wrong terminal.
    return [=](DTxFieldObject& object) { object.SetNumber("Positions", Columns() + more); };
}

// "Positions" at the current model's text cells plus more.
Change PastCells(int more)
{
    // Looks the display up inside the lambda for the same reason as PastColumns. With more = 0 the
    // object fills the screen exactly, with 1 it is one cell too long, so the two values sit on
    // either side of the limit.
    return [=](DTxFieldObject& object) {
        const TDisplay& display = *GetCurrentTerminal()->GetDisplay();
        object.SetNumber("Positions", display.GetTextCols() * display.GetTextRows() + more);
    };
}

// Builds texts of an exact length for the limit checks, for instance 7 and 8 characters round the
// ZAVJ700_100's limit for a digital text.
Change Repeated(const char* key, char character, std::size_t count, int entry = 0)
{
    return [=](DTxFieldObject& object) { object.SetFieldText(key, std::string(count, character), entry); };
}

// The seven object kinds under test. Failure messages print the enumerator as a number, so Numeric
// appears as 0 and LibText as 6.
enum class Kind { Numeric, Bar, DigText, Choice, Text, DateTime, LibText };

// A new object of the kind at the current model's defaults.
std::unique_ptr<DTxFieldObject> Make(Kind kind)
{
    // Call this only after the row's CurrentModel exists, as the defaults depend on the terminal:
    // a new bar is as long as the text columns on the ZAV50_230 but 20 positions on the
    // ZAVJ300_100. LibText leaves the switch and is made by the final return, so the function
    // returns an object on each path.
    switch (kind) {
    case Kind::Numeric: return std::make_unique<DTxAnaNumeric>();
    case Kind::Bar: return std::make_unique<DTxAnaBar>();
    case Kind::DigText: return std::make_unique<DTxDigText>();
    case Kind::Choice: return std::make_unique<DTxMultipleChoice>();
    case Kind::Text: return std::make_unique<DTxText>();
    case Kind::DateTime: return std::make_unique<DTxDateTime>();
    case Kind::LibText: break;
    }
    return std::make_unique<DTxLibText>();
}

// Every field of the kind away from its defaults, at row 2, column 5.
void Fill(Kind kind, DTxFieldObject& object)
{
    // Row 2 and column 5 differ from each other, so a record that swapped them would not match its
    // golden text.
    object.SetCell({2, 5});
    switch (kind) {
    case Kind::Numeric:
        object.SetFieldText("IO", "D100");
        // The first element is written as std::pair to fix the element type of the list; the
        // braced ones after it convert to that type. Its number is a double, so the others are
        // written as doubles too.
        for (auto [key, value] : {std::pair{"Positions", 6.0}, {"Decimals", 1.0}, {"Man", 1.0}, {"MinValue", -100.0},
                                  {"MaxValue", 900.0}, {"Offset", 0.5}, {"Gain", 2.0}, {"SecurityLevel", 3.0},
                                  {"ZeroFill", 1.0}})
            object.SetNumber(key, value);
        return;
    case Kind::Bar:
        object.SetFieldText("IO", "D100");
        for (auto [key, value] : {std::pair{"Positions", 12.0}, {"MinValue", -100.0}, {"MaxValue", 900.0},
                                  {"Offset", 0.5}, {"Gain", 2.0}, {"Direction", 1.0}})
            object.SetNumber(key, value);
        return;
    case Kind::DigText:
        object.SetFieldText("IO", "M10");
        object.SetFieldText("TextOn", "RUN");
        object.SetFieldText("TextOff", "STOP");
        object.SetNumber("Man", 1);
        object.SetNumber("SecurityLevel", 3);
        return;
    case Kind::Choice:
        // Entries 1 and 2 are further signals that only some families write. The texts fill
        // entries 0, 3 and 7 and leave gaps, so the golden records also show that blank texts keep
        // their place between the first and the last.
        object.SetFieldText("IO", "D100", 0);
        object.SetFieldText("IO", "M11", 1);
        object.SetFieldText("IO", "M12", 2);
        object.SetFieldText("Text", "A", 0);
        object.SetFieldText("Text", "DDD", 3);
        object.SetFieldText("Text", "LAST", 7);
        // The one flag set belongs to entry 3, the entry with the text DDD, so a shift between the
        // texts and their flags would show in the record.
        object.SetNumber("Man", 1, 3);
        object.SetNumber("SecurityLevel", 3);
        return;
    case Kind::Text:
        object.SetFieldText("IO", "D100");
        object.SetNumber("Positions", 12);
        object.SetNumber("Man", 1);
        object.SetNumber("SecurityLevel", 3);
        return;
    case Kind::DateTime:
        // Time is switched off here because a new object has it on; together with Weekday and Date
        // switched on, all three parts differ from their defaults.
        for (auto [key, value] : {std::pair{"Weekday", 1.0}, {"Date", 1.0}, {"Time", 0.0}, {"Man", 1.0},
                                  {"SecurityLevel", 3.0}})
            object.SetNumber(key, value);
        return;
    case Kind::LibText:
        object.SetFieldText("IO", "D100");
        for (auto [key, value] : {std::pair{"No", 4.0}, {"Positions", 12.0}, {"SecurityLevel", 3.0},
                                  {"StartIndex", 10.0}, {"EndIndex", 20.0}})
            object.SetNumber(key, value);
        return;
    }
}

// Returns the bytes the object sends through the current model's adapter. The message has to be
// begun before the object writes into it. A failed write is reported but does not stop the helper,
// so the caller's comparison then shows how far the record got.
std::string Written(DTxFieldObject& object)
{
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    EXPECT_TRUE(object.WriteToTerminal(message));
    return SentData(message);
}

// Finds the adapter through the adapterKind of the object's own kind, so one helper serves all the
// kinds. Tests use it to call what the object does not expose itself, such as ReadFields,
// WritesPosition and GetMemorySize. The model passed should be the current one, since the
// adapter's answers are checked against that model's row.
TOTxObject& AdapterOf(const Terminal& model, const DTxFieldObject& object)
{
    auto* adapter = dynamic_cast<TOTxObject*>(model.GetAdapter(object.GetKind().adapterKind));
    EXPECT_NE(adapter, nullptr);
    return *adapter;
}

// Gives the tests a current project and one profile setting; the terminals they examine are
// created row by row on top of that.
class TextValueAdapters : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before NewProject is used. The profile value is written here
        // so that it is in place before a test creates its ZAVJ50_100, whose text object needs it.
        ShippedDriverProjects::SetUp();
        NewProject(kTarvik30_400);
        Profile::WriteString("General", "J50 Support ASCII", "YES");  // the ZAVJ50_100's text object
    }
    void TearDown() override
    {
        // The test settings, into which SetUp wrote the ZAVJ50_100 value, are reset before the
        // base fixture is torn down, the reverse of the order in SetUp.
        ResetTestSettings();
        ShippedDriverProjects::TearDown();
    }
};

// One expected record. In golden each field ends with a line feed, so two line feeds in a row mean
// a blank field, not the end of the record.
struct GoldenCase
{
    Kind kind;
    TerminalCreator model;
    const char* golden;
};

// Each variant's record of a filled object, byte for byte; reading it back into a new object and
// writing that again gives the same bytes, and the _90 and J families carry the position.
TEST_F(TextValueAdapters, GoldenRecordsReadBackEqual)
{
    // The families differ in field order as well as in content. A digital text sends the off text
    // before the on text: STOP, then RUN. A bar's direction, 1, comes last on the ZAV50_230 and
    // ZAV90_100, but before the 12 positions in the J records. A choice has each text followed by
    // its Y or N flag on the two older models, while the J families send eight texts first and
    // then eight flags as 0 or 1. The ZAVJ700_200 ends its choice record with the security level
    // 3, although it does not offer that field.
    const GoldenCase cases[] = {
        {Kind::Numeric, kZav50, "D100\n2\n6\n1\nY\n-100\n900\n0.5\n2\n"},
        {Kind::Numeric, kZav90, "2\n5\nD100\n2\n6\n1\nY\n-100\n900\n0.5\n2\n"},
        {Kind::Numeric, kJ700, "2\n5\nD100\n2\n6\n1\n1\n-100\n900\n0.5\n2\n"},
        {Kind::Numeric, kJ700_200, "2\n5\nD100\n2\n6\n1\n1\n-100\n900\n0.5\n2\n"},
        {Kind::Numeric, kJ300, "2\n5\nD100\n2\n6\n1\n1\n-100\n900\n0.5\n2\n3\n"},
        {Kind::Numeric, kTarvik30, "2\n5\nD100\n0\n6\n1\n1\n-100\n900\n0.5\n2\n3\n1\n"},
        {Kind::Numeric, kJ200, "2\n5\nD100\n2\n6\n1\n1\n-100\n900\n0.5\n2\n3\n"},
        {Kind::Numeric, kJ50, "2\n5\nD100\n0\n6\n1\n1\n-100\n900\n0.5\n2\n"},
        {Kind::Bar, kZav50, "D100\n2\n12\n-100\n900\n0.5\n2\n1\n"},
        {Kind::Bar, kZav90, "2\n5\nD100\n2\n12\n-100\n900\n0.5\n2\n1\n"},
        {Kind::Bar, kJ700, "2\n5\nD100\n2\n1\n12\n-100\n900\n0.5\n2\n"},
        {Kind::Bar, kJ700_200, "2\n5\nD100\n2\n1\n12\n-100\n900\n0.5\n2\n"},
        {Kind::Bar, kJ300, "2\n5\nD100\n2\n1\n12\n-100\n900\n0.5\n2\n"},
        {Kind::Bar, kTarvik30, "2\n5\nD100\n0\n1\n12\n-100\n900\n0.5\n2\n"},
        {Kind::Bar, kJ200, "2\n5\nD100\n2\n1\n12\n-100\n900\n0.5\n2\n"},
        {Kind::DigText, kZav50, "M10\nY\nSTOP\nRUN\n0\n"},
        {Kind::DigText, kZav90, "2\n5\nM10\nY\nSTOP\nRUN\n0\n"},
        {Kind::DigText, kJ700, "2\n5\nM10\n0\nSTOP\nRUN\n1\n"},
        {Kind::DigText, kJ700_200, "2\n5\nM10\n0\nSTOP\nRUN\n1\n"},
        {Kind::DigText, kJ300, "2\n5\nM10\n0\nSTOP\nRUN\n1\n3\n"},
        {Kind::DigText, kTarvik30, "2\n5\nM10\n0\nSTOP\nRUN\n1\n3\n"},
        {Kind::DigText, kJ200, "2\n5\nM10\n0\nSTOP\nRUN\n1\n3\n"},
        {Kind::DigText, kJ50, "2\n5\nM10\n0\nSTOP\nRUN\n1\n3\n"},
        {Kind::Choice, kZav50, "D100\nM11\nM12\nA\nN\n\nN\n\nN\nDDD\nY\n\nN\n\nN\n\nN\nLAST\nN\n2\n0\n0\n"},
        {Kind::Choice, kZav90, "2\n5\nD100\nM11\nM12\nA\nN\n\nN\n\nN\nDDD\nY\n\nN\n\nN\n\nN\nLAST\nN\n2\n0\n0\n"},
        {Kind::Choice, kJ700, "2\n5\nD100\n2\nM11\n0\nM12\n0\nA\n\n\nDDD\n\n\n\nLAST\n0\n0\n0\n1\n0\n0\n0\n0\n"},
        {Kind::Choice, kJ700_200, "2\n5\nD100\n2\nA\n\n\nDDD\n\n\n\nLAST\n0\n0\n0\n1\n0\n0\n0\n0\n3\n"},
        {Kind::Choice, kJ300, "2\n5\nD100\n2\nA\n\n\nDDD\n\n\n\nLAST\n0\n0\n0\n1\n0\n0\n0\n0\n3\n"},
        {Kind::Choice, kTarvik30, "2\n5\nD100\n0\nA\n\n\nDDD\n\n\n\nLAST\n0\n0\n0\n1\n0\n0\n0\n0\n3\n"},
        {Kind::Choice, kJ200, "2\n5\nD100\n2\nA\n\n\nDDD\n\n\n\nLAST\n0\n0\n0\n1\n0\n0\n0\n0\n3\n"},
        {Kind::Text, kZav50, "D100\n12\nY\n2\n"},
        {Kind::Text, kZav90, "2\n5\nD100\n12\nY\n2\n"},
        {Kind::Text, kJ700, "2\n5\nD100\n2\n12\n1\n"},
        {Kind::Text, kJ700_200, "2\n5\nD100\n2\n12\n1\n"},
        {Kind::Text, kJ300, "2\n5\nD100\n2\n12\n1\n3\n"},
        {Kind::Text, kTarvik30, "2\n5\nD100\n0\n12\n1\n3\n"},
        {Kind::Text, kJ200, "2\n5\nD100\n2\n12\n1\n3\n"},
        {Kind::Text, kJ50, "2\n5\nD100\n0\n12\n1\n"},
        {Kind::DateTime, kZav50, "Y\nY\nN\nY\n"},
        {Kind::DateTime, kZav90, "2\n5\nY\nY\nN\nY\n"},
        {Kind::DateTime, kJ700, "2\n5\n1\n1\n0\n1\n"},
        {Kind::DateTime, kJ700_200, "2\n5\n1\n1\n0\n1\n"},
        {Kind::DateTime, kJ300, "2\n5\n1\n1\n0\n1\n3\n"},
        {Kind::DateTime, kTarvik30, "2\n5\n1\n1\n0\n1\n3\n"},
        {Kind::DateTime, kJ200, "2\n5\n1\n1\n0\n1\n3\n"},
        {Kind::LibText, kJ700_200, "2\n5\nD100\n2\n4\n12\n"},
        {Kind::LibText, kJ300, "2\n5\nD100\n2\n4\n12\n"},
        {Kind::LibText, kTarvik30, "2\n5\nD100\n0\n4\n12\n3\n10\n20\n"},
        {Kind::LibText, kJ200, "2\n5\nD100\n2\n4\n12\n"},
    };
    for (const GoldenCase& c : cases) {
        // Must stay alive for the whole row: creating, writing and reading back all go through
        // this terminal.
        CurrentModel current(c.model);
        SCOPED_TRACE(std::string(current.model->GetModelName()) + " kind " + std::to_string(int(c.kind)));
        const std::unique_ptr<DTxFieldObject> object = Make(c.kind);
        Fill(c.kind, *object);
        const std::string golden = c.golden;
        EXPECT_EQ(Written(*object), golden);

        // The reply is fed from the expected text, not from what was just written, so reading is
        // tested on the right bytes even when the write above failed.
        Received reply(golden);
        const std::unique_ptr<DTxFieldObject> read = Make(c.kind);
        ASSERT_TRUE(read->ReadFromTerminal(reply.message));
        // A model such as the ZAV50_230 sends no row and column, so a read object cannot know its
        // cell; comparing it there would fail for no reason.
        if (AdapterOf(*current.model, *object).WritesPosition()) {
            EXPECT_EQ(read->GetCell(), object->GetCell());
        }
        // Compares records and not objects: fields the family does not carry stay at their
        // defaults in the new object and differ from the filled one, yet do not appear in either
        // record.
        EXPECT_EQ(Written(*read), golden);
    }
}

// The fields each family leaves out; every other field of the kind is offered.
TEST_F(TextValueAdapters, FieldsOfferedByFamily)
{
    // The expected text lists the keys in the order of the object's fields, each followed by one
    // blank, the last one included. An empty text means that the model offers all the fields.
    const struct
    {
        Kind kind;
        TerminalCreator model;
        const char* notOffered;
    } cases[] = {
        {Kind::Numeric, kZav50, "SecurityLevel ZeroFill "},
        {Kind::Numeric, kJ700_200, "SecurityLevel ZeroFill "},
        {Kind::Numeric, kJ300, "ZeroFill "},
        {Kind::Numeric, kTarvik30, ""},
        {Kind::Numeric, kJ50, "Offset Gain Decimals SecurityLevel ZeroFill "},
        {Kind::DigText, kJ700_200, "SecurityLevel "},
        {Kind::DigText, kJ300, ""},
        {Kind::DigText, kJ50, "SecurityLevel "},
        {Kind::Choice, kJ700, "SecurityLevel "},
        {Kind::Choice, kJ700_200, "SecurityLevel "},
        {Kind::Choice, kJ200, ""},
        {Kind::Text, kZav90, "SecurityLevel "},
        {Kind::Text, kJ200, ""},
        {Kind::Text, kJ50, "Man SecurityLevel "},
        {Kind::DateTime, kJ700_200, "SecurityLevel "},
        {Kind::DateTime, kTarvik30, ""},
        {Kind::LibText, kJ300, "SecurityLevel StartIndex EndIndex "},
        {Kind::LibText, kJ200, "SecurityLevel StartIndex EndIndex "},
        {Kind::LibText, kTarvik30, ""},
    };
    for (const auto& c : cases) {
        CurrentModel current(c.model);
        SCOPED_TRACE(current.model->GetModelName());
        const std::unique_ptr<DTxFieldObject> object = Make(c.kind);
        std::string notOffered;
        for (int i = 0; i < object->GetFieldCount(); ++i) {
            const std::string key(object->GetField(i)->GetKeyName());
            // Several fields can share one key, as the texts and flags of a choice do; the search
            // adds such a key only once.
            if (!object->GetField(i)->IsAvailable() && notOffered.find(key) == std::string::npos)
                notOffered += key + " ";
        }
        EXPECT_EQ(notOffered, c.notOffered) << int(c.kind);
    }
}

// One validation case: change is applied to a new object at the model's defaults, so only the
// values it sets can break a rule. A row expecting kValid leaves badField empty.
struct CheckCase
{
    const char* name;
    Kind kind;
    TerminalCreator model;
    Change change;
    int code;
    const char* badField;  // "" when none is named
};

// The object checks in their order, with the limits of each family.
TEST_F(TextValueAdapters, ChecksAndLimitsByFamily)
{
    // Many rows come in pairs round a limit. With 5 positions, 4 decimals are refused and 3 pass.
    // An interval from 10 to 73 holds 73 - 10 + 1 = 64 texts and passes, while 10 to 74 holds 65
    // and fails. For the gain it is the magnitude that counts: -1 is valid, 0 and 1e-38 are not.
    // The row "decimals before min/max" breaks two rules and expects the decimals error, which
    // pins the order of the checks.
    const CheckCase cases[] = {
        {"numeric 5.4", Kind::Numeric, kZav50, Both(Set("Positions", 5), Set("Decimals", 4)), kErrTooLarge, "Decimals"},
        {"numeric 5.3", Kind::Numeric, kZav50, Both(Set("Positions", 5), Set("Decimals", 3)), kValid, ""},
        {"decimals before min/max", Kind::Numeric, kZav50,
         Both(Both(Set("Positions", 5), Set("Decimals", 4)), Set("MaxValue", -40000)), kErrTooLarge, "Decimals"},
        {"min above max", Kind::Numeric, kJ300, Set("MaxValue", -40000), kErrMinNotBelowMax, "MinValue"},
        {"gain 0", Kind::Numeric, kJ700_200, Set("Gain", 0), kErrTooSmall, "Gain"},
        {"gain -1", Kind::Numeric, kJ700_200, Set("Gain", -1), kValid, ""},
        {"gain 1e-38", Kind::Numeric, kJ700_200, Set("Gain", 1e-38), kErrAbsTooSmall, "Gain"},
        {"numeric past the row", Kind::Numeric, kZav50, PastColumns(1), kErrTooLarge, "Positions"},
        {"bar over the screen", Kind::Bar, kZav50, PastCells(1), kErrTooLarge, "Positions"},
        {"bar fills the screen", Kind::Bar, kZav50, PastCells(0), kValid, ""},
        {"bar direction", Kind::Bar, kJ700, Set("Direction", 3), kErrNotValid, "Direction"},
        {"digital blank", Kind::DigText, kJ700, None, kAllStringsBlank, "TextOn"},
        {"digital off text only", Kind::DigText, kJ700, Text("TextOff", "OFF"), kValid, ""},
        {"digital 7 on J700", Kind::DigText, kJ700, Repeated("TextOn", 'x', 7), kValid, ""},
        {"digital 8 on J700", Kind::DigText, kJ700, Repeated("TextOn", 'x', 8), kErrStringTooLong, "TextOn"},
        {"digital 30 on J700_200", Kind::DigText, kJ700_200, Repeated("TextOff", 'x', 30), kValid, ""},
        {"digital 31 on J700_200", Kind::DigText, kJ700_200, Repeated("TextOff", 'x', 31), kErrStringTooLong,
         "TextOff"},
        {"digital 8 on J50", Kind::DigText, kJ50, Repeated("TextOn", 'x', 8), kValid, ""},
        {"digital 9 on J50", Kind::DigText, kJ50, Repeated("TextOn", 'x', 9), kErrStringTooLong, "TextOn"},
        {"digital tab", Kind::DigText, kJ300, Text("TextOn", "a\tb"), kErrInvalidCharacter, "TextOn"},
        {"digital code 200", Kind::DigText, kJ300, Text("TextOn", "a\xC8"), kValid, ""},
        {"digital word signal", Kind::DigText, kJ300, Both(Text("TextOn", "ON"), Text("IO", "D100")), kErrIONotBit,
         "IO"},
        {"choice blank", Kind::Choice, kJ700, None, kAllStringsBlank, "Text"},
        {"choice one text", Kind::Choice, kJ700, Text("Text", "ON", 6), kValid, ""},
        {"choice word signal on J700", Kind::Choice, kJ700, Both(Text("Text", "ON"), Text("IO", "D100")),
         kErrIONotBit, "IO"},
        {"choice bit signal on J300", Kind::Choice, kJ300, Both(Text("Text", "ON"), Text("IO", "M10")), kErrIONotWord,
         "IO"},
        {"choice further signals unchecked", Kind::Choice, kJ700_200,
         Both(Text("Text", "ON"), Text("IO", "D100", 2)), kValid, ""},
        {"choice 31 on J300", Kind::Choice, kJ300, Repeated("Text", 'x', 31, 4), kErrStringTooLong, "Text"},
        {"text 0", Kind::Text, kZav50, Set("Positions", 0), kErrTooSmall, "Positions"},
        {"text over the screen", Kind::Text, kZav50, PastCells(1), kErrTooLarge, "Positions"},
        {"text fills the screen", Kind::Text, kZav50, PastCells(0), kValid, ""},
        {"text 31 from _90", Kind::Text, kZav90, Set("Positions", 31), kErrTooLarge, "Positions"},
        {"text 30 on J300", Kind::Text, kJ300, Set("Positions", 30), kValid, ""},
        {"text past the row on J200", Kind::Text, kJ200, PastColumns(1), kErrTooLarge, "Positions"},
        {"text the row on J50", Kind::Text, kJ50, PastColumns(0), kValid, ""},
        {"date only", Kind::DateTime, kJ300, Both(Set("Time", 0), Set("Date", 1)), kValid, ""},
        {"no part", Kind::DateTime, kJ300, Set("Time", 0), kErrNoOptionSelected, ""},
        {"interval of 64", Kind::LibText, kTarvik30, Both(Set("StartIndex", 10), Set("EndIndex", 73)), kValid, ""},
        {"interval of 65", Kind::LibText, kTarvik30, Both(Set("StartIndex", 10), Set("EndIndex", 74)), kErrOutOfRange,
         "StartIndex"},
        {"interval reversed", Kind::LibText, kTarvik30, Both(Set("StartIndex", 20), Set("EndIndex", 10)),
         kErrMinNotBelowMax, "StartIndex"},
        {"interval above 65535", Kind::LibText, kTarvik30, Set("EndIndex", 65536), kErrTooLarge, "EndIndex"},
        {"library text past the row on J200", Kind::LibText, kJ200, PastColumns(1), kErrOutOfRange, "Positions"},
        {"library text word signal", Kind::LibText, kJ300, Text("IO", "M10"), kErrIONotWord, "IO"},
    };
    for (const CheckCase& c : cases) {
        CurrentModel current(c.model);
        SCOPED_TRACE(c.name);
        const std::unique_ptr<DTxFieldObject> object = Make(c.kind);
        c.change(*object);
        // Starts at -1, an index no field has, so a failure that belongs to no single field, as in
        // the row "no part", can be told from one that names field 0.
        int bad = -1;
        EXPECT_EQ(object->GetRules()->ValidateObject(*object, bad), c.code);
        const DDataField* field = object->GetField(bad);
        // The index is looked at only when a failure is expected; on a valid object whatever it
        // holds is ignored. An index without a field gives the empty name.
        EXPECT_EQ(c.code == kValid || !field ? std::string() : std::string(field->GetKeyName()), c.badField);
    }
}

// The base library text's limit follows the model's languages; a table number must name a table
// once the project has any; 0 positions need the library-index signal blank.
TEST_F(TextValueAdapters, LibraryTextChecksFollowTheProject)
{
    // A new project, so that the text library has no tables when the first table-number check
    // runs.
    DProject& project = NewProject(kTarvik30_400);
    {
        CurrentModel current(kJ300);
        // The limit is worked out from the model the same way the rule depends on it: 150
        // positions where the model has the multi-language adapter, otherwise 40. The checks below
        // then try the limit itself and one more.
        const int limit = current.model->HasAdapterKind(AdapterKind::SetupMultiLanguage) ? 150 : 40;
        DTxLibText text;
        text.SetNumber("Positions", limit);
        int bad = -1;
        EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kValid);
        text.SetNumber("Positions", limit + 1);
        EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kErrOutOfRange);

        // Back to a permitted length, so that from here on the result depends only on the table
        // number.
        text.SetNumber("Positions", 8);
        text.SetNumber("No", 7);
        EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kValid);  // no table at all
        DTextLibraryTable table;
        table.SetNumber(3);
        // The order of the checks matters. Number 7 passed while the library was empty; adding
        // table 3 makes the same number undefined, and only 3 is accepted afterwards.
        ASSERT_NE(project.Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table), nullptr);
        EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kErrUndefinedMessageLibrary);
        text.SetNumber("No", 3);
        EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kValid);
    }
    // The block above has ended, so the ZAVJ300_100 is no longer current. The project still has
    // its table 3, which is why the text below uses that number: a missing table must not hide the
    // result of the positions check.
    CurrentModel current(kTarvik30);
    auto* signals = GetSetupSystemSignals();
    ASSERT_NE(signals, nullptr);
    DTxLibText text;
    text.SetNumber("No", 3);
    text.SetNumber("Positions", 0);
    int bad = -1;
    EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kValid);
    signals->m_ioLibraryIndex.SetText("D200");
    // Makes sure the signal really took the address. If it had stayed blank, 0 positions would
    // still be valid and the last check would fail for a misleading reason.
    ASSERT_FALSE(signals->m_ioLibraryIndex.GetText().empty());
    EXPECT_EQ(text.GetRules()->ValidateObject(text, bad), kErrZeroPositionsWithLibraryIndex);
}

// What a new object holds on each family.
TEST_F(TextValueAdapters, DefaultsByFamily)
{
    // A marker, far above the real values in the table, for defaults that depend on the terminal.
    // It is replaced by Columns() inside the loop, where the row's model is current.
    constexpr double kByColumns = 1e9;
    const struct
    {
        Kind kind;
        TerminalCreator model;
        const char* key;
        double value;  // kByColumns: the model's text columns
    } cases[] = {
        {Kind::Numeric, kJ300, "Positions", 5},      {Kind::Numeric, kJ300, "MinValue", -32768},
        {Kind::Numeric, kJ300, "MaxValue", 32767},   {Kind::Numeric, kJ300, "Gain", 1},
        {Kind::Bar, kZav50, "Positions", kByColumns}, {Kind::Bar, kJ700, "Positions", kByColumns},
        {Kind::Bar, kJ300, "Positions", 20},         {Kind::Bar, kTarvik30, "Positions", 20},
        {Kind::Bar, kJ300, "MaxValue", 100},         {Kind::Bar, kJ300, "Direction", 2},
        {Kind::Text, kJ50, "Positions", 8},          {Kind::DateTime, kJ700, "Time", 1},
        {Kind::DateTime, kJ700, "Date", 0},          {Kind::DateTime, kJ700, "Weekday", 0},
        {Kind::LibText, kTarvik30, "Positions", 0},
    };
    for (const auto& c : cases) {
        CurrentModel current(c.model);
        SCOPED_TRACE(std::string(current.model->GetModelName()) + " " + c.key);
        EXPECT_EQ(Make(c.kind)->GetNumber(c.key), c.value == kByColumns ? Columns() : c.value);
    }
}

// One cut record with what ReadFields must return, 1 for success and 0 for failure, and the one
// field to look at afterwards. The entry matters only for keys with several fields, such as Man of
// a choice.
struct ShortCase
{
    Kind kind;
    TerminalCreator model;
    const char* data;
    int result;
    const char* key;
    double value;
    int entry = 0;
};

// Records cut short: a J reader keeps the defaults (the bar its read defaults) of what is missing;
// the library text fails without its position and a _90 reader without its column; a bar's
// direction code other than 1 reads as "Right"; the J300 numeric takes a zero fill it does not
// offer when the record carries one.
TEST_F(TextValueAdapters, ShortRecordsReadBackWithDefaults)
{
    // The objects are filled before reading, so a default found afterwards was put there by the
    // reader. The ZAVJ700_200 numeric goes from 6 positions back to 5 when its record stops after
    // the signal. The ZAV90_100 numeric fails on the missing column and keeps the filled 6. The
    // library text also fails without its position, but has already gone from 12 positions to 0.
    const ShortCase cases[] = {
        {Kind::Numeric, kJ700_200, "2\n5\nD100\n2\n", 1, "Positions", 5},
        {Kind::Numeric, kJ700_200, "2\n5\nD100\n2\n", 1, "Gain", 1},
        {Kind::Numeric, kTarvik30, "2\n5\nD100\n0\n6\n1\n1\n-100\n900\n0.5\n2\n3\n", 1, "ZeroFill", 0},
        {Kind::Numeric, kZav90, "2\n", 0, "Positions", 6},
        {Kind::Numeric, kJ300, "2\n5\nD100\n2\n6\n1\n1\n-100\n900\n0.5\n2\n3\n1\n", 1, "ZeroFill", 1},
        {Kind::Bar, kJ700, "2\n5\nD100\n2\n", 1, "MinValue", -32768},
        {Kind::Bar, kJ700, "2\n5\nD100\n2\n", 1, "MaxValue", 32767},
        {Kind::Bar, kZav50, "D100\n2\n12\n-100\n900\n0.5\n2\n7\n", 1, "Direction", 2},
        {Kind::DigText, kJ300, "2\n5\nM10\n0\nSTOP\n", 1, "Man", 0},
        {Kind::Choice, kJ300, "2\n5\nD100\n2\nA\n", 1, "Man", 0, 3},
        {Kind::Text, kJ200, "2\n5\nD100\n2\n12\n\n\n", 1, "Man", 0},
        {Kind::DateTime, kJ300, "2\n5\n1\n1\n0\n1\n", 1, "SecurityLevel", 0},
        {Kind::LibText, kTarvik30, "", 0, "Positions", 0},
        {Kind::LibText, kTarvik30, "2\n", 0, "Positions", 0},
        {Kind::LibText, kTarvik30, "2\n5\n", 1, "Positions", 0},
    };
    for (const ShortCase& c : cases) {
        CurrentModel current(c.model);
        SCOPED_TRACE(std::string(current.model->GetModelName()) + " " + c.data);
        const std::unique_ptr<DTxFieldObject> object = Make(c.kind);
        Fill(c.kind, *object);
        Received reply(c.data);
        // Both start at 9, a value none of the records holds, so the zeros expected below can only
        // come from the reader.
        std::uint32_t row = 9;
        std::uint32_t column = 9;
        // Calls the adapter directly and not the object's ReadFromTerminal, because the test needs
        // the result code and the row and column as the reader left them.
        EXPECT_EQ(AdapterOf(*current.model, *object).ReadFields(reply.message, *object, row, column), c.result);
        EXPECT_EQ(object->GetNumber(c.key, c.entry), c.value) << c.key;
        // With an empty record the library text reader fails, yet it must still have set row and
        // column to 0.
        if (c.kind == Kind::LibText && *c.data == '\0') {
            EXPECT_EQ(row, 0u);
            EXPECT_EQ(column, 0u);
        }
    }
}

// One expected size, split in two: size is the fixed part, and references counts the I/O
// references, whose cost depends on the model and is added in the loop.
struct SizeCase
{
    const char* name;
    Kind kind;
    TerminalCreator model;
    Change change;
    std::uint32_t size;
    std::uint32_t references = 0;  // differing I/O references, each the model's reference size + 1
};

// Old families count a constant; the J families 1, the two overheads of 2 and 1 at the defaults,
// and each differing field's term (3 a row, an I/O reference the model's size + 1, 5 a decimal, 2 a number or
// flag, a text its transfer length + 2, a choice's text its length + 3); kinds that ask the model
// count nothing on the ZAVJ50_100.
TEST_F(TextValueAdapters, SizesByFamily)
{
    // Changes the row alone, so a counted size rises by a single term, from 6 to 9 on the
    // ZAVJ700_200.
    const auto row = [](DTxFieldObject& object) { object.SetRow(1); };
    // Sizes in the J families are the 6 of an object at its defaults plus one term for each
    // difference. The digital text RUN gives 6 + 3 + 2 = 11, and the choice text ABC gives 6 + 3 +
    // 3 = 12. A new bar already costs 16, because its minimum and maximum differ from the read
    // defaults that sizes are measured against: 6 + 5 + 5. Setting them to -32768 and 32767 brings
    // it down to 6, and turning the direction to 1 adds 2.
    const SizeCase cases[] = {
        {"numeric base", Kind::Numeric, kZav50, row, 32},
        {"numeric _90", Kind::Numeric, kZav90, row, 32},
        {"numeric defaults", Kind::Numeric, kJ700_200, None, 6},
        {"numeric row", Kind::Numeric, kJ700_200, row, 9},
        {"numeric I/O", Kind::Numeric, kJ700_200, Text("IO", "D100"), 6, 1},
        {"numeric minimum", Kind::Numeric, kJ700_200, Set("MinValue", 0), 11},
        {"numeric decimals", Kind::Numeric, kJ700_200, Set("Decimals", 1), 8},
        {"numeric security level offered", Kind::Numeric, kJ300, Set("SecurityLevel", 3), 8},
        {"numeric security level not offered", Kind::Numeric, kJ700_200, Set("SecurityLevel", 3), 6},
        {"numeric zero fill", Kind::Numeric, kTarvik30, Set("ZeroFill", 1), 8},
        {"numeric uncounted", Kind::Numeric, kJ50, row, 0},
        {"bar base", Kind::Bar, kZav50, None, 31},
        {"bar at the edit defaults", Kind::Bar, kJ700, None, 16},
        {"bar at the read defaults", Kind::Bar, kJ700, Both(Set("MinValue", -32768), Set("MaxValue", 32767)), 6},
        {"bar left", Kind::Bar, kJ300,
         Both(Both(Set("MinValue", -32768), Set("MaxValue", 32767)), Set("Direction", 1)), 8},
        {"digital base", Kind::DigText, kZav50, None, 27},
        {"digital _90", Kind::DigText, kZav90, None, 28},
        {"digital text", Kind::DigText, kJ300, Text("TextOn", "RUN"), 11},
        {"digital uncounted", Kind::DigText, kJ50, Text("TextOn", "RUN"), 0},
        {"choice base", Kind::Choice, kZav50, None, 88},
        {"choice _90", Kind::Choice, kZav90, None, 91},
        {"choice text", Kind::Choice, kJ300, Text("Text", "ABC", 5), 12},
        {"choice flag", Kind::Choice, kJ300, Set("Man", 1, 7), 8},
        {"choice second signal", Kind::Choice, kJ700, Text("IO", "M11", 1), 6, 1},
        {"choice second signal with a level", Kind::Choice, kJ300, Text("IO", "M11", 1), 6},
        {"text base", Kind::Text, kZav50, None, 13},
        {"text _90", Kind::Text, kZav90, None, 14},
        {"text security level", Kind::Text, kJ200, Set("SecurityLevel", 2), 8},
        {"text counted on the J50", Kind::Text, kJ50, Set("Positions", 4), 8},
        {"date base", Kind::DateTime, kZav90, None, 11},
        {"date weekday", Kind::DateTime, kJ700, Set("Weekday", 1), 8},
        {"library number", Kind::LibText, kJ700_200, Set("No", 4), 9},
        {"library interval", Kind::LibText, kTarvik30, Set("StartIndex", 4), 9},
        {"library positions", Kind::LibText, kJ200, Set("Positions", 4), 8},
    };
    for (const SizeCase& c : cases) {
        CurrentModel current(c.model);
        SCOPED_TRACE(c.name);
        const std::unique_ptr<DTxFieldObject> object = Make(c.kind);
        c.change(*object);
        // Taken from the row's own model, as the reference size may differ between terminals; the
        // added 1 belongs to each reference and not to the object.
        const auto reference = std::uint32_t(current.model->GetIOReferenceSize()) + 1;
        EXPECT_EQ(AdapterOf(*current.model, *object).GetMemorySize(*object), c.size + c.references * reference);
    }
}

// Without an object: the old constant, 6 in the J families, 0 where a kind that asks the model
// meets one that counts no object memory.
TEST_F(TextValueAdapters, DefaultSizeWithoutAnObject)
{
    // Kinds differ on the ZAVJ50_100: the numeric and the digital text ask the model and get 0,
    // while the text object does not ask and keeps its 6.
    const struct
    {
        Kind kind;
        TerminalCreator model;
        std::uint32_t size;
    } cases[] = {
        {Kind::Numeric, kZav50, 32}, {Kind::Numeric, kJ300, 6},  {Kind::Numeric, kJ50, 0},
        {Kind::Bar, kJ200, 6},       {Kind::DigText, kJ50, 0},   {Kind::Choice, kZav90, 91},
        {Kind::Text, kJ50, 6},       {Kind::DateTime, kZav50, 11}, {Kind::LibText, kJ200, 6},
    };
    for (const auto& c : cases) {
        CurrentModel current(c.model);
        SCOPED_TRACE(current.model->GetModelName());
        // The temporary object serves only to find the adapter for the kind; GetDefaultMemorySize
        // itself is given no object.
        EXPECT_EQ(AdapterOf(*current.model, *Make(c.kind)).GetDefaultMemorySize(), c.size) << int(c.kind);
    }
}

// Writes the object to a text file held in memory and returns the content. Comparing these forms
// covers what the object stores, position included, where Written shows only what one model's
// record carries.
std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// A project's text objects of every value kind go out through the adapters its model creates,
// each behind its tag, and come back by their tags into equal objects.
TEST_F(TextValueAdapters, ProjectObjectsDownloadAndUploadEqual)
{
    DProject& project = NewProject(kTarvik30_400);
    std::vector<std::unique_ptr<DTxFieldObject>> objects;
    // This order is relied on further down: objects[3] is the choice, and the expected tags are
    // listed in the same sequence.
    for (Kind kind : {Kind::Numeric, Kind::Bar, Kind::DigText, Kind::Choice, Kind::Text, Kind::DateTime,
                      Kind::LibText}) {
        objects.push_back(Make(kind));
        Fill(kind, *objects.back());
    }
    // With a security level one signal chooses the text: the record carries only it.
    objects[3]->SetFieldText("IO", "", 1);
    objects[3]->SetFieldText("IO", "", 2);
    // The message learns its project before it is begun and before any object writes to it.
    ScriptedMessage link;
    link.message.SetProject(&project);
    link.message.BeginMessage(kCodeBlock);
    const Terminal& model = *project.GetTerminal();
    std::vector<std::string> tags;
    std::vector<std::string> before;
    for (const auto& object : objects) {
        tags.push_back(KindTagOf(model, object->GetType()));
        // The text form is taken before sending, as the expected side of the final comparison.
        // Each object then goes out as tag, record and group end, and the reading loop below
        // depends on exactly this framing.
        before.push_back(TextForm(*object));
        ASSERT_TRUE(link.message.PutRecordTag(tags.back()));
        ASSERT_TRUE(object->WriteToTerminal(link.message));
        ASSERT_TRUE(link.message.PutGroupEnd());
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"TA", "TB", "TD", "TM", "TE", "TT", "XT"}));
    ASSERT_TRUE(link.message.SendAndConfirm(0, false));

    // The upload goes into a second, new project, so nothing read back can come from the first
    // one; what is expected is already held as text in before.
    DProject& other = NewProject(kTarvik30_400);
    TransferMessage reply;
    reply.SetProject(&other);
    // Only the first frame is parsed, so the seven records have to fit into one frame for the
    // comparison to hold.
    ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
    std::vector<std::string> after;
    std::string tag;
    while (reply.GetField(tag)) {
        // The tag alone decides which object is created: the terminal of the receiving project
        // turns it into a type, without help from the Kind list used for sending.
        const std::unique_ptr<DBase> object = CreateObjectOfType(other.GetTerminal()->GetTypeForTag(tag));
        ASSERT_NE(object, nullptr) << tag;
        ASSERT_TRUE(object->ReadFromTerminal(reply)) << tag;
        after.push_back(TextForm(*object));
        // Moves to the next record's tag. Without it, whatever the object left unread, or the
        // group end itself, would be taken for a tag in the next round.
        reply.SkipPastGroupEnd();
    }
    // Compares number, order and content at once: a lost record, a swapped pair or a single
    // changed field makes the lists differ.
    EXPECT_EQ(after, before);
}

} // namespace
