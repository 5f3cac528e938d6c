/*
 * Tests the alarm banner and the system monitor graphics against a test terminal. The terminal
 * names an adapter variant for each kind, the creators registered in SetUp supply the adapter of
 * that name, and the adapter's rules decide which banner fields are available and printed. The
 * current terminal is state shared by the whole fixture, so calling Use in the middle of a test
 * changes the answers of objects that already exist. The free helpers turn an object into key
 * lists or printed text, which the tests then compare.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/DMultiLangString.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/graphics/DGrAlarmBanner.h"
#include "model/graphics/TGrValueRules.h"

#include <sstream>

namespace {

// A later family's banner adapter: its own queries offer the group, the frame, the colour and the
// list options.
class OfferingBannerAdapter : public TestGraphicAdapter, public TGrValueRules
{
public:
    using TestGraphicAdapter::TestGraphicAdapter;
    // Index and field are ignored, so the answer is yes for whatever the rules ask about; the
    // tests with base rules show the opposite answer for the same fields.
    bool IsFieldOffered(std::uint32_t, const DDataField&) const override { return true; }
};

// The graphic test model with the banner (offering or base rules) and the system monitor; its
// default colours are 3 on 9.
class BannerTerminal : public GraphicTestTerminal
{
public:
    // Set this before the terminal is moved into Use, because the caller holds no pointer to it
    // afterwards.
    bool offering = true;
    DefaultColors GetDefaultColors() const override
    {
        // The two values differ, so a mix-up of background and foreground would show in the
        // monitor's BgColor and TextColor.
        DefaultColors colours;
        colours.background = 9;
        colours.foreground = 3;
        return colours;
    }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // Only the banner depends on the flag. "OfferingBanner" must match the name registered in
        // SetUp letter for letter.
        if (kind == AdapterKind::GrAlarmBanner)
            return offering ? "OfferingBanner" : "TestGraphicKind";
        if (kind == AdapterKind::GrSysMonitor || kind == AdapterKind::GrDynText)
            return "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

// Starts each test with the offering terminal; a test that needs the base rules switches with
// UseBaseRules.
class GrAlarmBannerTest : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // The creator is kept in m_adapters, not in a local, so that it outlives SetUp and the
        // name can still be resolved in the test body. It is registered before Use installs a
        // terminal that refers to it.
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(
            AdapterCreators(), "OfferingBanner", &CreateAdapter<OfferingBannerAdapter>));
        Use(std::make_unique<BannerTerminal>());
    }
    void UseBaseRules()
    {
        auto base = std::make_unique<BannerTerminal>();
        base->offering = false;
        Use(std::move(base));
    }
};

// Lists the keys of the object's own level in enumeration order, asking with rising indexes until
// the enumerator returns false. For the monitor this gives BgColor and TextColor, though its text
// form begins with eight other keys.
std::vector<std::string> OwnKeys(DBase& object)
{
    std::vector<std::string> keys;
    const FieldEnumerator enumerator = object.GetFieldEnumerator(0);
    FieldRef ref;
    for (int i = 0; enumerator(object, i, ref); ++i)
        keys.push_back(ref.field->GetKeyName());
    return keys;
}

// Collects the keys of a text form in the order of its lines. For "  x=5" the first non-blank is
// at 2 and the equals sign at 3, which gives "x". Lines without an equals sign, such as section
// headings, are skipped.
std::vector<std::string> TextKeys(const std::string& text)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::size_t start = line.find_first_not_of(" \t");
        // The second condition also drops a line that has nothing before its equals sign.
        if (equals != std::string::npos && start < equals)
            keys.push_back(line.substr(start, equals - start));
    }
    return keys;
}

std::string Printed(DGrObject& object, bool compact)
{
    PrintSelection selection;
    selection.compact = compact ? 1 : 0;
    TextPrintDevice device;
    PrintDocument(device, object, selection, 320, 240);
    return device.GetText();
}

TEST_F(GrAlarmBannerTest, FieldOrderDefaultsAndBothFormsComeBack)
{
    DGrAlarmBanner banner;
    const std::vector<std::string> bannerKeys = {
        "ListLineNo", "Index", "Positions", "ShowSymbol", "ShowDayOfWeek", "ShowDate", "ShowTime", "Ack",
        "BgColor", "SecurityLevel", "Frame", "GroupName", "ShowActiveOnly", "ShowRepeatCount", "SortDescending"};
    EXPECT_EQ(OwnKeys(banner), bannerKeys);
    EXPECT_EQ(banner.GetNumber("ListLineNo"), 1);
    EXPECT_EQ(banner.GetNumber("Positions"), 30);
    EXPECT_EQ(banner.GetNumber("Ack"), 1);
    EXPECT_EQ(banner.GetNumber("ShowDate"), 0);

    // The monitor's own level is its two colours, the model's defaults; it covers the display
    // less the touch keys' column.
    DGrSysMonitor monitor;
    EXPECT_EQ(OwnKeys(monitor), (std::vector<std::string>{"BgColor", "TextColor"}));
    EXPECT_EQ(monitor.GetNumber("BgColor"), 9);
    EXPECT_EQ(monitor.GetNumber("TextColor"), 3);
    // Corners are inclusive: a right edge of 291 means a width of 292, which is 320 less the 28 of
    // the key column, and a bottom edge of 238 means a height of 239.
    EXPECT_EQ(monitor.GetRect(), GrRect(0, 0, 320 - 28 - 1, 240 - 1 - 1));
    DFColor colour;
    EXPECT_TRUE(monitor.GetFgColor(colour));
    EXPECT_EQ(colour.GetValue(), 3u);

    // Values other than the defaults are set first; otherwise a reader that restored nothing could
    // still produce an equivalent object.
    banner.SetNumber("Index", 2);
    banner.GetGroupName().SetText("PUMPS");
    monitor.SetNumber("BgColor", 4);
    for (DGrObject* object : {static_cast<DGrObject*>(&banner), static_cast<DGrObject*>(&monitor)}) {
        SCOPED_TRACE(object->GetRuntimeClass().name);
        const std::string text = WriteTextForm(*object);
        const std::vector<std::string> own = OwnKeys(*object);
        const std::vector<std::string> keys = TextKeys(text);
        ASSERT_GE(keys.size(), own.size());
        // Inherited keys come first in the text, so only the tail is compared with the own keys.
        // The size check above keeps the start of that tail from falling before the beginning of
        // the vector.
        EXPECT_EQ(std::vector<std::string>(keys.end() - std::ptrdiff_t(own.size()), keys.end()), own);
        std::unique_ptr<DBase> archived = ArchiveRoundTrip(*object);
        ASSERT_NE(archived, nullptr);
        EXPECT_EQ(archived->GetRuntimeClass().name, object->GetRuntimeClass().name);
        EXPECT_TRUE(archived->IsEquivalent(*object));
        std::unique_ptr<DBase> read = object->CreateNew();
        ASSERT_TRUE(ReadTextForm(text, *read));
        EXPECT_TRUE(read->IsEquivalent(*object));
        // Writing once more also catches a difference that IsEquivalent might not look at.
        EXPECT_EQ(WriteTextForm(*read), text);
    }
    // The monitor's text form: the fixed-size object's fields, then only its colours.
    EXPECT_EQ(TextKeys(WriteTextForm(monitor)),
              (std::vector<std::string>{"CreateTime", "ModTime", "Doc", "ObjectId", "x", "y", "xSize", "ySize",
                                        "BgColor", "TextColor"}));
}

TEST_F(GrAlarmBannerTest, GroupNameIsReadInUpperCase)
{
    DGrAlarmBanner banner;
    std::string text = WriteTextForm(banner);
    const std::size_t at = text.find("GroupName=");
    ASSERT_NE(at, std::string::npos);
    // "GroupName=" has ten characters, so the name lands directly behind the equals sign. It
    // enters through the text and not through SetText, so it is the reading that is seen to change
    // the case.
    text.insert(at + 10, "Pumps");
    DGrAlarmBanner read;
    ASSERT_TRUE(ReadTextForm(text, read));
    EXPECT_EQ(read.GetGroupName().GetText(), "PUMPS");
}

TEST_F(GrAlarmBannerTest, ValueChecksCharacterCountAndAvailability)
{
    UseBaseRules();
    DGrAlarmBanner banner;
    struct Case
    {
        const char* key;
        const char* text;
        int code;
    };
    // The cases sit on both sides of each limit: Positions takes 1 to 40, and Index still takes 3
    // but not 4.
    const Case cases[] = {
        {"Positions", "0", kErrTooSmall}, {"Positions", "1", kValid},      {"Positions", "40", kValid},
        {"Positions", "41", kErrTooLarge}, {"Index", "3", kValid},         {"Index", "4", kErrOutOfRange},
        {"ListLineNo", "0", kErrUndefinedAlarmListLine},
        // Without a project there is no alarm list.
        {"ListLineNo", "1", kErrUndefinedAlarmListLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        // The check has to run before the code is read, since GetLastValidationCode reports on the
        // latest validation only.
        EXPECT_EQ(banner.FindField(c.key)->IsValidText(c.text), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }
    // The count has a floor of one: Positions 0 still gives 1, while 12 gives 12.
    banner.SetNumber("Positions", 0);
    EXPECT_EQ(banner.GetCharCount(), 1u);
    banner.SetNumber("Positions", 12);
    EXPECT_EQ(banner.GetCharCount(), 12u);

    // The base rules offer none of the fields their own queries decide over.
    for (const char* key : {"GroupName", "Frame", "BgColor", "ShowActiveOnly", "ShowRepeatCount", "SortDescending"})
        EXPECT_FALSE(banner.FindField(key)->IsAvailable()) << key;
    EXPECT_TRUE(banner.FindField("Ack")->IsAvailable());
    EXPECT_TRUE(banner.SupportsMoveDynamics());
    EXPECT_FALSE(banner.SupportsEvents());
    EXPECT_FALSE(DGrSysMonitor().SupportsMoveDynamics());
    // The banner is the same object as before; only the terminal changes, which shows that
    // availability is looked up at each call and not fixed at construction.
    Use(std::make_unique<BannerTerminal>());
    EXPECT_TRUE(banner.FindField("GroupName")->IsAvailable());
}

TEST_F(GrAlarmBannerTest, GroupAllIsClearedOnlyWhenAModelChangeIsApplied)
{
    DGrAlarmBanner banner;
    banner.GetGroupName().SetText("ALL");
    // Clears the flag so that a later IsModified can be put down to PurgeUnsupported alone.
    banner.SetModified(false);
    // With false the call neither clears the name nor reports that it would; only true does the
    // work, and a second true finds nothing left to do.
    EXPECT_FALSE(banner.PurgeUnsupported(false));
    EXPECT_EQ(banner.GetGroupName().GetText(), "ALL");
    EXPECT_FALSE(banner.IsModified());
    EXPECT_TRUE(banner.PurgeUnsupported(true));
    EXPECT_EQ(banner.GetGroupName().GetText(), "");
    EXPECT_TRUE(banner.IsModified());
    EXPECT_FALSE(banner.PurgeUnsupported(true));
    // Another group stays.
    banner.GetGroupName().SetText("ALLES");
    // The name must match as a whole: "ALLES" begins with "ALL" and is kept.
    EXPECT_FALSE(banner.PurgeUnsupported(true));
    EXPECT_EQ(banner.GetGroupName().GetText(), "ALLES");
}

TEST_F(GrAlarmBannerTest, ListingsAndPrintout)
{
    DGrAlarmBanner banner;
    banner.GetGroupName().SetText("TANKS");
    const std::string listing = Printed(banner, true);
    EXPECT_NE(listing.find("ALARM BANNER"), std::string::npos) << listing;
    // These are ListLineNo, Index and Positions at their defaults.
    EXPECT_NE(listing.find("1 0 30"), std::string::npos) << listing;
    const std::string detailed = Printed(banner, false);
    for (const char* label : {"Group name", "Line No", "Positions", "Show Day of Week", "Acknowledge", "Securitylevel"})
        EXPECT_NE(detailed.find(label), std::string::npos) << label << "\n" << detailed;
    // The loop above has already looked for both labels; without it, a missing "Acknowledge" would
    // give npos and satisfy this comparison.
    EXPECT_LT(detailed.find("Line No"), detailed.find("Acknowledge"));
    EXPECT_EQ(detailed.find("TANKS") != std::string::npos, true);
    UseBaseRules();
    // The name is still set to "TANKS", but a field that is not available is left out of the
    // printout together with its label.
    EXPECT_EQ(Printed(banner, false).find("Group name"), std::string::npos);

    DGrSysMonitor monitor;
    EXPECT_NE(Printed(monitor, true).find("SYSTEM MONITOR"), std::string::npos);
    EXPECT_NE(Printed(monitor, false).find("SYSTEM MONITOR"), std::string::npos);
}

} // namespace
