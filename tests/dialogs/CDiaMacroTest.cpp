#include "dialogs/items/CDiaMacro.h"

#include "dialogs/items/CDiaMacroEvent.h"
#include "model/DGrObject.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacroKey.h"
#include "model/DMacrosContainer.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/CDragDropTreeCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MacroDialog : public ObjectSheetFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
        ASSERT_NE(DMacroKey::GetMacroKeyAdapter(), nullptr);
    }

    // A macro of the project with steps of the given kinds ('i' an I/O step, 'j' a jump), numbered 1...
    static void AddMacro(const std::string& name, std::uint32_t number, const std::string& steps)
    {
        DMacroEventContainer macro;
        macro.m_name.SetText(name);
        macro.m_no.SetValue(number);
        std::uint32_t n = 0;
        for (const char kind : steps) {
            DMacroKey step;
            step.SetKeyNo(++n);
            step.m_type.SetValue(kind == 'j' ? kKeyFunctionBlockJump : kKeyFunctionIO);
            step.m_blockNo.SetValue(7);
            macro.AppendStepCopy(step);
        }
        ASSERT_NE(GetMacrosContainer()->AppendMacroCopy(macro), nullptr);
    }

    void OpenDialog()
    {
        dialog = std::make_unique<CDiaMacro>();
        dialog->show();
    }

    QTreeWidgetItem* MacroItem(const char* name) const
    {
        const auto found = dialog->Tree().findItems(QString::fromLatin1(name), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The step numbers of a macro item in tree order, each checked against its label.
    std::vector<std::uint32_t> Numbers(QTreeWidgetItem* macro) const
    {
        std::vector<std::uint32_t> numbers;
        for (int i = 0; i < macro->childCount(); ++i) {
            const std::uint32_t number = dialog->StepOf(macro->child(i))->GetNumber();
            EXPECT_EQ(macro->child(i)->text(0).left(3).trimmed().toUInt(), number);
            numbers.push_back(number);
        }
        return numbers;
    }

    // Answers the step dialog that the next action opens with an I/O step or a jump.
    static void AnswerStepDialog(bool jump)
    {
        QTimer::singleShot(0, [jump] {
            auto* step = dynamic_cast<CDiaMacroEvent*>(QApplication::activeModalWidget());
            ASSERT_NE(step, nullptr);
            DMacroKey answer;
            answer.m_type.SetValue(jump ? kKeyFunctionBlockJump : kKeyFunctionIO);
            answer.m_blockNo.SetValue(7);
            step->SetMacroKey(answer);
            step->done(QDialog::Accepted);
        });
    }

    bool Enabled(int id) const { return Control<QPushButton>(*dialog, id)->isEnabled(); }

    std::unique_ptr<CDiaMacro> dialog;
};

// The tree is sorted by name, the project keeps its order until OK; Cancel changes nothing, OK
// drops the nameless empty macro and keeps the numbers.
TEST_F(MacroDialog, OpeningSortsTheTreeOnlyAndOkRebuildsTheList)
{
    AddMacro("beta", 4, "ii");
    AddMacro("", 5, "");
    AddMacro("Alpha", 9, "i");
    OpenDialog();
    ASSERT_EQ(dialog->Tree().topLevelItemCount(), 2);
    EXPECT_EQ(dialog->Tree().topLevelItem(0)->text(0), QStringLiteral("Alpha"));
    EXPECT_EQ(CDiaMacro::NumberOf(dialog->Tree().topLevelItem(1)), 4u);
    EXPECT_EQ(GetMacrosContainer()->GetMacroAt(0)->m_name.GetString(), "beta");
    dialog->reject();
    EXPECT_EQ(GetMacrosContainer()->GetCount(), 3u);
    EXPECT_EQ(GetMacrosContainer()->GetMacroAt(0)->m_name.GetString(), "beta");

    OpenDialog();
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    DMacrosContainer& macros = *GetMacrosContainer();
    ASSERT_EQ(macros.GetCount(), 2u);
    EXPECT_EQ(macros.GetMacroAt(0)->m_name.GetString(), "Alpha");
    EXPECT_EQ(macros.GetMacroName(4), "beta");
    EXPECT_EQ(macros.FindByNumber(4)->GetCount(), 2u);
}

TEST_F(MacroDialog, InsertAppendAndDeleteKeepTheStepsNumbered)
{
    AddMacro("M", 0, "iii");
    OpenDialog();
    QTreeWidgetItem* macro = MacroItem("M");
    ASSERT_NE(macro, nullptr);
    const DMacroKey* first = dialog->StepOf(macro->child(0));
    dialog->Tree().setCurrentItem(macro->child(0));
    AnswerStepDialog(false);
    dialog->InsertEvent(false);
    EXPECT_EQ(Numbers(macro), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(dialog->StepOf(macro->child(1)), first);

    AnswerStepDialog(true);
    dialog->InsertEvent(true);
    EXPECT_EQ(Numbers(macro), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(dialog->StepOf(macro->child(4))->m_type.GetValue(), std::uint32_t(kKeyFunctionBlockJump));
    // After the jump nothing is appended; a step inserted before the jump moves it on.
    EXPECT_FALSE(Enabled(CDiaMacro::kIdAppendEvent));
    EXPECT_TRUE(Enabled(CDiaMacro::kIdInsertEvent));
    dialog->Tree().setCurrentItem(macro->child(4));
    AnswerStepDialog(false);
    dialog->InsertEvent(false);
    EXPECT_EQ(dialog->StepOf(macro->child(5))->m_type.GetValue(), std::uint32_t(kKeyFunctionBlockJump));

    dialog->DeleteTreeItem(macro->child(2));
    EXPECT_EQ(Numbers(macro), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    dialog->accept();
    EXPECT_EQ(GetMacrosContainer()->FindByNumber(0)->GetCount(), 5u);
}

TEST_F(MacroDialog, AFullMacroTakesNoFurtherStep)
{
    AddMacro("Full", 1, "iiiiiiii");
    OpenDialog();
    QTreeWidgetItem* full = MacroItem("Full");
    dialog->Tree().setCurrentItem(full);
    EXPECT_FALSE(Enabled(CDiaMacro::kIdInsertEvent));
    EXPECT_FALSE(Enabled(CDiaMacro::kIdAppendEvent));
    EXPECT_TRUE(Enabled(CDiaMacro::kIdEdit));
}

// Drops: (source macro, source step, target macro, target step or -1 for the macro item).
TEST_F(MacroDialog, DropsFollowTheStepAndJumpRules)
{
    AddMacro("Full", 1, "iiiiiiii");
    AddMacro("Jump", 2, "ij");
    AddMacro("Plain", 3, "ii");
    AddMacro("Jump2", 4, "j");
    OpenDialog();
    struct Case { const char* from; int step; const char* to; int target; bool allowed; };
    const Case cases[] = {
        {"Plain", 0, "Full", 2, false},  // another macro's step onto a full macro
        {"Full", 0, "Full", 5, true},    // moving within the full macro
        {"Plain", 0, "Jump", 1, false},  // onto a jump
        {"Plain", 0, "Jump", 0, true},
        {"Jump2", 0, "Jump", -1, false}, // a second jump
        {"Jump2", 0, "Plain", 0, true},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* to = MacroItem(c.to);
        QTreeWidgetItem* target = c.target < 0 ? to : to->child(c.target);
        EXPECT_EQ(dialog->CanDropItem(MacroItem(c.from)->child(c.step), target), c.allowed) << c.from << c.to;
    }

    // A move takes the step out of its macro and numbers it after the target; Ctrl copies.
    QTreeWidgetItem* plain = MacroItem("Plain");
    QTreeWidgetItem* jump = MacroItem("Jump");
    dialog->DropItem(plain->child(1), jump->child(0), Qt::NoModifier);
    EXPECT_EQ(Numbers(plain), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(Numbers(jump), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(dialog->StepOf(jump->child(2))->m_type.GetValue(), std::uint32_t(kKeyFunctionBlockJump));
    dialog->DropItem(jump->child(0), plain, Qt::ControlModifier);
    EXPECT_EQ(Numbers(plain), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(jump->childCount(), 3);
}

// A step dragged a little and let go on its own row stays where it was, selected.
TEST_F(MacroDialog, AStepDroppedOnItsOwnRowChangesNothing)
{
    AddMacro("Plain", 3, "iii");
    OpenDialog();
    QTreeWidgetItem* plain = MacroItem("Plain");
    plain->setExpanded(true);
    CDragDropTreeCtrl& tree = dialog->Tree();
    QWidget* viewport = tree.viewport();
    QTreeWidgetItem* step = plain->child(1);
    const QRect row = tree.visualItemRect(step);
    const QPoint from = row.center() - QPoint(row.width() / 4, 0);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 2, 0);
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(tree.IsDragging());
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(tree.IsDragging());
    ASSERT_EQ(plain->childCount(), 3);
    EXPECT_EQ(plain->child(1), step);
    EXPECT_EQ(Numbers(plain), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(tree.currentItem(), step);
}

// A pasted macro is named after the copied one with " (n)", the name cut to 26 characters.
TEST_F(MacroDialog, PastedMacrosGetNumberedNames)
{
    const std::string longName(30, 'N');
    AddMacro("Start", 0, "ii");
    AddMacro(longName, 1, "i");
    OpenDialog();
    ASSERT_TRUE(dialog->CopyTreeItem(MacroItem("Start")));
    ASSERT_TRUE(dialog->PasteTreeItem(nullptr));
    ASSERT_TRUE(dialog->PasteTreeItem(nullptr));
    ASSERT_NE(MacroItem("Start (1)"), nullptr);
    QTreeWidgetItem* second = MacroItem("Start (2)");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Numbers(second), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(CDiaMacro::NumberOf(second), 3u);

    ASSERT_TRUE(dialog->CopyTreeItem(MacroItem(longName.c_str())));
    ASSERT_TRUE(dialog->PasteTreeItem(nullptr));
    EXPECT_NE(MacroItem((std::string(26, 'N') + " (1)").c_str()), nullptr);

    // A step pasted onto a macro item becomes its first step.
    ASSERT_TRUE(dialog->CopyTreeItem(MacroItem("Start")->child(1)));
    ASSERT_TRUE(dialog->PasteTreeItem(second));
    EXPECT_EQ(Numbers(second), (std::vector<std::uint32_t>{1, 2, 3}));
}

} // namespace
