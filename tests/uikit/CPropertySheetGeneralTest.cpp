/*
 * Exercises property sheets from opening to closing: page checks, Apply, OK and Cancel, the size
 * total of a parent object, and the report to a graph editor. StubSheet edits a working copy, and
 * its StoreData writes that copy back to the object. The launch tests register MakeStubSheet as
 * the factory and put the user's actions into Script(), which a timer runs once the sheet's event
 * loop turns. Sizes come from the fake model, so an object grows when a test calls SetSize and
 * something then recalculates the object.
 */
#include "core/ObjectTypeIds.h"
#include "core/PropertySheets.h"
#include "model/DGrDynamic.h"
#include "model/GraphObjectEditor.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/core/KernelFixtures.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/PropertySheetLaunchers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// A block object of a kind that has a sheet; its size comes from the fake model's adapter.
class DTestObject : public DTestItem
{
public:
    explicit DTestObject(std::uint32_t type = kTypeTxText) : m_type(type) {}
    std::uint32_t GetType() const override { return m_type; }
    // The type goes along, because the default argument would turn an object of another kind into
    // kTypeTxText.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTestObject>(m_type); }

private:
    std::uint32_t m_type;
};

// A page with one edit for a number; its own check fails when told to.
class StubPage : public CPropertyPageGeneral
{
public:
    // The page keeps a reference, not a number of its own, so the data exchange writes straight
    // into the sheet's values array, where StoreData picks it up.
    StubPage(const QString& title, std::uint32_t& value) : CPropertyPageGeneral(title), m_value(value)
    {
        auto* layout = new QVBoxLayout(this);
        // The edit exists already, since member initializers run before this body. The layout
        // makes the page its parent, and so its owner.
        layout->addWidget(edit);
    }

    // Names the control even when the check passes, and sets no message when it fails, which is
    // why the sheet falls back to its "Undefined validation error." text.
    bool Validate(CPropertySheetGeneral&, PageValidationResult& result) override
    {
        result.control = edit;
        return !fail;
    }

    QLineEdit* edit = new QLineEdit;
    bool fail = false;

protected:
    void DoDataExchange(DataExchange& dx) override { dx.Text(edit, m_value); }

private:
    std::uint32_t& m_value;
};

// A sheet of three pages on a working copy of the object.
class StubSheet : public CPropertySheetGeneral
{
public:
    explicit StubSheet(DTestObject& object) : CPropertySheetGeneral(15360, &object), m_object(object)
    {
        m_copy.CopyFrom(object);
        for (int i = 0; i < 3; ++i) {
            pages[i] = new StubPage(QStringLiteral("Page %1").arg(i + 1), values[i]);
            AddPage(pages[i]);
        }
    }

    // Hands out the copy, so changes made through it reach the original only in StoreData and
    // Cancel has nothing to undo.
    DBase* GetEditedObject() override { return &m_copy; }

    StubPage* pages[3] = {};
    std::uint32_t values[3] = {};

protected:
    // The order matters: the number goes into the copy, the copy into the object, and then the
    // object takes its size from the model again. Only the first page's number is stored; the
    // other two pages are there for the checks.
    void StoreData() override
    {
        m_copy.m_count.SetValue(values[0]);
        m_object.CopyFrom(m_copy);
        m_object.RecalcSize();
    }

private:
    DTestObject& m_object;
    DTestObject m_copy;
};

class PropertySheetTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        SetSize(10);
    }
    void TearDown() override
    {
        // The factory registration outlives the fixture, so it is cleared here to keep
        // MakeStubSheet out of later tests.
        SetPropertySheetFactory(kTypeTxText, nullptr);
        KernelTest::TearDown();
    }

    // Called again for the same kind, the latest size counts; the tests use this to grow an object
    // from 10 to 14 to 20.
    void SetSize(std::uint32_t size) { m_model.Add(kTypeTxText).size = size; }

    // The launcher's sheet, driven by the test while it runs modally.
    static std::function<void(StubSheet&)>& Script()
    {
        // Static because MakeStubSheet has no fixture object to reach. The scripts capture locals
        // of a test by reference, so a test must set its own script before it launches a sheet.
        static std::function<void(StubSheet&)> script;
        return script;
    }
    static std::unique_ptr<QDialog> MakeStubSheet(DBase& object, int)
    {
        auto sheet = std::make_unique<StubSheet>(static_cast<DTestObject&>(object));
        // A zero timer fires when the event loop next runs, which is inside the modal sheet. With
        // the sheet as context object, the call is dropped if the sheet is destroyed first.
        QTimer::singleShot(0, sheet.get(), [sheet = sheet.get()] { Script()(*sheet); });
        return sheet;
    }

    RecordingHost m_host;
    RecordingUserInteraction m_user;
};

TEST_F(PropertySheetTest, ANewObjectOpensModifiedWithApplyEnabled)
{
    DTestObject object;
    for (bool isNew : {false, true}) {
        SCOPED_TRACE(isNew);
        // The sheet is destroyed at the end of each pass. Finding 1 again in the second pass, not
        // 2, shows that the first sheet gave the palettes back.
        StubSheet sheet(object);
        sheet.SetNewObject(isNew);
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), isNew ? QStringLiteral("Text *") : QStringLiteral("Text"));
        EXPECT_EQ(sheet.GetApplyButton()->isEnabled(), isNew);
        EXPECT_EQ(m_host.hidden, 1);  // the palettes are away while the sheet is up
    }
    EXPECT_EQ(m_host.hidden, 0);
}

TEST_F(PropertySheetTest, AFailureOnTheThirdPageActivatesItAndFocusesItsControl)
{
    DTestObject object;
    StubSheet sheet(object);
    sheet.show();
    sheet.activateWindow();
    sheet.pages[2]->fail = true;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&sheet, &enter);  // Enter acts as OK
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetActivePage(), sheet.pages[2]);
    // Asks the sheet for its own focus child instead of asking the application, so the result does
    // not depend on the window system having activated the window.
    EXPECT_EQ(sheet.focusWidget(), sheet.pages[2]->edit);
    ASSERT_EQ(m_user.Messages().size(), 1u);  // "Undefined validation error."
    // The refused OK must not have stored anything.
    EXPECT_FALSE(m_host.documentModified);

    sheet.pages[2]->fail = false;
    sheet.SetActivePage(sheet.pages[0]);
    // The text travels from the edit to values[0], then to the count of the copy, and from there
    // to the object.
    sheet.pages[0]->edit->setText(QStringLiteral("42"));
    QCoreApplication::sendEvent(&sheet, &enter);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(object.m_count.GetValue(), 42u);
    EXPECT_TRUE(m_host.documentModified);
}

struct TotalCase
{
    const char* name;
    bool apply;            // Apply after the first growth
    bool ok;               // then OK (else Cancel)
    // Apply then Cancel ends at 14, since Cancel does not take back what Apply stored; OK alone
    // goes from 10 to 20 in one step.
    std::uint32_t final;   // the object's size at the end
};

// The parent must add only the growth: 10 + 4 = 14 after Apply, then 14 + 6 = 20 after OK. Adding
// the object's whole size at Apply would give 24. The cases run twice, through the launcher and
// through the object's EditProperties, and both routes must give the same totals.
TEST_F(PropertySheetTest, TheParentCountsTheObjectOnceWhateverTheUserPressed)
{
    SetPropertySheetFactory(kTypeTxText, MakeStubSheet);
    RegisterPropertySheetLaunchers();
    const TotalCase cases[] = {
        {"Apply, OK", true, true, 20},  {"Apply, Cancel", true, false, 14},
        {"OK", false, true, 20},        {"Cancel", false, false, 10},
    };
    for (bool throughKernel : {false, true})
        for (const TotalCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughKernel ? " (EditProperties)" : ""));
            // An earlier case may have left 14 or 20 in the model.
            SetSize(10);
            DContainer parent;
            parent.AddTail(std::make_unique<DTestObject>());
            auto& object = static_cast<DTestObject&>(*parent.Children().front());
            object.RecalcSize();
            parent.RecalcSize();
            ASSERT_EQ(parent.GetSize(), 10u);
            // Captures the case by reference, which holds because the script runs inside the
            // launch below, before the loop moves on.
            Script() = [&](StubSheet& sheet) {
                if (c.apply) {
                    SetSize(14);
                    sheet.OnApplyNow();
                }
                if (c.ok) {
                    SetSize(20);
                    sheet.accept();
                } else {
                    sheet.reject();
                }
            };
            const bool accepted = throughKernel ? object.EditProperties(0) : LaunchPropertySheet(object, false);
            EXPECT_EQ(accepted, c.ok);
            EXPECT_EQ(object.GetSize(), c.final);
            EXPECT_EQ(parent.GetSize(), c.final);
        }
    // TearDown clears the factory only, so the launcher registered for this kind is taken out
    // here.
    RegisterPropertySheet(kTypeTxText, nullptr);
}

TEST_F(PropertySheetTest, FreeAndNewObjectsNeverTouchAParent)
{
    SetPropertySheetFactory(kTypeTxText, MakeStubSheet);
    Script() = [this](StubSheet& sheet) {
        SetSize(14);
        sheet.OnApplyNow();
        SetSize(20);
        sheet.accept();
    };
    DTestObject free;
    EXPECT_TRUE(LaunchPropertySheet(free, false));
    EXPECT_EQ(free.GetSize(), 20u);

    SetSize(10);
    DContainer parent;
    parent.AddTailNoSize(std::make_unique<DTestObject>());  // not yet counted
    // Opened as new, the object grows to 20, yet the parent's total stays at 0 because it never
    // included the object.
    EXPECT_TRUE(LaunchPropertySheet(*parent.Children().front(), true));
    EXPECT_EQ(parent.GetSize(), 0u);
}

// A graphic object whose sheet moves it, and the editor that opened the sheet.
class MovedBox : public DGrDynFreeSize
{
public:
    MovedBox() : DGrDynFreeSize(10, 20) { StoreSize(5, 5); }
    std::uint32_t GetType() const override { return kTypeGrKeyBox; }
};
class RecordingGraphEditor : public GraphObjectEditor
{
public:
    // Keeps the rectangle by value but the object as a bare pointer, so the box must outlive any
    // look at the list.
    bool ApplyFromPropertySheet(const GrRect& before, DGrObject& object) override
    {
        applied.push_back({before, &object});
        return true;
    }
    std::vector<std::pair<GrRect, DGrObject*>> applied;
};
class MovingSheet : public CPropertySheetGeneral
{
public:
    explicit MovingSheet(MovedBox& box) : CPropertySheetGeneral(17182, &box), m_box(box) {}

protected:
    // Moves the box itself, without a working copy, so the old rectangle is gone once this has
    // run.
    void StoreData() override { m_box.SetX(40); }

private:
    MovedBox& m_box;
};

TEST_F(PropertySheetTest, ApplyHandsAGraphicObjectToTheEditorThatOpenedItsSheet)
{
    MovedBox box;
    RecordingGraphEditor editor;
    {
        MovingSheet sheet(box);
        sheet.OnApplyNow();  // no editor: nothing to tell
    }
    // The first Apply moved the box to 40; this puts it back so that the old and new positions
    // differ again.
    box.SetX(10);
    box.SetEditor(&editor);
    MovingSheet sheet(box);
    sheet.OnApplyNow();
    ASSERT_EQ(editor.applied.size(), 1u);
    // The rectangle from before the store, with inclusive edges: 5 wide from 10 ends at 14, and 5
    // high from 20 ends at 24. Taken after StoreData it would start at 40.
    EXPECT_EQ(editor.applied[0].first, GrRect(10, 20, 14, 24));
    EXPECT_EQ(editor.applied[0].second, &box);
    EXPECT_EQ(box.GetX(), 40);
}

TEST_F(PropertySheetTest, KindsWithoutSheetAndSmallTextMultipleChoicesOpenNothing)
{
    static int made = 0;
    // Counts the call and makes no sheet. The return type is spelled out because nullptr alone
    // would not deduce a pointer to a dialog, and the counter is static so that the lambda needs
    // no capture.
    const auto count = [](DBase&, int) -> std::unique_ptr<QDialog> { return ++made, nullptr; };
    ASSERT_NE(FindPropertySheetKind(kTypeTxMultipleChoice), nullptr);
    SetPropertySheetFactory(kTypeTxMultipleChoice, count);
    // This kind is known and has a factory, yet the launch must stop before the factory is called,
    // as the count of 0 shows.
    DTestObject choice(kTypeTxMultipleChoice);
    EXPECT_FALSE(LaunchPropertySheet(choice, false));  // no model with 20 choices or more
    EXPECT_EQ(made, 0);
    // TearDown resets only kTypeTxText, so this kind has to be reset by the test.
    SetPropertySheetFactory(kTypeTxMultipleChoice, nullptr);

    DTestObject line(kTypeGrLine);
    EXPECT_FALSE(LaunchPropertySheet(line, false));
    EXPECT_EQ(FindPropertySheetKind(kTypeAlarm), nullptr);
}

} // namespace
