/*
 * Runs one parameterised check over a table of object kinds and ways of opening a property sheet.
 * The sheet factory of the kind at hand is swapped for a function that changes the object and
 * closes its sheet with OK, so real clicks and keys go through the editor while nobody answers
 * anything. The block's running size is then compared with a fresh measurement of the object and
 * of the block. A counter at file level links the factory to the test body and shows that one
 * sheet was made.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"

#include "adapters/graphics/GrRecord.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/PropertySheetLaunchers.h"
#include "views/graphic/CViewGraph.h"
#include "views/text/CViewText.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// How the user opens the sheet of an object already in the block.
enum class Road { Enter, DoubleClick, TextEditor };

// The name serves as the last part of the test's name and in failure output. GoogleTest wants such
// names unique and made of letters, digits and underscores.
struct EditCase
{
    const char* name;
    Road road;
    std::uint32_t type;
};

// What the user changes in the sheet: the place and colours of a graphic object, the signal and
// width of a text-block object. Each makes the object's record larger.
void ChangeInSheet(DBase& object)
{
    // An object of neither class is left as it is; the test notices, because it demands that the
    // object's size differs afterwards.
    if (auto* graphic = dynamic_cast<DGrObject*>(&object)) {
        graphic->SetX(graphic->GetX() + 16);
        // A key the object lacks gives null and is passed over. The value is sure to change: "5"
        // becomes "6", and anything else, "0" for instance, becomes "5".
        for (const char* key : {"BgColor", "TextColor", "FgColor"})
            if (DDataField* colour = GrFieldOfKey(object, key))
                colour->SetText(colour->GetText() == "5" ? "6" : "5");
    } else if (auto* text = dynamic_cast<DTxFieldObject*>(&object)) {
        text->SetFieldText("IO", "D10");
        text->SetFieldText("Positions", "6");
        // Flips the number so that it differs from the one before: 0 becomes 1, and any other
        // number becomes 0.
        text->SetNumber("Weekday", text->GetNumber("Weekday") != 0 ? 0 : 1);
    }
}

// ConfirmedSheet is a free function without access to the fixture, so the count lives here.
// UseConfirmedSheet sets it back to 0 for each case.
int g_sheetsConfirmed = 0;

// A sheet that takes the user's change and is confirmed with OK.
std::unique_ptr<QDialog> ConfirmedSheet(DBase& object, int)
{
    // The object changes while its sheet is being made, so a size that should be the old one has
    // to be taken before the factory is called.
    ChangeInSheet(object);
    ++g_sheetsConfirmed;
    auto sheet = std::make_unique<QDialog>();
    // The zero timer fires once an event loop runs, that is, after the caller has started the
    // sheet. With the sheet as its context, the timer is dropped if the sheet is destroyed first.
    QTimer::singleShot(0, sheet.get(), &QDialog::accept);
    return sheet;
}

// GoogleTest finds this overload through the argument's type and prints the name instead of the
// bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each graphic kind stands here twice, once for each road, and each text kind once.
// ModelWithEveryKind needs a single model that has all of them, so adding a kind that no such
// model has makes every case fail at its first assertion.
const EditCase kCases[] = {
    {"BarByEnter", Road::Enter, kTypeGrAnaBar},
    {"BarByDoubleClick", Road::DoubleClick, kTypeGrAnaBar},
    {"SliderByEnter", Road::Enter, kTypeGrAnaSlide},
    {"SliderByDoubleClick", Road::DoubleClick, kTypeGrAnaSlide},
    {"MeterByEnter", Road::Enter, kTypeGrAnaSMeter},
    {"MeterByDoubleClick", Road::DoubleClick, kTypeGrAnaSMeter},
    {"VUMeterByEnter", Road::Enter, kTypeGrAnaVU},
    {"VUMeterByDoubleClick", Road::DoubleClick, kTypeGrAnaVU},
    {"AnalogNumericByEnter", Road::Enter, kTypeGrAnaNumeric},
    {"AnalogNumericByDoubleClick", Road::DoubleClick, kTypeGrAnaNumeric},
    {"AsciiByEnter", Road::Enter, kTypeGrAscii},
    {"AsciiByDoubleClick", Road::DoubleClick, kTypeGrAscii},
    {"DigitalClockByEnter", Road::Enter, kTypeGrClockDigital},
    {"DigitalClockByDoubleClick", Road::DoubleClick, kTypeGrClockDigital},
    {"AnalogClockByEnter", Road::Enter, kTypeGrClockAnalog},
    {"AnalogClockByDoubleClick", Road::DoubleClick, kTypeGrClockAnalog},
    {"NumericTableByEnter", Road::Enter, kTypeGrNumericTable},
    {"NumericTableByDoubleClick", Road::DoubleClick, kTypeGrNumericTable},
    {"AlarmBannerByEnter", Road::Enter, kTypeGrAlarmBanner},
    {"AlarmBannerByDoubleClick", Road::DoubleClick, kTypeGrAlarmBanner},
    {"SystemMonitorByEnter", Road::Enter, kTypeGrSysMonitor},
    {"SystemMonitorByDoubleClick", Road::DoubleClick, kTypeGrSysMonitor},
    {"CommandPromptByEnter", Road::Enter, kTypeGrTCPIPCmdPrompt},
    {"CommandPromptByDoubleClick", Road::DoubleClick, kTypeGrTCPIPCmdPrompt},
    {"TextAnalogNumeric", Road::TextEditor, kTypeTxAnaNumeric},
    {"TextAnalogBar", Road::TextEditor, kTypeTxAnaBar},
    {"TextDigitalText", Road::TextEditor, kTypeTxDigText},
    {"TextDateTime", Road::TextEditor, kTypeTxDateTime},
    {"TextText", Road::TextEditor, kTypeTxText},
    {"TextLibraryText", Road::TextEditor, kTypeTxLibText},
};

// The first model that the program offers and that has every kind of the table.
std::string ModelWithEveryKind()
{
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable()) {
        if (GetTerminalModelRegistry().IsHidden(row.id))
            continue;
        const std::unique_ptr<Terminal> terminal = CreateTerminal(row.id);
        // Starts as false when no terminal was made, and the && in the loop then stops before the
        // null pointer is used.
        bool all = terminal != nullptr;
        for (const EditCase& c : kCases)
            all = all && terminal->HasObjectKind(c.type);
        if (all)
            return row.name;
    }
    return {};
}

// An object already in a block, edited through its sheet by the road a user takes: the block's
// total changes by the object's change of size, once.
class EditRoads : public AppTest, public testing::WithParamInterface<EditCase>
{
protected:
    void TearDown() override
    {
        // The flag decides, not m_previous, because the former factory may itself be null. A test
        // that ended before UseConfirmedSheet has nothing to put back.
        if (m_replaced)
            SetPropertySheetFactory(GetParam().type, m_previous);
        AppTest::TearDown();
    }

    void UseConfirmedSheet()
    {
        g_sheetsConfirmed = 0;
        m_previous = SetPropertySheetFactory(GetParam().type, &ConfirmedSheet);
        m_replaced = true;
    }

    PropertySheetFactory m_previous = nullptr;
    bool m_replaced = false;
};

TEST_P(EditRoads, TheBlockCountsTheObjectsChangeOnce)
{
    const EditCase& c = GetParam();
    const std::string model = ModelWithEveryKind();
    ASSERT_FALSE(model.empty());
    const bool graphic = c.road != Road::TextEditor;
    CView* view = OpenBlockFromList(model.c_str(), graphic ? 0 : 1);
    ASSERT_NE(view, nullptr);
    UseConfirmedSheet();
    std::unique_ptr<DBase> made = CreateObjectOfType(c.type);
    ASSERT_NE(made, nullptr);
    // The block takes ownership below and empties made; this pointer keeps the object within reach
    // for measuring it afterwards.
    DBase* object = made.get();
    object->RecalcSize();

    DBlock* block = nullptr;
    std::function<void()> edit;
    if (graphic) {
        auto* editor = dynamic_cast<CViewGraph*>(view);
        ASSERT_NE(editor, nullptr);
        auto* shape = static_cast<DGrObject*>(object);
        shape->SetX(20);
        shape->SetY(20);
        shape->SetWidth(40);  // objects of a free size are made empty here
        shape->SetHeight(40);
        block = editor->GetGraphicBlock();
        block->AddTail(std::move(made));
        // Runs only after both sizes have been taken, and reads the rectangle then, so it clicks
        // the middle of the object where it lies at that time.
        edit = [editor, shape, road = c.road] {
            const GrRect rect = shape->GetRect();
            const QPoint on =
                EditorWindowPoint(*editor, (rect.Left() + rect.Right()) / 2, (rect.Top() + rect.Bottom()) / 2);
            QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, on);
            if (road == Road::Enter) {
                // Enter is sent to the scroll area without a position, so the click before it has
                // to leave exactly this one object selected.
                EXPECT_EQ(editor->Engine().GetSelectionCount(), 1u);
                QTest::keyClick(&editor->ScrollArea(), Qt::Key_Return);
            } else {
                QTest::mouseDClick(editor->GetCanvas(), Qt::LeftButton, {}, on);
            }
        };
    } else {
        auto* editor = dynamic_cast<CViewText*>(view);
        ASSERT_NE(editor, nullptr);
        block = editor->GetTextBlock();
        TxCell cell{0, 0};
        ASSERT_TRUE(editor->GetTextBlock()->InsertObjectAt(
            cell, std::unique_ptr<DTxObject>(static_cast<DTxObject*>(made.release()))));
        edit = [editor] {
            // Half a cell right and down from the grid's corner is the middle of the first cell,
            // where the object was put: with cells of 8 by 16 pixels, 4 and 8 from the corner.
            const QPoint on = editor->GetGridRect().topLeft() + QPoint(editor->CellWidth() / 2, editor->CellHeight() / 2);
            QTest::mouseDClick(editor->GetCanvas(), Qt::LeftButton, {}, on);
        };
    }
    block->RecalcSize();
    const std::uint32_t before = block->GetSize();
    const std::uint32_t objectBefore = object->GetSize();

    edit();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_sheetsConfirmed, 1);
    // Read before the block is measured again, since a new measurement would replace the running
    // count and hide an error in it.
    const std::uint32_t counted = block->GetSize();
    object->RecalcSize();
    ASSERT_NE(object->GetSize(), objectBefore) << "the change makes the record larger";
    // With a block of 100 and an object that grows from 30 to 34, the count must be 104; 108 would
    // mean the change was added twice, 100 that it was missed.
    EXPECT_EQ(counted, before + object->GetSize() - objectBefore);
    // What the block counted is what it measures.
    block->RecalcSize();
    EXPECT_EQ(block->GetSize(), counted);
}

// The generator puts the case's name in place of its index, so a failure reads as BarByEnter and
// not as 0.
INSTANTIATE_TEST_SUITE_P(ByKind, EditRoads, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

} // namespace
