/*
 * Carries the menu and toolbar commands of the graphic block view and the two-way traffic between
 * the selection and the style controls in the frame. A command id goes through OnCommand into one
 * static command map, whose handlers call the editing engine, for the drawing edits under a
 * SessionPass on the view's session. OnUpdateCommand asks the same map whether a command is
 * enabled and ticked. Styles flow out through UpdateStyleBar, which shows the selection's values,
 * and back through OnPaletteControl and the Apply methods. Both tables below feed the map, so a
 * new tool or layout command is normally just a new row.
 */
#include "views/graphic/CViewGraph.h"

#include "dialogs/objects/DiaGridSettings.h"
#include "editors/graphic/GridSettings.h"
#include "model/DGrObject.h"
#include "model/DGraphicBlock.h"
#include "model/TGrTrendRules.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"
#include "uikit/WaitCursor.h"
#include "views/graphic/SessionPass.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// These ids serve both as the controlId that OnPaletteControl switches on and as the key by which
// FrameControl finds the widget, so the two uses must stay in step.
enum : int {
    kIdPatternBox = 20012,
    kIdLineWidthBox = 20013,
    kIdFontBox = 20014,
    kIdBlockColor = 20020,
    kIdForegroundColor = 20021,
    kIdBackgroundColor = 20022,
};

// UpdateStyleBar puts this value on a button when the selected objects differ in colour, and the
// foreground and background Apply methods refuse it, so a mixed state is never written back to the
// objects.
constexpr std::uint32_t kNoColor = CColorSelectButton::kNoColor;

// When a tool command is enabled.
enum class ToolRule { Always, Ordinary, ColourDisplay, Adapter, Trend };

// A tool command: the tool, the object type it creates and the extras it sets (-1: untouched and
// not part of the tick), and its enabling rule.
struct ToolCommand
{
    // Key of the row: FindToolCommand stops at the first match, so an id must occur only once in
    // the table.
    int id;
    int tool;
    // Compared for the tick only when the tool is kToolObject; the pointer, block select and
    // symbol rows hold 0.
    std::uint32_t type;
    // 0 is an outline, 1 is filled, and -1 leaves the engine's current setting alone.
    int filled;
    // Frame style number handed to the engine; 0 is the plain rectangle and -1 leaves the current
    // style alone.
    int frame;
    ToolRule rule;
    // Read only under ToolRule::Adapter; the Trend row names one too, but its rule asks
    // TGrTrendRules instead.
    AdapterKind adapter;
};

// Filler for rows whose rule does not look at the adapter. It must not be paired with
// ToolRule::Adapter, which would then ask the terminal for this kind.
constexpr AdapterKind kNoAdapter = AdapterKind::GrPrimitive;

// The six rectangle rows share tool and type and differ only in fill and frame, so those two
// columns decide which one is ticked. For example 30066 is filled with frame 0, while 30077 is
// filled with frame 2 and needs a colour display.
constexpr ToolCommand kToolCommands[] = {
    {30027, GraphBlockEditor::kToolPointer, 0, -1, -1, ToolRule::Always, kNoAdapter},
    {30028, GraphBlockEditor::kToolBlockSelect, 0, -1, -1, ToolRule::Always, kNoAdapter},
    {30029, GraphBlockEditor::kToolSymbol, 0, -1, -1, ToolRule::Always, kNoAdapter},
    {30030, GraphBlockEditor::kToolObject, kTypeGrLine, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30031, GraphBlockEditor::kToolObject, kTypeGrEllipse, 0, -1, ToolRule::Ordinary, kNoAdapter},
    {30065, GraphBlockEditor::kToolObject, kTypeGrEllipse, 1, -1, ToolRule::Ordinary, kNoAdapter},
    {30032, GraphBlockEditor::kToolObject, kTypeGrRectangle, 0, 0, ToolRule::Ordinary, kNoAdapter},
    {30066, GraphBlockEditor::kToolObject, kTypeGrRectangle, 1, 0, ToolRule::Ordinary, kNoAdapter},
    {30082, GraphBlockEditor::kToolObject, kTypeGrRectangle, 0, 1, ToolRule::ColourDisplay, kNoAdapter},
    {30076, GraphBlockEditor::kToolObject, kTypeGrRectangle, 0, 2, ToolRule::ColourDisplay, kNoAdapter},
    {30083, GraphBlockEditor::kToolObject, kTypeGrRectangle, 1, 1, ToolRule::ColourDisplay, kNoAdapter},
    {30077, GraphBlockEditor::kToolObject, kTypeGrRectangle, 1, 2, ToolRule::ColourDisplay, kNoAdapter},
    {30033, GraphBlockEditor::kToolObject, kTypeGrArc, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30034, GraphBlockEditor::kToolObject, kTypeGrStaticSymbol, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30035, GraphBlockEditor::kToolObject, kTypeGrStaticText, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30057, GraphBlockEditor::kToolObject, kTypeGrJump, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30084, GraphBlockEditor::kToolObject, kTypeGrKeyBox, -1, -1, ToolRule::Adapter, AdapterKind::GrKeyBox},
    {30085, GraphBlockEditor::kToolObject, kTypeGrTouchKey, -1, -1, ToolRule::Adapter, AdapterKind::GrTouchKey},
    {30036, GraphBlockEditor::kToolObject, kTypeGrDigText, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30037, GraphBlockEditor::kToolObject, kTypeGrDigSymbol, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30038, GraphBlockEditor::kToolObject, kTypeGrDigFill, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30086, GraphBlockEditor::kToolObject, kTypeGrOPC, -1, -1, ToolRule::Adapter, AdapterKind::GrOPC},
    {30039, GraphBlockEditor::kToolObject, kTypeGrAnaNumeric, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30040, GraphBlockEditor::kToolObject, kTypeGrAnaBar, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30041, GraphBlockEditor::kToolObject, kTypeGrAnaVU, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30042, GraphBlockEditor::kToolObject, kTypeGrTrend, -1, -1, ToolRule::Trend, AdapterKind::GrTrend},
    {30043, GraphBlockEditor::kToolObject, kTypeGrAnaSlide, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30044, GraphBlockEditor::kToolObject, kTypeGrAnaSMeter, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30045, GraphBlockEditor::kToolObject, kTypeGrMultiSymbol, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30046, GraphBlockEditor::kToolObject, kTypeGrMultipleChoice, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30047, GraphBlockEditor::kToolObject, kTypeGrAscii, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30070, GraphBlockEditor::kToolObject, kTypeGrDiagram, -1, -1, ToolRule::Adapter, AdapterKind::GrDiagram},
    {30075, GraphBlockEditor::kToolObject, kTypeGrAnaFill, -1, -1, ToolRule::Adapter, AdapterKind::GrAnaFill},
    {30148, GraphBlockEditor::kToolObject, kTypeGrNumericTable, -1, -1, ToolRule::Adapter,
     AdapterKind::GrNumericTable},
    {30048, GraphBlockEditor::kToolObject, kTypeGrClockAnalog, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30049, GraphBlockEditor::kToolObject, kTypeGrClockDigital, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30071, GraphBlockEditor::kToolObject, kTypeGrAlarmBanner, -1, -1, ToolRule::Adapter,
     AdapterKind::GrAlarmBanner},
    {30109, GraphBlockEditor::kToolObject, kTypeGrLibText, -1, -1, ToolRule::Adapter, AdapterKind::GrLibText},
    {30185, GraphBlockEditor::kToolObject, kTypeGrTCPIPCmdPrompt, -1, -1, ToolRule::Adapter,
     AdapterKind::GrTCPIPCmdPrompt},
};

// Linear search of the table; null for an id without a row, which both callers treat as nothing to
// do.
const ToolCommand* FindToolCommand(int id)
{
    for (const ToolCommand& command : kToolCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// A layout command: the engine's operation on the selection and how many objects it needs.
struct LayoutCommand
{
    int id;
    void (GraphBlockEditor::*operation)();
    // Checked when the command is updated, not when it runs; the handler calls the operation
    // without counting the selection again.
    std::size_t minimum;
};

// Even spacing needs three objects, since with two there is no object between the outer ones to
// move. A minimum of 0 keeps front and back enabled on an ordinary block even with nothing
// selected.
constexpr LayoutCommand kLayoutCommands[] = {
    {30088, &GraphBlockEditor::AlignLeft, 2},
    {30089, &GraphBlockEditor::AlignRight, 2},
    {30090, &GraphBlockEditor::AlignTop, 2},
    {30091, &GraphBlockEditor::AlignBottom, 2},
    {30092, &GraphBlockEditor::AlignVerticalCenter, 2},
    {30093, &GraphBlockEditor::AlignHorizontalCenter, 2},
    {30095, &GraphBlockEditor::MakeSameWidth, 2},
    {30096, &GraphBlockEditor::MakeSameHeight, 2},
    {30097, &GraphBlockEditor::MakeSameSize, 2},
    {30098, &GraphBlockEditor::SpaceEvenlyVertical, 3},
    {30099, &GraphBlockEditor::SpaceEvenlyHorizontal, 3},
    {30102, &GraphBlockEditor::TileVertical, 2},
    {30103, &GraphBlockEditor::TileHorizontal, 2},
    {30100, &GraphBlockEditor::MoveToFront, 0},
    {30101, &GraphBlockEditor::MoveToBack, 0},
    {30123, &GraphBlockEditor::CreateSeries, 2},
};

// Accepts a null project and passes null on when there is no terminal, so callers need just one
// check on the result.
const TDisplay* DisplayOf(const DProject* project)
{
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal->GetDisplay() : nullptr;
}

// More than two colours counts as colour: a display with 2 fails and one with 4 passes. Without a
// display the answer is false.
bool IsColourDisplay(const DProject* project)
{
    const TDisplay* display = DisplayOf(project);
    return display && display->GetColorCount() > 2;
}

} // namespace

// The style toolbar.

void CViewGraph::UpdateStyleBar()
{
    // Without a frame or a block there is nothing to show, and the controls keep what they had.
    DGraphicBlock* block = m_engine.GetBlock();
    if (!GetParentFrame(*this) || !block)
        return;
    ScopedCurrentProject current(GetBlockProject());
    GraphBlockEditor::SelectionStyle style;
    m_engine.GetSelectionStyle(style);
    if (auto* fonts = FrameControl<QComboBox>(kIdFontBox)) {
        // Clearing, refilling and selecting would otherwise emit the box's change signals, as if a
        // font had been picked. The same blocker guards the two boxes below.
        const QSignalBlocker blocker(fonts);
        fonts->clear();
        if (DProject* project = GetBlockProject())
            FillFontCombo(project->m_font, *fonts);
        // Index -1 leaves the box without a choice. It stands for a mixed selection, and findText
        // also returns it when the font's text is not in the list just filled.
        fonts->setCurrentIndex(style.fontMixed ? -1 : fonts->findText(ToQt(style.font->GetText()), Qt::MatchExactly));
    }
    if (auto* patterns = FrameControl<QComboBox>(kIdPatternBox)) {
        const QSignalBlocker blocker(patterns);
        // Pattern values start at 1 and box rows at 0, so pattern 1 selects row 0. A value of 0
        // gives -1, an empty box.
        patterns->setCurrentIndex(style.patternMixed ? -1 : int(style.pattern) - 1);
    }
    if (auto* widths = FrameControl<QComboBox>(kIdLineWidthBox)) {
        const QSignalBlocker blocker(widths);
        // Relies on the box listing the widths 1, 2, 3 and so on in order: width 3 selects row 2.
        // ApplyLineWidth goes the other way by the row's text, not its index.
        widths->setCurrentIndex(style.widthMixed ? -1 : int(style.lineWidth) - 1);
    }
    // The block's own colour comes from its field and has no mixed state, unlike the two selection
    // colours.
    const std::pair<int, std::uint32_t> colours[] = {
        {kIdBackgroundColor, style.bgMixed ? kNoColor : style.bgColor},
        {kIdForegroundColor, style.fgMixed ? kNoColor : style.fgColor},
        {kIdBlockColor, block->GetBgColorField().GetValue()},
    };
    // A colour button that is not found is skipped, and the others are still set.
    for (const auto& [id, colour] : colours)
        if (auto* button = FrameControl<CColorSelectButton>(id))
            button->SetColor(DFColor("Color", colour));
}

void CViewGraph::ApplyPattern()
{
    // Row -1 means a mixed selection or no choice, so returning there keeps the objects' different
    // patterns.
    auto* box = FrameControl<QComboBox>(kIdPatternBox);
    if (!GetParentFrame(*this) || !box || box->currentIndex() < 0)
        return;
    DFPattern pattern;
    pattern.SetText(FromQt(box->currentText()));
    // The pass object lives until the method returns and so spans the engine call; the other Apply
    // methods that go through the engine do the same.
    SessionPass pass(m_session);
    m_engine.ApplyPattern(pattern);
}

void CViewGraph::ApplyLineWidth()
{
    auto* box = FrameControl<QComboBox>(kIdLineWidthBox);
    if (!GetParentFrame(*this) || !box || box->currentIndex() < 0)
        return;
    DFLineWidth width;
    // The width is the number written in the row. toUInt gives 0 for text that is not a number, so
    // the rows must hold bare digits.
    width.SetValue(std::uint32_t(box->currentText().toUInt()));
    SessionPass pass(m_session);
    m_engine.ApplyLineWidth(width);
}

void CViewGraph::ApplyFont()
{
    auto* box = FrameControl<QComboBox>(kIdFontBox);
    DProject* project = GetBlockProject();
    if (!GetParentFrame(*this) || !box || box->currentIndex() < 0 || !project)
        return;
    // The choice is stored in the project's font field first, and that field is then what the
    // engine applies. UpdateStyleBar fills the font list from the same field.
    project->m_font.SetText(FromQt(box->currentText()));
    SessionPass pass(m_session);
    m_engine.ApplyFont(project->m_font);
}

void CViewGraph::ApplyBlockColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdBlockColor);
    DGraphicBlock* block = m_engine.GetBlock();
    if (!GetParentFrame(*this) || !button || !block)
        return;
    // This writes the block's field directly instead of styling selected objects, so there is no
    // session pass; the InvalidateView at the end brings the new colour to the screen.
    block->GetBgColorField().SetValue(button->GetColor().GetValue());
    block->RecalcSize();
    // The colour is part of the block: it and the document have changed, and the others show it.
    m_engine.MarkModified(block);
    UpdateActiveDocumentViews(nullptr, 22);
    InvalidateView();
}

void CViewGraph::ApplyForegroundColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdForegroundColor);
    // kNoColor on the button means the selection is mixed; applying it would overwrite the
    // objects' differing colours with a marker value.
    if (!GetParentFrame(*this) || !button || button->GetColor().GetValue() == kNoColor)
        return;
    SessionPass pass(m_session);
    m_engine.ApplyFgColor(button->GetColor());
}

void CViewGraph::ApplyBackgroundColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdBackgroundColor);
    if (!GetParentFrame(*this) || !button || button->GetColor().GetValue() == kNoColor)
        return;
    SessionPass pass(m_session);
    m_engine.ApplyBgColor(button->GetColor());
}

// Commands.

void CViewGraph::SetToolCommand(int id)
{
    const ToolCommand* command = FindToolCommand(id);
    if (!command)
        return;
    // Tool and type are set first, then the extras the row names. For 30083 that is a rectangle,
    // filled, with frame style 1; for 30030 only the tool and type change, and fill and frame stay
    // as they were.
    m_engine.SetTool(command->tool, command->type);
    if (command->filled >= 0)
        m_engine.SetFilled(command->filled != 0);
    if (command->frame >= 0)
        m_engine.SetFrameStyle(std::uint32_t(command->frame));
}

// Sets the enabled state by the row's rule, then the tick by comparing the engine's present state
// with the row. Having no project or terminal disables the rules that need one rather than
// failing.
void CViewGraph::UpdateToolCommand(CCmdUI& ui) const
{
    const ToolCommand* command = FindToolCommand(ui.GetId());
    if (!command)
        return;
    const DProject* project = GetBlockProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    switch (command->rule) {
    case ToolRule::Always:
        ui.Enable(true);
        break;
    case ToolRule::Ordinary:
        ui.Enable(IsOrdinaryBlock());
        break;
    case ToolRule::ColourDisplay:
        ui.Enable(IsOrdinaryBlock() && IsColourDisplay(project));
        break;
    case ToolRule::Adapter:
        ui.Enable(IsOrdinaryBlock() && terminal && terminal->GetAdapter(command->adapter));
        break;
    case ToolRule::Trend: {
        const TGrTrendRules* rules = terminal ? TGrTrendRules::Of(*terminal) : nullptr;
        const unsigned most = rules ? rules->GetMaxTrendCount() : 0;
        // A maximum of 0 means no limit. With a maximum of 4, a project with 3 trends may get
        // another and one with 4 may not. Missing rules make room false, and because rules implies
        // a terminal and so a project, the project pointer is good here.
        const bool room = rules && (most == 0 || project->CountTrends() < most);
        ui.Enable(IsOrdinaryBlock() && room);
        break;
    }
    }
    // For object tools the type must match as well, and fill and frame only where the row gives
    // them. An outline rectangle with frame 1 therefore ticks 30082 but not 30032, whose frame is
    // 0.
    bool ticked = m_engine.GetTool() == command->tool;
    if (command->tool == GraphBlockEditor::kToolObject)
        ticked = ticked && m_engine.GetCreateType() == command->type &&
                 (command->filled < 0 || int(m_engine.GetFilled()) == command->filled) &&
                 (command->frame < 0 || int(m_engine.GetFrameStyle()) == command->frame);
    ui.SetCheck(ticked);
}

void CViewGraph::Group(bool group)
{
    // The pass is scoped to the if statement, so it has ended before the style bar is refreshed.
    // The refresh runs even when the pass could not be opened.
    if (SessionPass pass(m_session); pass)
        group ? m_engine.Group() : m_engine.Ungroup();
    UpdateStyleBar();
}

void CViewGraph::Copy()
{
    // Copying leaves the selection and its styles alone, so unlike Cut it needs no style bar
    // refresh.
    if (SessionPass pass(m_session); pass)
        m_engine.Copy();
}

void CViewGraph::Cut()
{
    if (SessionPass pass(m_session); pass)
        m_engine.Cut();
    UpdateStyleBar();
}

void CViewGraph::Paste()
{
    // Declared at method level so that it outlives the wait cursor and still covers the dirty
    // rectangle reset after the paste.
    SessionPass pass(m_session);
    if (!pass)
        return;
    WaitCursor wait;
    m_engine.PasteFromClipboard();
    m_session.ResetDirtyRect();
}

// Pasting changes the block, so it needs an ordinary one; then either a graphic block object or a
// picture on the clipboard will do.
bool CViewGraph::CanPaste() const
{
    if (!IsOrdinaryBlock())
        return false;
    if (ClipboardHasObject(kTypeGraphicBlock))
        return true;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

void CViewGraph::SelectAll()
{
    if (SessionPass pass(m_session); pass) {
        // The undo step is pushed before the selection changes. DrawHandles then brackets the
        // change: the first call works on the old selection and the second on the new one, so the
        // order of these four calls matters.
        m_engine.PushUndo();
        m_engine.DrawHandles();
        m_engine.SelectAll();
        m_engine.DrawHandles();
    }
    UpdateStyleBar();
}

void CViewGraph::Undo()
{
    if (SessionPass pass(m_session); pass)
        m_engine.Undo();
    UpdateStyleBar();
    // Undo can change more than the current selection, so the whole view is marked for repainting.
    InvalidateView();
}

void CViewGraph::ToggleGrid()
{
    GridSettings& grid = GetGridSettings();
    // The present spacings are handed back unchanged and only the switch is flipped. The value
    // stored below is read again from the settings, not assumed to be the flipped one.
    grid.SetSpacing(!grid.IsActive(), std::int32_t(grid.GetSpacingX()), std::int32_t(grid.GetSpacingY()),
                    grid.IsInvisible());
    // Spacings that make no grid leave the stored switch as it was.
    if (grid.GetSpacingX() > 1 && grid.GetSpacingY() > 1)
        Profile::WriteInt("GridSettings", "SnapToGrid", grid.IsActive() ? 1 : 0);
    UpdateActiveDocumentViews(nullptr, 22);
}

void CViewGraph::ToggleBackgroundBlock()
{
    // The drawing code reads this flag through ShowsBackgroundBlocks, so the view must be
    // invalidated afterwards. The copy in the general settings is skipped when there are none.
    m_showBackgroundBlock = !m_showBackgroundBlock;
    if (GeneralSettings* settings = Bars().Settings())
        settings->m_showBackgroundBlock = m_showBackgroundBlock ? 1 : 0;
    InvalidateView();
}

bool CViewGraph::OnCommand(int id)
{
    // The base class sees the command first, but its result is not used: the return value tells
    // only whether the view's own map took the id.
    CViewBlockEditor::OnCommand(id);
    // Handlers run with the block's project as the current one, and the previous state returns
    // when the scope ends.
    ScopedCurrentProject current(GetBlockProject());
    return Commands().Execute(*this, id);
}

void CViewGraph::OnPaletteControl(int controlId)
{
    // Set here once for whichever Apply method is called; ids of other controls fall through
    // without effect.
    ScopedCurrentProject current(GetBlockProject());
    switch (controlId) {
    case kIdPatternBox: ApplyPattern(); break;
    case kIdLineWidthBox: ApplyLineWidth(); break;
    case kIdFontBox: ApplyFont(); break;
    case kIdBlockColor: ApplyBlockColor(); break;
    case kIdForegroundColor: ApplyForegroundColor(); break;
    case kIdBackgroundColor: ApplyBackgroundColor(); break;
    default: break;
    }
}

bool CViewGraph::OnUpdateCommand(CCmdUI& ui)
{
    ScopedCurrentProject current(GetBlockProject());
    return Commands().Update(*this, ui);
}

// The map is built on the first call and then shared by all views of this class. Handlers
// therefore get the view as an argument and may capture only fixed values such as ids, never a
// view.
CommandMap<CViewGraph>& CViewGraph::Commands()
{
    static CommandMap<CViewGraph> commands = [] {
        CommandMap<CViewGraph> map;
        for (const ToolCommand& tool : kToolCommands)
            map.Add(
                tool.id, [id = tool.id](CViewGraph& view) { view.SetToolCommand(id); },
                [](CViewGraph& view, CCmdUI& ui) { view.UpdateToolCommand(ui); });
        // The RectWizard palette's own button: raised rectangles, the palette shown while it is ticked.
        map.Add(
            30052,
            [](CViewGraph& view) {
                // Borrows the table row of the outline rectangle with frame 1, so the button and
                // that row select exactly the same tool state.
                view.SetToolCommand(30082);
                ShowRectWizardPalette(true);
            },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.IsOrdinaryBlock() && IsColourDisplay(view.GetBlockProject()));
                const GraphBlockEditor& engine = view.m_engine;
                // Any framed rectangle counts, filled or not, so the button stays ticked while the
                // user switches between 30082, 30076, 30083 and 30077.
                const bool ticked = engine.GetTool() == GraphBlockEditor::kToolObject &&
                                    engine.GetCreateType() == kTypeGrRectangle && engine.GetFrameStyle() != 0;
                ui.SetCheck(ticked);
                // Updating this command has a side effect: it shows or hides the palette. Choosing
                // another tool therefore closes the palette at the next update, with no code in
                // the other tools.
                ShowRectWizardPalette(ticked);
            });
        // The handler is empty, so this command changes nothing in the view.
        map.Add(30050, [](CViewGraph&) {});
        // Poly lines: the line tool keeps drawing segments until a double click or Enter.
        map.Add(
            30124, [](CViewGraph& view) { view.m_engine.StartPolyLine(); },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.IsOrdinaryBlock());
                ui.SetCheck(view.m_engine.IsPolyLineMode());
            });
        // The table loop has already added 30030 like the other tools. This later entry keeps the
        // usual update but removes the tick in poly line mode, where the line tool is in use and
        // 30124 carries the tick instead.
        map.Add(
            30030, [](CViewGraph& view) { view.SetToolCommand(30030); },
            [](CViewGraph& view, CCmdUI& ui) {
                view.UpdateToolCommand(ui);
                if (view.m_engine.IsPolyLineMode())
                    ui.SetCheck(false);
            });
        map.Add(
            30104, [](CViewGraph& view) { view.Group(true); },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.m_engine.GetSelectionCount() >= 2 && view.IsOrdinaryBlock());
            });
        map.Add(
            30105, [](CViewGraph& view) { view.Group(false); },
            [](CViewGraph& view, CCmdUI& ui) {
                const DGrObject* first = view.m_engine.GetFirstSelected();
                // The count is tested first, so the pointer is used only when exactly one object
                // is selected; with an empty selection the && stops before it.
                ui.Enable(view.m_engine.GetSelectionCount() == 1 && first->IsGroup() && view.IsOrdinaryBlock());
            });
        map.Add(
            ID_EDIT_CLEAR,
            [](CViewGraph& view) {
                if (SessionPass pass(view.m_session); pass)
                    view.m_engine.DeleteForward();
                view.UpdateStyleBar();
            },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.m_engine.GetSelectionCount() > 0 && view.IsOrdinaryBlock());
            });
        // Needs only a selection: copying does not alter the block, so IsOrdinaryBlock is not
        // asked as it is for Cut.
        map.Add(ID_EDIT_COPY, &CViewGraph::Copy,
                [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.m_engine.GetSelectionCount() > 0); });
        map.Add(ID_EDIT_CUT, &CViewGraph::Cut, [](CViewGraph& view, CCmdUI& ui) {
            ui.Enable(view.m_engine.GetSelectionCount() > 0 && view.IsOrdinaryBlock());
        });
        map.Add(ID_EDIT_PASTE, &CViewGraph::Paste, [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.CanPaste()); });
        // One pair of handlers serves the whole layout table. Each captures just its row's member
        // pointer or minimum, so nothing refers to the loop variable later.
        for (const LayoutCommand& layout : kLayoutCommands)
            map.Add(
                layout.id,
                [operation = layout.operation](CViewGraph& view) {
                    SessionPass pass(view.m_session);
                    (view.m_engine.*operation)();
                    view.UpdateStyleBar();
                },
                [minimum = layout.minimum](CViewGraph& view, CCmdUI& ui) {
                    // With a minimum of 3, two selected objects leave even spacing disabled; a
                    // minimum of 0 always passes this half of the test.
                    ui.Enable(view.m_engine.GetSelectionCount() >= minimum && view.IsOrdinaryBlock());
                });
        map.Add(30151, &CViewGraph::SelectAll);
        map.Add(ID_EDIT_UNDO, &CViewGraph::Undo,
                [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.m_engine.CanUndo()); });

        // The limit is tested in the handler as well as in the update, so at zoom 16 the command
        // does nothing even if it arrives while disabled. Zooming out below mirrors this at 1.
        map.Add(
            30061, [](CViewGraph& view) { if (view.GetZoom() < kMaxZoom) view.SetZoom(view.GetZoom() + 1); },
            [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.GetZoom() < kMaxZoom); });
        map.Add(
            30062, [](CViewGraph& view) { if (view.GetZoom() > kMinZoom) view.SetZoom(view.GetZoom() - 1); },
            [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.GetZoom() > kMinZoom); });
        map.Add(30072, [](CViewGraph&) { DiaGridSettings::Run(); });
        map.Add(30074, &CViewGraph::ToggleGrid,
                [](CViewGraph&, CCmdUI& ui) { ui.SetCheck(GetGridSettings().IsActive()); });
        map.Add(30147, &CViewGraph::ToggleBackgroundBlock, [](CViewGraph& view, CCmdUI& ui) {
            const DGraphicBlock* block = view.m_engine.GetBlock();
            // Available only for a block whose header has the preload block field; the tick shows
            // the view's flag either way.
            ui.Enable(block && block->GetHeaderField(DBlock::kPreloadBlock).IsAvailable());
            ui.SetCheck(view.m_showBackgroundBlock);
        });
        // The toolbox and the align palette: wanted when hidden, not wanted when shown.
        const auto togglePalette = [](int GeneralSettings::*wanted, int bar) {
            return [wanted, bar](CViewGraph& view) {
                GeneralSettings* settings = Bars().Settings();
                CPaletteBar* palette = settings ? Bars().GetPalette(bar) : nullptr;
                if (!palette)
                    return;
                // The new wish comes from what is on screen, not from the stored value, so a
                // palette hidden by other means is shown at the first click.
                settings->*wanted = palette->isHidden() ? 1 : 0;
                // When a palette is wanted, the floating ones are restored until they no longer
                // count as hidden. The limit of ten keeps the loop from running forever.
                if (settings->*wanted)
                    for (int i = 0; i < 10 && ArePalettesHidden(); ++i)
                        RestoreFloatingPalettes();
                // Called for hiding as well as showing. The argument does not say which palette is
                // meant, so the wanted flag has to be written before this call.
                ShowGraphicPalettes(true);
                view.UpdateStyleBar();
            };
        };
        const auto tickPalette = [](int bar) {
            return [bar](CViewGraph&, CCmdUI& ui) {
                const CPaletteBar* palette = Bars().GetPalette(bar);
                // The tick follows the palette's actual state, the same test the toggle uses, so
                // tick and next action agree.
                ui.SetCheck(palette && !palette->isHidden());
            };
        };
        map.Add(30068, togglePalette(&GeneralSettings::m_showGraphicBlockPalette, kBarGraphic),
                tickPalette(kBarGraphic));
        map.Add(30106, togglePalette(&GeneralSettings::m_showAlignPalette, kBarAlign), tickPalette(kBarAlign));

        return map;
    }();
    return commands;
}
