/*
 * Checks how a line drawn between two nodes of a block diagram becomes a jump: a function key, a
 * jump object, a touch key or a key label in the source block, with a new block made first when
 * the line ends in empty space. A test opens a project for one terminal model, then draws lines
 * through Line() or calls the maker directly, and compares the block's contents, the diagram's
 * references and the hints the recording host has stored. Dialogs opened on the way run modally
 * inside the call, so their answers must be queued in a living ModalAnswers before the line is
 * drawn. Its timer ticks within the dialog's own event loop and works the dialog from there.
 */
#include "blockmanager/BlockJumpMaker.h"

#include "blockmanager/ProjectBlockSource.h"
#include "dialogs/items/CDiaSelectFKey.h"
#include "dialogs/items/CDiaSelectFKeyIO.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DGrGroup.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrTextKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/DTxDynamicKinds.h"
#include "model/ItemFields.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/ZAV90_100.h"
#include "tests/support/ObjectSheetFixture.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UpdateHints.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

// Answers the modal dialogs in turn as they open; a dialog nobody expected is cancelled and noted.
class ModalAnswers
{
public:
    using Answer = std::function<void(QDialog&)>;

    // The answers are used in the order given, one per dialog. The timer's function holds this
    // object's address, so the object must stay where it was built.
    ModalAnswers(std::initializer_list<Answer> answers) : m_answers(answers)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    std::vector<QString> titles;  // of every dialog met, in order
    int unexpected = 0;
    // False after the call means that fewer dialogs opened than were expected; the opposite case
    // is counted in unexpected.
    bool AllUsed() const { return m_answers.empty(); }

private:
    void Poll()
    {
        // A dialog stays open over several ticks, and after an answer that did not close it.
        // Comparing it with the last one met keeps it from using up a second answer, so one answer
        // must do everything its dialog needs.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_current.data())
            return;
        m_current = dialog;
        // Noted before the queue is looked at, so a dialog without an answer also shows up in the
        // titles and spoils a comparison of their number.
        titles.push_back(dialog->windowTitle());
        if (m_answers.empty()) {
            ++unexpected;
            // Without this the modal loop would wait for input and the test would hang instead of
            // failing.
            dialog->reject();
            return;
        }
        // Moved out first because pop_front destroys the queued function, which must still exist
        // while it runs.
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer(*dialog);
    }

    std::deque<Answer> m_answers;
    // The pointer becomes null when the dialog is deleted, so a later dialog created at the same
    // address still counts as a new one.
    QPointer<QDialog> m_current;
    // Declared last and therefore destroyed first: the connection ends with the timer, before the
    // queue it works on goes away.
    QTimer m_timer;
};

// Clicks the button instead of accepting the dialog, so the dialog's own checks run and may keep
// it open. A disabled button ignores the click.
void Ok(QDialog& dialog)
{
    Control<QPushButton>(dialog, IDOK)->click();
}

void Cancel(QDialog& dialog)
{
    dialog.reject();
}

// Chooses key n in a key selection dialog, leaves the key-field choice as it is, and OKs it.
ModalAnswers::Answer ChooseKey(int key)
{
    // The key is captured by value, since the function runs long after ChooseKey has returned. The
    // cast is unchecked: this answer may only be queued where a key selection dialog comes up.
    return [key](QDialog& dialog) {
        static_cast<CDiaSelectFKey&>(dialog).Radio(key)->click();
        Ok(dialog);
    };
}

struct HintRecord
{
    bool fromView;
    int hint;
    DBase* object;
};

class RecordingJumpHost final : public BlockJumpHost
{
public:
    // Hints are kept in the order sent, and the tests rely on that order. The object pointer is
    // not owned and is good only while the object exists.
    void SendHint(bool fromView, int hint, DBase* object) override { hints.push_back({fromView, hint, object}); }
    void LayoutAndRepaint() override { ++layouts; }
    void UpdateScrollSizes() override { ++scrollUpdates; }
    // The dialogs have no parent here; they are still found, because the search goes by the
    // application's active modal widget.
    QWidget* DialogParent() override { return nullptr; }

    std::vector<HintRecord> hints;
    int layouts = 0;
    int scrollUpdates = 0;
};

constexpr std::uint32_t kSource = 7;  // the fixture's graphic block
constexpr std::uint32_t kTarget = 8;
constexpr std::uint32_t kTextSource = 9;

// Projects of real models with the graphic block 7, the text block 8 "Valves" as target and a text
// block 9; the diagram is read from the project as the block manager reads it.
class BlockJumpMakerTest : public ObjectSheetFixture
{
protected:
    // Returns false if the project cannot be opened, if a block is not created or if block 9 is
    // not a text block; callers assert on it, as everything after it uses these pointers
    // unchecked. Block 7 comes with the fixture's project.
    bool OpenModel(const char* model)
    {
        if (!Open(ModelNamed(model)))
            return false;
        target = GetBlockContainer()->CreateBlock(kTarget, false);
        textSource = dynamic_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(kTextSource, false));
        if (!target || !textSource)
            return false;
        // The name is set before the diagram is built, so the diagram reads block 8 with it.
        target->GetNameField().ReformatText("Valves");
        Rebuild();
        return true;
    }

    // Takes the old objects down in reverse order of dependence: the maker refers to the diagram
    // and the diagram to the source, so assigning a new source first would leave the old diagram
    // with a dangling reference. Nodes obtained earlier are invalid afterwards.
    void Rebuild()
    {
        maker.reset();
        diagram.reset();
        source = std::make_unique<ProjectBlockSource>(Project());
        diagram = std::make_unique<BlockDiagram>(*source, BlockDiagramOptions{}, "Global", "Unref");
        maker = std::make_unique<BlockJumpMaker>(Project(), *diagram, host);
    }

    // The number must be one the diagram knows, as the result of the search is dereferenced
    // unchecked.
    BlockNode& Node(std::uint32_t number) const { return *diagram->FindNode(number); }

    // A line from the middle of one box to the middle of another (or to a point outside all boxes).
    bool Line(BlockManagerTool tool, const BlockNode& from, const BlockNode* to)
    {
        DiagramRect a, b;
        from.GetRect(a);
        // These values also stay if the target node has no rectangle, so such a node would count
        // as empty space. Passing the same node twice makes the line start and end at one point.
        std::int32_t toX = -1000, toY = -1000;
        if (to && to->GetRect(b))
            toX = (b.left + b.right) / 2, toY = (b.top + b.bottom) / 2;
        return maker->EndJumpLine(tool, (a.left + a.right) / 2, (a.top + a.bottom) / 2, toX, toY);
    }

    static DKeyContainer& KeysOf(DBlock& block) { return *static_cast<DKeyContainer*>(block.GetKeyContainer()); }

    // Every key of the model's local key group defined, so that no key jump is offered.
    void DefineAllLocalKeys(DBlock& block)
    {
        // Both ends of the group belong to it, hence the inclusive loop. The group is asked from
        // the project's terminal, so the project must be open.
        const TFKey* group = Project().GetTerminal()->GetBlockFunctionKeys();
        for (int key = group->GetFirst(); key <= group->GetLast(); ++key)
            KeysOf(block).AddKey(std::uint32_t(key));
    }

    template <class Kind>
    static Kind* Head(DBlock& block)
    {
        // Looks at the first object alone and gives null for an empty block or another kind in
        // front. That suits graphic blocks, where a new object is put before the existing ones; a
        // jump appended to a text block is not found this way.
        DContainer::Position position;
        return dynamic_cast<Kind*>(block.GetFirst(position));
    }

    // Both ends must match; the first hit is returned, or null if there is none. The diagram owns
    // the reference, so the pointer should not be kept across a sync or a rebuild.
    const BlockReference* Reference(std::uint32_t from, std::uint32_t to) const
    {
        for (const auto& reference : diagram->References())
            if (reference->fromNumber == from && reference->toNumber == to)
                return reference.get();
        return nullptr;
    }

    // Both are null until OpenModel has succeeded, and they are set anew each time it is called.
    DBlock* target = nullptr;
    DTextBlock* textSource = nullptr;
    RecordingHost framework;
    RecordingJumpHost host;
    // The order of these three matters: members are destroyed from the last to the first, so the
    // maker goes before the diagram and the diagram before its source. The host stands above them
    // because the maker refers to it.
    std::unique_ptr<ProjectBlockSource> source;
    std::unique_ptr<BlockDiagram> diagram;
    std::unique_ptr<BlockJumpMaker> maker;
};

// Runs the same tool through three situations: a line back to its own box, a block with free keys
// and a block with none. The return value tells only about objects, so the key jump has to be
// proved by looking at the key itself.
TEST_F(BlockJumpMakerTest, PointerOffersAFreeLocalKeyFirstThenAJumpObject)
{
    ASSERT_TRUE(OpenModel("TARVIK70_410"));
    {
        ModalAnswers answers{};
        // A line that ends in its own source box makes nothing; the empty answer list would record
        // a dialog if one opened.
        EXPECT_FALSE(Line(BlockManagerTool::Pointer, Node(kSource), &Node(kSource)));
        EXPECT_TRUE(answers.titles.empty());
    }
    EXPECT_EQ(block->GetCount(), 0u);
    EXPECT_FALSE(framework.documentModified);

    // The block defines fewer keys than the model's group: a key jump, which never counts as made.
    {
        ModalAnswers answers{ChooseKey(3)};
        EXPECT_FALSE(Line(BlockManagerTool::Pointer, Node(kSource), &Node(kTarget)));
        ASSERT_EQ(answers.titles, std::vector<QString>{QStringLiteral("Select local function key")});
    }
    DKey* key = KeysOf(*block).FindKey(3);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_type.GetValue(), std::uint32_t(kKeyFunctionBlockJump));
    EXPECT_EQ(key->m_blockNo.GetValue(), kTarget);
    EXPECT_TRUE(framework.documentModified);
    ASSERT_FALSE(host.hints.empty());
    EXPECT_FALSE(host.hints.back().fromView);
    EXPECT_EQ(host.hints.back().hint, kHintBlockChanged);
    EXPECT_EQ(host.hints.back().object, block);
    // The recording host merely stores the change hint, so the test syncs the block itself before
    // it looks for the new reference.
    EXPECT_TRUE(diagram->SyncBlock(kSource));
    EXPECT_NE(Reference(kSource, kTarget), nullptr);

    // With every key defined the line makes a jump object showing the target's name.
    DefineAllLocalKeys(*block);
    // The key jump has already marked the document as modified; cleared here so that the later
    // check proves the jump object marks it too.
    framework.documentModified = false;
    {
        ModalAnswers answers{};
        EXPECT_TRUE(Line(BlockManagerTool::Pointer, Node(kSource), &Node(kTarget)));
        EXPECT_TRUE(answers.titles.empty());
    }
    auto* jump = Head<DGrJump>(*block);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->m_blockNo.GetValue(), kTarget);
    EXPECT_EQ(jump->m_text.GetText(), "Valves");
    EXPECT_EQ(jump->m_positions.GetValue(), 6u);
    EXPECT_EQ(jump->m_adjust.GetValue(), 3u);
    EXPECT_EQ(jump->m_frame.GetValue(), 1u);
    EXPECT_EQ(jump->GetFontField().GetSizeText(), "Resizable");
    EXPECT_TRUE(framework.documentModified);
    // Three lines have been drawn by now, including the first one that made nothing, and the
    // number of scroll updates equals theirs.
    EXPECT_EQ(host.scrollUpdates, 3);
}

TEST_F(BlockJumpMakerTest, TextBlocksGetATextJumpAfterTheirLastObject)
{
    ASSERT_TRUE(OpenModel("TARVIK30_410"));
    DefineAllLocalKeys(*textSource);
    TxCell cell{1, 3};
    ASSERT_TRUE(textSource->InsertString(cell, "Menu"));
    const DContainer::Position none;
    DContainer::Position position;
    const auto* last = dynamic_cast<DTxObject*>(textSource->GetLast(position));
    ASSERT_NE(last, nullptr);
    // Taken before the line is drawn, because afterwards the jump itself is the last object.
    const TxCell end = last->GetEnd();

    EXPECT_TRUE(Line(BlockManagerTool::BlockJump, Node(kTextSource), &Node(kTarget)));
    DTxJump* jump = nullptr;
    // Walks the whole block, since the text "Menu" stands before the jump; the first jump found is
    // kept.
    for (DBase* object = textSource->GetFirst(position); object; object = textSource->GetNext(position))
        jump = jump ? jump : dynamic_cast<DTxJump*>(object);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetNumber("BlockNo"), double(kTarget));
    EXPECT_EQ(jump->GetCell(), end);
    EXPECT_TRUE(diagram->SyncBlock(kTextSource));
    EXPECT_NE(Reference(kTextSource, kTarget), nullptr);
}

TEST_F(BlockJumpMakerTest, TheGlobalNodeMakesOnlyGlobalKeys)
{
    ASSERT_TRUE(OpenModel("TARVIK70_410"));
    BlockNode& global = *diagram->Global();
    // These two tools are refused on the global node without a dialog, and the host gets neither a
    // hint nor a layout request.
    for (BlockManagerTool tool : {BlockManagerTool::BlockJump, BlockManagerTool::TouchKeyJump}) {
        ModalAnswers answers{};
        EXPECT_FALSE(Line(tool, global, &Node(kTarget)));
        EXPECT_TRUE(answers.titles.empty());
    }
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(host.layouts, 0);

    auto& projectKeys = *Project().Get<DKeyContainer>(ProjectContents::kKeys);
    // Keys already in the project would shift the lowest free key; with the container emptied, key
    // 1 is the only one taken.
    projectKeys.DeleteAll();
    // Key 1 jumps to the target: its radio shows the key's list row on one line.
    DKey* first = projectKeys.AddKey(1);
    ASSERT_NE(first, nullptr);
    first->m_type.SetValue(kKeyFunctionBlockJump);
    first->m_blockNo.SetValue(kTarget);
    // Key 1 is taken, so the first tool is offered 2; that key is then defined and the second tool
    // is offered 3.
    int expectedKey = 2;
    for (BlockManagerTool tool : {BlockManagerTool::Pointer, BlockManagerTool::LocalKeyJump}) {
        SCOPED_TRACE(int(tool));
        // The captured variables are read while Line() waits for the dialog, so expectedKey still
        // has this round's value.
        ModalAnswers answers{[&](QDialog& dialog) {
            auto& keys = static_cast<CDiaSelectFKeyGlobal&>(dialog);
            EXPECT_TRUE(keys.Radio(expectedKey)->isChecked());  // the lowest free key
            EXPECT_FALSE(keys.Radio(1)->isEnabled());
            const std::string shown = keys.Radio(1)->text().toStdString();
            // Searching backwards from position 0 tests for a prefix, and the blank after the
            // number keeps "F10" from matching.
            EXPECT_EQ(shown.rfind("F1 ", 0), 0u) << shown;
            EXPECT_NE(shown.find(" 8 Valves"), std::string::npos) << shown;
            EXPECT_EQ(shown.find('\t'), std::string::npos) << shown;
            Ok(dialog);
        }};
        EXPECT_FALSE(Line(tool, global, &Node(kTarget)));
        ASSERT_EQ(answers.titles, std::vector<QString>{QStringLiteral("Select global function key")});
        DKey* key = projectKeys.FindKey(std::uint32_t(expectedKey));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->m_blockNo.GetValue(), kTarget);
        // The diagram hears of the project key at once; other views through the key hint.
        bool reported = false;
        // Compared by the key's address, because key 1 already refers to the same target and a
        // search by block numbers would find that reference. No sync is called here, unlike after
        // a local key.
        for (const auto& reference : diagram->References())
            reported = reported || reference->source == key;
        EXPECT_TRUE(reported);
        ASSERT_FALSE(host.hints.empty());
        EXPECT_EQ(host.hints.back().hint, kHintFunctionKeyAdded);
        EXPECT_EQ(host.hints.back().object, key);
        ++expectedKey;
    }
    // One layout for each of the two keys made; the refused lines before them had left the count
    // at 0.
    EXPECT_EQ(host.layouts, 2);
}

TEST_F(BlockJumpMakerTest, ALineIntoEmptySpaceMakesANewBlockFirst)
{
    ASSERT_TRUE(OpenModel("TARVIK70_410"));
    DefineAllLocalKeys(*block);
    const std::size_t blocks = GetBlockContainer()->GetCount();
    {
        // The queued cancel goes to the dialog for the new block. Neither a block nor a jump may
        // be left behind by it.
        ModalAnswers answers{Cancel};
        EXPECT_FALSE(Line(BlockManagerTool::Pointer, Node(kSource), nullptr));
        EXPECT_EQ(answers.titles.size(), 1u);
    }
    EXPECT_EQ(GetBlockContainer()->GetCount(), blocks);
    EXPECT_EQ(block->GetCount(), 0u);
    ASSERT_EQ(host.hints.size(), 1u);  // the source is synchronised all the same
    EXPECT_EQ(host.hints[0].hint, kHintBlockChanged);

    std::uint32_t made = 0;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            // The number proposed by the dialog is read and kept, so the test does not depend on
            // which number is free.
            made = Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NUMBER)->text().toUInt();
            Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NAME)->setText(QStringLiteral("Pumps"));
            Ok(dialog);
        }};
        EXPECT_TRUE(Line(BlockManagerTool::Pointer, Node(kSource), nullptr));
        EXPECT_TRUE(answers.AllUsed());
    }
    DBlock* created = GetBlockContainer()->FindBlock(made);
    ASSERT_NE(created, nullptr);
    // The node is there without a rebuild: the diagram has learned of the block while the line was
    // being finished.
    EXPECT_NE(diagram->FindNode(made), nullptr);
    // The cancelled line left the first hint. This one adds the creation of the block and then one
    // more, so other views hear of the new block before that last hint.
    ASSERT_EQ(host.hints.size(), 3u);
    EXPECT_TRUE(host.hints[1].fromView);
    EXPECT_EQ(host.hints[1].hint, kHintBlockCreated);
    EXPECT_EQ(host.hints[1].object, created);
    auto* jump = Head<DGrJump>(*block);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->m_blockNo.GetValue(), made);
    EXPECT_EQ(jump->m_text.GetText(), "Pumps");
}

// The model's keys cannot jump: the key shows the target through the target's display signal.
TEST_F(BlockJumpMakerTest, KeysThatCannotJumpShowTheTargetsDisplaySignal)
{
    ASSERT_TRUE(OpenModel("TARVIK70_410"));
    // Declared before the scope object and so destroyed after it; the current terminal does not
    // point to a deleted model at any time. The project keeps the model it was opened with.
    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_100>();
    ScopedCurrentTerminal current(model.get());
    // A reference to the target's own field, so later reads see what the dialog has stored. If the
    // field were of another type the cast would throw and end the test.
    DIOValue& display = dynamic_cast<DIOValue&>(target->GetHeaderField(DBlock::kIODisplay));
    ASSERT_TRUE(display.GetText().empty());

    {
        // The key dialog is confirmed and only the second dialog is cancelled; even so the chosen
        // key must not remain defined.
        ModalAnswers answers{ChooseKey(2), Cancel};
        EXPECT_FALSE(Line(BlockManagerTool::LocalKeyJump, Node(kSource), &Node(kTarget)));
        ASSERT_EQ(answers.titles.size(), 2u);
        EXPECT_EQ(answers.titles[1], QStringLiteral("Select display I/O for block reference"));
    }
    EXPECT_EQ(KeysOf(*block).FindKey(2), nullptr);

    bool refusedEmpty = false;
    {
        ModalAnswers answers{ChooseKey(2), [&](QDialog& dialog) {
            // Both attempts belong to one answer, because a dialog that stays open is not offered
            // to the next one.
            Ok(dialog);  // an empty address is refused
            refusedEmpty = dialog.isVisible();
            Control<QLineEdit>(dialog, CDiaSelectFKeyIO::IDC_ADDRESS)->setText(QStringLiteral("M5"));
            Ok(dialog);
        }};
        EXPECT_FALSE(Line(BlockManagerTool::LocalKeyJump, Node(kSource), &Node(kTarget)));
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.unexpected, 0);
    }
    EXPECT_TRUE(refusedEmpty);
    EXPECT_FALSE(display.GetText().empty());
    DKey* key = KeysOf(*block).FindKey(2);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_type.GetValue(), std::uint32_t(kKeyFunctionIO));
    // Compared with the target's field and not with the typed "M5", so the test asks only that key
    // and block hold the same signal, in whatever form it is stored.
    EXPECT_EQ(key->m_io.GetText(), display.GetText());

    // With the signal set the key takes it at once.
    {
        // A single answer is enough now: the signal dialog appears only while the target's field
        // is empty.
        ModalAnswers answers{ChooseKey(4)};
        EXPECT_FALSE(Line(BlockManagerTool::LocalKeyJump, Node(kSource), &Node(kTarget)));
        EXPECT_EQ(answers.titles.size(), 1u);
    }
    key = KeysOf(*block).FindKey(4);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_type.GetValue(), std::uint32_t(kKeyFunctionIO));
    EXPECT_EQ(key->m_io.GetText(), display.GetText());
}

// One label with the two lines and the row count expected from it. A label that needs one line
// goes to the lower line and leaves the upper one empty.
struct KeyFieldCase
{
    const char* label;
    const char* upper;
    const char* lower;
    std::uint32_t rows;
};

// The model's key-field lines hold 6 characters.
TEST_F(BlockJumpMakerTest, KeyFieldLabelsSplitAtTheLastBlankThatFits)
{
    ASSERT_TRUE(OpenModel("TARVIK30_410"));
    // "Tank 1 north" has blanks after 4 and after 6 characters; the later one still fits, as the
    // blank itself is dropped, which gives "Tank 1" and "north". "Boiler X" is split at this same
    // limit. Without a blank the text is cut after 6 characters: "ABCDEFG" becomes "ABCDEF" and
    // "G".
    const KeyFieldCase cases[] = {
        {"Tank A", "", "Tank A", 1},           {"Pump 12", "Pump", "12", 2},
        {"Boiler X", "Boiler", "X", 2},        {"Tank 1 north", "Tank 1", "north", 2},
        {"ABCDEFGHIJ", "ABCDEF", "GHIJ", 2},   {"ABCDEFG", "ABCDEF", "G", 2},
    };
    // Fields are counted from 0 at the first key of the key field, so the key first + 1 used below
    // has index 1.
    const int first = Project().GetTerminal()->GetKeyFieldKeys()->GetFirst();
    for (const KeyFieldCase& row : cases) {
        SCOPED_TRACE(row.label);
        DKeyField& keyField = *textSource->GetKeyField();
        // Sets the field back before each case; otherwise a second row or an upper line left by
        // the case before could satisfy the checks.
        keyField.SetRowCount(1);
        keyField.GetUpper(1)->SetText("");
        maker->AddKeyLabel(Node(kTextSource), Node(kTarget), first + 1, row.label, AnsiToUtf16(row.label));
        EXPECT_EQ(keyField.GetUpper(1)->GetText(), row.upper);
        EXPECT_EQ(keyField.GetLower(1)->GetText(), row.lower);
        EXPECT_EQ(keyField.GetRowCount(), row.rows);
    }

    // Through the key dialog: the label of the target, preset and taken as edited.
    DContainer::Position position;
    // Kept to show that the label goes into the key field and adds no object to the text block.
    const std::size_t objects = textSource->GetCount();
    ModalAnswers answers{[&](QDialog& dialog) {
        auto& keys = static_cast<CDiaSelectFKeyLocal&>(dialog);
        EXPECT_TRUE(keys.Radio(first)->isChecked());  // the lowest free key with a key field
        auto* text = Control<QLineEdit>(dialog, CDiaSelectFKeyLocal::IDC_KEY_FIELD_TEXT);
        EXPECT_EQ(text->text(), QStringLiteral("Valves"));
        text->setText(QStringLiteral("Open"));
        Control<QCheckBox>(dialog, CDiaSelectFKeyLocal::IDC_INSERT_KEY_FIELD)->setChecked(true);
        Ok(dialog);
    }};
    EXPECT_FALSE(Line(BlockManagerTool::LocalKeyJump, Node(kTextSource), &Node(kTarget)));
    EXPECT_EQ(textSource->GetKeyField()->GetLower(0)->GetText(), "Open");
    EXPECT_EQ(textSource->GetCount(), objects);
}

TEST_F(BlockJumpMakerTest, InAMultiLanguageProjectKeyFieldLabelsAre16BitTexts)
{
    ASSERT_TRUE(OpenModel("TARVIK30_410"));
    DTextLibraryTable* table = Project().FindTextTable(Project().AddTextTable(nullptr, "L0"));
    ASSERT_NE(table, nullptr);
    table->SetUniCode(true);
    // A precondition for the rest: the label is expected as a 16-bit text only in a project that
    // counts as multi-language.
    ASSERT_TRUE(Project().IsMultiLanguageActive());
    const int first = Project().GetTerminal()->GetKeyFieldKeys()->GetFirst();
    // Seven 16-bit characters split at their blank; the 8-bit form is not what counts.
    maker->AddKeyLabel(Node(kTextSource), Node(kTarget), first, "?", u"\u03a9\u03c7 ABCD");
    DKeyField& keyField = *textSource->GetKeyField();
    // Two characters, the blank and four more make 7, one over the limit of 6, so two rows are
    // needed. The 8-bit form "?" would have fitted into one.
    EXPECT_EQ(keyField.GetRowCount(), 2u);
    EXPECT_EQ(keyField.GetUpper(0)->GetWideText(), u"\u03a9\u03c7");
    EXPECT_EQ(keyField.GetLower(0)->GetWideText(), u"ABCD");
}

TEST_F(BlockJumpMakerTest, GraphicKeyLabelsStandBesideKeysOnTheLeftAndRightEdges)
{
    ASSERT_TRUE(OpenModel("TARVIK60_410"));
    const std::int32_t displayWidth = Project().GetTerminal()->GetDisplay()->GetPixelWidth();

    maker->AddKeyLabel(Node(kSource), Node(kTarget), 1, "Main menu", u"Main menu");
    auto* label = Head<DGrGroup>(*block);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetNameField().GetText(), "BDiaKFld_F1");
    EXPECT_EQ(label->GetX(), 0);
    std::vector<DGrObject*> members;
    label->CollectObjects(members);
    std::vector<std::string> lines;
    bool keyBox = false;
    for (DGrObject* member : members) {
        // The lower line is collected before the upper one, so each text is put in front to get
        // the lines in reading order.
        if (auto* text = dynamic_cast<DGrStaticText*>(member))
            lines.insert(lines.begin(), text->GetTextField().GetText());
        keyBox = keyBox || dynamic_cast<DGrKeyBox*>(member);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Main", "menu"}));  // a word per line
    EXPECT_TRUE(keyBox);

    // A key on the right edge: the label is moved inside the display.
    maker->AddKeyLabel(Node(kSource), Node(kTarget), 5, "Valves", u"Valves");
    // The second label is again the first object of the block, so this is not the label of key 1.
    label = Head<DGrGroup>(*block);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetNameField().GetText(), "BDiaKFld_F5");
    EXPECT_GT(label->GetX(), displayWidth / 2);
    // The label is set against the right edge: on a display 320 pixels wide, a label of width 60
    // would start at 259.
    EXPECT_EQ(label->GetX() + label->GetWidth(), displayWidth - 1);

    // Key 9 has no place on the screen; key 10 lies in the key field, which takes its label.
    const std::size_t objects = block->GetCount();
    maker->AddKeyLabel(Node(kSource), Node(kTarget), 9, "Valves", u"Valves");
    maker->AddKeyLabel(Node(kSource), Node(kTarget), 10, "Valves", u"Valves");
    EXPECT_EQ(block->GetCount(), objects);
    // Key 10 is the first key of this model's key field and therefore has index 0. The short label
    // needs the lower line only.
    EXPECT_EQ(block->GetKeyField()->GetLower(0)->GetText(), "Valves");
}

// A model without key boxes gets a drawn frame: two rectangles and the shadow lines on the right
// and at the bottom.
TEST_F(BlockJumpMakerTest, WithoutKeyBoxesTheLabelHasADrawnFrame)
{
    ASSERT_TRUE(OpenModel("TARVIK70_410"));
    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_100>();
    ScopedCurrentTerminal current(model.get());
    // Guards the precondition: if the model had key boxes, the label would be built from one and
    // the checks below would say nothing about the drawn frame.
    ASSERT_FALSE(model->HasAdapterKind(AdapterKind::GrKeyBox));
    maker->AddKeyLabel(Node(kSource), Node(kTarget), 1, "Valves", u"Valves");
    auto* label = Head<DGrGroup>(*block);
    ASSERT_NE(label, nullptr);
    std::ptrdiff_t position = 0;
    // The frame is a group of its own inside the label's group and comes first in it.
    auto* frame = dynamic_cast<DGrGroup*>(label->GetFirstObject(position));
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> kinds;
    // The position is started anew for the frame, which gives up the walk through the label. Any
    // other kind is noted as "?", so it makes the comparison fail and shows where it stood.
    for (DGrObject* member = frame->GetFirstObject(position); member; member = frame->GetNextObject(position))
        kinds.push_back(dynamic_cast<DGrRectangle*>(member) ? "rectangle" : dynamic_cast<DGrLine*>(member) ? "line" : "?");
    EXPECT_EQ(kinds, (std::vector<std::string>{"rectangle", "rectangle", "line", "line"}));
    const GrRect outer = frame->GetRect();
    // On this model key 1 lies on the right: with a width of 320 the frame would end at 318.
    EXPECT_EQ(outer.Right(), model->GetDisplay()->GetPixelWidth() - 2);
}

TEST_F(BlockJumpMakerTest, KeysWithoutASideEdgeGetNoGraphicLabel)
{
    const struct
    {
        const char* model;
        int key;
    } cases[] = {{"TARVIK70_410", 9}, {"TARVIK5_100", 2}};  // no edge; the top edge
    for (const auto& row : cases) {
        SCOPED_TRACE(row.model);
        // Opens another project in each round, so the block and the nodes are looked up afresh
        // below and none are carried over.
        ASSERT_TRUE(OpenModel(row.model));
        maker->AddKeyLabel(Node(kSource), Node(kTarget), row.key, "Valves", u"Valves");
        EXPECT_EQ(block->GetCount(), 0u);
    }
}

TEST_F(BlockJumpMakerTest, NewObjectsTakeTheFirstFreePlace)
{
    ASSERT_TRUE(OpenModel("TARVIK70_410"));
    const TDisplay& display = *Project().GetTerminal()->GetDisplay();
    auto& corner = Add<DGrRectangle>();
    corner.SetRect(GrRect(0, 0, 99, 49));
    // The rectangle covers columns 0 to 99. Column 100 is left as a gap, so the 10 by 10 area
    // lands on 101 to 110 with its size unchanged. It stays in row 0, which shows that the search
    // goes to the right before it goes down.
    EXPECT_EQ(maker->FindFreePlace(*block, GrRect(0, 0, 9, 9)), GrRect(101, 0, 110, 9));

    // A full block: the jump object goes to the top-left corner.
    corner.SetRect(GrRect(0, 0, display.GetPixelWidth() - 1, display.GetPixelHeight() - 1));
    // A full block is no reason to refuse: the call still reports success and the jump overlaps
    // what is there.
    EXPECT_TRUE(maker->AddBlockJump(Node(kSource), Node(kTarget)));
    auto* jump = Head<DGrJump>(*block);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetX(), 0);
    EXPECT_EQ(jump->GetY(), 0);
}

TEST_F(BlockJumpMakerTest, TouchKeysShowTheTargetsNameOnTheKey)
{
    ASSERT_TRUE(OpenModel("TARVIK67_410"));
    // A touch key is an object in the block, so unlike a function key it counts as made and the
    // line returns true.
    EXPECT_TRUE(Line(BlockManagerTool::TouchKeyJump, Node(kSource), &Node(kTarget)));
    auto* group = Head<DGrGroup>(*block);
    ASSERT_NE(group, nullptr);
    std::vector<DGrObject*> members;
    group->CollectObjects(members);
    DGrTouchKey* key = nullptr;
    DGrStaticText* text = nullptr;
    for (DGrObject* member : members) {
        // Takes the first member of each kind, so the order of key and text within the group does
        // not matter.
        key = key ? key : dynamic_cast<DGrTouchKey*>(member);
        text = text ? text : dynamic_cast<DGrStaticText*>(member);
    }
    ASSERT_NE(key, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(key->GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    EXPECT_EQ(key->GetBlockNoField().GetValue(), kTarget);
    EXPECT_EQ(text->GetTextField().GetText(), "Valves");
    EXPECT_TRUE(diagram->SyncBlock(kSource));
    EXPECT_NE(Reference(kSource, kTarget), nullptr);

    // A text block takes no touch key.
    EXPECT_FALSE(Line(BlockManagerTool::TouchKeyJump, Node(kTextSource), &Node(kTarget)));
}

// The key selection dialogs offer only free keys of the model's group.
TEST_F(BlockJumpMakerTest, KeyDialogsOfferTheFreeKeys)
{
    ASSERT_TRUE(OpenModel("TARVIK60_410"));  // local keys 1-16, key field 10-15
    DKey* defined = KeysOf(*block).AddKey(12);
    defined->m_type.SetValue(kKeyFunctionBlockJump);
    defined->m_blockNo.SetValue(kTarget);
    const Terminal& terminal = *Project().GetTerminal();
    {
        // Shown without a modal loop, so the test can operate the controls directly and needs no
        // queued answers.
        CDiaSelectFKeyLocal dialog(Project(), *block, *target, terminal);
        dialog.show();
        EXPECT_FALSE(dialog.Radio(12)->isEnabled());
        EXPECT_TRUE(dialog.Radio(12)->text().startsWith(QStringLiteral("F12 "))) << dialog.Radio(12)->text().toStdString();
        EXPECT_FALSE(dialog.Radio(12)->text().contains(QLatin1Char('\t')));
        // There are more radio buttons than keys in the group; number 17 lies past its end and
        // must not be selectable.
        EXPECT_FALSE(dialog.Radio(17)->isEnabled());
        // Keys 1 to 9 are free too, but the preset prefers the lowest free key that has a key
        // field.
        EXPECT_TRUE(dialog.Radio(10)->isChecked());
        auto* insert = Control<QCheckBox>(dialog, CDiaSelectFKeyLocal::IDC_INSERT_KEY_FIELD);
        EXPECT_TRUE(insert->isEnabled());
        EXPECT_TRUE(insert->isChecked());
        // Key 3 stands beside the screen's left edge, key 9 nowhere and outside the key field.
        dialog.Radio(3)->click();
        EXPECT_TRUE(insert->isEnabled());
        dialog.Radio(9)->click();
        EXPECT_FALSE(insert->isEnabled());
        // The mark is taken away together with the chance to use it, so a key without a place for
        // a label cannot be confirmed with one.
        EXPECT_FALSE(insert->isChecked());
        dialog.Radio(11)->click();
        EXPECT_TRUE(insert->isChecked());  // the choice is remembered
        dialog.reject();
    }
    {
        // On a text block only the key field counts.
        CDiaSelectFKeyLocal dialog(Project(), *textSource, *target, terminal);
        dialog.show();
        dialog.Radio(3)->click();
        // The same key 3 could have a label in the graphic block, thanks to its place beside the
        // screen; in a text block that place does not help.
        EXPECT_FALSE(Control<QCheckBox>(dialog, CDiaSelectFKeyLocal::IDC_INSERT_KEY_FIELD)->isEnabled());
        dialog.reject();
    }
    {
        auto& projectKeys = *Project().Get<DKeyContainer>(ProjectContents::kKeys);
        projectKeys.DeleteAll();
        for (int key = 1; key <= 16; ++key)
            projectKeys.AddKey(std::uint32_t(key));
        CDiaSelectFKeyGlobal dialog(Project(), *target, terminal);
        dialog.show();
        // With keys 1 to 16 defined nothing can be chosen, so the dialog can only be left by
        // cancelling.
        EXPECT_FALSE(Control<QPushButton>(dialog, IDOK)->isEnabled());  // no key is free
        dialog.reject();
    }
}

} // namespace
