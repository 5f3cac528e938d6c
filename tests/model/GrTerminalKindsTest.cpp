/*
 * Checks the alarm banner, the system monitor and the command prompt: their fields and defaults,
 * both stored forms, value checks, reaction to a model change and printout. Objects take their
 * defaults from the active terminal when they are created, but ask it again whenever a field's
 * availability is queried. The fixture therefore starts with a terminal whose banner adapter
 * offers every field, and tests switch to the base rules by installing another. Stored forms are
 * checked by writing an object, reading it into a new one and comparing the two.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/DMultiLangString.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/DGrTerminalKinds.h"
#include "model/TGrValueRules.h"

#include <sstream>

namespace {

// A later family's banner adapter: its own queries offer the group, the frame, the colour and the
// list options.
class OfferingBannerAdapter : public TestGraphicAdapter, public TGrValueRules
{
public:
    using TestGraphicAdapter::TestGraphicAdapter;
    // Says yes to every field, so whatever is missing under this adapter was withheld by something
    // other than the offer.
    bool IsFieldOffered(std::uint32_t, const DDataField&) const override { return true; }
};

// The graphic test model with the banner (offering or base rules), the system monitor and the
// command prompt; its default colours are 3 on 9, its prompt fonts 6x8 and 8x16.
class BannerTerminal : public GraphicTestTerminal
{
public:
    // Selects the banner's adapter variant and is set before the terminal goes to Use, as in
    // UseBaseRules.
    bool offering = true;
    DefaultColors GetDefaultColors() const override
    {
        DefaultColors colours;
        colours.background = 9;
        colours.foreground = 3;
        return colours;
    }
    // Index 1 is the font the prompt picks on the 320-pixel display; on the 640-pixel one it asks
    // for another index and gets 8x16.
    std::string GetPromptFontName(int index) const override { return index == 1 ? "6x8" : "8x16"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::GrAlarmBanner)
            return offering ? "OfferingBanner" : "TestGraphicKind";
        if (kind == AdapterKind::GrSysMonitor || kind == AdapterKind::GrTCPIPCmdPrompt || kind == AdapterKind::GrDynText)
            return "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

class GrTerminalKindsTest : public GraphicTest
{
protected:
    // The base SetUp comes first, and the adapter is registered under its name before the terminal
    // that refers to it is installed. m_adapters keeps the registration alive beyond this method.
    void SetUp() override
    {
        GraphicTest::SetUp();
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

// Renders one object on a 320 x 240 page into plain text, either as the compact listing or in the
// detailed form, so that tests can search it.
std::string Printed(DGrObject& object, bool compact)
{
    PrintSelection selection;
    selection.compact = compact ? 1 : 0;
    TextPrintDevice device;
    PrintDocument(device, object, selection, 320, 240);
    return device.GetText();
}

TEST_F(GrTerminalKindsTest, FieldOrderDefaultsAndBothFormsComeBack)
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
    EXPECT_EQ(monitor.GetRect(), GrRect(0, 0, 320 - 28 - 1, 240 - 1 - 1));
    DFColor colour;
    EXPECT_TRUE(monitor.GetFgColor(colour));
    EXPECT_EQ(colour.GetValue(), 3u);

    // Values other than the defaults, so that a field lost on the way shows up in the comparisons
    // below.
    banner.SetNumber("Index", 2);
    banner.GetGroupName().SetText("PUMPS");
    monitor.SetNumber("BgColor", 4);
    for (DGrObject* object : {static_cast<DGrObject*>(&banner), static_cast<DGrObject*>(&monitor)}) {
        SCOPED_TRACE(object->GetRuntimeClass().name);
        const std::string text = WriteTextForm(*object);
        const std::vector<std::string> own = OwnKeys(*object);
        const std::vector<std::string> keys = TextKeys(text);
        ASSERT_GE(keys.size(), own.size());
        // Inherited fields are written first, so the class's own keys must form the tail of the
        // text, in order. The size check above keeps the iterator from running past the beginning.
        EXPECT_EQ(std::vector<std::string>(keys.end() - std::ptrdiff_t(own.size()), keys.end()), own);
        // Both stored forms must give back an equivalent object: the archive creates the object
        // itself, while the text is read into a new one of the same kind. Writing that one again
        // must reproduce the text exactly.
        std::unique_ptr<DBase> archived = ArchiveRoundTrip(*object);
        ASSERT_NE(archived, nullptr);
        EXPECT_EQ(archived->GetRuntimeClass().name, object->GetRuntimeClass().name);
        EXPECT_TRUE(archived->IsEquivalent(*object));
        std::unique_ptr<DBase> read = object->CreateNew();
        ASSERT_TRUE(ReadTextForm(text, *read));
        EXPECT_TRUE(read->IsEquivalent(*object));
        EXPECT_EQ(WriteTextForm(*read), text);
    }
    // The monitor's text form: the fixed-size object's fields, then only its colours.
    EXPECT_EQ(TextKeys(WriteTextForm(monitor)),
              (std::vector<std::string>{"CreateTime", "ModTime", "Doc", "ObjectId", "x", "y", "xSize", "ySize",
                                        "BgColor", "TextColor"}));
}

TEST_F(GrTerminalKindsTest, GroupNameIsReadInUpperCase)
{
    DGrAlarmBanner banner;
    std::string text = WriteTextForm(banner);
    const std::size_t at = text.find("GroupName=");
    ASSERT_NE(at, std::string::npos);
    // "GroupName=" is 10 characters long, so the name lands right behind the equals sign. The
    // mixed case goes in through the text, because it is reading that has to convert it.
    text.insert(at + 10, "Pumps");
    DGrAlarmBanner read;
    ASSERT_TRUE(ReadTextForm(text, read));
    EXPECT_EQ(read.GetGroupName().GetText(), "PUMPS");
}

TEST_F(GrTerminalKindsTest, ValueChecksCharacterCountAndAvailability)
{
    UseBaseRules();
    DGrAlarmBanner banner;
    struct Case
    {
        const char* key;
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"Positions", "0", kErrTooSmall}, {"Positions", "1", kValid},      {"Positions", "40", kValid},
        {"Positions", "41", kErrTooLarge}, {"Index", "3", kValid},         {"Index", "4", kErrOutOfRange},
        {"ListLineNo", "0", kErrUndefinedAlarmListLine},
        // Without a project there is no alarm list.
        {"ListLineNo", "1", kErrUndefinedAlarmListLine},
    };
    // IsValidText leaves its reason behind as the last validation code, which has to be read
    // before another check replaces it. Positions runs from 1 to 40, and Index accepts 3 but not
    // 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_EQ(banner.FindField(c.key)->IsValidText(c.text), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }
    // A stored 0 lies outside the valid range but still counts as one character, so the count does
    // not drop to zero.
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
    // The same banner offers its group again once the other terminal is active; availability is
    // not remembered in the object.
    Use(std::make_unique<BannerTerminal>());
    EXPECT_TRUE(banner.FindField("GroupName")->IsAvailable());
}

TEST_F(GrTerminalKindsTest, GroupAllIsClearedOnlyWhenAModelChangeIsApplied)
{
    DGrAlarmBanner banner;
    banner.GetGroupName().SetText("ALL");
    // Cleared first, so that the later checks of the flag show only what the purge did.
    banner.SetModified(false);
    // Asking without applying returns false here even though a change is due, and neither the text
    // nor the modified flag is touched. Applied once, it clears the name; a second time there is
    // nothing left to do.
    EXPECT_FALSE(banner.PurgeUnsupported(false));
    EXPECT_EQ(banner.GetGroupName().GetText(), "ALL");
    EXPECT_FALSE(banner.IsModified());
    EXPECT_TRUE(banner.PurgeUnsupported(true));
    EXPECT_EQ(banner.GetGroupName().GetText(), "");
    EXPECT_TRUE(banner.IsModified());
    EXPECT_FALSE(banner.PurgeUnsupported(true));
    // Another group stays.
    banner.GetGroupName().SetText("ALLES");
    // The whole name has to match; one that merely begins with ALL is kept.
    EXPECT_FALSE(banner.PurgeUnsupported(true));
    EXPECT_EQ(banner.GetGroupName().GetText(), "ALLES");
}

TEST_F(GrTerminalKindsTest, ListingsAndPrintout)
{
    DGrAlarmBanner banner;
    banner.GetGroupName().SetText("TANKS");
    const std::string listing = Printed(banner, true);
    EXPECT_NE(listing.find("ALARM BANNER"), std::string::npos) << listing;
    EXPECT_NE(listing.find("1 0 30"), std::string::npos) << listing;
    const std::string detailed = Printed(banner, false);
    for (const char* label : {"Group name", "Line No", "Positions", "Show Day of Week", "Acknowledge", "Securitylevel"})
        EXPECT_NE(detailed.find(label), std::string::npos) << label << "\n" << detailed;
    EXPECT_LT(detailed.find("Line No"), detailed.find("Acknowledge"));
    EXPECT_EQ(detailed.find("TANKS") != std::string::npos, true);
    // A field the adapter does not offer is left out of the detailed printout, label included.
    UseBaseRules();
    EXPECT_EQ(Printed(banner, false).find("Group name"), std::string::npos);

    DGrSysMonitor monitor;
    EXPECT_NE(Printed(monitor, true).find("SYSTEM MONITOR"), std::string::npos);
    EXPECT_NE(Printed(monitor, false).find("SYSTEM MONITOR"), std::string::npos);
}

TEST_F(GrTerminalKindsTest, PromptFieldsDefaultsChecksAndSize)
{
    DGrTCPIPCmdPrompt prompt;
    const std::vector<std::string> keys = {"TextColor", "BgColor", "Rows", "Columns", "Frame", "EnableAccKeys",
                                           "AccTextField", "AccTextField", "AccTextField", "AccTextField"};
    // The four accelerator texts share one key as fields. In the text form each gets its index as
    // a suffix, which tells them apart when they are read back.
    EXPECT_EQ(OwnKeys(prompt), keys);
    const std::string text = WriteTextForm(prompt);
    const std::vector<std::string> textKeys = TextKeys(text);
    // The colours are the model's colour-scheme fields, which the base model lacks.
    const std::vector<std::string> lines = {"y", "Font", "Rows", "Columns", "Frame", "EnableAccKeys",
                                            "AccTextField_0", "AccTextField_1", "AccTextField_2", "AccTextField_3"};
    ASSERT_GE(textKeys.size(), lines.size());
    EXPECT_EQ(std::vector<std::string>(textKeys.end() - std::ptrdiff_t(lines.size()), textKeys.end()), lines) << text;

    // The adapter's defaults: raised frame, 40 x 10, keys on, the model's colours and first prompt font.
    EXPECT_EQ(prompt.GetNumber("Frame"), 1);
    EXPECT_EQ(prompt.GetNumber("Columns"), 40);
    EXPECT_EQ(prompt.GetNumber("Rows"), 10);
    EXPECT_EQ(prompt.GetNumber("EnableAccKeys"), 1);
    EXPECT_EQ(prompt.GetNumber("TextColor"), 3);
    EXPECT_EQ(prompt.GetNumber("BgColor"), 9);
    EXPECT_EQ(prompt.GetFontField().GetSizeText(), "6x8");
    EXPECT_EQ(prompt.GetAccText(0).GetText(), "");
    // 40 cells of 6 and 10 rows of 8, with the frame's allowance (12 less the size class).
    EXPECT_EQ(prompt.GetWidth(), 40 * 6 + 12);
    EXPECT_EQ(prompt.GetHeight(), 10 * 8 + 11);

    auto wide = std::make_unique<BannerTerminal>();
    wide->pixelWidth = 640;
    Use(std::move(wide));
    // A prompt created now takes the larger font because the display is 640 pixels wide. This
    // terminal stays active for the rest of the test.
    EXPECT_EQ(DGrTCPIPCmdPrompt().GetFontField().GetSizeText(), "8x16");

    // Accelerator texts go out and come back under their indexes.
    prompt.GetAccText(2).SetText("ping 10.0.0.1");
    const std::string withText = WriteTextForm(prompt);
    EXPECT_NE(withText.find("AccTextField_2=ping 10.0.0.1"), std::string::npos) << withText;
    DGrTCPIPCmdPrompt read;
    ASSERT_TRUE(ReadTextForm(withText, read));
    EXPECT_EQ(read.GetAccText(2).GetText(), "ping 10.0.0.1");
    // The neighbouring text stays empty, which shows that the index in the key was honoured and
    // the texts were not just filled in from the front.
    EXPECT_EQ(read.GetAccText(1).GetText(), "");
    EXPECT_TRUE(read.IsEquivalent(prompt));
    std::unique_ptr<DBase> archived = ArchiveRoundTrip(prompt);
    ASSERT_NE(archived, nullptr);
    EXPECT_TRUE(archived->IsEquivalent(prompt));

    struct Case
    {
        const char* key;
        const char* text;
        int code;
    };
    // Rows and columns start at 1, while an accelerator text accepts free text.
    const Case cases[] = {{"Rows", "0", kErrTooSmall}, {"Rows", "1", kValid}, {"Columns", "0", kErrTooSmall},
                          {"AccTextField", "any text at all", kValid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_EQ(prompt.FindField(c.key)->IsValidText(c.text), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }
    EXPECT_TRUE(prompt.SupportsMoveDynamics());
    // The prompt can be moved, but its size cannot be driven by dynamics.
    EXPECT_FALSE(prompt.SupportsSizeDynamics());
    // The printout holds nothing of the prompt.
    EXPECT_EQ(Printed(prompt, false).find("TCP/IP"), std::string::npos);
    EXPECT_EQ(Printed(prompt, true).find("TCP/IP"), std::string::npos);
}

} // namespace
