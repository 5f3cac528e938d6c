/*
 * Checks the Dynamics page of the object sheet, whose tabs edit the move, size, property and event
 * functions kept in an object's function container. The sheet edits a copy of the object, and the
 * page in turn gives that copy a container to edit and keeps the former one as restore point. Tabs
 * store their entries on the way out, on Apply or on OK; Cancel puts the former containers back.
 * Tests therefore look at the sheet's working copy for pending edits and at the object itself for
 * committed ones. The global g_caps decides which tabs exist and must be set before a sheet is
 * built.
 */
#include "core/DFuncContainer.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CEventPage.h"
#include "dialogs/objects/CMoveFuncPage.h"
#include "dialogs/objects/CPropPage.h"
#include "dialogs/objects/CSizeFuncPage.h"
#include "dialogs/objects/DiaDynamics.h"
#include "dialogs/objects/DynamicsWorkingCopy.h"
#include "dialogs/objects/MacroEditing.h"
#include "model/DEvent.h"
#include "model/DFunc.h"
#include "model/DGrRectangle.h"
#include "model/DMacrosContainer.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CTabCtrlGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The table of the tab test fills this by position, so the order digital, analog, size, move,
// events must stay as it is.
struct Capabilities
{
    bool digital = true, analog = true, size = true, move = true, events = true;
};
// Read at each capability question, not stored per object, so a change also affects rectangles
// that already exist. The fixture resets it around each test.
Capabilities g_caps;

// A rectangle whose dynamics are what the test says.
class CapableRectangle final : public DGrRectangle
{
public:
    bool SupportsDigitalDynamics() const override { return g_caps.digital; }
    bool SupportsAnalogDynamics() const override { return g_caps.analog; }
    bool SupportsSizeDynamics() const override { return g_caps.size; }
    bool SupportsMoveDynamics() const override { return g_caps.move; }
    bool SupportsEvents() const override { return g_caps.events; }
    // A new object made from this one keeps the overrides; the inherited version would not make a
    // CapableRectangle, and its answers would not follow g_caps.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<CapableRectangle>(); }
};

// The functions of a type in the object's container, in order.
template <class Kind>
std::vector<Kind*> Functions(const DBase& object, std::uint32_t type)
{
    // The pointers belong to the container and are good only while it keeps those functions, so
    // take the list again after Apply, OK or a deletion.
    std::vector<Kind*> found;
    // An object without a container yields an empty result, the same as an empty container. The
    // cast further down is unchecked: Kind must be the class of that type or a base of it, such as
    // DProp for both kinds of property.
    if (const DFuncContainer* container = object.GetFuncContainer())
        for (const auto& child : container->Children())
            if (child->GetType() == type)
                found.push_back(static_cast<Kind*>(child.get()));
    return found;
}

DFuncContainer& ContainerOf(DBase& object)
{
    // Creates the container on first use, so tests can add functions to a fresh object without
    // preparing it.
    if (!object.GetFuncContainer())
        object.SetFuncContainer(std::make_unique<DFuncContainer>());
    return *object.GetFuncContainer();
}

template <class Kind>
Kind& AddFunction(DBase& object)
{
    auto made = std::make_unique<Kind>();
    // Taken before the pointer is moved away; the function itself stays where it is and is owned
    // by the container from then on.
    Kind& function = *made;
    ContainerOf(object).AddTail(std::move(made));
    return function;
}

// Takes the stored forms, not the captions shown on the page: "DIGIO" appears as "Digital I/O",
// and "=1" is the operator and value in one text.
DEvent& AddEvent(DBase& object, const char* action, const char* condition, const char* parameter2)
{
    auto& event = AddFunction<DEvent>(object);
    event.m_eventName.SetText("INPVAL");
    event.m_action.SetText(action);
    event.m_conditionValue.SetText(condition);
    event.m_parameter2.SetText(parameter2);
    return event;
}

DDataField& FieldOf(DBase& object, std::string_view key)
{
    FieldRef ref;
    // Walks the levels until there is no enumerator, and in each level the indexes until
    // GetFieldRef reports the end. An index may come without a field, hence the null check before
    // the key is compared.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (ref.field && ref.field->GetKeyView() == key)
                return *ref.field;
    // A misspelt key ends the test here, since a reference return leaves no way to report "not
    // found".
    throw std::logic_error("no such field");
}

std::string Text(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText().toStdString();
    // Other controls, labels among them, give an empty text; a label has to be read through QLabel
    // itself.
    return {};
}

// Enters text as the program would, without key events. In a combo box that cannot be edited, a
// text that matches no entry changes nothing. The assertion ends this helper alone and not the
// calling test.
void SetText(QWidget& window, int id, const char* text)
{
    QWidget* control = FindControl(window, id);
    ASSERT_NE(control, nullptr) << id;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(QString::fromLatin1(text));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(QString::fromLatin1(text));
}

// Keeps the order and the number of messages, so comparing with a one-element list also proves
// that no second message came.
std::vector<std::string> Messages(const RecordingUserInteraction& user)
{
    std::vector<std::string> texts;
    for (const MessageRequest& request : user.Messages())
        texts.push_back(request.text);
    return texts;
}

std::vector<std::string> TabCaptions(const CTabCtrlGeneral& tabs)
{
    std::vector<std::string> captions;
    for (int i = 0; i < tabs.count(); ++i)
        captions.push_back(tabs.tabText(i).toStdString());
    return captions;
}

bool HasDynamics(const Terminal& terminal)
{
    // HasObjectKind cannot be called on a const Terminal, while the model search passes one. All
    // four kinds are required because a single model serves all the tests of the fixture.
    auto& model = const_cast<Terminal&>(terminal);
    return model.HasObjectKind(kTypeMoveFunc) && model.HasObjectKind(kTypeSizeFunc) &&
           model.HasObjectKind(kTypeDigitalProperty) && model.HasObjectKind(kTypeAnalogProperty);
}

// A plain page in front of the Dynamics page, so that the sheet can be closed from another page.
class FrontPage final : public GraphicSheetPage
{
public:
    using GraphicSheetPage::GraphicSheetPage;
    // Has the shape of a page factory, so its address can be registered in place of a real page's.
    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId)
    {
        return new FrontPage(sheet, captionId);
    }

protected:
    void BuildControls(DialogBuilder& builder) override { builder.Label("front"); }
};

class DynamicsPageTest : public ObjectSheetFixture
{
protected:
    void SetUp() override
    {
        // Back to everything supported, so a test that says nothing about capabilities gets all
        // four tabs.
        g_caps = Capabilities();
        ASSERT_TRUE(Open(ModelWhere(HasDynamics)));
        // A null factory takes the general page away from sheets built from now on, and the call
        // returns the real factory for TearDown to put back.
        m_front = SetGraphicPageFactory("DiaGrRectGeneral", nullptr);
    }
    void TearDown() override
    {
        // The sheet goes first, while the factory and capabilities it was used with are still in
        // place.
        sheet.reset();
        SetGraphicPageFactory("DiaGrRectGeneral", m_front);
        g_caps = Capabilities();
    }

    DiaDynamics& ShowDynamics(DGrObject& object) { return Show<DiaDynamics>(object, "DiaDynamics"); }
    // The sheet with a plain page in front of the Dynamics page, which is shown.
    DiaDynamics& ShowBehindFrontPage(DGrObject& object)
    {
        // Must happen before the sheet is built; a sheet that already exists would not gain the
        // page.
        SetGraphicPageFactory("DiaGrRectGeneral", &FrontPage::Make);
        return ShowDynamics(object);
    }
    // A tab's index depends on which other tabs exist, so it is looked up: the event tab is at
    // index 3 with all four tabs and at 0 when it is alone.
    void SelectTab(DiaDynamics& page, DiaDynamics::Tab tab) { page.GetTabs()->SelectPage(page.GetTabIndex(tab)); }

    RecordingUserInteraction user;

private:
    GraphicPageFactory m_front = nullptr;
};

// ---- the working copy of the function container, without widgets ----

TEST(DynamicsWorkingCopyTest, CancelPutsTheVeryContainerBackOrNone)
{
    DGrRectangle bare;
    DynamicsWorkingCopy working;
    // Open gives an object without a container an empty one, so the tabs have something to edit;
    // Cancel must then leave none behind, even after a function was added.
    working.Open(bare);
    ASSERT_NE(bare.GetFuncContainer(), nullptr);
    AddFunction<DEvent>(bare);
    working.Cancel();
    EXPECT_EQ(bare.GetFuncContainer(), nullptr);

    DGrRectangle moving;
    AddFunction<DMoveFunc>(moving);
    // Remembered to compare the pointers later: Cancel has to return this very container, not an
    // equal copy.
    DFuncContainer* own = moving.GetFuncContainer();
    working.Open(moving);
    EXPECT_NE(moving.GetFuncContainer(), own);
    EXPECT_EQ(working.GetRestorePoint(), own);
    EXPECT_EQ(moving.GetFuncContainer()->GetCount(), 1u);
    // Emptying the edited container must not reach the original, which still counts one function
    // after Cancel.
    moving.GetFuncContainer()->DeleteAll();
    working.Cancel();
    EXPECT_EQ(moving.GetFuncContainer(), own);
    EXPECT_EQ(own->GetCount(), 1u);
    EXPECT_FALSE(working.IsOpen());
}

TEST(DynamicsWorkingCopyTest, ApplyThenCancelKeepsTheAppliedStateOnly)
{
    DGrRectangle object;
    DynamicsWorkingCopy working;
    working.Open(object);
    AddEvent(object, "DIGIO", "=1", "1");
    // Apply makes the edited state the new restore point, although the object had no container
    // when it was opened.
    working.Apply();
    ASSERT_NE(working.GetRestorePoint(), nullptr);
    EXPECT_NE(working.GetRestorePoint(), object.GetFuncContainer());  // a fresh copy is edited on
    EXPECT_EQ(object.GetFuncContainer()->GetCount(), 1u);
    const DFuncContainer* applied = working.GetRestorePoint();
    AddEvent(object, "DIGIO", "=2", "2");
    working.Cancel();
    // Cancel after Apply goes back to the applied container, not to the state at Open: "=1" stays
    // and "=2" is dropped.
    ASSERT_EQ(object.GetFuncContainer(), applied);
    ASSERT_EQ(Functions<DEvent>(object, kTypeEvent).size(), 1u);
    EXPECT_EQ(Functions<DEvent>(object, kTypeEvent)[0]->m_conditionValue.GetText(), "=1");
}

TEST(DynamicsWorkingCopyTest, CommitKeepsTheEditsAndAddsNoEmptyContainer)
{
    struct Case
    {
        bool hadContainer;
        bool addEvent;
        bool containerAfter;
        std::size_t countAfter;
    };
    // In the first row nothing was added, so the container made by Open is removed again. In the
    // third the object's own container stays with its one event, and in the last the added event
    // joins it, making 2.
    const Case cases[] = {{false, false, false, 0}, {false, true, true, 1}, {true, false, true, 1},
                          {true, true, true, 2}};
    for (const Case& c : cases) {
        DGrRectangle object;
        if (c.hadContainer)
            AddEvent(object, "DIGIO", "=1", "1");
        DynamicsWorkingCopy working;
        working.Open(object);
        if (c.addEvent)
            AddEvent(object, "ANAIO", "=2", "2");
        working.Commit();
        // After Commit there is nothing left to go back to.
        EXPECT_EQ(working.GetRestorePoint(), nullptr);
        // An assertion, because the count below follows the pointer.
        ASSERT_EQ(object.GetFuncContainer() != nullptr, c.containerAfter) << c.hadContainer << c.addEvent;
        if (c.containerAfter) {
            EXPECT_EQ(object.GetFuncContainer()->GetCount(), c.countAfter);
        }
    }
}

// ---- the page ----

TEST_F(DynamicsPageTest, TabsFollowTheObjectsCapabilitiesInTheirOrder)
{
    using V = std::vector<std::string>;
    struct Case
    {
        Capabilities caps;
        V captions;
    };
    // One property tab serves digital and analog alike, so either flag brings it. The fourth row
    // has analog, move and events but no size: "Property", "Move" and "Event" close up without a
    // gap.
    const Case cases[] = {
        {{true, true, true, true, true}, V{"Property", "Size", "Move", "Event"}},
        {{false, false, false, false, true}, V{"Event"}},
        {{true, false, false, false, false}, V{"Property"}},
        {{false, true, false, true, true}, V{"Property", "Move", "Event"}},
        {{false, false, true, true, false}, V{}},  // no property dynamics nor events: no Dynamics page
        {{true, false, true, false, true}, V{"Property", "Size", "Event"}},
    };
    for (const Case& c : cases) {
        g_caps = c.caps;
        // Made after g_caps is set, and fresh for each row, so no functions carry over from the
        // row before.
        CapableRectangle& object = Add<CapableRectangle>();
        // Built by hand because one row expects no Dynamics page at all, and the fixture's Show is
        // asked for a page by name.
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrRectangle), object);
        auto* page = dynamic_cast<DiaDynamics*>(sheet->FindPage("DiaDynamics"));
        if (c.captions.empty()) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_NE(page, nullptr);
        // The tab contents can be visible only inside a shown sheet with this page in front, which
        // the check of widget(0) below relies on.
        sheet->show();
        sheet->SetActivePage(page);
        EXPECT_EQ(TabCaptions(*page->GetTabs()), c.captions);
        EXPECT_EQ(page->GetTabs()->currentIndex(), 0);
        EXPECT_TRUE(page->GetTabs()->widget(0)->isVisible());
        EXPECT_EQ(page->GetPropertyTab() != nullptr, c.caps.digital || c.caps.analog);
        EXPECT_EQ(page->GetSizeTab() != nullptr, c.caps.size);
        EXPECT_EQ(page->GetMoveTab() != nullptr, c.caps.move);
        EXPECT_EQ(page->GetEventTab() != nullptr, c.caps.events);
        if (c.captions == V{"Event"}) {
            // With the other tabs missing, the event tab moves up to the first place.
            EXPECT_EQ(page->GetTabIndex(DiaDynamics::kEvent), 0);
        }
    }
}

TEST_F(DynamicsPageTest, CancelLeavesTheObjectAndTheCopyAsTheyWere)
{
    CapableRectangle& object = Add<CapableRectangle>();
    AddFunction<DMoveFunc>(object).GetIOX().SetText("D10");
    DFuncContainer* own = object.GetFuncContainer();
    DiaDynamics& page = ShowDynamics(object);
    // Three containers are in play: the object's own, this copy that belonged to the sheet's
    // working object, and the one the tabs are editing now.
    const DFuncContainer* copied = page.GetWorkingCopy().GetRestorePoint();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(sheet->GetWorkingCopy().GetFuncContainer(), copied);
    SelectTab(page, DiaDynamics::kMove);
    // Clears the X signal. Y was never set, so the move has no signal left and its function goes
    // away.
    SetText(*page.GetMoveTab(), 1435, "");
    SelectTab(page, DiaDynamics::kEvent);  // the move tab stores when hidden: no function now
    EXPECT_TRUE(Functions<DMoveFunc>(sheet->GetWorkingCopy(), kTypeMoveFunc).empty());
    sheet->reject();
    // The page returns the container it had put aside, and the object's own was never touched, so
    // "D10" is still there.
    EXPECT_EQ(sheet->GetWorkingCopy().GetFuncContainer(), copied);
    EXPECT_EQ(object.GetFuncContainer(), own);
    ASSERT_EQ(Functions<DMoveFunc>(object, kTypeMoveFunc).size(), 1u);
    EXPECT_EQ(Functions<DMoveFunc>(object, kTypeMoveFunc)[0]->GetIOX().GetText(), "D10");
    EXPECT_FALSE(Project().IsModified());
}

TEST_F(DynamicsPageTest, ApplyThenCancelKeepsTheAppliedEventsAndDropsLaterOnes)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DiaDynamics& page = ShowDynamics(object);
    SelectTab(page, DiaDynamics::kEvent);
    CEventPage& events = *page.GetEventTab();
    SetText(events, 1059, "Input value");
    SetText(events, 1434, "Equal to");
    SetText(events, 1401, "1");
    SetText(events, 1000, "Digital I/O");
    SetText(events, 338, "M0");
    events.OnAdd();
    // Carries the event through to the object while the sheet stays open, so there is a state to
    // fall back to.
    sheet->OnApplyNow();
    ASSERT_EQ(Functions<DEvent>(object, kTypeEvent).size(), 1u);
    EXPECT_TRUE(Project().IsModified());
    // The tabs go on with a fresh copy of the applied state.
    EXPECT_EQ(events.GetList()->GetItemCount(), 1);
    // The row must point to the event of the new copy; if it kept pointing to the object's event,
    // a later edit would reach the object without OK.
    EXPECT_NE(events.GetRowEvent(0), Functions<DEvent>(object, kTypeEvent)[0]);
    // The other entries are still in the controls after the first Add, so changing the value is
    // enough for a second event.
    SetText(events, 1401, "2");
    events.OnAdd();
    EXPECT_EQ(Functions<DEvent>(sheet->GetWorkingCopy(), kTypeEvent).size(), 2u);
    sheet->reject();
    ASSERT_EQ(Functions<DEvent>(object, kTypeEvent).size(), 1u);
    // "Equal to" and "1" were stored as "=1". The later "=2" lived in the working copy alone and
    // went with it.
    EXPECT_EQ(Functions<DEvent>(object, kTypeEvent)[0]->m_conditionValue.GetText(), "=1");
}

TEST_F(DynamicsPageTest, OkOnAnotherPageCommitsTheTabs)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DSizeFunc& size = AddFunction<DSizeFunc>(object);
    // The size needs a signal, as a function with neither of its two signals set is removed when
    // the tab is stored.
    size.GetIOX().SetText("D10");
    DiaDynamics& page = ShowBehindFrontPage(object);
    SelectTab(page, DiaDynamics::kSize);
    SetText(*page.GetSizeTab(), 1407, "77");
    SelectTab(page, DiaDynamics::kMove);
    SetText(*page.GetMoveTab(), 341, "D12");
    // Leaves the Dynamics page before OK, so the commit cannot depend on that page being the
    // active one.
    sheet->SetActivePage(sheet->GetPage(0));
    ASSERT_NE(sheet->GetActivePage(), &page);
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // Searched for again instead of using the reference from above, because OK may have given the
    // object another container.
    const auto sizes = Functions<DSizeFunc>(object, kTypeSizeFunc);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(FieldOf(*sizes[0], "MaxX").GetText(), "77");
    const auto moves = Functions<DMoveFunc>(object, kTypeMoveFunc);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->GetIOY().GetText(), "D12");
    // While the object also moves, its size grows from the upper left.
    EXPECT_EQ(sizes[0]->GetOrigin().GetValue(), DSizeFunc::kOriginUpperLeft);
}

TEST_F(DynamicsPageTest, AFailingMoveTabIsShownAndThePropertyTabIsNotChecked)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DiaDynamics& page = ShowDynamics(object);
    CPropPage& property = *page.GetPropertyTab();
    // An entry must be selected before its signal can be edited. The tab is then left with this
    // wrong signal pending, and no message comes at that moment.
    property.GetList()->setCurrentRow(0);
    SetText(property, 338, "D10");  // a word for a digital property: refused once the entry is stored
    SelectTab(page, DiaDynamics::kMove);
    CMoveFuncPage& move = *page.GetMoveTab();
    SetText(move, 341, "D10");  // only Y is set, From X equals To X
    SetText(move, 1411, "5");
    SetText(move, 1409, "5");
    // Moves on to a tab without errors, so OK has to bring the failing one back by itself.
    SelectTab(page, DiaDynamics::kEvent);
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    // Exactly one message: the check stops at the move tab. Had the property tab been reached, its
    // wrong signal would have added a second one.
    EXPECT_EQ(Messages(user), std::vector<std::string>{"From value must be smaller than To value"});
    EXPECT_EQ(page.GetTabs()->currentIndex(), page.GetTabIndex(DiaDynamics::kMove));
    // The property entry was not stored even in the working copy, and the object below has
    // received nothing either.
    EXPECT_TRUE(Functions<DDigProp>(sheet->GetWorkingCopy(), kTypeDigitalProperty).empty());
    EXPECT_TRUE(Functions<DMoveFunc>(object, kTypeMoveFunc).empty());
}

// ---- move and size ----

TEST_F(DynamicsPageTest, ANewMoveFunctionStartsFromTheObjectAndHalfTheDisplay)
{
    CapableRectangle& object = Add<CapableRectangle>();
    // The start position is given in the object's own fields, since a new move takes its first
    // point from there.
    FieldOf(object, "x").SetText("12");
    FieldOf(object, "y").SetText("7");
    DiaDynamics& page = ShowDynamics(object);
    SelectTab(page, DiaDynamics::kMove);
    SetText(*page.GetMoveTab(), 1435, "D10");
    sheet->accept();
    const auto moves = Functions<DMoveFunc>(object, kTypeMoveFunc);
    ASSERT_EQ(moves.size(), 1u);
    DMoveFunc& move = *moves[0];
    EXPECT_EQ(move.GetIOX().GetText(), "D10");
    // Y gets no signal, yet its positions and value range are still filled with defaults, as the
    // checks below show.
    EXPECT_TRUE(move.GetIOY().IsEmpty());
    EXPECT_EQ(move.GetX1().GetValue(), 12u);
    EXPECT_EQ(move.GetY1().GetValue(), 7u);
    // The end lies half a display further on, with whole-number division: on a display 320 pixels
    // wide, 12 would become 12 + 160 = 172.
    EXPECT_EQ(move.GetX2().GetValue(), std::uint32_t(12 + GetDisplayPixelWidth() / 2));
    EXPECT_EQ(move.GetY2().GetValue(), std::uint32_t(7 + GetDisplayPixelHeight() / 2));
    // Both axes start with the value range 0 to 100, so the rule that From must be smaller than To
    // holds from the beginning.
    EXPECT_EQ(move.GetValLowX().GetValue(), 0u);
    EXPECT_EQ(move.GetValHighX().GetValue(), 100u);
    EXPECT_EQ(move.GetValLowY().GetValue(), 0u);
    EXPECT_EQ(move.GetValHighY().GetValue(), 100u);
}

TEST_F(DynamicsPageTest, MoveAndSizeTabsCreateCheckAndDeleteTheirFunctions)
{
    struct Case
    {
        const char* name;
        bool existing;      // the object has the function with both signals set
        int tab;            // DiaDynamics::Tab
        std::vector<std::pair<int, const char*>> entries;
        bool accepted;
        // Counted in the object when OK went through, and in the sheet's working copy when it was
        // refused.
        bool functionAfter;
        const char* message;
    };
    // A function is stored first and checked afterwards, so equal values or a bit signal leave it
    // in the copy although OK fails. 70000 is above 65535, the largest 16-bit value, and is
    // refused while reading the entry, before a function is stored. The size takes 90 as minimum
    // and 10 as maximum, where a move would be refused.
    const Case cases[] = {
        {"emptying both signals removes the move", true, DiaDynamics::kMove, {{1435, ""}, {341, ""}}, true, false, ""},
        {"emptying both signals removes the size", true, DiaDynamics::kSize, {{1435, ""}, {341, ""}}, true, false, ""},
        {"equal From and To with only Y set", false, DiaDynamics::kMove, {{341, "D10"}, {1411, "9"}, {1409, "9"}},
         false, true, "From value must be smaller than To value"},
        {"a bit signal cannot move", false, DiaDynamics::kMove, {{1435, "M0"}}, false, true,
         "I/O must be of word type"},
        {"the size takes a minimum above its maximum", false, DiaDynamics::kSize,
         {{1435, "D10"}, {1401, "90"}, {1407, "10"}}, true, true, ""},
        {"a value above 16 bits is refused", false, DiaDynamics::kSize, {{1435, "D10"}, {1439, "70000"}}, false,
         false, "Enter an integer between 0 and 65535: Value max width"},
    };
    for (const Case& c : cases) {
        user.Clear();
        CapableRectangle& object = Add<CapableRectangle>();
        const std::uint32_t type = c.tab == DiaDynamics::kMove ? kTypeMoveFunc : kTypeSizeFunc;
        if (c.existing) {
            if (c.tab == DiaDynamics::kMove) {
                auto& move = AddFunction<DMoveFunc>(object);
                move.GetIOX().SetText("D10"), move.GetIOY().SetText("D11"), move.GetX2().SetValue(50);
            } else {
                auto& size = AddFunction<DSizeFunc>(object);
                size.GetIOX().SetText("D10"), size.GetIOY().SetText("D11");
            }
        }
        DiaDynamics& page = ShowDynamics(object);
        SelectTab(page, DiaDynamics::Tab(c.tab));
        // Taken after the tab was selected, so the same lines serve the move and the size tab.
        QWidget& tab = *page.GetTabs()->currentWidget();
        for (const auto& [id, text] : c.entries)
            SetText(tab, id, text);
        // OK comes while the tab is still showing, so here the entries are stored by OK and not by
        // changing tabs.
        sheet->accept();
        EXPECT_EQ(!sheet->isVisible(), c.accepted) << c.name;
        // A refused OK leaves the object as it was, so what the tab stored can be seen in the
        // working copy alone.
        const DBase& holder = c.accepted ? static_cast<DBase&>(object) : sheet->GetWorkingCopy();
        // Counted through the common base DFunc, because the type is known only at run time.
        EXPECT_EQ(Functions<DFunc>(holder, type).size(), c.functionAfter ? 1u : 0u) << c.name;
        EXPECT_EQ(Messages(user), c.message[0] ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
        // Leaves out the 16-bit case, which ends with a message but without a function; the tab
        // index is compared for failed checks of a stored function.
        if (c.message[0] && c.functionAfter) {
            EXPECT_EQ(page.GetTabs()->currentIndex(), page.GetTabIndex(DiaDynamics::Tab(c.tab))) << c.name;
        }
    }
}

TEST_F(DynamicsPageTest, AMoveHoldsTheSizeOriginAtTheUpperLeft)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DSizeFunc& own = AddFunction<DSizeFunc>(object);
    own.GetIOX().SetText("D10");
    own.GetOrigin().SetValue(4);
    DiaDynamics& page = ShowDynamics(object);
    SelectTab(page, DiaDynamics::kSize);
    CSizeFuncPage& size = *page.GetSizeTab();
    // The field counts the origins from 1 and the page from 0, so the stored 4 is the button with
    // index 3.
    EXPECT_EQ(size.GetOrigin(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(size.GetOriginButton(i)->isEnabled()) << i;
    SelectTab(page, DiaDynamics::kMove);
    // Enough to make the object move; the function itself comes into being when the tab is hidden.
    SetText(*page.GetMoveTab(), 1435, "D11");
    SelectTab(page, DiaDynamics::kSize);  // hiding the move tab stored the new move function
    const auto sizes = Functions<DSizeFunc>(sheet->GetWorkingCopy(), kTypeSizeFunc);
    ASSERT_EQ(sizes.size(), 1u);
    // The stored origin has changed from 4 without any click on the size tab: the move takes over
    // the choice.
    EXPECT_EQ(sizes[0]->GetOrigin().GetValue(), DSizeFunc::kOriginUpperLeft);
    EXPECT_TRUE(size.GetOriginButton(1)->isChecked());
    EXPECT_TRUE(size.GetOriginButton(1)->isEnabled());
    // Button 1 stays enabled and checked, while the other three are locked as long as the object
    // moves.
    for (int i : {0, 2, 3})
        EXPECT_FALSE(size.GetOriginButton(i)->isEnabled()) << i;
}

TEST_F(DynamicsPageTest, ValueEditsOfAnAxisWithoutSignalMarkNothing)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DiaDynamics& page = ShowDynamics(object);
    SelectTab(page, DiaDynamics::kMove);
    CMoveFuncPage& move = *page.GetMoveTab();
    // Typed with key events on purpose: QLineEdit reports setText() as a change of text but not as
    // an edit by the user.
    QTest::keyClicks(move.GetValueEdit(0), QStringLiteral("3"));
    EXPECT_FALSE(sheet->IsModified());
    EXPECT_FALSE(page.IsModified());
    // One letter in the signal field is enough to mark the page and the sheet, although "D" is no
    // complete address yet.
    QTest::keyClicks(move.GetSignalEdit(0), QStringLiteral("D"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(page.IsModified());
}

// ---- properties ----

TEST_F(DynamicsPageTest, PropertyListMarksDefinedEntriesAndListsUnknownNamesLast)
{
    CapableRectangle& object = Add<CapableRectangle>();
    auto& blink = AddFunction<DDigProp>(object);
    blink.GetPropertyName().SetText("BLINK");
    blink.GetIO().SetText("M0");
    auto& odd = AddFunction<DDigProp>(object);
    // A name outside the predefined list must not vanish: it gets a row of its own, shown just as
    // it is stored.
    odd.GetPropertyName().SetText("ODDNAME");
    odd.GetIO().SetText("M1");
    DiaDynamics& page = ShowDynamics(object);
    CPropPage& property = *page.GetPropertyTab();
    QListWidget& list = *property.GetList();
    // The list shows "Blink" for the stored "BLINK". If no row matched, value(0) would be null and
    // the row -1, which the assertion below catches.
    const int blinkRow = list.row(list.findItems(QStringLiteral("Blink"), Qt::MatchExactly).value(0));
    ASSERT_GE(blinkRow, 0);
    EXPECT_TRUE(property.IsMarked(blinkRow));
    EXPECT_EQ(list.item(list.count() - 1)->text().toStdString(), "ODDNAME");
    EXPECT_TRUE(property.IsMarked(list.count() - 1));
    // The last row and the blink row are the two defined ones; a mark anywhere else would promise
    // a function that does not exist.
    for (int row = 0; row < list.count(); ++row)
        if (row != blinkRow && row != list.count() - 1) {
            EXPECT_FALSE(property.IsMarked(row)) << row;
        }
    list.setCurrentRow(list.count() - 1);
    // "Not predefined" is for names the list does not know, "No description" for a known one
    // without a text. Selecting a row also loads its signal, M1 here and M0 for the other.
    EXPECT_EQ(property.GetDescription(), "Not predefined");
    EXPECT_EQ(Text(FindControl(property, 338)), "M1");
    list.setCurrentRow(blinkRow);
    EXPECT_EQ(property.GetDescription(), "No description");
    EXPECT_EQ(Text(FindControl(property, 338)), "M0");
}

TEST_F(DynamicsPageTest, LeavingAnEntryStoresChecksOrRemovesIt)
{
    struct Case
    {
        const char* name;
        const char* defined;  // the signal of an existing "SHOW" property; null: none
        bool analog;
        const char* signal;
        const char* message;
        std::uint32_t typeAfter;  // 0: no property
    };
    // M addresses are bits and D addresses are words. In the last row a digital property holds the
    // word D10; switching to analog makes that signal fit, and the property is replaced by an
    // analog one instead of being joined by it.
    const Case cases[] = {
        {"an empty signal removes the property", "M0", false, "", "", 0},
        {"a word for a digital property is refused", nullptr, false, "D10", "I/O must be of bit type", 0},
        {"a bit for an analog property is refused", nullptr, true, "M0", "I/O must be of word type", 0},
        {"a bit makes a digital property", nullptr, false, "M3", "", kTypeDigitalProperty},
        {"digital to analog keeps name and signal", "D10", true, "D10", "", kTypeAnalogProperty},
    };
    for (const Case& c : cases) {
        user.Clear();
        CapableRectangle& object = Add<CapableRectangle>();
        if (c.defined) {
            auto& show = AddFunction<DDigProp>(object);
            show.GetPropertyName().SetText("SHOW");
            show.GetIO().SetText(c.defined);
        }
        DiaDynamics& page = ShowDynamics(object);
        CPropPage& property = *page.GetPropertyTab();
        QListWidget& list = *property.GetList();
        const int row = list.row(list.findItems(QStringLiteral("Visible"), Qt::MatchExactly).value(0));
        ASSERT_GE(row, 0);
        list.setCurrentRow(row);
        // A click runs the same handlers as the user's click, which is what switches the mode of
        // the entry.
        if (c.analog)
            Control<QRadioButton>(property, 1489)->click();
        SetText(property, 338, c.signal);
        // Leaving the row is what stores the entry. The target must be a different row, so row 0
        // goes to 1 and the others go to 0.
        list.setCurrentRow(row == 0 ? 1 : 0);
        const bool refused = c.message[0] != 0;
        EXPECT_EQ(Messages(user), refused ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
        // A refused entry keeps the selection on its row, so the wrong signal stays in view to be
        // corrected.
        EXPECT_EQ(list.currentRow() == row, refused) << c.name;
        const DBase& copy = sheet->GetWorkingCopy();
        const auto digital = Functions<DProp>(copy, kTypeDigitalProperty);
        const auto analog = Functions<DProp>(copy, kTypeAnalogProperty);
        EXPECT_EQ(digital.size(), c.typeAfter == kTypeDigitalProperty ? 1u : 0u) << c.name;
        EXPECT_EQ(analog.size(), c.typeAfter == kTypeAnalogProperty ? 1u : 0u) << c.name;
        EXPECT_EQ(property.IsMarked(row), c.typeAfter != 0) << c.name;
        // With no property expected this picks the analog list, which was just checked to be
        // empty, so the loop does not run.
        for (const DProp* stored : c.typeAfter == kTypeDigitalProperty ? digital : analog) {
            EXPECT_EQ(stored->GetPropertyName().GetText(), "SHOW") << c.name;
            EXPECT_EQ(stored->GetIO().GetText(), c.signal) << c.name;
        }
    }
}

TEST_F(DynamicsPageTest, TheModeShowsTheValuesOrTheLengthAndTheLengthFollowsTheDataType)
{
    CapableRectangle& object = Add<CapableRectangle>();
    auto& show = AddFunction<DAnaProp>(object);
    show.GetPropertyName().SetText("SHOW");
    show.GetIO().SetText("D10");
    // A length of 12 is stored although the signal is a word, so the 0 shown further down cannot
    // come from the field itself.
    show.GetLength().SetValue(12);
    CPropPage& property = *ShowDynamics(object).GetPropertyTab();
    QListWidget& list = *property.GetList();
    list.setCurrentRow(list.row(list.findItems(QStringLiteral("Visible"), Qt::MatchExactly).value(0)));
    EXPECT_EQ(property.GetMode(), CPropPage::kAnalog);
    // isVisibleTo asks whether the control would show along with the page, so the result does not
    // depend on the window itself being visible.
    EXPECT_TRUE(FindControl(property, 1431)->isVisibleTo(&property));
    EXPECT_TRUE(FindControl(property, 335)->isEnabled());
    EXPECT_FALSE(FindControl(property, 1402)->isVisibleTo(&property));
    // A word is no text: its length does not count and is shown as 0.
    EXPECT_FALSE(FindControl(property, 1431)->isEnabled());
    EXPECT_EQ(Text(FindControl(property, 1431)), "0");

    // Going to digital hides the length and brings the two value fields, the reverse of the analog
    // state checked above.
    Control<QRadioButton>(property, 1488)->click();
    EXPECT_EQ(property.GetMode(), CPropPage::kDigital);
    EXPECT_FALSE(FindControl(property, 1431)->isVisibleTo(&property));
    EXPECT_FALSE(FindControl(property, 335)->isEnabled());
    EXPECT_TRUE(FindControl(property, 1402)->isVisibleTo(&property));
    EXPECT_TRUE(FindControl(property, 1401)->isVisibleTo(&property));
}

TEST_F(DynamicsPageTest, SpecialPropertiesAreOfferedOnlyWhenTheSettingSaysYes)
{
    CapableRectangle& object = Add<CapableRectangle>();
    CPropPage& plain = *ShowDynamics(object).GetPropertyTab();
    EXPECT_FALSE(FindControl(plain, 1499)->isVisibleTo(&plain));
    EXPECT_FALSE(FindControl(plain, 744)->isVisibleTo(&plain));

    // The setting is written before the second sheet is built. The controls of "plain" belong to
    // the first sheet and are not used after this point.
    Profile::WriteString("Settings", "SpecialProperty", "Yes");
    CPropPage& special = *ShowDynamics(object).GetPropertyTab();
    EXPECT_TRUE(FindControl(special, 1499)->isVisibleTo(&special));
    QListWidget& list = *special.GetList();
    const int count = list.count();
    // "Blink" is already in the list, so Add must not make a second row for it.
    SetText(special, 1497, "Blink");
    special.OnAdd();
    EXPECT_EQ(list.count(), count);
    SetText(special, 1497, "MYPROP");
    special.OnAdd();
    ASSERT_EQ(list.count(), count + 1);
    // The new name is appended, so its row number equals the count from before the addition.
    list.setCurrentRow(count);
    EXPECT_EQ(special.GetDescription(), "Not predefined");
    SetText(special, 338, "M5");
    // Stores the entry at once, without leaving the row as in the other property tests.
    special.OnUpdate();
    const auto stored = Functions<DProp>(sheet->GetWorkingCopy(), kTypeDigitalProperty);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetPropertyName().GetText(), "MYPROP");
}

// ---- events ----

class EventTabTest : public DynamicsPageTest
{
protected:
    // The page belongs to the sheet just built, so a reference from an earlier call should not be
    // used after a new one.
    CEventPage& ShowEvents(DGrObject& object)
    {
        DiaDynamics& page = ShowDynamics(object);
        SelectTab(page, DiaDynamics::kEvent);
        return *page.GetEventTab();
    }
    // The list shows the name, while events store the number; giving both lets a test tell them
    // apart.
    void AddMacro(const char* name, std::uint32_t number)
    {
        auto macro = std::make_unique<DMacroEventContainer>();
        macro->m_name.SetText(name);
        macro->m_no.SetValue(number);
        GetMacrosContainer()->AddTail(std::move(macro));
    }
    static void Enter(CEventPage& events, const char* condition, const char* value, const char* action,
                      const char* signal)
    {
        // The action is set before the signal because it decides which parameter controls are in
        // use: "Run macro" hides the signal field.
        SetText(events, 1059, "Input value");
        SetText(events, 1434, condition);
        SetText(events, 1401, value);
        SetText(events, 1000, action);
        SetText(events, 338, signal);
    }
};

TEST_F(EventTabTest, ConditionsAreStoredAsOperatorAndValueAndShownBack)
{
    CapableRectangle& object = Add<CapableRectangle>();
    // A condition without any operator, to see that such a text is shown as a bare value and not
    // lost or altered.
    AddEvent(object, "DIGIO", "abc", "");
    CEventPage& events = ShowEvents(object);
    Enter(events, "Greater than", "10", "Digital I/O", "M0");
    SetText(events, 528, "1");
    events.OnAdd();
    const auto stored = Functions<DEvent>(sheet->GetWorkingCopy(), kTypeEvent);
    ASSERT_EQ(stored.size(), 2u);
    // The caption becomes the operator and is joined to the value: "Greater than" and "10" give
    // ">10". The new event is the last in the container, after the one that was there.
    EXPECT_EQ(stored[1]->m_conditionValue.GetText(), ">10");
    EXPECT_EQ(stored[1]->m_action.GetText(), "DIGIO");
    EXPECT_EQ(stored[1]->m_eventName.GetText(), "INPVAL");
    CQMListCtrl& list = *events.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 1), ">10");
    EXPECT_EQ(list.GetItemText(1, 2), "Digital I/O");

    struct Shown
    {
        int row;
        const char* condition;
        const char* value;
        const char* signal;
    };
    // The full row comes first and the sparse one second, so leftovers such as "Greater than" or
    // "M0" would show up if loading an event did not also clear the controls.
    for (const Shown& shown : {Shown{1, "Greater than", "10", "M0"}, Shown{0, "", "abc", ""}}) {
        list.SelectItem(shown.row);
        events.EventToControls();
        EXPECT_EQ(Text(FindControl(events, 1434)), shown.condition);
        EXPECT_EQ(Text(FindControl(events, 1401)), shown.value);
        EXPECT_EQ(Text(FindControl(events, 338)), shown.signal);
    }
}

TEST_F(EventTabTest, RunMacroStoresTheNumberOfAnExistingMacroOnly)
{
    // Added in an order that sorting must turn round. Case is ignored: by character code "Zeta"
    // would come before "alpha", but the list shows "alpha" first.
    AddMacro("Zeta", 2);
    AddMacro("alpha", 7);
    CapableRectangle& object = Add<CapableRectangle>();
    CEventPage& events = ShowEvents(object);
    auto& macros = *Control<QComboBox>(events, 701);
    ASSERT_EQ(macros.count(), 2);
    EXPECT_EQ(macros.itemText(0).toStdString(), "alpha");
    EXPECT_EQ(macros.itemText(1).toStdString(), "Zeta");
    // The project keeps its own order.
    EXPECT_EQ(GetMacrosContainer()->GetMacroAt(0)->m_name.GetText(), "Zeta");

    Enter(events, "Equal to", "3", "Run macro", "");
    EXPECT_TRUE(macros.isVisibleTo(&events));
    EXPECT_FALSE(FindControl(events, 338)->isVisibleTo(&events));
    EXPECT_FALSE(FindControl(events, 528)->isVisibleTo(&events));
    EXPECT_EQ(Text(FindControl(events, 337)), "");
    // The label is read directly, since Text() gives an empty string for it. Its caption changes
    // with the action because the signal field has made way for the macro list.
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(events, 337))->text().toStdString(), "&Macro:");

    // Index -1 means that no macro is chosen, so the message carries an empty name and no event is
    // added.
    macros.setCurrentIndex(-1);
    events.OnAdd();
    EXPECT_EQ(Messages(user), std::vector<std::string>{"The macro \"\" does not exist in this project."});
    EXPECT_TRUE(Functions<DEvent>(sheet->GetWorkingCopy(), kTypeEvent).empty());

    macros.setCurrentIndex(0);
    events.OnAdd();
    const auto stored = Functions<DEvent>(sheet->GetWorkingCopy(), kTypeEvent);
    ASSERT_EQ(stored.size(), 1u);
    // Index 0 in the sorted list is "alpha", whose number is 7; the project has it at position 1.
    // The event keeps the number and the row shows the name.
    EXPECT_EQ(stored[0]->m_parameter2.GetText(), "7");
    EXPECT_EQ(events.GetList()->GetItemText(0, 4), "alpha");

    // Update refuses a macro the project lost, and keeps the event as it was.
    user.Clear();
    // Position 1 in the project's own order is "alpha", the macro the event refers to.
    GetMacrosContainer()->DeleteMacroAt(1);
    events.GetList()->SelectItem(0);
    // No macro has the number 7 any more, so the list ends up with no choice, and Update is
    // refused in the same way as Add was.
    events.EventToControls();
    events.OnUpdate();
    EXPECT_EQ(Control<QComboBox>(events, 701)->currentIndex(), -1);
    EXPECT_EQ(Messages(user), std::vector<std::string>{"The macro \"\" does not exist in this project."});
    // The pointer from before is still good, because the refused update neither changed nor
    // replaced the event.
    EXPECT_EQ(stored[0]->m_parameter2.GetText(), "7");
}

TEST_F(EventTabTest, IOActionsNeedASignalOfTheirType)
{
    struct Case
    {
        const char* action;
        const char* signal;
        const char* message;
    };
    // M0 is a bit and D10 a word. An empty signal is refused with the type message of the action,
    // so there is no separate text for a missing one.
    const Case cases[] = {{"Digital I/O", "", "I/O must be of bit type"},
                          {"Analog I/O", "", "I/O must be of word type"},
                          {"Analog I/O", "M0", "I/O must be of word type"},
                          {"Analog I/O", "D10", ""}};
    for (const Case& c : cases) {
        user.Clear();
        CapableRectangle& object = Add<CapableRectangle>();
        CEventPage& events = ShowEvents(object);
        Enter(events, "Equal to", "1", c.action, c.signal);
        events.OnAdd();
        const bool refused = c.message[0] != 0;
        EXPECT_EQ(Messages(user), refused ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.action << c.signal;
        // A refused event must not reach even the working copy.
        EXPECT_EQ(Functions<DEvent>(sheet->GetWorkingCopy(), kTypeEvent).size(), refused ? 0u : 1u);
    }
}

TEST_F(EventTabTest, DeleteRemovesExactlyTheSelectedEvents)
{
    CapableRectangle& object = Add<CapableRectangle>();
    // All five share action and condition; the second parameter from 1 to 5 serves as a label to
    // tell which ones are left.
    for (const char* value : {"1", "2", "3", "4", "5"})
        AddEvent(object, "DIGIO", "=1", value);
    CEventPage& events = ShowEvents(object);
    CQMListCtrl& list = *events.GetList();
    ASSERT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(0, 4), "5");  // the container in reverse order

    // Clears the selection. Button 221 needs a single row and stays off for none as well as for
    // two, while 223 works on any number from one up.
    list.SelectItem(-1);
    events.UpdateControls();
    EXPECT_FALSE(FindControl(events, 221)->isEnabled());
    EXPECT_FALSE(FindControl(events, 223)->isEnabled());
    const int two[] = {1, 3};
    list.SelectItems(two);
    events.UpdateControls();
    EXPECT_FALSE(FindControl(events, 221)->isEnabled());
    EXPECT_TRUE(FindControl(events, 223)->isEnabled());

    // Cleared first, so that row 1 from the selection before is not deleted along with the new
    // rows.
    list.SelectItem(-1);
    // The rows show 5, 4, 3, 2, 1, so 0, 2 and 3 stand for 5, 3 and 2, which leaves 1 and 4. Rows
    // move up as others go: removing 0 and then 2 without allowing for that would take 5 and 2 and
    // leave 3 behind.
    const int three[] = {0, 2, 3};
    list.SelectItems(three);
    events.OnDelete();
    std::vector<std::string> left;
    for (const DEvent* event : Functions<DEvent>(sheet->GetWorkingCopy(), kTypeEvent))
        left.push_back(event->m_parameter2.GetText());
    EXPECT_EQ(left, (std::vector<std::string>{"1", "4"}));
    ASSERT_EQ(list.GetItemCount(), 2);
    // The list keeps its reverse order after the deletion, so the later event 4 is in front.
    EXPECT_EQ(list.GetItemText(0, 4), "4");
    EXPECT_TRUE(sheet->IsModified());
}

TEST_F(EventTabTest, EditMacrosRunsTheOneOpenerAndRefillsTheList)
{
    AddMacro("First", 1);
    CapableRectangle& object = Add<CapableRectangle>();
    // Without an opener the button has nothing to run and is disabled. The former opener is kept
    // and set again at the end, because it is shared by all pages.
    const MacroEditorOpener previous = SetMacroEditorOpener(nullptr);
    CEventPage& without = ShowEvents(object);
    EXPECT_FALSE(FindControl(without, 222)->isEnabled());

    // Static, so the lambda can set it without a capture; it is cleared below because a static
    // keeps its value when the test is repeated.
    static bool s_added;
    s_added = false;
    SetMacroEditorOpener([](QWidget*) {
        auto macro = std::make_unique<DMacroEventContainer>();
        macro->m_name.SetText("Added");
        macro->m_no.SetValue(9);
        GetMacrosContainer()->AddTail(std::move(macro));
        // Notes the call and answers true in one step.
        return s_added = true;
    });
    // A new page is built, since the first one was made while no opener was set.
    CEventPage& with = ShowEvents(object);
    SetText(with, 1000, "Run macro");
    auto* edit = Control<QPushButton>(with, 222);
    ASSERT_TRUE(edit->isEnabled());
    edit->click();
    EXPECT_TRUE(s_added);
    // "Added" sorts before "First", so finding it at index 0 shows that the list was filled again
    // after the editor had run.
    EXPECT_EQ(Control<QComboBox>(with, 701)->itemText(0).toStdString(), "Added");
    SetMacroEditorOpener(previous);
}

// ---- keys ----

TEST_F(DynamicsPageTest, EscapeInATabPageCancelsTheSheet)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DiaDynamics& page = ShowDynamics(object);
    const DFuncContainer* restore = page.GetWorkingCopy().GetRestorePoint();
    SelectTab(page, DiaDynamics::kMove);
    CMoveFuncPage& move = *page.GetMoveTab();
    SetText(move, 1435, "D10");
    // The key goes to an edit field deep inside the tab page; it has to close the whole sheet and
    // not just the page around the field.
    QTest::keyClick(move.GetValueEdit(0), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // The entry "D10" was still pending in the tab and is dropped: the copy has its former
    // container back and the object still has none.
    EXPECT_EQ(sheet->GetWorkingCopy().GetFuncContainer(), restore);
    EXPECT_EQ(object.GetFuncContainer(), nullptr);
}

TEST_F(DynamicsPageTest, TabLeavesATabPageAtItsEndsForTheSheetsButtons)
{
    CapableRectangle& object = Add<CapableRectangle>();
    DiaDynamics& page = ShowDynamics(object);
    // Focus inside a window counts for QApplication only while that window is active, and the
    // checks below ask for focusWidget().
    QApplication::setActiveWindow(sheet.get());
    SelectTab(page, DiaDynamics::kMove);
    CMoveFuncPage& move = *page.GetMoveTab();
    const std::vector<QWidget*> chain = CTabCtrlDialogGeneral::TabChain(move);
    // Three controls keep the first, the second and the last apart, so the step inside the page
    // and the step out of it are different cases.
    ASSERT_GE(chain.size(), 3u);
    QPushButton* ok = sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    chain[0]->setFocus();
    QTest::keyClick(chain[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chain[1]);
    chain.back()->setFocus();
    // Past its last control the page must hand the focus on, instead of starting again at its own
    // first control.
    QTest::keyClick(chain.back(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);

    chain[1]->setFocus();
    QTest::keyClick(chain[1], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), chain[0]);
    // Going back from the first control must leave the page too. Which control comes before it is
    // not fixed by the test, so it is found by where the focus lands.
    QTest::keyClick(chain[0], Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(move.isAncestorOf(before));
    // The control before OK in the sheet's order: Tab from it comes back to OK.
    QWidget* next = before->nextInFocusChain();
    // Skips widgets that Tab would not stop at: hidden, disabled or without tab focus. Qt's focus
    // chain is a ring, so the walk reaches OK in the end, and the check is that no other stop
    // comes before it.
    while (next != ok && !(next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled()))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, ok);
}

TEST_F(DynamicsPageTest, TabFromTheTabsEntersTheShownPageAndCtrlTabSwitchesTheSheetsPages)
{
    CapableRectangle& object = Add<CapableRectangle>();
    // Ctrl+Tab needs a second sheet page to go to, which the plain front page provides.
    DiaDynamics& page = ShowBehindFrontPage(object);
    QApplication::setActiveWindow(sheet.get());
    SelectTab(page, DiaDynamics::kSize);
    QTabBar* tabs = page.GetTabs()->tabBar();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Tab);
    // From the tab bar the focus enters the page that is showing, at the first control of its
    // chain.
    EXPECT_EQ(QApplication::focusWidget(), CTabCtrlDialogGeneral::TabChain(*page.GetSizeTab()).front());

    // Sent to a control inside the size tab: the sheet changes its page, while the inner tabs stay
    // on size and do not take the key for themselves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(sheet->GetActivePage(), &page);
    EXPECT_EQ(page.GetTabs()->currentIndex(), page.GetTabIndex(DiaDynamics::kSize));
}

} // namespace
