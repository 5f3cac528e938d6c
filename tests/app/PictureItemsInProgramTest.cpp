#include "tests/app/AppTestSupport.h"

#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/items/CDiaQStripOrKey.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/objects/MacroEditing.h"
#include "model/DBlock.h"
#include "model/DKeyContainer.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "terminalpicture/PictureItemEditors.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// TARVIK 30 V4.00: its front has keys that blocks may define for themselves.
constexpr std::uint32_t kModelWithLocalKeys = 111;

class PictureItemsInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        NewProjectOf(kModelWithLocalKeys);
    }

    // A local key of the picture.
    static const TermObject* LocalKey()
    {
        const Terminal* terminal = GetCurrentTerminal();
        const TFKey* local = terminal->GetBlockFunctionKeys();
        for (const auto& item : terminal->GetPainter()->GetKeys())
            if (int(item->id) >= local->GetFirst() && int(item->id) <= local->GetLast())
                return item.get();
        return nullptr;
    }

    // Double-clicks the item in block 0's picture.
    static bool DoubleClick(const TermObject& item)
    {
        const int x = int((item.rect.left + item.rect.right) / 2);
        const int y = int((item.rect.top + item.rect.bottom) / 2);
        return GetCurrentTerminal()->GetPainter()->EditItemAt(GetBlockContainer()->FindBlock(0), x, y);
    }

    // Runs answer on the next modal dialog other than after (which may still be closing), then
    // closes it unless answer did.
    static void OnNextDialog(std::function<void(QDialog&)> answer, QDialog* after = nullptr, int tries = 1000)
    {
        QTimer::singleShot(0, [answer, after, tries] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if ((!dialog || dialog == after) && tries > 0)
                return OnNextDialog(answer, after, tries - 1);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
    }

    // The key dialog's selected key number; 0 when the dialog is another.
    static std::uint32_t SelectedKey(QDialog& dialog)
    {
        auto* keys = dynamic_cast<CDiaFKey*>(&dialog);
        const int row = keys ? keys->List().GetSingleSelection() : -1;
        return row < 0 ? 0 : keys->List().GetItemData(row);
    }
};

// The local key answer opens the key dialog at the key's row, with or without a definition; the
// global key answer the key list; a strip its dialog.
TEST_F(PictureItemsInProgram, EachAnswerOfTheQuestionOpensItsEditor)
{
    const TermObject* key = LocalKey();
    ASSERT_NE(key, nullptr);
    int listedIndex = -1;
    PictureItemEditors& editors = GetPictureItemEditors();
    const auto previousList = editors.openFunctionKeyView;
    editors.openFunctionKeyView = [&](int index) { listedIndex = index; };
    auto& keys = dynamic_cast<DKeyContainer&>(*GetBlockContainer()->FindBlock(0)->GetKeyContainer());
    for (const bool defined : {false, true}) {
        if (defined) {
            DKey jump(key->id);
            jump.m_type.SetValue(kKeyFunctionBlockJump);
            ASSERT_TRUE(keys.SetKey(key->id, jump));
        }
        std::uint32_t selected = 0;
        auto chooseLocal = [&](QDialog& question) {
            OnNextDialog([&](QDialog& opened) { selected = SelectedKey(opened); }, &question);
            Control<QPushButton>(question, CDiaQStripOrKey::IDC_LOCAL_KEY)->click();
        };
        const int x = int((key->rect.left + key->rect.right) / 2);
        const int y = int((key->rect.top + key->rect.bottom) / 2);
        // A defined key without a strip under the pointer needs no question.
        if (GetCurrentTerminal()->GetPainter()->HitStrip(x, y) || !defined)
            OnNextDialog(chooseLocal);
        else
            OnNextDialog([&](QDialog& opened) { selected = SelectedKey(opened); });
        EXPECT_TRUE(DoubleClick(*key));
        EXPECT_EQ(selected, key->id) << defined;
    }
    keys.RemoveByNumber(key->id);
    OnNextDialog([&](QDialog& question) {
        if (auto* global = Control<QPushButton>(question, CDiaQStripOrKey::IDC_GLOBAL_KEY))
            global->click();
    });
    EXPECT_TRUE(DoubleClick(*key));
    EXPECT_EQ(listedIndex, int(key->id) - 1);
    editors.openFunctionKeyView = previousList;

    const TermObject& strip = *GetCurrentTerminal()->GetPainter()->GetStrips().front();
    std::string caption;
    OnNextDialog([&](QDialog& dialog) { caption = dialog.windowTitle().toStdString(); });
    EXPECT_TRUE(DoubleClick(strip));
    EXPECT_EQ(caption, "Text strip");
}

TEST_F(PictureItemsInProgram, FunctionsMacrosOpensTheMacrosDialog)
{
    EXPECT_EQ(GetMacroEditorOpener(), &RunMacroDialog);
    std::string caption;
    OnNextDialog([&](QDialog& dialog) { caption = dialog.windowTitle().toStdString(); });
    Run(30172);
    EXPECT_EQ(caption, "Macros");
}

// A double click on a local key the block has not defined asks what to edit.
TEST_F(PictureItemsInProgram, ALocalKeyWithoutDefinitionAsksWhatToEdit)
{
    Terminal* terminal = GetCurrentTerminal();
    ASSERT_NE(terminal, nullptr);
    TerminalPainter* painter = terminal->GetPainter();
    ASSERT_NE(painter, nullptr);
    const TFKey* local = terminal->GetBlockFunctionKeys();
    ASSERT_NE(local, nullptr);
    const TermObject* key = nullptr;
    for (const auto& item : painter->GetKeys())
        if (int(item->id) >= local->GetFirst() && int(item->id) <= local->GetLast())
            key = item.get();
    ASSERT_NE(key, nullptr);

    std::string caption;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    const int x = int((key->rect.left + key->rect.right) / 2);
    const int y = int((key->rect.top + key->rect.bottom) / 2);
    EXPECT_TRUE(painter->EditItemAt(GetBlockContainer()->FindBlock(0), x, y));
    EXPECT_EQ(caption, "Edit global or local function key?");
}

// The strips' labels in the graphic editor's picture of the terminal, read back as pixels.
class StripLabelInProgram : public AppTest
{
protected:
    // The label's ink in the editor's picture: the strip's pixels darker than its white.
    struct Ink
    {
        // Runs of rows with ink, at least 3 rows high: the lines of letters (an umlaut's dots above
        // them may stand apart).
        std::vector<std::pair<int, int>> lines;
        bool onBottomRow = false;
        bool onRightColumn = false;
        // The rows of the rightmost column with ink.
        int lastColumn = -1;
        std::vector<int> lastColumnRows;
    };
    static Ink InkOf(const QImage& picture, const DeviceRect& rect)
    {
        const auto inked = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 200; };
        Ink ink;
        int run = -1;
        for (int y = rect.top; y <= rect.bottom; ++y) {
            bool any = false;
            for (int x = rect.left; x < rect.right && y < rect.bottom; ++x)
                if (inked(x, y)) {
                    any = true;
                    ink.onBottomRow |= y == rect.bottom - 1;
                    ink.onRightColumn |= x == rect.right - 1;
                    if (x > ink.lastColumn) {
                        ink.lastColumn = x;
                        ink.lastColumnRows.clear();
                    }
                    if (x == ink.lastColumn)
                        ink.lastColumnRows.push_back(y);
                }
            if (any && run < 0)
                run = y;
            if (!any && run >= 0) {
                if (y - run >= 3)
                    ink.lines.emplace_back(run, y - 1);
                run = -1;
            }
        }
        return ink;
    }

    // The editor of block 0 of a new project of the model at its first zoom, with the two labels on
    // strips 1 and 2 (both in its window): each label shows the given number of lines of letters,
    // none touching the strip's bottom or right edge, ending in an ellipsis where marked (the last
    // column with ink is a dot at the bottom of the line); each tip gives the label whole.
    void ExpectLabelsShown(const char* model, std::size_t lines, bool marked)
    {
        // "PUMP" over "STÖR", and "NOTHALT PUMPE" (emergency stop, pump) on one line, wider than the strips.
        const std::string labels[2] = {"PUMP\r\nST\xD6R", "NOTHALT PUMPE"};
        const std::string tips[2] = {"Text strip. Double click to edit.\nPUMP\nST\xD6R",
                                     "Text strip. Double click to edit.\nNOTHALT PUMPE"};
        auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList(model, 0));
        ASSERT_NE(editor, nullptr);
        Frame().showMaximized();
        QCoreApplication::processEvents();
        ASSERT_EQ(editor->GetZoom(), 1);
        TerminalPainter* painter = editor->GetShownPainter();
        ASSERT_NE(painter, nullptr);
        DeviceRect rects[2];
        for (int i = 0; i < 2; ++i) {
            const TermObject* strip = painter->FindStripItem(std::uint32_t(i) + 1);
            ASSERT_NE(strip, nullptr);
            rects[i] = strip->rect.ToDevice(*painter, editor->Engine().GetScrollX(), editor->Engine().GetScrollY(), 1);
            ASSERT_TRUE(editor->GetCanvas()->rect().contains(
                QRect(QPoint(rects[i].left, rects[i].top), QPoint(rects[i].right, rects[i].bottom))));
            GetTextStripContainer()->CreateStrip(strip->id)->m_text.SetText(labels[i]);
        }
        editor->GetCanvas()->repaint();
        const QImage picture = editor->GetCanvas()->grab().toImage();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(labels[i]);
            const Ink shown = InkOf(picture, rects[i]);
            EXPECT_EQ(shown.lines.size(), lines);
            EXPECT_FALSE(shown.onBottomRow);
            EXPECT_FALSE(shown.onRightColumn);
            if (marked && !shown.lines.empty()) {
                const auto [top, bottom] = shown.lines.back();
                EXPECT_FALSE(shown.lastColumnRows.empty());
                for (const int row : shown.lastColumnRows)
                    EXPECT_GT(row, (top + bottom) / 2) << "the last column is the ellipsis's dot";
            }
            QRect item;
            std::string tip;
            std::uintptr_t key = 0;
            const QPoint centre((rects[i].left + rects[i].right) / 2, (rects[i].top + rects[i].bottom) / 2);
            EXPECT_TRUE(editor->GetToolTipText(centre, item, tip, key));
            EXPECT_EQ(tip, tips[i]);
        }
    }
};

// At the editor's first zoom a TARVIK 70's strips (13 pixels high) hold one line of a label at the
// smallest legible size: both labels show their first line whole, ending in an ellipsis.
TEST_F(StripLabelInProgram, AtZoomOneALabelTooLargeForItsStripShowsWhatFitsAndMarksTheCut)
{
    ExpectLabelsShown("TARVIK70_410", 1, true);
}

// A TARVIK 90's strips (27 pixels high) hold both lines of the two-line label, and the long label
// broken into two lines.
TEST_F(StripLabelInProgram, AtZoomOneALabelThatFitsInLinesShowsThemAll)
{
    ExpectLabelsShown("TARVIK90_410", 2, false);
}

// A label has the height of the strip's font: its 8 points at the screen's 96 dots to the inch,
// enlarged with the editor's zoom.
TEST_F(StripLabelInProgram, InTheEditorsPictureItHasTheHeightOfItsFont)
{
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList("TARVIK70_410", 0));
    ASSERT_NE(editor, nullptr);
    Frame().showMaximized();
    Run(30061);  // View, Zoom, In
    const int zoom = editor->GetZoom();
    ASSERT_EQ(zoom, 2);
    QCoreApplication::processEvents();
    TerminalPainter* painter = GetCurrentTerminal()->GetPainter();
    ASSERT_NE(painter, nullptr);
    const QRect canvas = editor->GetCanvas()->rect();
    const TermObject* shown = nullptr;
    DeviceRect rect{};
    for (const auto& strip : painter->GetStrips()) {
        rect = strip->rect.ToDevice(*painter, editor->Engine().GetScrollX(), editor->Engine().GetScrollY(), zoom);
        if (canvas.contains(QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)))) {
            shown = strip.get();
            break;
        }
    }
    ASSERT_NE(shown, nullptr) << "no strip in the editor's window";
    const std::string label = "\xC4\xD6\xDC";  // "ÄÖÜ"
    DTextStrip* strip = GetTextStripContainer()->CreateStrip(shown->id);
    ASSERT_NE(strip, nullptr);
    strip->m_text.SetText(label);
    editor->GetCanvas()->repaint();
    const QImage picture = editor->GetCanvas()->grab().toImage();

    // The rows of the strip where the label's letters are drawn on its white.
    int top = -1;
    int bottom = -1;
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y)
        for (int x = rect.left + 1; x < rect.right - 1; ++x)
            if (picture.pixelColor(x, y) != QColor(Qt::white)) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    ASSERT_GE(top, 0) << "the label is not drawn";
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(96 * 8 / 72 * zoom);
    const int expected = QFontMetrics(font).tightBoundingRect(QString::fromLatin1(label.c_str())).height();
    EXPECT_NEAR(bottom - top + 1, expected, 2);
}

} // namespace
