#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "blockmanager/CSymbolManager.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/CZAVEdit.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CViewAlarm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {

constexpr int kCommandUseTerminalFont = 30182;
constexpr int kCommandAlarms = 30015;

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

// With "Use terminal font" on, the alarm view's block names are OEM texts in the terminal's font:
// a block named "Öl" is listed with its OEM letters, and its number picks that name.
TEST_F(TerminalFontInProgram, TheAlarmViewsBlockNamesAreOemTexts)
{
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    StartApp();
    m_app->OnFileNew();
    DBlock* block = GetBlockContainer()->CreateBlock(4, false);
    ASSERT_NE(block, nullptr);
    block->GetNameField().SetText("\x99l");  // OEM 850 "Öl"
    Frame().Action(kCommandUseTerminalFont)->trigger();
    QAction* alarms = Frame().Action(kCommandAlarms);
    m_app->OnIdle();
    ASSERT_TRUE(alarms->isEnabled());
    alarms->trigger();
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CViewAlarm*>(FindViewOfKind(kViewAlarm));
    ASSERT_NE(view, nullptr);
    auto* names = dynamic_cast<CZAVComboBox*>(FindControl(*view, CViewAlarm::IDC_BLOCK_NAME));
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(names->IsOemFontActive());
    Control<QComboBox>(*view, CViewAlarm::IDC_BLOCK_NUMBER)->setCurrentText(QStringLiteral("4"));
    EXPECT_EQ(FromQt(names->currentText()), "\x99l");
}

} // namespace
