// Applies arbitrary sequences of the graphic editor's selections, arrangements, styles, series,
// mouse and key editing, grouping, clipboard and undo steps to a block of 10 objects, and checks
// after each step that every selected object lies in the block and that the block's size total is
// the sum of its objects' sizes; every eighth step and the last draw the block.
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "tests/fuzz/FuzzProject.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kGraphicModel = 123;  // a J700-family model
constexpr std::uint32_t kBlockNumber = 50;
// Small blocks and short runs keep the fuzzer at a hundred inputs a second and more.
constexpr int kObjects = 10;
// Upper bound on editing steps per input. The loop in LLVMFuzzerTestOneInput ends sooner when the
// bytes run out or the block has grown to 100 objects.
constexpr int kSteps = 32;
constexpr int kDrawEvery = 8;

// One cursor over the fuzzer's bytes, shared by reference between MakeObject, the step loop and
// FuzzHost. What one of them consumes shifts what the others read next, so adding or removing a
// single read changes the meaning of existing corpus inputs.
struct Input
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool More() const { return at < size; }
    // Past the end it yields 0 and leaves the cursor alone, so a command begun on the last byte
    // still finishes, with zeros for its remaining choices.
    std::uint32_t Byte() { return at < size ? data[at++] : 0; }
    // Joins two bytes and reduces them to 0..extent-1; extent must be positive, as it is the
    // divisor. Two bytes of 2 give 514, which for an extent of 320 becomes 194.
    std::int32_t Coordinate(std::int32_t extent) { return std::int32_t((Byte() << 8 | Byte()) % std::uint32_t(extent)); }
};

// Stands in for the window around the editor. Questions that would open a dialog are answered from
// the input while the command is still running; painting, scrolling, caret and drag image calls do
// nothing.
class FuzzHost : public GraphEditorHost
{
public:
    explicit FuzzHost(Input& in) : m_in(in) {}
    void InvalidateWindow(const WindowRect&) override {}
    void UpdateWindow() override {}
    void UpdateStyleBar() override {}
    bool IsShiftDown() const override { return shift; }
    QWidget* GetViewWidget() override { return nullptr; }
    bool AskSeries(SeriesRequest& request) override
    {
        // Kind and direction are 0 or 1 and the count 0 to 3, so an empty series is tried too and
        // one request cannot ask for a large number of copies.
        request.kind = int(m_in.Byte() % 2);
        request.direction = int(m_in.Byte() % 2);
        request.count = m_in.Byte() % 4;
        return true;
    }
    bool IsControlDown() const override { return control; }
    void ReleaseMouseCapture() override {}
    GrPoint GetCursorWindowPoint() const override { return {}; }
    void BeginDragImage(int) override {}
    void DragImageTo(const GrPoint&, const GrPoint&) override {}
    void EndDragImage() override {}
    bool EditProperties(DGrObject&, bool) override { return m_in.Byte() % 2; }
    DGrObject* ChooseObject(const std::vector<DGrObject*>& objects) override
    {
        // The byte is deliberately not reduced by the list's size: with five objects, 3 returns
        // the fourth, while 5 or more returns null, as if the user had chosen nothing.
        const std::size_t index = m_in.Byte();
        return index < objects.size() ? objects[index] : nullptr;
    }
    void ScrollWindow(std::int32_t, std::int32_t) override {}
    void ShowScrollBar(bool, bool) override {}
    void SetScrollBar(bool, std::int32_t, std::int32_t) override {}
    void CreateTextCaret() override {}
    void MoveTextCaret() override {}
    void DestroyTextCaret() override {}
    bool PutOnClipboard(const QByteArray& objects, const std::vector<std::uint8_t>&) override
    {
        // The bytes are kept even when the answer below is false, so a later paste can meet
        // objects whose copy was reported as failed.
        m_clipboard = objects;
        return m_in.Byte() % 4 != 0;
    }
    bool GetClipboardObjects(QByteArray& objects) override
    {
        // The chop below shortens only the caller's array; m_clipboard stays whole for the next
        // paste. Ten bytes lose six and keep four, and a single byte leaves nothing, which the
        // return value then reports as an empty clipboard.
        objects = m_clipboard;
        // Now and then a damaged copy: it must paste nothing.
        if (!objects.isEmpty() && m_in.Byte() % 8 == 0)
            objects.chop(1 + objects.size() / 2);
        return !objects.isEmpty();
    }
    bool GetClipboardPicture(std::vector<std::uint8_t>&) override { return false; }
    bool AskSymbolName(std::string&) override { return false; }

    // Both keys are set by a button press step and keep their state through later moves, releases
    // and other commands until the next press.
    bool shift = false;
    bool control = false;

private:
    Input& m_in;
    QByteArray m_clipboard;
};

// Builds one object from the input. Groups are possible only at depth 0 and 1 and take one to
// three members, so the recursion ends and a top-level object holds at most nine simple ones. With
// no bytes left it makes a 1 by 1 rectangle at the origin, so even an empty input fills the block.
std::unique_ptr<DGrObject> MakeObject(Input& in, int depth)
{
    const std::int32_t x = in.Coordinate(320), y = in.Coordinate(240);
    switch (in.Byte() % (depth < 2 ? 4 : 3)) {
    case 0:
        return std::make_unique<DGrRectangle>(x, y, 1 + in.Coordinate(60), 1 + in.Coordinate(40));
    case 1:
        return std::make_unique<DGrLine>(x, y, in.Coordinate(60), in.Coordinate(40));
    case 2: {
        auto text = std::make_unique<DGrStaticText>();
        text->GetTextField().SetText(std::string("Label-") + char('0' + in.Byte() % 10));
        text->SetX(x);
        text->SetY(y);
        return text;
    }
    default: {
        auto group = std::make_unique<DGrGroup>(x, y, 40, 30);
        for (std::uint32_t n = 1 + in.Byte() % 3; n > 0; --n)
            group->AddObject(MakeObject(in, depth + 1));
        return group;
    }
    }
}

void Check(const DGraphicBlock& block, const GraphBlockEditor& editor, int step)
{
    for (const DGrObject* object : editor.GetSelection())
        if (block.IndexOf(object) < 0) {
            std::fprintf(stderr, "step %d: a selected object is not in the block\n", step);
            std::abort();
        }
    // Added up in 64 bits, so that the reference sum cannot itself overflow and hide a wrong
    // total.
    std::int64_t sum = 0;
    for (const auto& child : block.Children())
        sum += child->GetSize();
    if (sum != block.GetChildrenSize()) {
        std::fprintf(stderr, "step %d: children total %d, objects %lld\n", step, block.GetChildrenSize(),
                     static_cast<long long>(sum));
        std::abort();
    }
}

// End is called only after a successful Begin and gets back the flag that Begin set. The region's
// corners are the outermost points Coordinate(320) and Coordinate(240) can give.
void Draw(DrawingSession& session, bool selectionOnly)
{
    bool created = false;
    if (session.Begin(created)) {
        session.DrawRegion(GrRect(0, 0, 319, 239), selectionOnly);
        session.End(created);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kGraphicModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    // The project outlives each input, so the same block number is asked for every time and the
    // contents must be cleared before new objects go in. The cast is unchecked: it relies on this
    // number being a graphic block in the chosen model.
    auto& block = static_cast<DGraphicBlock&>(*GetBlockContainer()->CreateBlock(kBlockNumber, true));
    block.DeleteAll();
    for (int i = 0; i < kObjects; ++i)
        block.AddTail(MakeObject(in, 0));
    FuzzHost host(in);
    DrawingSession session;
    GraphBlockEditor editor;
    // Session and editor refer to each other, so both are constructed before either is bound.
    session.Bind(nullptr, GetProject(), &block, &editor);
    editor.Bind(&block, &session, &host);

    using Command = void (GraphBlockEditor::*)();
    static constexpr Command kCommands[] = {
        &GraphBlockEditor::AlignLeft,           &GraphBlockEditor::AlignRight,
        &GraphBlockEditor::AlignTop,            &GraphBlockEditor::AlignBottom,
        &GraphBlockEditor::AlignVerticalCenter, &GraphBlockEditor::AlignHorizontalCenter,
        &GraphBlockEditor::MakeSameWidth,       &GraphBlockEditor::MakeSameHeight,
        &GraphBlockEditor::MakeSameSize,        &GraphBlockEditor::SpaceEvenlyVertical,
        &GraphBlockEditor::SpaceEvenlyHorizontal, &GraphBlockEditor::TileVertical,
        &GraphBlockEditor::TileHorizontal,      &GraphBlockEditor::MoveToFront,
        &GraphBlockEditor::MoveToBack,          &GraphBlockEditor::CreateSeries,
    };
    for (int step = 0; in.More() && step < kSteps && block.GetCount() < 100; ++step) {
        // Read in every step, even for commands that ignore it, so a step takes at least five
        // bytes: four for the point and one for the command.
        const GrPoint point(in.Coordinate(320), in.Coordinate(240));
        const GrPoint window = session.TerminalToWindowPoint(point);
        switch (in.Byte() % 16) {
        case 0:
        case 1:
            editor.ClickSelect(point, in.Byte() % 2);
            break;
        case 2:
            editor.SelectInsideRect(GrRect(point, GrPoint(in.Coordinate(320), in.Coordinate(240))));
            break;
        case 3:
            editor.PushUndo();
            editor.SelectAll();
            break;
        case 4:
        case 5:
            (editor.*kCommands[in.Byte() % std::size(kCommands)])();
            break;
        case 6: {
            // One byte gives both the kind of style and its value, which narrows the values:
            // widths are 0, 4 or 8, patterns 1 or 2. A byte of 20 applies width 8, and 5 applies
            // pattern 2.
            const std::uint32_t value = in.Byte();
            switch (value % 4) {
            case 0:
                editor.ApplyLineWidth(DFLineWidth(value % 12));
                break;
            case 1: {
                DFPattern pattern;
                pattern.SetValue(1 + value / 4 % 2);
                editor.ApplyPattern(pattern);
                break;
            }
            case 2:
                editor.ApplyFgColor(DFColor("Color", value % 20));
                break;
            default:
                editor.ApplyBgColor(DFColor("Color", value % 20));
                break;
            }
            break;
        }
        case 7:
        case 8:
            // Undo comes up twice as often as PushUndo and may come first, so the editor has to
            // cope with having nothing to undo.
            editor.Undo();
            break;
        case 9:
            editor.PushUndo();
            break;
        case 10:
            host.shift = in.Byte() % 2;
            host.control = in.Byte() % 2;
            // Press, move and release are separate steps, so a release can come without a press,
            // and an undo, cut or tool change can fall in the middle of a drag.
            editor.OnLButtonDown(window);
            break;
        case 11:
            editor.OnMouseMove(window);
            break;
        case 12:
            editor.OnLButtonUp(window);
            break;
        case 13:
            in.Byte() % 2 ? editor.OnLButtonDblClk(window) : editor.OnEnter();
            break;
        case 14: {
            using Structural = void (*)(GraphBlockEditor&);
            // Lambdas give these calls one pointer type whatever the methods return, which the
            // member pointers in kCommands could not.
            static constexpr Structural kStructural[] = {
                [](GraphBlockEditor& e) { e.Group(); },       [](GraphBlockEditor& e) { e.Ungroup(); },
                [](GraphBlockEditor& e) { e.DeleteForward(); }, [](GraphBlockEditor& e) { e.Copy(); },
                [](GraphBlockEditor& e) { e.Cut(); },         [](GraphBlockEditor& e) { e.Paste(); },
            };
            kStructural[in.Byte() % std::size(kStructural)](editor);
            break;
        }
        default: {
            static constexpr std::uint32_t kTypes[] = {kTypeGrLine, kTypeGrRectangle, kTypeGrStaticText,
                                                       kTypeGrAnaNumeric};
            // The remainder by 6 picks the action and the quotient its argument: 12 selects tool
            // 3, and 19 the object tool with the last entry of kTypes. Typing uses the whole byte
            // instead, so 27 types 'B'.
            const std::uint32_t key = in.Byte();
            switch (key % 6) {
            case 0:
                editor.SetTool(1 + int(key / 6 % 3), 0);
                break;
            case 1:
                editor.SetTool(GraphBlockEditor::kToolObject, kTypes[key / 6 % std::size(kTypes)]);
                break;
            case 2:
                editor.StartPolyLine();
                break;
            case 3:
                editor.TypeChar(char('A' + key % 26));
                break;
            case 4:
                editor.Backspace();
                break;
            default:
                editor.CaretLeft();
                editor.ToggleOverwrite();
                break;
            }
            break;
        }
        }
        Check(block, editor, step);
        // Draws after steps 7, 15, 23 and 31, and after the step that used up the input, where the
        // missing byte reads as 0 and selectionOnly is false.
        if (step % kDrawEvery == kDrawEvery - 1 || !in.More())
            Draw(session, in.Byte() % 2);
    }
    return 0;
}
