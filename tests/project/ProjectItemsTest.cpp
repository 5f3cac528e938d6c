/*
 * Checks how project items such as keys, alarms, symbols and text libraries list their fields,
 * survive being stored and loaded, and keep their containers in order. Small helpers turn an
 * object into archive bytes or text form and back, and the tests compare what returns with what
 * went in. Tables of cases supply type names, expected default fields and small object trees, so a
 * new item kind is mostly covered by adding rows. The tests share a fixture that makes a fake
 * colour terminal the current one before an item is created. The later tests look at single rules:
 * numbering, trailing key fields, bitmaps, text pieces, sizes and times.
 */
#include "core/Archive.h"
#include "core/DFuncContainer.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/CLangChange.h"
#include "model/DTxStaticText.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DDDXContainer.h"
#include "model/DDriverConfig.h"
#include "model/DDriverDataExchange.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/DLogger.h"
#include "model/DLoggerContainer.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacroKey.h"
#include "model/DMacrosContainer.h"
#include "model/DPassword.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryText.h"
#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/DUnicodeCharacters.h"
#include "platform/Exceptions.h"
#include "platform/DibLayout.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "project/DataClasses.h"
#include "tests/support/FakeTerminal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "key=value" of every field of the most derived level, with "key_N" for grouped fields, joined
// by "|".
std::string DescribeOwnFields(DBase& object)
{
    std::string text;
    FieldRef ref;
    // The index runs until GetFieldRef returns false. The enumerator is asked for again on each
    // pass, and level 0 limits the walk to the object's own class, so inherited fields do not
    // appear in the expected strings.
    for (int i = 0; DBase::GetFieldRef(object, object.GetFieldEnumerator(0), i, ref); ++i) {
        if (!text.empty())
            text += '|';
        text += ref.field->GetKeyName();
        // A negative repeatIndex marks a field that stands alone. A grouped one gets its index as
        // a suffix, so the third interval of a time channel reads "Interval_2=".
        if (ref.repeatIndex >= 0)
            text += '_' + std::to_string(ref.repeatIndex);
        text += '=' + ref.field->GetText();
    }
    return text;
}

// "key_0=value|key_1=value ..." for a group of count fields with one value.
std::string Group(const std::string& key, int count, const std::string& value = {})
{
    std::string text;
    // The bar goes before each field but the first, so Group("IO", 2) gives "IO_0=|IO_1=". There
    // is no bar at either end, and callers add their own when they join a group to other fields.
    for (int i = 0; i < count; ++i)
        text += (i ? "|" : "") + key + '_' + std::to_string(i) + '=' + value;
    return text;
}

// Returns the archive form of an object and its children. The tests use these bytes as a strict
// measure of equality, because a field that is written differently changes them even if
// IsEquivalent does not look at it.
Bytes Store(DBase& object)
{
    Archive archive;
    archive.WriteObject(&object);
    return archive.GetBytes();
}

// Rebuilds an object from bytes made by Store. The type comes from the archive itself, so the
// caller gets a DBase and casts it to the class it stored. Refused or truncated input is expected
// to leave as an ArchiveError.
std::unique_ptr<DBase> Load(const Bytes& bytes)
{
    Archive archive(bytes);
    return archive.ReadObject(nullptr);
}

std::string WriteText(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    // A failed write is recorded without ending the helper, so the caller still gets the text
    // produced so far and can go on comparing.
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Reads the first section of text into a new object of its type, as the project import does.
std::unique_ptr<DBase> ReadText(const std::string& text)
{
    TextFormFile file;
    file.OpenText(text);
    // Skips whatever comes before the first section header. The loop also ends when the text runs
    // out, so input without a section does not hang here.
    while (file.NextLine() && !file.IsSection()) {
    }
    std::unique_ptr<DBase> object = CreateObjectOfType(TypeIdFromName(file.GetSectionName()));
    // A section name that leads to no known class gives null, which callers must test before they
    // use the object.
    if (!object)
        return nullptr;
    // ReadText of an object expects the file to be inside the section and already advanced by one
    // line, so both calls have to come before it, in this order.
    file.Enter();
    file.NextLine();
    EXPECT_TRUE(object->ReadText(file));
    return object;
}

// A model with a colour display that has the adapters of every item kind.
class ItemTerminal : public FakeTerminal
{
public:
    ItemTerminal()
    {
        // Adapters are registered in the constructor, so they are in place before a test body
        // creates its first item. A new item kind that needs an adapter belongs in this list.
        for (std::uint32_t type : {kTypePassword, kTypeAlarm, kTypeAlarmGroup, kTypeKey, kTypeLED, kTypeMacroKey,
                                   kTypeTimeChannel, kTypeDriverDataExchange, kTypeLogger, kTypeSymbol,
                                   kTypeTextLibraryText, kTypeTextLibraryTable})
            Add(type);
    }
    bool HasColors() const override { return true; }
};

// Base of the tests here. It puts ItemTerminal in force as the current terminal for as long as one
// test runs.
class ProjectItems : public KernelTest
{
protected:
    // Must be declared before m_itemModel, which holds its address. Members are built in this
    // order and destroyed in reverse, so the scope ends while the terminal still exists.
    ItemTerminal m_items;
    ScopedCurrentTerminal m_itemModel{&m_items};
};

// One row ties a type number to the two names by which its class can be found.
struct TypeCase
{
    std::uint32_t type;
    const char* keyName;
    const char* className;
};

// The names are spelled out as literals so that a changed spelling fails the test. They cannot be
// derived from one another: "DriverDataExchangeContainer" belongs to DDDXContainer, and the text
// library names contain spaces.
const TypeCase kTypes[] = {
    {kTypePassword, "Password", "DPassword"},
    {kTypeAlarm, "Alarm", "DAlarm"},
    {kTypeAlarmContainer, "AlarmContainer", "DAlarmContainer"},
    {kTypeAlarmGroup, "AlarmGroup", "DAlarmGroup"},
    {kTypeAlarmGroupContainer, "AlarmGroupContainer", "DAlarmGroupContainer"},
    {kTypeKey, "Key", "DKey"},
    {kTypeKeyContainer, "KeyContainer", "DKeyContainer"},
    {kTypeLED, "LED", "DLED"},
    {kTypeLEDContainer, "LEDContainer", "DLEDContainer"},
    {kTypeMacroKey, "MacroKey", "DMacroKey"},
    {kTypeMacroEventContainer, "MacroEventContainer", "DMacroEventContainer"},
    {kTypeMacrosContainer, "MacrosContainer", "DMacrosContainer"},
    {kTypeTimeChannel, "TimeChannel", "DTimeChannel"},
    {kTypeTimeChContainer, "TimeChContainer", "DTimeChContainer"},
    {kTypeDriverDataExchange, "DriverDataExchange", "DDriverDataExchange"},
    {kTypeDriverDataExchangeContainer, "DriverDataExchangeContainer", "DDDXContainer"},
    {kTypeLogger, "Logger", "DLogger"},
    {kTypeLoggerContainer, "LoggerContainer", "DLoggerContainer"},
    {kTypeSymbol, "Symbol", "DSymbol"},
    {kTypeSymbolContainer, "SymbolContainer", "DSymbolContainer"},
    {kTypeTextStrip, "TextStrip", "DTextStrip"},
    {kTypeTextStripContainer, "TextStripContainer", "DTextStripContainer"},
    {kTypeTextLibrary, "Text library", "DTextLibrary"},
    {kTypeTextLibraryTable, "Text library table", "DTextLibraryTable"},
    {kTypeTextLibraryText, "Text library text", "DTextLibraryText"},
    {kTypeTextLanguageLibraryText, "Text language library text", "DTextLibraryTextLang"},
    {kTypeIONaming, "IONaming", "DIONaming"},
    {kTypeIONamingContainer, "IONamingContainer", "DIONamingContainer"},
    {kTypeDriver, "Driver", "DDriverConfig"},
};

// Creates each class by type number, by its runtime class and by CreateNew, and expects all three
// routes to report the same type.
TEST_F(ProjectItems, EveryClassIsMadeByTypeAndByClassName)
{
    for (const TypeCase& row : kTypes) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<DBase> object = CreateObjectOfType(row.type);
        // A null object ends the whole test here, since the checks below dereference it. The trace
        // names the row that was reached.
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetType(), row.type);
        EXPECT_STREQ(object->GetKeyNameOfType(), row.keyName);
        EXPECT_STREQ(object->GetRuntimeClass().name, row.className);
        std::string display;
        EXPECT_TRUE(TypeDisplayName(row.type, display));
        EXPECT_FALSE(display.empty());
        if (row.type == kTypeKey) {
            // A key names its owner; outside a container it has none.
            DKeyContainer keys;
            EXPECT_EQ(object->GetTypeDisplayName(), "Project corrupted!");
            // Inside a container the key's name must contain the type's display name at some
            // position, not necessarily at the start.
            EXPECT_NE(keys.AddKey(1)->GetTypeDisplayName().find(display), std::string::npos);
        } else {
            // Only the start is compared, which lets an object add details of its own after the
            // type name.
            EXPECT_EQ(object->GetTypeDisplayName().substr(0, display.size()), display);
        }
        const RuntimeClass* runtimeClass = FindRuntimeClass(row.className);
        // Both the class entry and its create function are tested first, because the next line
        // calls through them.
        ASSERT_TRUE(runtimeClass && runtimeClass->create);
        EXPECT_EQ(runtimeClass->create()->GetType(), row.type);
        EXPECT_EQ(object->CreateNew()->GetType(), row.type);
    }
}

struct FieldsCase
{
    std::uint32_t type;
    std::string fields;
};

// Compares names, order and default values in one string, so moving, renaming or adding a field
// shows up here. The enumerator order is also the order in the file, which makes a failure a sign
// of a changed file layout.
TEST_F(ProjectItems, FieldsComeInFileOrderWithTheirDefaults)
{
    // The rows describe freshly made objects. A key and a macro step end with "IO=" because their
    // default type is I/O; with another type the last field would differ, as
    // KeyFunctionDecidesTheTrailingFields shows.
    const FieldsCase cases[] = {
        {kTypePassword, "IOLogin=|IOLogout=|" + Group("Password", 8) + '|' + Group("Name", 8) + "|TimeoutLimit=0|"
                            + Group("ConfirmText", 8) + "|IOCurrentLevel=|PasswordRunProg=|IOLoginLevel=|AutoLogin=FALSE"},
        {kTypeAlarm, "IOActive=|IOAck=|IORemoteAck=|Printer=FALSE|Acknowledge=TRUE|History=TRUE|AckIOReset=FALSE|"
                     "GroupName=|BlockNo=0|AlarmOnFalling=FALSE|MailTo=|TagID=0|Repeat=FALSE|Condition=|"
                     "ConditionValue=|Text="},
        {kTypeAlarmGroup, "GroupName=DEFAULT|IOActive=|IOUnAck=|IOGrpAck=|ActiveBgColor=4|ActiveFgColor=15|"
                          "AckBgColor=4|AckFgColor=14|InactiveBgColor=7|InactiveFgColor=14|NormalBgColor=7|"
                          "NormalFgColor=0"},
        {kTypeKey, "No=0|Type=I/O|SecurityLevel=0|IOEventType=Momentary|IO="},
        {kTypeLED, "No=0|IO="},
        {kTypeMacroKey, "No=0|Type=I/O|SecurityLevel=0|IOEventType=Momentary|IO="},
        {kTypeMacroEventContainer, "Name=|No=0"},
        {kTypeTimeChannel, "IO=|Text=|Interval_0=,,,|Interval_1=,,,|Interval_2=,,,|Interval_3=,,,"},
        {kTypeDriverDataExchange, "ChannelNumber=0|DigitalChannel=FALSE|Trigg1_2=|Trigg2_1=|Interval1_2=0|"
                                  "Interval2_1=0|Area1=|Area2=|Size=1"},
        {kTypeLogger, Group("IO", 16) + "|Name=|SampleCount=1000|SampleInt=00:00:30|SampleNowIO=|EraseIO=|EnableIO=|"
                                        "StoreAll=FALSE|SampleFullLimit=0|SampleFullIO="},
        {kTypeSymbol, "Name=|Source=None|BlockNo=0|x=0|y=0|Filename=|xSize=0|ySize=0|DateCreated=|Comment=|"
                      "MaskColor=65535|Category=|NbrOfColors=16|LongName="},
        {kTypeTextStrip, "No=0|Adjust=Left|TextLOGFONT=8,-11,0,0,0,0,0,0,0,0,4,0,0,0,Arial|ColorText=0,0,0|"
                         "ColorBg=255,255,255|Text=|VertAdjust=Top"},
        {kTypeTextLibraryTable, "No=0|Descr=|Lang=FALSE|UniCode=FALSE"},
        {kTypeTextLibraryText, "No=0|Text="},
        {kTypeTextLanguageLibraryText, "No=0|UniCode=FALSE|Text="},
        {kTypeIONaming, "IONamingAddress=|IONamingName=|IONamingComment=|TagBridgeName=|Datatype=0|TagID=0|Index=0"},
        {kTypeIONamingContainer, "DriverIndex=1"},
        {kTypeDriver, "DriverIndex=1"},
    };
    for (const FieldsCase& row : cases) {
        SCOPED_TRACE(row.type);
        std::unique_ptr<DBase> object = CreateObjectOfType(row.type);
        ASSERT_TRUE(object);
        EXPECT_EQ(DescribeOwnFields(*object), row.fields);
    }
}

// Builds a small tree of a container kind with children whose fields differ from the defaults.
struct TreeCase
{
    // The name goes into the failure trace. Each call of build makes a new tree that the caller
    // owns, so rows do not share state.
    const char* name;
    std::function<std::unique_ptr<DBase>()> build;
};

// The builders pick values that are easy to lose on the way: last elements of groups, numbers
// above 16 bits, empty parts and characters that need escaping.
std::vector<TreeCase> Trees()
{
    return {
        {"password",
         [] {
             auto password = std::make_unique<DPassword>();
             password->m_passwords[3].SetText("secret");
             // Index 7 is the last of the eight names, so a group that is cut short by one would
             // lose it.
             password->m_names[7].SetText("Boss");
             password->m_timeoutLimit.SetValue(12);
             password->m_autoLogin.SetValue(1);
             return password;
         }},
        {"alarms",
         [] {
             auto alarms = std::make_unique<DAlarmContainer>();
             for (const char* text : {"Pump stopped", "Tank full"}) {
                 auto alarm = std::make_unique<DAlarm>();
                 alarm->m_text.SetText(text);
                 // The text is given twice, once in the alarm's own field and once as a child
                 // string, so the alarm is stored with both a filled field and a child of its own.
                 alarm->AddTail(std::make_unique<DTxStaticString>(text, 0, 0));
                 alarm->m_condition.SetValue(3);
                 // 70000 does not fit in 16 bits. If the number were cut to that width on the way,
                 // it would come back as 4464.
                 alarm->m_tagID.SetValue(70000);
                 alarm->m_groupName.SetText("TANKS");
                 // The container takes ownership and the local pointer is null afterwards, so the
                 // fields must be set before this line.
                 alarms->AddTail(std::move(alarm));
             }
             return alarms;
         }},
        {"alarm groups",
         [] {
             auto groups = std::make_unique<DAlarmGroupContainer>();
             auto group = std::make_unique<DAlarmGroup>();
             group->m_groupName.SetText("TANKS");
             // 9 is none of the default colours of a group, so a colour put back to its default
             // cannot pass for the one set here.
             group->m_colors[2].SetValue(9);
             groups->AddTail(std::move(group));
             return groups;
         }},
        {"keys",
         [] {
             auto keys = std::make_unique<DKeyContainer>();
             // The higher number is added first, so the container has to sort the two keys. AddKey
             // returns a pointer to the key it owns, which is why it can be filled in place.
             keys->AddKey(9)->m_io.SetText("M9");
             DKey* jump = keys->AddKey(2);
             // As a jump this key ends with a block number where the other key has its address, so
             // the tree holds both forms of the trailing field.
             jump->m_type.SetValue(kKeyFunctionBlockJump);
             jump->m_blockNo.SetValue(17);
             return keys;
         }},
        {"LEDs",
         [] {
             auto leds = std::make_unique<DLEDContainer>();
             leds->AddLED(3)->m_io.SetText("D3");
             leds->AddLED(1)->m_io.SetText("D1");
             return leds;
         }},
        {"macros",
         [] {
             auto macros = std::make_unique<DMacrosContainer>();
             auto macro = std::make_unique<DMacroEventContainer>();
             macro->m_name.SetText("START");
             macro->m_no.SetValue(4);
             auto step = std::make_unique<DMacroKey>();
             step->m_ioEventType.SetValue(6);
             step->m_io.SetText("D100");
             step->m_eventValue.SetText("25");
             macro->AddTail(std::move(step));
             auto jump = std::make_unique<DMacroKey>();
             jump->m_type.SetValue(kKeyFunctionBlockJump);
             jump->m_blockNo.SetValue(3);
             macro->AddTail(std::move(jump));
             macros->AddTail(std::move(macro));
             return macros;
         }},
        {"time channels",
         [] {
             auto channels = std::make_unique<DTimeChContainer>();
             auto channel = std::make_unique<DTimeChannel>();
             channel->m_io.SetText("M1");
             channel->m_text.SetText("Pump start");
             // The first and the last of the four intervals are filled, with two empty ones
             // between them that must keep their places. The last has an empty second part and no
             // fourth part.
             channel->m_intervals[0].SetText("Monday,Friday,0800,1700");
             channel->m_intervals[3].SetText("Sunday,,2400");
             channels->AddTail(std::move(channel));
             return channels;
         }},
        {"data exchange",
         [] {
             auto exchanges = std::make_unique<DDDXContainer>();
             auto exchange = std::make_unique<DDriverDataExchange>();
             exchange->m_digitalChannel.SetValue(1);
             exchange->m_area1.SetText("M0");
             exchange->m_area2.SetText("M100");
             exchange->m_size.SetValue(16);
             exchanges->AddTail(std::move(exchange));
             // An exchange left at its defaults must stay a child of its own and not be dropped as
             // empty.
             exchanges->AddTail(std::make_unique<DDriverDataExchange>());
             return exchanges;
         }},
        {"loggers",
         [] {
             auto loggers = std::make_unique<DLoggerContainer>();
             auto logger = std::make_unique<DLogger>();
             logger->m_name.SetText("TANKS");
             // Index 15 is the last of the sixteen channels.
             logger->m_channels[15].SetText("D15");
             logger->m_sampleInt.SetText("01:02:03");
             loggers->AddTail(std::move(logger));
             return loggers;
         }},
        {"symbols",
         [] {
             auto symbols = std::make_unique<DSymbolContainer>();
             DSymbol symbol;
             symbol.m_name.SetText("PUMP");
             symbol.m_xSize.SetValue(2);
             // The container keeps a copy, so the local symbol may end with this function.
             symbols->AddSymbolCopy(symbol);
             return symbols;
         }},
        {"text strips",
         [] {
             auto strips = std::make_unique<DTextStripContainer>();
             DTextStrip strip;
             // The text form is read line by line, so the line break inside this text has to be
             // written in a way that does not end the entry.
             strip.m_text.SetText("F1\nStart");
             strip.m_vertAdjust.SetValue(3);
             // The number argument decides the place, which lets one definition fill two strips. 7
             // comes before 2 to make the container sort them.
             strips->SetStrip(7, strip);
             strips->SetStrip(2, strip);
             return strips;
         }},
        {"text library",
         [] {
             auto library = std::make_unique<DTextLibrary>();
             DTextLibraryTable messages;
             messages.SetNumber(5);
             messages.m_descr.SetText("Messages");
             // AddTable works on a table of its own and returns it. Texts have to be added to the
             // returned table, since the local one is not part of the library.
             DTextLibraryTable* table = library->AddTable(messages);
             DTextLibraryText text;
             text.SetNumber(12);
             // These are 70 characters, more than one piece of 49 can hold, so the text form needs
             // two "Text=" lines: 49 times x, then the other 11 with the escaped return, quotes
             // and backslash.
             text.m_text.SetText(std::string(60, 'x') + "\r\"quoted\"\\");
             table->AddText(text);
             text.SetNumber(40);  // another hash bucket: a bucket's texts come back in reverse order
             text.m_text.SetText("forty");
             table->AddText(text);
             // Built with true, this table takes DTextLibraryTextLang entries. The Unicode flag is
             // set on the table and again on the entry, whose text then goes into m_textW instead
             // of m_text.
             DTextLibraryTable language(true);
             language.SetNumber(1000);
             language.m_uniCode.SetValue(1);
             table = library->AddTable(language);
             DTextLibraryTextLang wide;
             wide.SetNumber(1);
             wide.m_uniCode.SetValue(1);
             wide.m_textW.SetText("wide");
             table->AddText(wide);
             return library;
         }},
        {"I/O names",
         [] {
             // The archive brings a name list back with controller 1, not 2. The round trip still
             // expects IsEquivalent to hold, so that comparison must leave the controller number
             // out.
             auto names = std::make_unique<DIONamingContainer>(2);
             auto name = std::make_unique<DIONaming>(2);
             name->m_address.SetText("D100");
             name->m_name.SetText("Speed");
             // The only bit set lies above the lower 16, so a value cut to that width would come
             // back as 0.
             name->m_datatype.SetValue(0x20000);
             names->AddTail(std::move(name));
             return names;
         }},
        {"driver configuration",
         [] {
             auto config = std::make_unique<DDriverConfig>();
             config->GetStrings().Add(CConfigString("Station", "3"));
             // The value contains a backslash, and the next entry has an empty value. Both must
             // come back as they are, and the empty one must still count as an entry.
             config->GetStrings().Add(CConfigString("NoTrans_Path", "C:\\plc"));
             config->GetStrings().Add(CConfigString("Timeout", ""));
             return config;
         }},
    };
}

// Sends each tree through three routes: archive, text form and CopyFrom. Each is judged twice, by
// the form written again and by IsEquivalent, because either check can miss what the other finds.
TEST_F(ProjectItems, TreesRoundTripThroughArchiveAndTextForm)
{
    for (const TreeCase& row : Trees()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<DBase> tree = row.build();
        const Bytes bytes = Store(*tree);
        std::unique_ptr<DBase> loaded = Load(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Store(*loaded), bytes);
        EXPECT_TRUE(loaded->IsEquivalent(*tree));

        const std::string text = WriteText(*tree);
        std::unique_ptr<DBase> read = ReadText(text);
        ASSERT_TRUE(read);
        // Writing the object again and comparing the texts also covers the order of sections and
        // entries, which a comparison by value might overlook.
        EXPECT_EQ(WriteText(*read), text);
        EXPECT_TRUE(read->IsEquivalent(*tree));

        // CreateNew gives a new object of the same class, which CopyFrom then fills together with
        // its children. Equal bytes show that no child or field was left behind.
        std::unique_ptr<DBase> copy = tree->CreateNew();
        copy->CopyFrom(*tree);
        EXPECT_EQ(Store(*copy), bytes);
        EXPECT_TRUE(copy->IsEquivalent(*tree));
    }
}

// A container's code relies on its children's classes (a block's function keys are cast to keys):
// an archive that puts a child of another type in a container is refused as it is read. The trees
// are put together past the containers' own checks and stored as they stand.
TEST_F(ProjectItems, WrongTypedArchiveChildrenAreRefused)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<DBase>()> build;
    } rows[] = {
        {"alarm among a block's function keys",
         [] {
             auto block = std::make_unique<DTextBlock>(1);
             block->GetKeyContainer()->AddTail(std::make_unique<DAlarm>());
             return std::unique_ptr<DBase>(std::move(block));
         }},
        {"LED among a graphic block's function keys",
         [] {
             auto block = std::make_unique<DGraphicBlock>(2);
             block->GetKeyContainer()->AddTail(std::make_unique<DLED>(1));
             return std::unique_ptr<DBase>(std::move(block));
         }},
        {"key in the block list",
         [] {
             auto blocks = std::make_unique<DBlockContainer>(true);
             // Clears the list first, so the key is its only child, whatever the constructor put
             // there.
             blocks->DeleteAll();
             blocks->AddTail(std::make_unique<DKey>(3));
             return std::unique_ptr<DBase>(std::move(blocks));
         }},
        {"block in the alarm list",
         [] {
             auto alarms = std::make_unique<DAlarmContainer>();
             alarms->AddTail(std::make_unique<DTextBlock>(4));
             return std::unique_ptr<DBase>(std::move(alarms));
         }},
        {"alarm in the LED list",
         [] {
             auto leds = std::make_unique<DLEDContainer>();
             leds->AddTail(std::make_unique<DAlarm>());
             return std::unique_ptr<DBase>(std::move(leds));
         }},
        {"key among an alarm's texts",
         [] {
             auto alarm = std::make_unique<DAlarm>();
             alarm->AddTail(std::make_unique<DKey>(1));
             return std::unique_ptr<DBase>(std::move(alarm));
         }},
        {"key in a text library table",
         [] {
             auto table = std::make_unique<DTextLibraryTable>();
             // AddChild takes the pointer by reference, so it needs a named pointer of the base
             // type; a temporary or a pointer to DKey would not do.
             std::unique_ptr<DBase> key = std::make_unique<DKey>(1);
             table->AddChild(key);
             return std::unique_ptr<DBase>(std::move(table));
         }},
        {"list among a key's dynamics",
         [] {
             auto key = std::make_unique<DKey>(1);
             auto dynamics = std::make_unique<DFuncContainer>();
             // A plain container is a valid DBase but not one of the functions that belong in this
             // list, so being a known class is not enough to be accepted.
             dynamics->AddTail(std::make_unique<DContainer>());
             key->SetFuncContainer(std::move(dynamics));
             return std::unique_ptr<DBase>(std::move(key));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<DBase> tree = row.build();
        // Only an exception counts as refusal. Loading the tree without the wrong child, or
        // returning null, fails the row.
        EXPECT_THROW(Load(Store(*tree)), ArchiveError);
    }
}

// The numbered containers keep one child per number in ascending order, whatever order the
// numbers are set in, and an empty definition removes its number.
TEST_F(ProjectItems, NumberedContainersKeepNumberOrder)
{
    DKeyContainer keys;
    // After these four calls the order is 2, 5, 7, 12, although 7 was set first.
    for (std::uint32_t number : {7u, 2u, 5u, 12u}) {
        DKey key(number);
        key.m_io.SetText("M" + std::to_string(number));
        EXPECT_TRUE(keys.SetKey(number, key));
    }
    DKey replacement;
    replacement.m_io.SetText("M50");
    // The replacement never gets a number of its own; the argument 5 decides which key it
    // replaces. The checks below find "M50" under 5 and no second entry.
    EXPECT_TRUE(keys.SetKey(5, replacement));
    EXPECT_TRUE(keys.SetKey(3, DKey()));  // empty, no definition: nothing changes
    EXPECT_TRUE(keys.SetKey(12, DKey())); // empty: the definition goes

    std::vector<std::uint32_t> numbers;
    for (const auto& child : keys.Children())
        numbers.push_back(static_cast<const DKey&>(*child).GetNumber());
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{2, 5, 7}));
    ASSERT_TRUE(keys.FindKey(5));
    EXPECT_EQ(keys.FindKey(5)->m_io.GetText(), "M50");
    EXPECT_EQ(keys.FindKey(4), nullptr);
    // Adding a number that exists returns the present key, so AddKey can be used as find or create
    // without making duplicates.
    EXPECT_EQ(keys.AddKey(7), keys.FindKey(7));
    DKey out;
    // For a number without a definition, GetKey still fills the output: a blank key that carries
    // the number asked for.
    keys.GetKey(4, out);
    EXPECT_TRUE(out.IsBlank());
    EXPECT_EQ(out.GetNumber(), 4u);

    DLEDContainer leds;
    leds.AddLED(8);
    leds.AddLED(1);
    // The result tells whether something was removed, so the second call for the same number
    // returns false and LED 1 remains.
    EXPECT_TRUE(leds.RemoveLED(8));
    EXPECT_FALSE(leds.RemoveLED(8));
    EXPECT_EQ(leds.GetCount(), 1u);
}

// Position 4 of a key or a step holds the field its function uses; the event value follows only
// for an I/O with a grouped or analog event.
TEST_F(ProjectItems, KeyFunctionDecidesTheTrailingFields)
{
    struct Case
    {
        std::uint32_t type;
        std::uint32_t event;
        const char* keyFields;
        const char* stepFields;
    };
    // The second and third rows share event 5, but only the I/O row gains EventValue, so the event
    // counts for I/O alone. The Set row is where keys and steps differ: a key has a value there
    // and a step has nothing.
    const Case cases[] = {
        {kKeyFunctionIO, 1, "IO", "IO"},
        {kKeyFunctionIO, 5, "IO|EventValue", "IO|EventValue"},
        {kKeyFunctionBlockJump, 5, "BlockNo", "BlockNo"},
        {kKeyFunctionSet, 1, "Value", ""},
        {kKeyFunctionMacro, 1, "Value", "Value"},
        {2, 1, "", ""},
    };
    auto trailing = [](DBase& object) {
        std::string keys;
        FieldRef ref;
        // Positions 0 to 3 are the fixed fields No, Type, SecurityLevel and IOEventType, so the
        // walk starts at the first one that depends on the function.
        for (int i = 4; DBase::GetFieldRef(object, object.GetFieldEnumerator(0), i, ref); ++i)
            keys += std::string(keys.empty() ? "" : "|") + ref.field->GetKeyName();
        return keys;
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.type);
        DKey key;
        key.m_type.SetValue(row.type);
        key.m_ioEventType.SetValue(row.event);
        EXPECT_EQ(trailing(key), row.keyFields);
        DMacroKey step;
        step.m_type.SetValue(row.type);
        step.m_ioEventType.SetValue(row.event);
        EXPECT_EQ(trailing(step), row.stepFields);
    }

    // A key that turns from I/O into a jump keeps its address for when it turns back.
    DKey key;
    key.m_io.SetText("M1");
    key.m_type.SetValue(kKeyFunctionBlockJump);
    // The key is stored while it is a jump, so the archive holds its block number and not its
    // address. The loaded key therefore has an empty address once it is turned back to I/O, while
    // the original still has "M1" in memory.
    auto loaded = Load(Store(key));
    auto& read = static_cast<DKey&>(*loaded);
    read.m_type.SetValue(kKeyFunctionIO);
    EXPECT_EQ(read.m_io.GetText(), "");
    key.m_type.SetValue(kKeyFunctionIO);
    EXPECT_EQ(key.m_io.GetText(), "M1");
}

// The bitmap block follows the fields in the file and takes part in the comparison.
TEST_F(ProjectItems, SymbolBitmapIsArchivedAndCompared)
{
    DSymbol symbol;
    symbol.m_name.SetText("PUMP");
    ASSERT_TRUE(symbol.SetDIB(CreateDib(3, 2, 8)));
    // Columns and rows count from zero, so (2, 1) is the last pixel of a bitmap 3 wide and 2 high.
    symbol.SetPixel(2, 1, 0x7F);
    auto loaded = Load(Store(symbol));
    EXPECT_EQ(static_cast<DSymbol&>(*loaded).GetBitmap(), symbol.GetBitmap());
    EXPECT_TRUE(loaded->IsEquivalent(symbol));
    // A change of one bit in one pixel must be enough to make the symbols differ, even though all
    // the fields are still equal.
    static_cast<DSymbol&>(*loaded).SetPixel(2, 1, 0x7E);
    EXPECT_FALSE(loaded->IsEquivalent(symbol));

    Bytes truncated = Store(symbol);
    // One missing byte at the end must be reported as an error, not filled in or ignored.
    truncated.resize(truncated.size() - 1);
    EXPECT_THROW(Load(truncated), ArchiveError);
}

// The controller number of a name list or a driver configuration is in the text form only: the
// file's reader makes the object for controller 1.
TEST_F(ProjectItems, ControllerNumberLivesInTheTextFormOnly)
{
    DDriverConfig config(2);
    config.GetStrings().Add(CConfigString("Station", "3"));
    const std::string text = WriteText(config);
    // The controller number comes first and the configuration strings follow directly as plain
    // key=value lines.
    EXPECT_NE(text.find("DriverIndex=2\nStation=3\n"), std::string::npos);
    auto read = ReadText(text);
    EXPECT_EQ(static_cast<DDriverConfig&>(*read).m_driverIndex.GetValue(), 2);
    // The count is 1, so the DriverIndex line is not mistaken for a configuration string on
    // reading.
    EXPECT_EQ(static_cast<DDriverConfig&>(*read).GetCount(), 1u);
    auto loaded = Load(Store(config));
    EXPECT_EQ(static_cast<DDriverConfig&>(*loaded).m_driverIndex.GetValue(), 1);
    EXPECT_EQ(static_cast<DDriverConfig&>(*loaded).GetStrings().Strings(), config.GetStrings().Strings());

    DIONamingContainer names(8);
    auto loadedNames = Load(Store(names));
    EXPECT_EQ(static_cast<DIONamingContainer&>(*loadedNames).m_driverIndex.GetValue(), 1);
    EXPECT_EQ(static_cast<DIONamingContainer&>(*ReadText(WriteText(names))).m_driverIndex.GetValue(), 8);
}

// A message text is written in escaped pieces of at most 49 characters and read back whole.
TEST_F(ProjectItems, LibraryTextsAreWrittenInPieces)
{
    DTextLibraryText entry;
    entry.SetNumber(4);
    entry.m_text.SetText(std::string(50, 'a') + "\r\"");
    const std::string text = WriteText(entry);
    // Of the 50 letters, 49 fill the first piece and the last one opens the second, followed by
    // the escaped return and quote. Each piece is a "Text=" line of its own, so the reader has to
    // append and not overwrite.
    EXPECT_NE(text.find("Text=" + std::string(49, 'a') + "\nText=a\\r\\\"\n"), std::string::npos);
    auto read = ReadText(text);
    EXPECT_EQ(static_cast<DTextLibraryText&>(*read).m_text.GetText(), entry.m_text.GetText());

    DTextLibraryText empty;
    // An empty text has no pieces, so not even an empty "Text=" line is written.
    EXPECT_EQ(WriteText(empty).find("Text="), std::string::npos);
}

// Tables stay in number order; a number already present returns that table unchanged, and the
// built-in language tables count nothing.
TEST_F(ProjectItems, TextLibraryTablesKeepOrderAndSize)
{
    // Gives a table a cost of 100 in the fake terminal, so the totals below show how many tables
    // were counted. It is set before the first table is added, because adding already updates the
    // size.
    m_items.Add(kTypeTextLibraryTable).size = 100;
    DTextLibrary library;
    for (std::uint32_t number : {5u, 1102u, 2u}) {
        DTextLibraryTable table;
        table.SetNumber(number);
        table.m_descr.SetText("first");
        ASSERT_TRUE(library.AddTable(table));
    }
    DTextLibraryTable again;
    again.SetNumber(5);
    again.m_descr.SetText("second");
    // The second table 5 is not taken over: the description of the returned one is still "first".
    EXPECT_EQ(library.AddTable(again)->m_descr.GetText(), "first");
    EXPECT_EQ(library.FindTableIndex(2), 0);
    EXPECT_EQ(library.FindTableIndex(5), 1);
    EXPECT_EQ(library.FindTableIndex(1102), 2);
    // Three tables are present, but 1102 is a built-in one and adds nothing: 2 x 100 = 200. The
    // recount below must agree with the total kept while adding.
    EXPECT_EQ(library.GetSize(), 200u);
    library.RecalcSize();
    EXPECT_EQ(library.GetSize(), 200u);
    library.RemoveBuiltInTables();
    // Removing table 1102 lowers the count from 3 to 2. The size stays at 200, because that table
    // was never part of it.
    EXPECT_EQ(library.GetCount(), 2u);
    EXPECT_EQ(library.GetSize(), 200u);

    struct Name
    {
        std::uint32_t number;
        const char* name;
    };
    // The displayed number is counted within its range: 1003 shows as 3, 1107 as 7 and 1205 as 5.
    // These tables are built without the language flag, so the number alone selects the wording.
    for (const Name& row : {Name{3, "Message library 3, d"}, Name{1003, "User language 3, d"},
                            Name{1107, "Built in System language 7, d"}, Name{1205, "System language 5, d"}}) {
        DTextLibraryTable table;
        table.SetNumber(row.number);
        table.m_descr.SetText("d");
        EXPECT_EQ(table.GetTypeDisplayName(), row.name);
    }
}

// Covers the size taken by the characters that language tables use, and the flags that record
// changed texts.
TEST_F(ProjectItems, UnicodeCharactersOfTheLanguageTables)
{
    DTextLibrary library;
    DTextLibraryTable language(true);
    language.SetNumber(1000);
    language.m_uniCode.SetValue(1);
    DTextLibraryTextLang entry;
    entry.SetNumber(1);
    entry.m_uniCode.SetValue(1);
    // Four characters but only three different ones, since 2 occurs twice. The size expected below
    // counts 3, so repeated characters are counted once.
    entry.m_textW.SetText("\x01\x02\x03\x02");
    library.AddTable(language)->AddText(entry);

    DUnicodeCharacters characters;
    characters.RecalcSize(library, false);
    EXPECT_EQ(characters.GetSize(), 0u);
    characters.RecalcSize(library, true);
    // With true the three different characters enter the sum, giving 227 x 38 = 8626. With false
    // the same library gave 0 above.
    EXPECT_EQ(characters.GetSize(), (3u + 223u + 1u) * 38u);

    CLangChange change;
    // A new object already reports the user texts as changed. The call also resets the flag, so
    // asking again gives false.
    EXPECT_TRUE(change.TestAndClear(CLangChange::kUserTexts));
    EXPECT_FALSE(change.TestAndClear(CLangChange::kUserTexts));
    change.SetChanged(CLangChange::kBoth);
    // Each kind has its own flag: clearing the user texts leaves the system texts set for the next
    // line.
    EXPECT_TRUE(change.TestAndClear(CLangChange::kUserTexts));
    EXPECT_TRUE(change.TestAndClear(CLangChange::kSystemTexts));
}

TEST_F(ProjectItems, TimeChannelTimesAndIntervals)
{
    struct Case
    {
        const char* text;
        const char* stored;
        bool valid;
    };
    // The text is read as two numbers of up to two characters each and written back with two
    // digits. "123" becomes 12 and 3, so "1203"; "800" becomes 80 and 0, so "8000", which is no
    // valid hour. "2400" is the latest time accepted, and "8a" cannot be read and is kept as
    // typed.
    const Case cases[] = {
        {"0800", "0800", true}, {"08 00", "0800", true}, {"800", "8000", false}, {"2400", "2400", true},
        {"2401", "2401", false}, {"2360", "2360", false}, {"", "", true},        {"8a", "8a", false},
        // Each number may follow white space and a sign counts as one of its two characters.
        {"123", "1203", true},   {"+57", "0507", true},   {"-1 5", "-105", false}, {" 7\t30", "0730", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        DTimeChannel::TimeChTimeField time("StartTime");
        time.SetText(row.text);
        EXPECT_EQ(time.GetString(), row.stored);
        EXPECT_EQ(time.IsValid(), row.valid);
    }

    DTimeChannel::IntervalField interval;
    interval.SetText("9,Friday,0800");
    EXPECT_EQ(interval.m_startDay.GetValue(), 9u);  // a number is taken without a range test
    // Day 9 has no name, so its place is written empty, and the missing fourth part gets its
    // separator all the same.
    EXPECT_EQ(interval.GetText(), ",Friday,0800,");
    EXPECT_FALSE(interval.IsValid());
    interval.m_startDay.SetText("Monday");
    // Only the start day was replaced, so the absent fourth part does not make an interval
    // invalid.
    EXPECT_TRUE(interval.IsValid());
}

} // namespace
