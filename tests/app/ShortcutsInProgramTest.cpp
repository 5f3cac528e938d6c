#include "tests/app/AppTestSupport.h"

#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "project/DProject.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The shortcuts of the menus act on the project of the active window, whichever project was the
// one used before.
namespace {

constexpr std::uint32_t kWithLeds = 115;     // TARVIK 90: LEDs and time channels
constexpr std::uint32_t kWithoutLeds = 94;   // TARVIK 67: neither LEDs nor function keys

class Shortcuts : public AppTest
{
protected:
    // A new project of the model with a time channel of the text (OEM); its first window.
    QMdiSubWindow* NewProjectWithChannel(std::uint32_t model, const char* text)
    {
        EXPECT_NE(NewProjectOf(model), nullptr);
        DTimeChannel channel;
        channel.m_text.SetText(text);
        GetTimeChContainer()->Append(channel);
        return Frame().MdiArea().activeSubWindow();
    }

    // The user clicks into the window and presses the keys.
    void PressIn(QMdiSubWindow& window, Qt::Key key)
    {
        Frame().MdiArea().setActiveSubWindow(&window);
        PressShortcut(key, Qt::ControlModifier);
    }

    // The first text of the active view's list; empty without one.
    std::string FirstListText(int column)
    {
        auto* view = dynamic_cast<CFormViewGeneral*>(GetActiveView());
        CQMListCtrl* list = view ? view->GetListCtrl() : nullptr;
        return list && list->GetItemCount() > 0 ? list->GetItemText(0, column) : std::string();
    }
};

TEST_F(Shortcuts, ActOnTheProjectOfTheActiveWindow)
{
    StartApp();
    Frame().showMaximized();
    QMdiSubWindow* first = NewProjectWithChannel(kWithLeds, "Kessel \x8E" "ltere Anlage");
    COstWinDoc* firstDocument = GetActiveDocument();
    QMdiSubWindow* second = NewProjectWithChannel(kWithoutLeds, "Pumpe \x9A" "berdruck");
    COstWinDoc* secondDocument = GetActiveDocument();
    ASSERT_NE(first, second);

    struct Press
    {
        const char* name;
        QMdiSubWindow* in;
        Qt::Key key;
        int viewKind;       // opened; kViewNone: nothing opens
        COstWinDoc* document;
        const char* firstText;  // of the list's text column (ANSI)
        int textColumn;
    };
    const Press presses[] = {
        {"time channels of the first", first, Qt::Key_T, kViewTimeChannel, firstDocument, "Kessel \xC4" "ltere Anlage", 2},
        {"time channels of the second", second, Qt::Key_T, kViewTimeChannel, secondDocument, "Pumpe \xDC" "berdruck", 2},
        {"LEDs of the first", first, Qt::Key_E, kViewLed, firstDocument, nullptr, 0},
        {"no LEDs in the second", second, Qt::Key_E, kViewNone, nullptr, nullptr, 0},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        QMdiSubWindow* before = Frame().MdiArea().activeSubWindow();
        PressIn(*press.in, press.key);
        if (press.viewKind == kViewNone) {
            EXPECT_EQ(Frame().MdiArea().activeSubWindow(), press.in);
            continue;
        }
        ASSERT_NE(GetActiveView(), nullptr);
        EXPECT_NE(Frame().MdiArea().activeSubWindow(), before);
        EXPECT_EQ(GetActiveView()->GetViewKind(), press.viewKind);
        EXPECT_EQ(GetActiveDocument(), press.document);
        EXPECT_EQ(GetProject(), press.document->GetProject());
        if (press.firstText) {
            EXPECT_EQ(FirstListText(press.textColumn), press.firstText);
        }
    }
}

// A fresh start answers the shortcuts of the menu it shows, and the first project window the
// shortcuts of the project's menu, at the first press.
TEST_F(Shortcuts, WorkAtTheFirstPressAfterAStart)
{
    StartApp();
    AnswerNewProjectWith(kWithLeds);
    PressShortcut(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(GetActiveDocument(), nullptr);
    QMdiSubWindow* projectWindow = Frame().MdiArea().activeSubWindow();
    PressShortcut(Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(GetActiveView(), nullptr);
    EXPECT_NE(Frame().MdiArea().activeSubWindow(), projectWindow);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewTimeChannel);
}

} // namespace
