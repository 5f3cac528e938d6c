/*
 * Opens a sample form view in a plain frame widget and follows it through opening, editing,
 * applying, closing and pasting. OnInitialUpdate loads the bound number into the edit and restores
 * a stored layout, and destroying the frame writes the placement and column widths to the profile.
 * OK takes the edit's text through m_value into the field; Cancel closes without storing. Settings
 * are reset before each test, so a layout is found only if the same test has stored it.
 */
#include "uikit/CommandIds.h"
#include "core/DNumericFields.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/CommandRouting.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int IDC_VALUE = 700;
constexpr int IDC_LIST = 701;
constexpr int kViewKindSample = 16;  // the form views' own kind does not matter to the framework

// A small form: an edit bound to a number, a list, OK and Cancel; its designed size is 320 x 240.
class CViewSample final : public CFormViewGeneral
{
public:
    explicit CViewSample(DUnsigned& field, QWidget* frame) : CFormViewGeneral(kViewKindSample, frame), m_field(field)
    {
        m_edit = DialogBuilder::Make<QLineEdit>(*this, IDC_VALUE);
        m_edit->setGeometry(10, 10, 100, 24);
        m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
        m_list->setGeometry(10, 40, 200, 190);
        m_list->InsertColumn(0, "A", 50);
        m_list->InsertColumn(1, "B", 60);
        auto* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
        ok->setGeometry(230, 10, 80, 24);
        auto* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
        cancel->setGeometry(230, 40, 80, 24);
        // OK closes the frame only if the changes could be applied, so an invalid entry leaves it
        // open; Cancel goes straight to closing.
        QObject::connect(ok, &QPushButton::clicked, this, [this] { CloseIfApplied(); });
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { CloseFrame(); });
        resize(320, 240);
    }

    // Also the key under which the layout is stored in the profile; the column widths add
    // "_ListCtrl" to it. A change here would lose the stored layouts.
    std::string GetTitleText() const override { return "Sample List"; }
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    QLineEdit* Edit() const { return m_edit; }

protected:
    // Only index 0 exists; false for the others ends the list.
    bool GetBinding(int index, ControlBinding& binding) override
    {
        if (index != 0)
            return false;
        binding.SetField3(m_field);
        binding.SetVariable4(m_value);
        binding.SetControl(m_edit);
        return true;
    }
    void DoDataExchange(DataExchange& dx) override { dx.Text(m_edit, m_value); }
    void PreInitialUpdate() override { LoadAll(); }
    bool Validate() override
    {
        // Receives the binding that failed and is dropped here, so nothing moves the focus to its
        // control.
        ControlBinding failing;
        return AreBindingsValid(failing);
    }
    void StoreData() override { StoreAll(); }

private:
    DUnsigned& m_field;
    std::uint32_t m_value = 0;
    QLineEdit* m_edit;
    CQMListCtrl* m_list;
};

// A child frame stand-in: the view fills it.
struct Frame
{
    explicit Frame(DUnsigned& field)
        : widget(std::make_unique<QWidget>()), view(new CViewSample(field, widget.get()))
    {
        widget->setWindowTitle(QStringLiteral("Project1:Sample List"));
        auto* layout = new QVBoxLayout(widget.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // Smaller than the form's 320 x 240, so finding the view at its full size later proves
        // that the opening fitted the frame to it.
        widget->resize(200, 150);
        // Runs after the view is in the layout and before the frame is shown, so the frame first
        // appears with its final size and contents.
        view->OnInitialUpdate();
        widget->show();
    }

    // Declared before the view, whose constructor takes it as parent. It owns the view as a Qt
    // child, so the plain pointer below must not be deleted.
    std::unique_ptr<QWidget> widget;
    CViewSample* view;
};

class FormView : public testing::Test
{
protected:
    void SetUp() override { ResetTestSettings(); }

    RecordingHost host;
    RecordingUserInteraction user;
    // Accepts 0 to 100 and starts at 7; finding 7 later means that nothing was stored.
    DUnsigned field{"Value", 0, 100, 7};
};

TEST_F(FormView, FirstOpeningShowsTheFormAndReopeningRestoresTheLayout)
{
    QRect placed;
    {
        Frame frame(field);
        EXPECT_EQ(frame.view->size(), QSize(320, 240));
        EXPECT_EQ(frame.view->Edit()->text(), QStringLiteral("7"));
        frame.widget->setGeometry(40, 30, 500, 400);
        frame.view->GetListCtrl()->SetColumnWidth(1, 90);
        placed = frame.widget->geometry();
    }
    // The block above has ended and destroyed the first frame, which is what wrote this entry. 50
    // is the width column 0 was made with, 90 the one set for column 1.
    EXPECT_EQ(Profile::GetString("Position", "Sample List_ListCtrl"), "50,90");
    Frame again(field);
    EXPECT_EQ(again.widget->geometry(), placed);
    EXPECT_EQ(again.view->GetListCtrl()->GetColumnWidth(1), 90);
}

TEST_F(FormView, StoredPlacementOpensMinimisedFramesRestored)
{
    // The last four numbers are left, top, right and bottom: 310 - 10 gives the width 300 and 220
    // - 20 the height 200.
    Profile::WriteString("Position", "Sample List", "2,-1,-1,-1,-1,10,20,310,220");
    // Spaces around a number do not matter, so column 0 becomes 70.
    Profile::WriteString("Position", "Sample List_ListCtrl", " 70 ,x");
    Frame frame(field);
    EXPECT_FALSE(frame.widget->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(frame.widget->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(frame.view->GetListCtrl()->GetColumnWidth(0), 70);
    EXPECT_EQ(frame.view->GetListCtrl()->GetColumnWidth(1), 60);  // no number: left as it was
}

TEST_F(FormView, ClosingAModifiedViewAsksAndNoKeepsItOpen)
{
    Frame frame(field);
    QApplication::setActiveWindow(frame.widget.get());
    frame.view->Edit()->setFocus();
    QTest::keyClicks(frame.view->Edit(), QStringLiteral("1"));
    EXPECT_TRUE(frame.view->IsViewModified());
    EXPECT_EQ(frame.widget->windowTitle(), QStringLiteral("Project1:Sample List *"));

    // Answers one question only; the second CanCloseView below gets the default.
    user.QueueAnswer(MessageResult::No);
    Control<QPushButton>(*frame.view, IDCANCEL)->setFocus();  // the closing button takes the focus
    EXPECT_FALSE(frame.view->CanCloseView());
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Changes have been made. These will be discarded. Proceed?");
    EXPECT_EQ(user.Messages()[0].caption, "Discard changes");
    // After No the focus returns to the edit the user was in, not to the button that asked for the
    // close.
    EXPECT_EQ(QApplication::focusWidget(), frame.view->Edit());
    EXPECT_TRUE(frame.view->IsViewModified());

    EXPECT_TRUE(frame.view->CanCloseView());  // Yes, the default answer
    EXPECT_FALSE(frame.view->IsViewModified());
    EXPECT_EQ(frame.widget->windowTitle(), QStringLiteral("Project1:Sample List"));
    // Yes drops the typed text: the mark goes, but the field never sees the change.
    EXPECT_EQ(field.GetValue(), 7u);
}

TEST_F(FormView, OkAppliesAndClosesButNotDuringPrintPreview)
{
    Frame frame(field);
    frame.view->Edit()->setText(QStringLiteral("42"));
    host.printPreview = true;
    QTest::mouseClick(Control<QPushButton>(*frame.view, IDOK), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(*frame.view, IDCANCEL), Qt::LeftButton);
    // Lets a close that was only posted take effect, or the visibility check would pass too early.
    QApplication::processEvents();
    EXPECT_TRUE(frame.widget->isVisible());
    // The edit already holds 42, so 7 shows that OK stored nothing during the preview.
    EXPECT_EQ(field.GetValue(), 7u);

    host.printPreview = false;
    QTest::mouseClick(Control<QPushButton>(*frame.view, IDOK), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(field.GetValue(), 42u);
    EXPECT_TRUE(host.documentModified);
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_FALSE(frame.widget->isVisible());
}

TEST_F(FormView, InvalidEntryKeepsTheViewOpen)
{
    Frame frame(field);
    // One above the upper limit of 100.
    frame.view->Edit()->setText(QStringLiteral("101"));
    EXPECT_FALSE(frame.view->ApplyChanges());
    ASSERT_EQ(user.Messages().size(), 1u);
    // The number is told to lie outside the field's range; the view's check leaves the focus where
    // it was, so no control is named.
    EXPECT_EQ(user.Messages()[0].text, "Value is too large");
    EXPECT_EQ(user.Messages()[0].caption, "Entry is not valid");
    EXPECT_EQ(field.GetValue(), 7u);
    EXPECT_FALSE(host.documentModified);
}

TEST_F(FormView, PasteNeedsAWritableEditAndClipboardText)
{
    Frame frame(field);
    QLineEdit* edit = frame.view->Edit();
    edit->setFocus();
    QApplication::clipboard()->clear();
    EXPECT_FALSE(frame.view->IsEditPasteEnabled());
    QApplication::clipboard()->setText(QStringLiteral("5"));
    EXPECT_TRUE(frame.view->IsEditPasteEnabled());
    CCmdUI paste(ID_EDIT_PASTE);
    // The result tells only that the view handles the command; whether paste is possible is set in
    // the command object. With a read-only edit the result is still true while the command is
    // disabled.
    EXPECT_TRUE(frame.view->OnUpdateCommand(paste));
    EXPECT_TRUE(paste.IsEnabled());
    edit->setReadOnly(true);
    // The same object is used again and is still enabled from before, so the view has to switch it
    // off itself.
    EXPECT_TRUE(frame.view->OnUpdateCommand(paste));
    EXPECT_FALSE(paste.IsEnabled());
}

} // namespace
