/*
 * Runs event, digital, analog, size and move functions through the records a terminal message
 * carries and through the memory count, on several terminal models. ProjectFor makes the project
 * whose terminal does the work, and the rectangle's adapter is replaced there so that the object's
 * own record stays two fields long. A test then hangs functions on a rectangle, writes it into a
 * TransferMessage, parses the sent bytes into a second message and rebuilds the objects from their
 * tags. The tests share the count that hands out download object numbers, so it has to be reset
 * before numbers can be expected.
 */
#include "adapters/core/TObject.h"
#include "adapters/graphics/TOFunction.h"
#include "core/Archive.h"
#include "core/DFuncContainer.h"
#include "core/DownloadCounter.h"
#include "core/ObjectTypeTable.h"
#include "model/DEvent.h"
#include "model/DFunc.h"
#include "model/DGrRectangle.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/StandInCreators.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Model ids as CreateTerminal and NewProject take them. The first four have function records;
// kTarvik30_300 serves as the model whose terminal has no handler for functions.
constexpr std::uint32_t kTarvik30_410 = 117;
constexpr std::uint32_t kTarvik70_410 = 123;
constexpr std::uint32_t kTarvik90_400 = 115;
constexpr std::uint32_t kTarvik41_420 = 133;
constexpr std::uint32_t kTarvik30_300 = 102;

// The object's record as a graphic kind's adapter writes it: its tag and its number. It stands in
// for the rectangle's own adapter.
class StandInRectangle : public TObject
{
public:
    using TObject::TObject;
    // Writes no function records, so whatever follows the number in a test's data was added
    // outside this adapter. If the tag cannot be put, the number is not tried and the result is 0.
    int WriteObject(TransferMessage& message, DBase& object) override
    {
        return message.PutRecordTag("SQ") && message.PutUShort(object.GetObjectId().GetValue());
    }
    // The caller must have taken the tag already, as ReadRecords does; only the number is left to
    // read here.
    int ReadObject(TransferMessage& message, DBase& object) override
    {
        std::uint32_t number = 0;
        message.GetUInt(number);
        object.GetObjectId().SetValue(number);
        return 1;
    }
};

// Searches the levels from 0 upwards and returns the first field with the key, or null when no
// level has it. The pointer goes into the object and must not outlive it.
DDataField* FieldOf(DBase& object, std::string_view key)
{
    // The enumerator is declared in the loop condition, so the first level that has none ends the
    // search.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int index = 0; DBase::GetFieldRef(object, enumerator, index, ref); ++index)
            if (ref.field->GetKeyView() == key)
                return ref.field;
    }
    return nullptr;
}

// Sets fields by key from "key=value" pairs.
template <class Function>
std::unique_ptr<DBase> Make(std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    auto function = std::make_unique<Function>();
    for (const auto& [key, value] : values) {
        // A misspelt key fails the test but not the loop: the remaining pairs are still set, and
        // the check below keeps the null from being used. An ASSERT would not compile here, since
        // it needs a function returning void.
        DDataField* field = FieldOf(*function, key);
        EXPECT_NE(field, nullptr) << key;
        if (field)
            field->SetText(value);
    }
    return function;
}

// The event name and condition are fixed, which is why the expected event records here open with
// INPVAL and >5. Only the action and its two parameters vary.
std::unique_ptr<DBase> Event(std::string_view action, std::string_view parameter, std::string_view parameter2)
{
    auto event = std::make_unique<DEvent>();
    event->m_eventName.SetText("INPVAL");
    event->m_conditionValue.SetText(">5");
    // Name, condition and action are all set before IsIOCondition is asked, so that it answers for
    // the finished event. The first parameter then goes either to the I/O field or to the plain
    // parameter field: M10 of DIGIO and 3 of BEEP take the same place in the record.
    event->m_action.SetText(action);
    if (event->IsIOCondition())
        event->m_io.SetText(parameter);
    else
        event->m_parameter.SetText(parameter);
    event->m_parameter2.SetText(parameter2);
    return event;
}

// Every field a function's record carries, as text, for comparing one read back.
std::string Fields(DBase& function)
{
    // The object number is put in by hand, ahead of the levels the loop lists, so that a function
    // read back with another object's number compares unequal.
    std::string text = "ObjectId=" + function.GetObjectId().GetText() + ";";
    for (int level = 0; FieldEnumerator enumerator = function.GetFieldEnumerator(level); ++level) {
        // The last level is recognised by asking for the one after it: of levels 0 and 1, only
        // level 0 is listed.
        if (!function.GetFieldEnumerator(level + 1))
            break;  // the DBase level: time stamps and documentation do not travel
        FieldRef ref;
        for (int index = 0; DBase::GetFieldRef(function, enumerator, index, ref); ++index)
            text += std::string(ref.field->GetKeyView()) + "=" + ref.field->GetText() + ";";
    }
    return text;
}

// An object with every kind of function, as a graphic block holds it.
std::unique_ptr<DGrRectangle> RectangleWith(std::vector<std::unique_ptr<DBase>> functions)
{
    auto rectangle = std::make_unique<DGrRectangle>(10, 20, 30, 40);
    auto container = std::make_unique<DFuncContainer>();
    // Ownership passes from the vector to the container and then to the rectangle, so a test that
    // needs the functions again has to go through GetFuncContainer.
    for (auto& function : functions)
        container->AddTail(std::move(function));
    rectangle->SetFuncContainer(std::move(container));
    return rectangle;
}

// The order here is the order of the records in the golden text, so a function added or moved
// needs the same change there. Most values within a function differ, so that two swapped fields
// show up.
std::vector<std::unique_ptr<DBase>> EveryKind()
{
    std::vector<std::unique_ptr<DBase>> functions;
    functions.push_back(Event("DIGIO", "M10", "1"));
    functions.push_back(Event("BEEP", "3", ""));
    functions.push_back(Make<DDigProp>({{"PropertyName", "SHOW"}, {"IO", "M11"}, {"OffValue", "0"}, {"OnValue", "1"}}));
    functions.push_back(Make<DAnaProp>({{"PropertyName", "FGCOLOR"}, {"IO", "D12"}, {"Length", "4"}}));
    functions.push_back(Make<DSizeFunc>({{"IO_X", "D20"}, {"IO_Y", "D21"}, {"MinX", "1"}, {"MinY", "2"},
                                         {"MaxX", "300"}, {"MaxY", "200"}, {"ValLow_X", "10"}, {"ValHigh_X", "1000"},
                                         {"ValLow_Y", "20"}, {"ValHigh_Y", "2000"}}));
    // Must stay directly behind the size function's push_back, because it reaches the function as
    // the last element. Origin 3 is sent as corner code 2.
    static_cast<DSizeFunc&>(*functions.back()).GetOrigin().SetValue(3);  // UpperRight
    functions.push_back(Make<DMoveFunc>({{"IO_X", "D30"}, {"IO_Y", "D31"}, {"X1", "5"}, {"Y1", "6"}, {"X2", "50"},
                                         {"Y2", "60"}, {"ValLow_X", "0"}, {"ValHigh_X", "100"}, {"ValLow_Y", "7"},
                                         {"ValHigh_Y", "700"}}));
    return functions;
}

// Reads what the graphic block's reader reads: the object's record, then each function record by
// its tag, until the data ends.
struct ReadBack
{
    std::uint32_t objectNumber = 0;
    std::vector<std::unique_ptr<DBase>> functions;
};

// Expects one object's record at the start, followed by function records only. Failures are
// recorded without leaving the function, so the caller gets what was read up to then.
ReadBack ReadRecords(TransferMessage& reply, Terminal& terminal)
{
    ReadBack back;
    std::string tag;
    reply.GetString(tag);
    EXPECT_EQ(tag, "SQ");
    DGrRectangle object;
    EXPECT_TRUE(object.ReadFromTerminal(reply));
    back.objectNumber = object.GetObjectId().GetValue();
    // A function record begins with the group end character, which has to be skipped before its
    // tag can be read. The loop ends when there is no further one.
    while (reply.SkipPastGroupEnd()) {
        reply.GetString(tag);
        // The tag gives a type through the terminal and the type gives an empty object, which then
        // reads its own fields.
        std::unique_ptr<DBase> function = CreateObjectOfType(terminal.GetTypeForTag(tag));
        // An unknown tag ends the reading. The list then stays shorter than the one written, and
        // the caller's size check stops the test.
        if (!function) {
            ADD_FAILURE() << "no function of tag " << tag;
            break;
        }
        EXPECT_TRUE(function->ReadFromTerminal(reply));
        back.functions.push_back(std::move(function));
    }
    return back;
}

// Projects of the models with dynamics, made as File/New makes them, whose rectangles are written
// by the stand-in (their own adapter is another family's).
class DynamicsRecords : public ShippedDriverProjects
{
protected:
    DProject& ProjectFor(std::uint32_t modelId)
    {
        // The terminal made here only tells under which variant name the model's rectangle adapter
        // goes; the project is made separately below.
        const char* variant = CreateTerminal(modelId)->GetAdapterVariantName(AdapterKind::GrRectangle);
        m_standIns.Replace(variant, &CreateAdapter<StandInRectangle>);
        // Numbering starts again for every model, so the first object with functions gets number 1
        // and one golden text serves them all.
        ResetDownloadObjectIds();
        return NewProject(modelId);
    }

    // A member, so that the replacements for several models gather in one object that lives as
    // long as the test.
    StandInCreators m_standIns;
};

// The records of every kind, byte for byte, the same on each family; read back by their tags they
// come with the object's number and equal fields.
TEST_F(DynamicsRecords, EveryKindWritesItsGoldenRecordAndReadsItBack)
{
    // Every field ends with a newline and # opens a function record; an empty field keeps its
    // line, as BEEP's second parameter does. The object's number 1 comes after the condition in an
    // event, after the I/O in a property and after both I/Os in a size or move function. In #SZ, 1
    // and 2 are the minimum, 300 and 200 the maximum, 10 and 20 the low values, 1000 and 2000 the
    // high ones, and the last 2 is the corner code.
    const std::string golden = "SQ\n1\n"
                               "#EV\nINPVAL\n>5\n1\nDIGIO\nM10\n1\n"
                               "#EV\nINPVAL\n>5\n1\nBEEP\n3\n\n"
                               "#DP\nM11\n1\nSHOW\n0\n1\n"
                               "#AP\nD12\n1\nFGCOLOR\n4\n"
                               "#SZ\nD20\nD21\n1\n1\n2\n300\n200\n10\n20\n1000\n2000\n2\n"
                               "#MA\nD30\nD31\n1\n5\n6\n50\n60\n0\n7\n100\n700\n";
    for (const std::uint32_t modelId : {kTarvik30_410, kTarvik70_410, kTarvik90_400, kTarvik41_420}) {
        DProject& project = ProjectFor(modelId);
        Terminal& terminal = *project.GetTerminal();
        SCOPED_TRACE(terminal.GetModelName());
        auto rectangle = RectangleWith(EveryKind());

        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        ASSERT_TRUE(rectangle->WriteToTerminal(message));
        EXPECT_EQ(SentData(message), golden);

        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
        const ReadBack back = ReadRecords(reply, terminal);
        EXPECT_EQ(back.objectNumber, 1u);
        const auto& written = rectangle->GetFuncContainer()->Children();
        // Has to be an ASSERT: the loop below steps through both lists together and would run past
        // the end of a shorter one.
        ASSERT_EQ(back.functions.size(), written.size());
        auto read = back.functions.begin();
        for (const auto& function : written)
            EXPECT_EQ(Fields(**read++), Fields(*function));
    }
}

// Objects are numbered in download order only when they carry functions; a block of three objects
// reads back with each function beside its own object's number.
TEST_F(DynamicsRecords, OnlyObjectsWithFunctionsAreNumberedAndTheirFunctionsCarryTheNumber)
{
    DProject& project = ProjectFor(kTarvik90_400);
    std::vector<std::unique_ptr<DBase>> first, second;
    first.push_back(Event("RUNMACRO", "", "4"));
    second.push_back(Make<DDigProp>({{"PropertyName", "SHOW"}, {"IO", "M1"}}));
    second.push_back(Make<DMoveFunc>({{"IO_X", "D1"}}));
    const auto plain = std::make_unique<DGrRectangle>(0, 0, 5, 5);
    plain->GetObjectId().SetValue(9);  // left from an earlier download
    const auto numbered = RectangleWith(std::move(first));
    const auto next = RectangleWith(std::move(second));

    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    for (DGrRectangle* object : {plain.get(), numbered.get(), next.get()})
        ASSERT_TRUE(object->WriteToTerminal(message));
    // Writing sets the number. The plain rectangle loses its old 9 and uses up no number, so the
    // next two get 1 and 2 although they are second and third in the block.
    EXPECT_EQ(plain->GetObjectId().GetValue(), 0u);
    EXPECT_EQ(numbered->GetObjectId().GetValue(), 1u);
    EXPECT_EQ(next->GetObjectId().GetValue(), 2u);

    // The frame is built after the last write and before the bytes are taken, since ParseFrame
    // needs it complete.
    message.BuildFrame();
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
    std::string tag;
    // The plain rectangle's record is read outside the loop, to check its 0; that is why the
    // expected list starts with the second object.
    reply.GetString(tag);
    DGrRectangle object;
    ASSERT_TRUE(object.ReadFromTerminal(reply));
    EXPECT_EQ(object.GetObjectId().GetValue(), 0u);
    std::vector<std::pair<std::string, std::uint32_t>> records;
    while (reply.PeekByte() != 0) {
        // Only function records have a group end in front. An object's record follows the previous
        // one directly, so the character is skipped only where it stands.
        if (reply.PeekByte() == reply.GetGroupEnd())
            reply.SkipPastGroupEnd();
        reply.GetString(tag);
        std::unique_ptr<DBase> read = CreateObjectOfType(project.GetTerminal()->GetTypeForTag(tag));
        if (!read)
            read = std::make_unique<DGrRectangle>();
        ASSERT_TRUE(read->ReadFromTerminal(reply));
        records.emplace_back(tag, read->GetObjectId().GetValue());
    }
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"SQ", 1}, {"EV", 1}, {"SQ", 2}, {"DP", 2}, {"MA", 2}};
    EXPECT_EQ(records, expected);
}

// A macro's events have no object: they go with number 0 whatever the count stands at.
TEST_F(DynamicsRecords, AMacrosEventGoesWithObjectIdZero)
{
    // Called for the state it sets up; the event finds its adapter without being handed the
    // project.
    ProjectFor(kTarvik70_410);
    // The count is moved on and the event gets a 4 of its own, so the 0 in the record shows that
    // neither was used.
    NextDownloadObjectId();
    const auto event = Event("ANAIO", "D7", "25");
    event->GetObjectId().SetValue(4);
    TransferMessage message;
    message.BeginMessage(kCodeMacro);
    ASSERT_TRUE(event->WriteToTerminal(message));
    EXPECT_EQ(SentData(message), "#EV\nINPVAL\n>5\n0\nANAIO\nD7\n25\n");
}

// Field 4 to 6 of a macro call, and the corner code of a size function, both ways.
TEST_F(DynamicsRecords, MacroCallsAndCornerCodesGoBothWays)
{
    Terminal& terminal = *ProjectFor(kTarvik30_410).GetTerminal();
    const auto macroCall = Event("RUNMACRO", "", "12");
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    // The handler is called directly, without an object around the event, and the event's own
    // number is still 0.
    ASSERT_TRUE(terminal.GetObjectHandler(kTypeEvent)->WriteObject(message, *macroCall));
    // Action and macro number travel as one field, MACRO12, and both parameter fields are sent as
    // 0. Reading takes the 12 apart again into the second parameter, while the first comes back as
    // 0 rather than empty.
    EXPECT_EQ(SentData(message), "#EV\nINPVAL\n>5\n0\nMACRO12\n0\n0\n");
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
    // No object's record stands in front, so the data opens with the event's group end.
    ASSERT_EQ(reply.SkipPastGroupEnd(), 1);
    std::string tag;
    reply.GetString(tag);
    DEvent event;
    ASSERT_TRUE(event.ReadFromTerminal(reply));
    EXPECT_TRUE(event.IsRunMacro());
    EXPECT_EQ(event.m_parameter2.GetText(), "12");
    EXPECT_EQ(event.m_parameter.GetText(), "0");
    EXPECT_EQ(reply.GetBytesLeft(), 0u);

    struct Corner { std::uint32_t origin; int code; std::uint32_t readBack; };
    // Origins 1 to 4 go as codes 0 to 3, one less. Values outside that range, here 0 and 9, go as
    // code 0 and therefore come back as 1.
    const Corner corners[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {0, 0, 1}, {9, 0, 1}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.origin);
        EXPECT_EQ(TOSizeFunc::OriginToCode(corner.origin), corner.code);
        DSizeFunc size;
        EXPECT_EQ(TOSizeFunc::CodeToOrigin(corner.code, size.GetOrigin()), corner.readBack);
    }
    for (const int code : {-1, 4, 7}) {
        DSizeFunc size;
        // Starts at 3 so that the 1 found afterwards must have been stored by the call, not left
        // over.
        size.GetOrigin().SetValue(3);
        EXPECT_EQ(TOSizeFunc::CodeToOrigin(code, size.GetOrigin()), 1u);
        EXPECT_EQ(size.GetOrigin().GetValue(), 1u);
    }
}

// Counted sizes on a model whose I/O references take 18 bytes (h = 2 + 2).
TEST_F(DynamicsRecords, FunctionsCountTheirFieldsAndTheObjectCarriesThem)
{
    ProjectFor(kTarvik90_400);
    struct SizeCase { const char* name; std::unique_ptr<DBase> function; std::uint32_t size; };
    // An empty function counts 1 + 3 + 1 + 4 = 9, and fields that are set add to that: a text its
    // length plus 3, an I/O reference 18 + 1, a number 3, a changed origin 2. The digital property
    // is 9 + 7 for SHOW + 19 for M1 + 5 for the text 12, which makes 40.
    SizeCase cases[] = {
        {"empty digital property", Make<DDigProp>({}), 1 + 3 + 1 + 4},
        {"digital property", Make<DDigProp>({{"PropertyName", "SHOW"}, {"IO", "M1"}, {"OnValue", "12"}}),
         1 + 7 + 3 + 19 + 5 + 1 + 4},
        {"empty analog property", Make<DAnaProp>({}), 1 + 3 + 1 + 4},
        {"analog property", Make<DAnaProp>({{"PropertyName", "X"}, {"IO", "D1"}, {"Length", "2"}}),
         1 + 4 + 3 + 19 + 3 + 1 + 4},
        {"empty event", std::make_unique<DEvent>(), 1 + 3 + 1 + 4},
        {"event", Event("RUNMACRO", "", "12"), 1 + 9 + 5 + 3 + 11 + 5 + 1 + 4},
        {"new size function", Make<DSizeFunc>({}), 1 + 3 + 1 + 4},
        {"size function", Make<DSizeFunc>({{"IO_Y", "D2"}, {"MaxY", "7"}}), 1 + 19 + 3 + 3 + 2 + 1 + 4},
        {"new move function", Make<DMoveFunc>({}), 1 + 3 + 1 + 4},
        {"move function", Make<DMoveFunc>({{"IO_X", "D2"}, {"X1", "1"}, {"ValHigh_Y", "9"}}),
         1 + 19 + 3 + 3 + 3 + 1 + 4},
    };
    // Index 7 is the row named size function; a row inserted before it shifts the index. The
    // origin accounts for the 2 in that row's sum.
    static_cast<DSizeFunc&>(*cases[7].function).GetOrigin().SetValue(4);  // LowerRight
    std::uint32_t total = 0;
    std::vector<std::unique_ptr<DBase>> functions;
    for (SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.function->GetAdapter()->GetMemorySize(*c.function), c.size);
        // Measured and added up before the function is moved away, which leaves the row's pointer
        // null. The ten rows come to 226.
        total += c.size;
        functions.push_back(std::move(c.function));
    }
    const auto rectangle = RectangleWith(std::move(functions));
    rectangle->RecalcSize();
    EXPECT_EQ(rectangle->GetFuncContainer()->GetSize(), total);
    // The rectangle's adapter counts the object alone; the functions' share is added only in the
    // object's full size.
    EXPECT_EQ(rectangle->GetAdapter()->GetMemorySize(*rectangle) + total, rectangle->GetSize());

    // The size kept in the archive is counted once more after reading, not twice.
    Archive out;
    out.WriteObject(rectangle.get());
    Archive in(out.GetBytes());
    const std::unique_ptr<DBase> loaded = in.ReadObject(nullptr);
    ASSERT_NE(loaded, nullptr);
    loaded->RecalcSize();
    EXPECT_EQ(loaded->GetSize(), rectangle->GetSize());
}

// A function that does not fit fails the container's write, and the functions after it are still
// tried; a model without dynamics writes none and counts none.
TEST_F(DynamicsRecords, AFunctionThatDoesNotFitFailsTheWriteWithoutStoppingTheOthers)
{
    Terminal& terminal = *ProjectFor(kTarvik70_410).GetTerminal();
    std::vector<std::unique_ptr<DBase>> functions;
    // Sixty letters cannot fit into the 40 bytes or fewer that the filler leaves, while the
    // one-letter property after it can.
    functions.push_back(Make<DDigProp>({{"PropertyName", std::string(60, 'P')}}));
    functions.push_back(Make<DDigProp>({{"PropertyName", "S"}}));
    const auto rectangle = RectangleWith(std::move(functions));
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    while (message.GetFreeSpace() > 40)
        ASSERT_TRUE(message.PutString("filler"));
    // Marks where the filler ends, so that only what the container wrote is searched.
    const std::uint32_t before = message.GetDataLength();
    ObjectAdapter* container = terminal.GetObjectHandler(kTypeFuncContainer);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->WriteObject(message, *rectangle->GetFuncContainer()), 0);
    const std::string data = SentData(message).substr(before);
    // The second record has an empty I/O and number 0, as no object was written with it. It is
    // searched for rather than compared whole, so the test does not settle what the failed record
    // leaves behind.
    EXPECT_NE(data.find("#DP\n\n0\nS\n"), std::string::npos) << data;

    const auto none = CreateTerminal(kTarvik30_300);
    EXPECT_EQ(none->GetObjectHandler(kTypeFuncContainer), nullptr);
    EXPECT_EQ(none->GetObjectHandler(kTypeEvent), nullptr);
}

} // namespace
