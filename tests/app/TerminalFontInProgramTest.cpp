#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "blockmanager/CSymbolManager.h"
#include "uikit/CZAVEdit.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr int kCommandUseTerminalFont = 30182;

void Type(QWidget* widget, char16_t ch)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(ch)));
    QApplication::sendEvent(widget, &press);
}

// "Use terminal font" from the View menu, as a user switches it with the symbol manager open.
class TerminalFontInProgram : public AppTest
{
};

TEST_F(TerminalFontInProgram, TheSymbolNameFollowsTheCommandAndKeepsItsLetters)
{
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    StartApp();
    m_app->OnFileNew();
    QAction* symbols = Frame().Action(ID_VIEW_SYMBOL_MANAGER);
    QAction* terminalFont = Frame().Action(kCommandUseTerminalFont);
    ASSERT_TRUE(symbols && terminalFont);
    m_app->OnIdle();
    symbols->trigger();
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
    ASSERT_NE(view, nullptr);
    auto* name = dynamic_cast<CZAVEditOem*>(FindControl(*view, CSymbolManager::IDC_NAME));
    ASSERT_NE(name, nullptr);

    name->clear();
    Type(name, u'\u00c4');
    EXPECT_EQ(name->text(), QString::fromUtf16(u"\u00c4"));
    terminalFont->trigger();
    EXPECT_TRUE(name->IsOemFontActive());
    EXPECT_FALSE(IsAnsiTextControl(name));
    EXPECT_EQ(FromQt(name->text()), "\x8E");  // OEM 850 Ä, shown in the terminal's font
    Type(name, u'\u00d6');
    EXPECT_EQ(name->GetTextOem(), "\x8E\x99");
    terminalFont->trigger();
    EXPECT_FALSE(name->IsOemFontActive());
    EXPECT_EQ(name->text(), QString::fromUtf16(u"\u00c4\u00d6"));
}

} // namespace
