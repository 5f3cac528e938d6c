#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/text/CViewText.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The text block editor tried as a new user would: opened from the block list, typed in, edited
// with the keys and the clipboard, saved and opened again.
class TextEditorInProgram : public AppTest
{
protected:
    void Type(CViewText& editor, const QString& text)
    {
        QTest::keyClicks(&editor.ScrollArea(), text);
        QCoreApplication::processEvents();
    }
    void Key(CViewText& editor, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&editor.ScrollArea(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static void Screenshot(CViewText& editor, const char* name)
    {
        if (QWidget* frame = editor.parentWidget()) {
            EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / name).string())));
        }
    }
    static std::vector<std::string> Rows(DTextBlock& block)
    {
        std::vector<std::string> rows;
        std::string text;
        for (std::uint32_t row = 0; block.GetRowText(row, 0, 30000, text); ++row)
            rows.push_back(text);
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        return rows;
    }
};

TEST_F(TextEditorInProgram, TypeEditCopyCutSaveAndReopen)
{
    auto* editor = dynamic_cast<CViewText*>(OpenBlockFromList("TARVIK70_410", 1));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetBlock(), GetBlockContainer()->FindBlock(1));
    DTextBlock& block = *editor->GetTextBlock();
    editor->GetCanvas()->setFocus();

    Type(*editor, QStringLiteral("HELLO"));
    Key(*editor, Qt::Key_Return);
    Type(*editor, QStringLiteral("WORLDX"));
    Key(*editor, Qt::Key_Backspace);
    Key(*editor, Qt::Key_Home);
    Type(*editor, QStringLiteral("Z"));
    Key(*editor, Qt::Key_Left);
    Key(*editor, Qt::Key_Delete);
    ASSERT_EQ(Rows(block), (std::vector<std::string>{"HELLO", "WORLD"}));

    // The first row selected with Shift, copied and pasted at the start of a third row.
    Key(*editor, Qt::Key_Home, Qt::ControlModifier);
    Key(*editor, Qt::Key_End, Qt::ShiftModifier);
    Run(ID_EDIT_COPY);
    Key(*editor, Qt::Key_End, Qt::ControlModifier);
    Key(*editor, Qt::Key_Return);
    Run(ID_EDIT_PASTE);
    ASSERT_EQ(Rows(block), (std::vector<std::string>{"HELLO", "WORLD", "HELLO"}));

    // Cut takes the pasted row away again.
    Key(*editor, Qt::Key_Home);
    Key(*editor, Qt::Key_End, Qt::ShiftModifier);
    Run(ID_EDIT_CUT);
    const std::vector<std::string> saved = Rows(block);
    EXPECT_EQ(saved, (std::vector<std::string>{"HELLO", "WORLD"}));

    // "Show terminal" (on by default) frames the grid with the terminal's front; off, plain margins.
    constexpr int kShowTerminal = 30125;
    ASSERT_NE(editor->GetTerminalPainter(), nullptr);
    Screenshot(*editor, "text-editor.png");
    Run(kShowTerminal);
    EXPECT_EQ(editor->GetTerminalPainter(), nullptr);
    Screenshot(*editor, "text-editor-plain.png");
    auto* reopened = dynamic_cast<CViewText*>(SaveCloseAndReopen("text.tva", kViewTextBlock, 1));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Rows(*reopened->GetTextBlock()), saved);
}

} // namespace
