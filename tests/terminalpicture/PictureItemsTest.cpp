/*
 * Checks what a point on a terminal picture hits, which editor a double click opens and what tip
 * an item gives. FixturePainter lays out a small front with chosen overlaps; PictureItems makes a
 * project around it and swaps the global editor callbacks for ones that write to a log. Edit and
 * Tip turn a rectangle into a point, call the painter and keep its answer for the test to compare.
 * The key numbers come from the current terminal, so the project must exist before the painter.
 */
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TerminalPainter.h"

#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DJkey.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "tests/terminalpicture/PainterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A front whose items overlap where the cases need them: an LED on a key, a key over a strip, a strip
// without key, keys in and out of the local range.
class FixturePainter final : public TerminalPainter
{
public:
    FixturePainter(std::uint32_t localKey, std::uint32_t globalKey) : TerminalPainter(nullptr)
    {
        m_localKey = localKey;
        m_globalKey = globalKey;
        // The layout is built here, once the key numbers are set, since a virtual call from the
        // base constructor would not reach this class's BuildLayout.
        BuildLayout();
    }
    double GetLeftMargin() const override { return 0; }
    double GetTopMargin() const override { return 0; }
    double GetRightMargin() const override { return 0; }
    double GetBottomMargin() const override { return 0; }

    static constexpr TermRect kLedOnKey{5, 5, 10, 10};
    static constexpr TermRect kLocalKey{0, 0, 20, 20};
    static constexpr TermRect kKeyOverStrip{30, 0, 50, 20};
    static constexpr TermRect kStripAlone{60, 0, 80, 10};
    static constexpr TermRect kGlobalKey{90, 0, 110, 20};
    static constexpr TermRect kKeyFive{120, 0, 140, 20};

protected:
    void BuildLayout() override
    {
        AddLed(1, kLedOnKey);
        AddKey(m_localKey, kLocalKey);
        AddKey(m_localKey + 1, kKeyOverStrip);
        AddKey(m_globalKey, kGlobalKey);
        AddKey(5, kKeyFive);
        // The strip reaches 10 units below the key over it, so (50, 30) is on the strip alone and
        // (31, 1) on both; the last argument names that key.
        AddStrip(3, {30, 0, 50, 30}, 3, int(m_localKey) + 1);
        AddStrip(2, kStripAlone, 2, -1);
    }

private:
    std::uint32_t m_localKey = 0;
    std::uint32_t m_globalKey = 0;
};

// Records which editor each double click opens.
class PictureItems : public testing::Test
{
protected:
    PictureItems() : m_saved(GetPictureItemEditors())
    {
        const TFKey* keys = GetCurrentTerminal()->GetBlockFunctionKeys();
        // The fixture also uses m_local + 1 as a local key, so the terminal needs at least two of
        // them.
        EXPECT_TRUE(keys && keys->GetCount() > 1);
        m_local = std::uint32_t(keys->GetFirst());
        m_global = std::uint32_t(keys->GetFirst() + keys->GetCount());
        m_painter = std::make_unique<FixturePainter>(m_local, m_global);
        m_block = GetBlockContainer()->FindBlock(0);
        EXPECT_NE(m_block, nullptr);

        // The editors are global and the callbacks hold this fixture's address, so the destructor
        // must put the saved ones back before a later caller could reach a destroyed fixture.
        PictureItemEditors& e = GetPictureItemEditors();
        e.openLedView = [this](int i) { Log("led view " + std::to_string(i)); };
        e.runLedDialog = [this](DJkey&, int i) { Log("led dialog " + std::to_string(i)); };
        e.runKeyboardKeyDialog = [this](DBlock*, DJkey&, int i) { Log("keyboard key dialog " + std::to_string(i)); };
        e.openFunctionKeyView = [this](int i) { Log("key view " + std::to_string(i)); };
        e.runLocalKeyDialog = [this](DBlock&, int i) { Log("local key dialog " + std::to_string(i)); };
        e.askStripOrKey = [this](bool global, bool local, bool strip) {
            Log(std::string("ask ") + (global ? "G" : "-") + (local ? "L" : "-") + (strip ? "S" : "-"));
            return m_answer;
        };
        e.runTextStripDialog = [this](std::uint32_t id, DJkey* keyboard) {
            Log("strip dialog " + std::to_string(id) + (keyboard ? " keyboard" : ""));
            return m_stripConfirmed;
        };
    }
    ~PictureItems() override { GetPictureItemEditors() = m_saved; }

    void Log(const std::string& entry) { m_log.push_back(entry); }
    std::vector<std::string> Edit(const TermRect& at, DBlock* block)
    {
        m_log.clear();
        // The point is one unit in from the corner: kLedOnKey gives (6, 6). The right and bottom
        // of the rectangle play no part.
        m_handled = m_painter->EditItemAt(block, int(at.left) + 1, int(at.top) + 1);
        return m_log;
    }
    std::string Tip(const TermRect& at, std::uintptr_t* token = nullptr)
    {
        // If the painter left the text untouched, this word would come back, which sets that case
        // apart from a tip that was emptied.
        std::string tip = "unchanged";
        std::uintptr_t item = 0;
        m_hit = m_painter->GetItemTipText(m_block, int(at.left) + 1, int(at.top) + 1, tip, item);
        if (token)
            *token = item;
        return tip;
    }
    DKeyContainer& LocalKeys() { return static_cast<DKeyContainer&>(*m_block->GetKeyContainer()); }

    // Declared first, so it is made before the constructor body asks for the current terminal, and
    // destroyed after the painter.
    ModelProject m_project{"TARVIK30_400"};
    PictureItemEditors m_saved;
    std::uint32_t m_local = 0;
    std::uint32_t m_global = 0;
    std::unique_ptr<FixturePainter> m_painter;
    DBlock* m_block = nullptr;
    std::vector<std::string> m_log;
    PictureItemEditors::Choice m_answer = PictureItemEditors::Choice::Cancel;
    bool m_stripConfirmed = true;
    bool m_handled = false;
    bool m_hit = false;
};

TEST_F(PictureItems, HitsTakeTheFirstItemAndCountEveryEdge)
{
    // Both corners belong to the item: the LED from 5 to 10 is hit at 5 and at 10 but not at 11.
    // The answer 0 means no hit.
    EXPECT_EQ(m_painter->HitLed(5, 5), 1u);
    EXPECT_EQ(m_painter->HitLed(10, 10), 1u);
    EXPECT_EQ(m_painter->HitLed(11, 10), 0u);
    EXPECT_EQ(m_painter->HitKey(50, 20), m_local + 1);
    EXPECT_EQ(m_painter->HitStrip(50, 30), 3u);
    EXPECT_EQ(m_painter->HitStrip(-1, 0), 0u);
}

TEST_F(PictureItems, EachDoubleClickOpensItsEditor)
{
    using Choice = PictureItemEditors::Choice;
    struct Case
    {
        const char* name;
        TermRect at;
        Choice answer;
        std::vector<std::string> opened;
    };
    // The editors take an index one below the key number, so the key over the strip, m_local + 1,
    // has index m_local.
    const std::string localIndex = std::to_string(m_local - 1);
    const std::string overStripIndex = std::to_string(m_local);
    // The opened list is the whole log in order, so an extra editor fails the case too. The point
    // (16, 16) of the third case is on the local key but past the LED, which ends at 10.
    const Case cases[] = {
        {"an LED on a key is the LED's", FixturePainter::kLedOnKey, Choice::Cancel, {"led view 0"}},
        {"a strip without key opens its dialog at once", FixturePainter::kStripAlone, Choice::Cancel,
         {"strip dialog 2"}},
        {"a local key the block lacks asks without the strip", {15, 15, 20, 20}, Choice::LocalKey,
         {"ask GL-", "local key dialog " + localIndex}},
        {"a key over a strip asks with the strip", FixturePainter::kKeyOverStrip, Choice::TextStrip,
         {"ask GLS", "strip dialog 3"}},
        {"the global answer opens the key list", FixturePainter::kKeyOverStrip, Choice::GlobalKey,
         {"ask GLS", "key view " + overStripIndex}},
        {"a cancelled question opens nothing", FixturePainter::kKeyOverStrip, Choice::Cancel, {"ask GLS"}},
        {"a key out of the local range without record opens the list", FixturePainter::kGlobalKey, Choice::Cancel,
         {"key view " + std::to_string(m_global - 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_answer = c.answer;
        EXPECT_EQ(Edit(c.at, m_block), c.opened);
        // A cancelled question still counts as handled.
        EXPECT_TRUE(m_handled);
    }
    EXPECT_EQ(Edit({200, 200, 0, 0}, m_block), std::vector<std::string>{});
    EXPECT_FALSE(m_handled);
}

// A key the block defines opens the key dialog at its row; a defined global key the key list.
TEST_F(PictureItems, ALocalKeyTheBlockDefinesOpensWithoutQuestion)
{
    LocalKeys().AddKey(m_local);
    // The log holds no "ask" entry: with a record in the block, the choice between global and
    // local is already made.
    EXPECT_EQ(Edit(FixturePainter::kLocalKey, m_block),
              std::vector<std::string>{"local key dialog " + std::to_string(m_local - 1)});
    EXPECT_TRUE(m_handled);
    GetKeyContainer()->AddKey(m_global);
    EXPECT_EQ(Edit(FixturePainter::kGlobalKey, m_block),
              std::vector<std::string>{"key view " + std::to_string(m_global - 1)});
    GetKeyContainer()->RemoveByNumber(m_global);
}

TEST_F(PictureItems, AKeyboardPainterOpensTheKeyboardsDialogs)
{
    DJkey keyboard;
    m_painter->SetKeyboard(&keyboard);
    // With a keyboard set, no block is passed and no question is asked, even where the key lies
    // over a strip.
    EXPECT_EQ(Edit(FixturePainter::kKeyOverStrip, nullptr),
              std::vector<std::string>{"keyboard key dialog " + std::to_string(m_local)});
    EXPECT_EQ(Edit(FixturePainter::kLedOnKey, nullptr), std::vector<std::string>{"led dialog 0"});
    EXPECT_EQ(Edit(FixturePainter::kStripAlone, nullptr), std::vector<std::string>{"strip dialog 2 keyboard"});
    EXPECT_TRUE(m_handled);
    m_stripConfirmed = false;
    Edit(FixturePainter::kStripAlone, nullptr);
    // For the keyboard's strip, the dialog's own answer decides whether the click counts as
    // handled.
    EXPECT_FALSE(m_handled);
    // The painter outlives this local keyboard, so its pointer is cleared before the keyboard
    // goes.
    m_painter->SetKeyboard(nullptr);
}

TEST_F(PictureItems, TipsTellWhatTheProjectPutThere)
{
    std::uintptr_t token = 0;
    EXPECT_EQ(Tip(FixturePainter::kLedOnKey, &token), "LED 1: Not in use. Doubleclick to edit.");
    // For an LED the token is 0 without a record and the address of the DLED once there is one.
    EXPECT_EQ(token, 0u);
    DLED* led = GetLEDContainer()->AddLED(1);
    ASSERT_NE(led, nullptr);
    led->m_io.SetText("M7");
    EXPECT_EQ(Tip(FixturePainter::kLedOnKey, &token), "LED 1: " + led->m_io.GetText() + ". Doubleclick to edit.");
    EXPECT_EQ(token, reinterpret_cast<std::uintptr_t>(led));

    EXPECT_EQ(Tip(FixturePainter::kStripAlone, &token), "Text strip. Double click to edit.");
    // The strip's token stays the same with and without a label, while a global key's goes from
    // its number to its record's address.
    EXPECT_EQ(token, 102u);
    // A strip with a label gives the label whole, line by line.
    GetTextStripContainer()->CreateStrip(2)->m_text.SetText("K\xDChlung\r\nSTOP");
    // The label's CR LF becomes a single LF and the byte DC passes unchanged; the escape ends
    // before h, which is no hex digit.
    EXPECT_EQ(Tip(FixturePainter::kStripAlone, &token), "Text strip. Double click to edit.\nK\xDChlung\nSTOP");
    EXPECT_EQ(token, 102u);

    EXPECT_EQ(Tip(FixturePainter::kGlobalKey, &token),
              "F" + std::to_string(m_global) + " Not in use. Doubleclick to edit.");
    EXPECT_EQ(token, m_global);

    DKey* five = LocalKeys().AddKey(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(Tip(FixturePainter::kKeyFive).rfind("Local key F5 ", 0), 0u);

    DKey* jump = GetKeyContainer()->AddKey(m_global);
    ASSERT_NE(jump, nullptr);
    jump->m_type.SetValue(kKeyFunctionBlockJump);
    // A jump to a block the project lacks still gives a tip; block 0, which the fixture found at
    // the start, is named by its number instead.
    jump->m_blockNo.SetValue(777);
    const std::string prefix = "Global key F" + std::to_string(m_global) + " " + jump->m_type.GetText();
    EXPECT_EQ(Tip(FixturePainter::kGlobalKey, &token), prefix + " to nonexisting block. Doubleclick to edit.");
    EXPECT_EQ(token, reinterpret_cast<std::uintptr_t>(jump));
    jump->m_blockNo.SetValue(0);
    const std::string target = Tip(FixturePainter::kGlobalKey);
    EXPECT_NE(target.find(" to "), std::string::npos);
    EXPECT_NE(target.find(" 0 - "), std::string::npos);

    EXPECT_EQ(Tip({300, 300, 0, 0}), "");
    EXPECT_FALSE(m_hit);
}

} // namespace
