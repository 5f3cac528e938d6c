/*
 * Checks which pages the property sheet of a graphic object offers, and how edits travel between
 * the sheet and the object. The first tests feed made-up facts to the page selection and compare
 * page class names. The later ones mostly open a sheet through the launcher, act on it inside its
 * modal loop and then look at the object, its block and the document flags. They register their
 * own page factories, sheet factories and write-back steps under global names, so whoever swaps
 * one in has to put the previous one back. The last tests follow the language tool's copy mode
 * while copies are made.
 */
#include "core/ObjectTypeIds.h"
#include "core/DEnumerated.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/GraphicSheetKinds.h"
#include "model/DGrValueKinds.h"
#include "model/CopyModeGuard.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/editors/EditorTestSupport.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/PropertySheetLaunchers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <stdexcept>

namespace {

// ---- which pages a sheet shows ----

class TableFacts final : public SheetPageFacts
{
public:
    // The two arguments are all that the selection gets to know: a key that is not listed counts
    // as unavailable, so {} stands for a terminal without any optional field.
    TableFacts(bool dynamics, std::set<std::string> available) : m_dynamics(dynamics), m_available(std::move(available))
    {
    }
    bool IsFieldAvailable(std::string_view key) const override { return m_available.count(std::string(key)) != 0; }
    bool SupportsDynamics() const override { return m_dynamics; }

private:
    bool m_dynamics;
    std::set<std::string> m_available;
};

// Returns the class names of the selected pages in sheet order. The result of FindGraphicSheetKind
// is dereferenced unchecked, so type has to be a kind it knows; for kTypeGrGroup, for example, it
// answers nullptr.
std::vector<std::string> PageClasses(std::uint32_t type, const TableFacts& facts)
{
    std::vector<std::string> classes;
    for (const SheetPageEntry* entry : SelectSheetPages(*FindGraphicSheetKind(type), facts))
        classes.emplace_back(entry->pageClass);
    return classes;
}

TEST(GraphicSheetKindsTest, PagesFollowTheTerminalsFieldsAndTheObjectsDynamics)
{
    using V = std::vector<std::string>;
    struct Case
    {
        std::uint32_t type;
        bool dynamics;
        std::set<std::string> available;
        V pages;
    };
    // Several kinds appear more than once with different facts, which isolates their conditions.
    // The alarm banner gets DiaInputMini from "Ack" or from "SecurityLevel", while the multiple
    // choice gets nothing for "Ack". The touch key with only "Font" shows neither its text page
    // nor the font page. The lists are compared in order, so the right pages in the wrong order
    // fail too.
    const Case cases[] = {
        {kTypeGrAnaBar, true, {"Font"}, V{"DiaGrAnaBarGeneral", "DiaFont", "DiaDynamics"}},
        // No font on the terminal: the pages after it keep their order.
        {kTypeGrAnaBar, true, {}, V{"DiaGrAnaBarGeneral", "DiaDynamics"}},
        {kTypeGrAnaNumeric, true, {}, V{"DiaGrAnaNumericGeneral", "DiaGrAnaNumericInput", "DiaDynamics"}},
        {kTypeGrStaticText, false, {}, V{"DiaGrTextGeneral"}},
        {kTypeGrAnaFill, true, {"Font"}, V{"DiaGrAnaFillGeneral"}},
        {kTypeGrAlarmBanner, true, {"Font"}, V{"DiaGrAlarmBannerGeneral", "DiaFont", "DiaDynamics"}},
        {kTypeGrAlarmBanner, true, {"Ack"}, V{"DiaGrAlarmBannerGeneral", "DiaInputMini", "DiaDynamics"}},
        {kTypeGrAlarmBanner, false, {"SecurityLevel"}, V{"DiaGrAlarmBannerGeneral", "DiaInputMini"}},
        {kTypeGrMultipleChoice, true, {"Ack"}, V{"DiaGrMultiChoiceGeneral", "DiaDynamics"}},
        {kTypeGrMultipleChoice, true, {"SecurityLevel"},
         V{"DiaGrMultiChoiceGeneral", "DiaInputSecurity", "DiaDynamics"}},
        // The kinds' own dynamics pages stand in only for the general one.
        {kTypeGrMultiSymbol, true, {"IOMove"}, V{"DiaGrMultiSymbolGeneral", "DiaDynamics"}},
        {kTypeGrMultiSymbol, false, {"IOMove"}, V{"DiaGrMultiSymbolGeneral", "DiaGrMultiSymbolDynamics"}},
        {kTypeGrMultiSymbol, false, {"IOMoveY"}, V{"DiaGrMultiSymbolGeneral", "DiaGrMultiSymbolDynamics"}},
        {kTypeGrMultiSymbol, false, {"IO"}, V{"DiaGrMultiSymbolGeneral"}},
        {kTypeGrTrend, false, {"YMaxValueIO", "Font"},
         V{"DiaGrTrendGeneral", "DiaGrTrendCurves", "DiaFont", "DiaGrTrendDynamics"}},
        {kTypeGrTrend, true, {"YMaxValueIO"}, V{"DiaGrTrendGeneral", "DiaGrTrendCurves", "DiaDynamics"}},
        {kTypeGrTrend, false, {"YMinValueIO"}, V{"DiaGrTrendGeneral", "DiaGrTrendCurves"}},
        {kTypeGrDiagram, true, {"CurrentCursorIO"},
         V{"DiaGrDiagramGeneral", "DiaGrDiagramCurves", "DiaGrDiagramDynamics", "DiaDynamics"}},
        {kTypeGrDiagram, false, {"CurrentCurveIO", "Font"}, V{"DiaGrDiagramGeneral", "DiaGrDiagramCurves", "DiaFont"}},
        {kTypeGrTouchKey, true, {"Text", "Font", "SecurityLevel"},
         V{"DiaGrTouchKeyGeneral", "DiaGrTouchKeyText", "DiaFont", "DiaGrTouchKeySymbol", "DiaInputSecurity",
           "DiaDynamics"}},
        {kTypeGrTouchKey, false, {"Font"}, V{"DiaGrTouchKeyGeneral"}},
        {kTypeGrOPC, false, {"Font"}, V{"DiaGrOBCGeneral", "DiaGrOBCInput"}},
        {kTypeGrClockDigital, false, {}, V{"DiaGrClockDigitalGeneral", "DiaInputMini"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageClasses(c.type, TableFacts(c.dynamics, c.available)), c.pages) << "type " << c.type;
}

TEST(GraphicSheetKindsTest, EveryKindOpensOnItsGeneralPageAndOnlyThePagesWithoutConditionStayEverywhere)
{
    // These are the two extremes: dynamics with a wide choice of fields, and no dynamics with no
    // field at all. The general page has to come first in both.
    const TableFacts everything(true, {"Font", "SecurityLevel", "Ack", "IOMove", "IOMoveY", "YMaxValueIO",
                                       "CurrentCursorIO", "Text"});
    const TableFacts nothing(false, {});
    std::set<std::string> sheets;
    ASSERT_EQ(GraphicSheetKinds().size(), 30u);
    for (const GraphicSheetKind* kind : GraphicSheetKinds()) {
        sheets.insert(kind->sheetClass);
        const auto all = SelectSheetPages(*kind, everything);
        const auto bare = SelectSheetPages(*kind, nothing);
        // bare.front() is used below, and front() on an empty vector is undefined, hence ASSERT
        // and not EXPECT.
        ASSERT_FALSE(bare.empty()) << kind->sheetClass;
        EXPECT_EQ(all.front()->role, SheetPageRole::General) << kind->sheetClass;
        EXPECT_EQ(bare.front()->role, SheetPageRole::General) << kind->sheetClass;
        for (const SheetPageEntry* page : bare)
            EXPECT_TRUE(page->condition == SheetPageCondition::Always) << kind->sheetClass << " " << page->pageClass;
        // Compares addresses, not contents. Two kinds sharing a typeId would fail here, since the
        // lookup can return only one of them.
        EXPECT_EQ(FindGraphicSheetKind(kind->typeId), kind);
    }
    // The names went into a set, so 30 entries from 30 kinds mean that no sheet class is used
    // twice.
    EXPECT_EQ(sheets.size(), 30u);
    EXPECT_EQ(FindGraphicSheetKind(kTypeGrSysMonitor), nullptr);
    EXPECT_EQ(FindGraphicSheetKind(kTypeGrGroup), nullptr);
}

// ---- the sheet on an object ----

// A General page standing in for the kind's own: one edit bound to the copy's "Direction".
class StandInGeneral final : public GraphicSheetPage
{
public:
    using GraphicSheetPage::GraphicSheetPage;
    // Has the signature of a GraphicPageFactory, so its address can be registered under a page
    // class name.
    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId)
    {
        return new StandInGeneral(sheet, captionId);
    }

    // Offers one binding, at index 0, which ties the field of the working copy to the variable and
    // the edit. Any other index gives false and leaves binding untouched, as does a working copy
    // that is no DGrAnaBar.
    bool GetPageBinding(int index, ControlBinding& binding) override
    {
        // dynamic_cast turns nullptr into nullptr, so a missing field and one of another class
        // both end in the single test of field.
        auto* field = dynamic_cast<DEnumerated*>(FindDirection());
        if (index != 0 || !field)
            return false;
        binding.SetField1(*field);
        binding.SetVariable3(direction);
        binding.SetControl(edit);
        return true;
    }

    // Holds the value between field and edit. It is filled before the edit exists, so a test can
    // read and change it on a page that was never shown.
    std::int32_t direction = 0;
    // Null until BuildControls has run; a test may type into it only after that.
    QLineEdit* edit = nullptr;

protected:
    void BuildControls(DialogBuilder& builder) override { edit = builder.Edit(100, "Direction:"); }
    void DoDataExchange(DataExchange& dx) override { dx.Text(edit, direction); }

private:
    DDataField* FindDirection() const
    {
        auto* bar = dynamic_cast<DGrAnaBar*>(&Sheet().GetWorkingCopy());
        return bar ? bar->FindField("Direction") : nullptr;
    }
};

// Selecting everything first makes the keystrokes replace the old text; otherwise "2" typed into a
// field showing 1 would be added to it.
void Type(QLineEdit* edit, const char* text)
{
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Runs what the test does once the launcher's sheet shows, then the launcher's answer.
bool LaunchAndDo(DBase& object, bool newObject, const std::function<void(GraphicObjectSheet&)>& step)
{
    // The launcher blocks in the sheet's own event loop, so the step is queued before the launch
    // and runs from inside that loop. Capturing by reference holds because this function does not
    // return before the launcher does.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        step(*sheet);
        // A step that leaves the sheet open would keep the modal loop running, so the sheet is
        // cancelled here. An ASSERT that fails inside step returns only from step and still
        // reaches this line.
        if (sheet->isVisible())
            sheet->reject();
    });
    return LaunchPropertySheet(object, newObject);
}

// Puts one DGrAnaBar with Direction 1 into the block and routes its General page and its sheet to
// the factories set here. The block owns the bar; the member bar only points to it.
class GraphicObjectSheetTest : public EditorTest
{
protected:
    GraphicObjectSheetTest()
    {
        // The setters hand back what was registered before, which the destructor needs to undo the
        // change for later tests in the same process.
        m_previousPage = SetGraphicPageFactory("DiaGrAnaBarGeneral", &StandInGeneral::Make);
        m_previousSheet = SetPropertySheetFactory(kTypeGrAnaBar, &GraphicObjectSheet::Create);
        auto made = std::make_unique<DGrAnaBar>();
        bar = made.get();
        bar->SetNumber("Direction", 1);
        block->AddTail(std::move(made));
        block->RecalcSize();
        bar->SetEditor(&editor);
        // Cleared last, so that the setup's own edits do not count as changes to the project.
        project->SetModified(false);
    }
    ~GraphicObjectSheetTest() override
    {
        // Derived destructors run before the base fixture is taken down, so the bar still exists
        // here and can let go of the editor first.
        bar->SetEditor(nullptr);
        SetPropertySheetFactory(kTypeGrAnaBar, m_previousSheet);
        SetGraphicPageFactory("DiaGrAnaBarGeneral", m_previousPage);
    }
    static StandInGeneral& General(GraphicObjectSheet& sheet)
    {
        // The unchecked cast holds because the constructor registered StandInGeneral for the bar's
        // first page. It is not valid for a sheet of another type.
        return *static_cast<StandInGeneral*>(sheet.GetPage(0));
    }

    RecordingUserInteraction user;
    DGrAnaBar* bar = nullptr;

private:
    GraphicPageFactory m_previousPage;
    PropertySheetFactory m_previousSheet;
};

TEST_F(GraphicObjectSheetTest, ANewObjectOpensModifiedAndCancelLeavesItAsCreated)
{
    const std::uint32_t size = bar->GetSize();
    // The step neither accepts nor rejects, so LaunchAndDo cancels the sheet. The star and the
    // enabled Apply button are checked before anything is typed: they come from the object being
    // new, not from an edit.
    const bool confirmed = LaunchAndDo(*bar, true, [&](GraphicObjectSheet& sheet) {
        EXPECT_TRUE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        EXPECT_TRUE(sheet.IsNewObject());
        EXPECT_EQ(sheet.GetPage(0)->windowTitle(), QStringLiteral("General"));
        Type(General(sheet).edit, "2");
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(bar->GetNumber("Direction"), 1);
    EXPECT_EQ(bar->GetSize(), size);
    EXPECT_FALSE(frameworkHost.documentModified);
}

TEST_F(GraphicObjectSheetTest, OkStoresAChangedFieldAndApplyRedrawsThroughTheEditor)
{
    const bool confirmed = LaunchAndDo(*bar, false, [&](GraphicObjectSheet& sheet) {
        EXPECT_FALSE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        Type(General(sheet).edit, "3");
        // Apply has to write 3 to the real bar while the sheet stays open. OK must then store a
        // second change, 4, from the same sheet.
        sheet.OnApplyNow();
        EXPECT_EQ(bar->GetNumber("Direction"), 3);
        bool hinted = false;
        // Other hints may be recorded too, so one of the right kind anywhere in the list is
        // enough.
        for (const RecordingHost::Hint& hint : frameworkHost.hints)
            hinted = hinted || hint.hint == GraphBlockEditor::kHintBlockContents;
        EXPECT_TRUE(hinted);
        Type(General(sheet).edit, "4");
        sheet.accept();
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(bar->GetNumber("Direction"), 4);
    EXPECT_TRUE(frameworkHost.documentModified);
    EXPECT_EQ(bar->GetParent(), block);
}

TEST_F(GraphicObjectSheetTest, CancelLeavesObjectAndDocumentUnchanged)
{
    const bool confirmed = LaunchAndDo(*bar, false, [&](GraphicObjectSheet& sheet) {
        Type(General(sheet).edit, "2");
        sheet.reject();
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(bar->GetNumber("Direction"), 1);
    EXPECT_FALSE(frameworkHost.documentModified);
    // The flag alone would miss a document that was marked and then unmarked; the number of calls
    // would not.
    EXPECT_EQ(frameworkHost.modifiedCalls, 0);
}

TEST_F(GraphicObjectSheetTest, ARefusedValueKeepsTheSheetOnItsPageWithTheControlFocused)
{
    LaunchAndDo(*bar, false, [&](GraphicObjectSheet& sheet) {
        // Direction does not accept 9, so OK is refused and the sheet stays open until LaunchAndDo
        // cancels it.
        Type(General(sheet).edit, "9");
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetPage(0));
        EXPECT_EQ(sheet.focusWidget(), General(sheet).edit);
        ASSERT_FALSE(user.Messages().empty());
        EXPECT_EQ(user.Messages().back().caption, "Entry is not valid");
        EXPECT_FALSE(user.Messages().back().text.empty());
    });
    EXPECT_EQ(bar->GetNumber("Direction"), 1);
    EXPECT_FALSE(frameworkHost.documentModified);
}

TEST_F(GraphicObjectSheetTest, APageNeverShownIsCheckedFromItsLoadedValues)
{
    // The second page becomes a StandInGeneral too, so its variable and edit can be inspected like
    // those of the first. Both are bound to the same field.
    const GraphicPageFactory previous = SetGraphicPageFactory("DiaDynamics", &StandInGeneral::Make);
    LaunchAndDo(*bar, false, [&](GraphicObjectSheet& sheet) {
        // The cast below relies on this count: with a font page between General and DiaDynamics,
        // page 1 would be of another class.
        ASSERT_EQ(sheet.GetPageCount(), 2);
        auto& unseen = *static_cast<StandInGeneral*>(sheet.GetPage(1));
        EXPECT_FALSE(unseen.IsCreated());
        EXPECT_EQ(unseen.direction, 1);  // loaded when the page was made
        // There is no edit to type into yet, so the bad value goes straight into the variable. OK
        // has to find it there and then activate the page, which builds the controls and gives the
        // focus a place to go.
        unseen.direction = 9;
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.GetActivePage(), &unseen);
        EXPECT_TRUE(unseen.IsCreated());
        EXPECT_EQ(sheet.focusWidget(), unseen.edit);
    });
    EXPECT_EQ(bar->GetNumber("Direction"), 1);
    SetGraphicPageFactory("DiaDynamics", previous);
}

// A box whose working copy grows by 10 bytes at its first write-back.
const GraphicSheetSteps kGrowOnce = {
    nullptr, nullptr,
    [](GraphicObjectSheet& sheet) {
        // Only a size of 20 is changed, so the step works once: 20 becomes 30, and a later
        // write-back finds 30 and leaves it. The cast relies on the steps being registered for
        // kTypeGrKeyBox, whose object in the test is an EditorBox.
        auto& box = static_cast<EditorBox&>(sheet.GetWorkingCopy());
        if (box.size == 20)
            box.size = 30;
    },
    nullptr, nullptr};

class EmptyPage final : public GraphicSheetPage
{
public:
    using GraphicSheetPage::GraphicSheetPage;
    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId)
    {
        return new EmptyPage(sheet, captionId);
    }

protected:
    void BuildControls(DialogBuilder&) override {}
};

TEST_F(GraphicObjectSheetTest, ApplyTwiceThenOkCountsTheGrowthOnce)
{
    const GraphicPageFactory previousPage = SetGraphicPageFactory("DiaGrKeyBoxGeneral", &EmptyPage::Make);
    const GraphicSheetSteps* previousSteps = SetGraphicSheetSteps(kTypeGrKeyBox, &kGrowOnce);
    const PropertySheetFactory previousSheet = SetPropertySheetFactory(kTypeGrKeyBox, &GraphicObjectSheet::Create);
    EditorBox* box = AddBox(0, 0);
    // Brings the block's sum up to date with the new box in it, so that total is a sound start
    // value for the comparison.
    block->RecalcSize();
    const std::uint32_t total = block->GetSize();
    const bool confirmed = LaunchAndDo(*box, false, [&](GraphicObjectSheet& sheet) {
        sheet.OnApplyNow();
        sheet.OnApplyNow();
        sheet.accept();
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(box->size, 30u);
    // The box went from 20 to 30, so 10 is due once. Adding the difference again at the second
    // Apply would give total + 20.
    EXPECT_EQ(block->GetSize(), total + 10);
    SetPropertySheetFactory(kTypeGrKeyBox, previousSheet);
    SetGraphicSheetSteps(kTypeGrKeyBox, previousSteps);
    SetGraphicPageFactory("DiaGrKeyBoxGeneral", previousPage);
}

// ---- the language tool's copy mode ----

// A text object that records the language tool's copy mode of each copy made of it, and throws
// from a copy when told to.
class ModeRecordingText final : public EditorBox
{
public:
    std::uint32_t GetType() const override { return kTypeGrStaticText; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<ModeRecordingText>(); }
    void CopyFrom(const DBase& source) override
    {
        // Noted before the throw, which is why a copy that fails still leaves one entry in modes.
        modes.push_back(GetProject()->GetLangTool()->GetCopyMode());
        if (throwing)
            throw std::runtime_error("copy failed");
        EditorBox::CopyFrom(source);
    }
    // Static because the sheet makes its copies itself and the test never holds them. The list
    // outlives a sheet, so it is cleared before each use.
    static inline std::vector<std::uint32_t> modes;
    static inline bool throwing = false;
};

TEST_F(GraphicObjectSheetTest, WorkingCopiesOfTextObjectsShareTheLibraryTextsAndTheModeComesBack)
{
    auto made = std::make_unique<ModeRecordingText>();
    ModeRecordingText* text = made.get();
    block->AddTail(std::move(made));
    CLangTool& tool = *project->GetLangTool();
    ModeRecordingText::modes.clear();
    {
        // Built directly and not through the launcher, which also lets an exception from the
        // constructor reach the test further down.
        GraphicObjectSheet sheet(*FindGraphicSheetKind(kTypeGrStaticText), *text);
        EXPECT_EQ(tool.GetCopyMode(), CLangTool::kShareWhenReusing);
        sheet.show();
        sheet.accept();
    }
    EXPECT_EQ(ModeRecordingText::modes, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(tool.GetCopyMode(), CLangTool::kShareWhenReusing);
    ModeRecordingText::modes.clear();
    ModeRecordingText::throwing = true;
    EXPECT_THROW(GraphicObjectSheet(*FindGraphicSheetKind(kTypeGrStaticText), *text), std::runtime_error);
    // EXPECT_THROW catches the exception and goes on, so this line is reached. Left true, the
    // static flag would make later copies throw as well.
    ModeRecordingText::throwing = false;
    EXPECT_EQ(ModeRecordingText::modes, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(tool.GetCopyMode(), CLangTool::kShareWhenReusing);
}

TEST(CopyModeGuardTest, TheModeBetweenCopiesComesBackAlsoWhenACopyThrows)
{
    CLangTool tool(nullptr);
    try {
        // Unwinding destroys the guard before the handler is entered, so the mode is already
        // restored at the check after the catch.
        CopyModeGuard guard(&tool);
        EXPECT_EQ(tool.GetCopyMode(), CLangTool::kShareEntry);
        throw std::runtime_error("copy failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(tool.GetCopyMode(), CLangTool::kShareWhenReusing);
    CopyModeGuard none(nullptr);  // a project without a language tool copies as it is
}

} // namespace
