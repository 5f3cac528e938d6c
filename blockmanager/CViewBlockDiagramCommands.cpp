/*
 * Turns the view's command ids into actions on the diagram and tells menus and toolbars which of
 * them are enabled. OnCommand tries the tool table first, then needs a diagram and branches to the
 * handlers here; OnUpdateCommand answers for the same ids from the selection, the zoom and the
 * project's model. Copy, cut, paste and delete go through RunEdit, and a rebuild asked for while
 * such an edit runs is only noted by RebuildAndRefresh.
 */
#include "blockmanager/CViewBlockDiagram.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/BlockDiagramCanvas.h"
#include "blockmanager/BlockDiagramEditing.h"
#include "blockmanager/BlockDiagramSettingsEditor.h"
#include "blockmanager/BlockDiagramViewCommon.h"
#include "core/PrintSelection.h"
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/items/EditProjectObject.h"
#include "editors/CDiaBlockHeader.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DBlockDiagramSettings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/GeneralSettings.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <algorithm>

using namespace BlockDiagramViewCommon;

namespace {

// OnCommand and OnUpdateCommand both walk this table, so a further tool needs a row here and a
// case in toolEnabled; without the case its command stays disabled.
struct ToolCommand
{
    int id;
    BlockManagerTool tool;
};

constexpr ToolCommand kToolCommands[] = {
    {kIdPointer, BlockManagerTool::Pointer},           {kIdBlockJump, BlockManagerTool::BlockJump},
    {kIdLocalKeyJump, BlockManagerTool::LocalKeyJump}, {kIdTouchKeyJump, BlockManagerTool::TouchKeyJump},
    {kIdGlobalKeyMode, BlockManagerTool::GlobalKeyMode},
};

} // namespace

// ---- Commands ------------------------------------------------------------------------------------

void CViewBlockDiagram::RebuildAndRefresh()
{
    // The running edit still holds nodes and helpers of the present diagram, so replacing it now
    // would leave the edit with dangling pointers. Several requests during one edit collapse into
    // this one flag.
    if (m_editDepth > 0) {
        m_rebuildPending = true;
        return;
    }
    // The new diagram has to exist first, because the scroll sizes in Refresh are taken from its
    // extent.
    Rebuild();
    Refresh();
}

void CViewBlockDiagram::Settings()
{
    if (!EditBlockDiagramSettings(*m_diagram, *m_project, this))
        return;
    // The order matters: the box sizes are set first, the layout places boxes of that size, and
    // the scroll sizes then follow the new extent.
    ApplySettings();
    m_diagram->Layout();
    m_canvas->viewport()->update();
    UpdateScrollSizes();
}

// Steps run along multiples of kZoomStep through integer division. Zooming in from 50 gives (50 /
// 20 + 1) * 20 = 60, and zooming out from 60 gives 60 / 20 * 20 - 20 = 40. The min and max keep
// the result between 20 and 200.
void CViewBlockDiagram::SetZoomStep(bool in)
{
    int zoom = GetZoom();
    if (in && zoom < kMaxZoom)
        zoom = std::min(kMaxZoom, (zoom / kZoomStep + 1) * kZoomStep);
    else if (!in && zoom > kMinZoom)
        zoom = std::max(kMinZoom, zoom / kZoomStep * kZoomStep - kZoomStep);
    m_canvas->SetZoom(zoom, false);
    ApplySettings();
    m_canvas->viewport()->update();
    // The zoom is kept with the project's diagram settings when there are any, which is why a zoom
    // step marks the document as modified.
    if (DBlockDiagramSettings* settings = DiagramSettings(m_project))
        settings->m_scale.SetValue(std::uint32_t(zoom));
    Host().SetActiveDocumentModified(true);
}

void CViewBlockDiagram::AddBlock()
{
    // The terminal test stands first, so the project is dereferenced only after it has yielded a
    // terminal.
    if (!ProjectTerminal(m_project) || !ConfirmNewBlockGrowth(*m_project))
        return;
    CDiaBlockHeaderCreate dialog(this);
    dialog.SetOpenEditor(m_diagram->Options().openNewBlock);
    // Only the scroll sizes are renewed here; the box of the new block is not added by this
    // method.
    if (dialog.exec() == QDialog::Accepted)
        UpdateScrollSizes();
}

// True when the selection holds something to open: an editor block, the global box with at least
// one function key, or an arrow that starts at a box other than the unreferenced one. Arrows alone
// must be exactly one, so two selected arrows and no box give false, while a single one gives
// true.
bool CViewBlockDiagram::CanOpen() const
{
    if (!m_diagram)
        return false;
    const TFKey* globalKeys = ProjectTerminal(m_project) ? ProjectTerminal(m_project)->GetFunctionKeys() : nullptr;
    const bool hasGlobalKeys = globalKeys && globalKeys->GetCount() > 0;
    bool openable = false;
    int nodes = 0;
    for (const auto& node : m_diagram->Nodes()) {
        if (!node->selected)
            continue;
        if (IsEditorBlock(node->block) || (node.get() == m_diagram->Global() && hasGlobalKeys))
            openable = true;
        if (++nodes == 2)
            break;
    }
    int references = 0;
    for (const auto& reference : m_diagram->References())
        if (reference->selected) {
            ++references;
            if (reference->fromNode && reference->fromNode != m_diagram->Unref())
                openable = true;
        }
    return openable && (nodes > 0 || references == 1);
}

// Boxes take precedence: an arrow is looked at only when no selected box could be opened.
void CViewBlockDiagram::Open()
{
    bool opened = false;
    for (const auto& node : m_diagram->Nodes()) {
        if (!node->selected)
            continue;
        // The call stands left of the || so that it runs for each selected box, even after an
        // earlier one has opened.
        if (IsEditorBlock(node->block))
            opened = OpenOrActivateView(node->block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock,
                                        int(node->number)) ||
                     opened;
        else if (node.get() == m_diagram->Global())
            opened = OpenFunctionKeysView() || opened;
    }
    if (opened)
        return;
    // Only the first selected arrow with both a start box and a source object is edited; the loop
    // ends there.
    for (const auto& reference : m_diagram->References())
        if (reference->selected && reference->fromNode && reference->source) {
            EditProjectObject(reference->source, false);
            return;
        }
}

void CViewBlockDiagram::Header()
{
    // The block is also looked up by number in the project's list, so no dialog opens for a number
    // the list does not hold.
    const BlockNode* node = GetSingleSelectedBlockNode();
    const DBlockContainer* blocks = m_project ? m_project->Get<DBlockContainer>(DProject::kBlockList) : nullptr;
    if (node && blocks && blocks->FindBlock(node->number))
        EditBlockHeader(node->number, this);
}

void CViewBlockDiagram::FunctionKeys()
{
    // The node's block can be used without a test, since GetSingleSelectedBlockNode returns only
    // boxes that show a block.
    if (const BlockNode* node = GetSingleSelectedBlockNode()) {
        CDiaFKey dialog(node->block, nullptr, -1, this);
        dialog.exec();
    }
}

void CViewBlockDiagram::KeyFields()
{
    const BlockNode* node = GetSingleSelectedBlockNode();
    // A block without a key field opens no dialog.
    if (DKeyField* keyField = node ? node->block->GetKeyField() : nullptr)
        RunKeyFieldDialog(*keyField, -1, this);
}

void CViewBlockDiagram::TogglePalette()
{
    // The palette's state lives in the general settings and not in the view, so OnUpdateCommand
    // takes the check mark from there too.
    GeneralSettings* settings = Bars().Settings();
    if (!settings)
        return;
    settings->m_showDiagramPalette = settings->m_showDiagramPalette ? 0 : 1;
    if (settings->m_showDiagramPalette)
        for (int i = 0; i < 10; ++i)
            RestoreFloatingPalettes();
    UpdateFontBox();
}

bool CViewBlockDiagram::OnCommand(int id)
{
    // Tools are matched before the diagram test, so one can be chosen while no diagram exists.
    for (const ToolCommand& row : kToolCommands)
        if (row.id == id) {
            m_tool = row.tool;
            return true;
        }
    if (!m_diagram)
        return false;
    switch (id) {
    case kIdAddBlock: AddBlock(); return true;
    case kIdOpen:
        // The condition is tested again here, because a command can arrive without its menu item
        // having been updated. It counts as handled either way.
        if (CanOpen())
            Open();
        return true;
    case kIdHeader:
    case kIdBlockHeader: Header(); return true;
    case kIdFunctionKeys: FunctionKeys(); return true;
    case kIdKeyFields: KeyFields(); return true;
    case kIdZoomIn: SetZoomStep(true); return true;
    case kIdZoomOut: SetZoomStep(false); return true;
    case kIdToolbox: TogglePalette(); return true;
    case kIdSelectAll: SelectAll(); return true;
    case kIdSettings: Settings(); return true;
    case ID_EDIT_COPY: RunEdit([this] { m_editing->Copy(); }); return true;
    case ID_EDIT_CUT:
        if (m_editing->CanCut())
            RunEdit([this] { m_editing->Cut(); });
        return true;
    case ID_EDIT_PASTE:
        if (m_editing->CanPaste())
            RunEdit([this] { m_editing->Paste(); });
        return true;
    case kIdDelete:
    case ID_EDIT_CLEAR:
        if (m_editing->CanDelete())
            RunEdit([this] { m_editing->Delete(); });
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        // "Print view contents" prints this diagram as the view shows it; the document prints.
        if (DMain* main = GetMain())
            main->GetPrintSelection().blockDiagramView = m_diagram.get();
        // Not reported as handled: the view only leaves its diagram in the print selection and
        // lets the command travel on.
        return false;
    default: return false;
    }
}

bool CViewBlockDiagram::OnUpdateCommand(CCmdUI& ui)
{
    const int id = ui.GetId();
    const Terminal* terminal = ProjectTerminal(m_project);
    // Tells whether the project's model supports a tool at all, whatever is selected. Whether a
    // drag may start at a certain box is decided later by MayStartToolDrag.
    const auto toolEnabled = [&](BlockManagerTool tool) {
        switch (tool) {
        case BlockManagerTool::Pointer: return true;
        case BlockManagerTool::BlockJump: return ModelHas(m_project, AdapterKind::TxJump);
        case BlockManagerTool::TouchKeyJump: return terminal && terminal->HasTouchKeys();
        case BlockManagerTool::LocalKeyJump:
        case BlockManagerTool::GlobalKeyMode: return ModelHas(m_project, AdapterKind::Key);
        }
        return false;
    };
    for (const ToolCommand& row : kToolCommands)
        if (row.id == id) {
            ui.Enable(toolEnabled(row.tool));
            ui.SetCheck(m_tool == row.tool);
            return true;
        }
    const bool single = GetSingleSelectedBlockNode() != nullptr;
    switch (id) {
    case kIdAddBlock: ui.Enable(m_diagram != nullptr); return true;
    case kIdOpen: ui.Enable(CanOpen()); return true;
    case kIdHeader:
    case kIdBlockHeader: ui.Enable(single); return true;
    // Needs both a single selected block box and a terminal whose blocks can have function keys.
    case kIdFunctionKeys: ui.Enable(single && terminal && terminal->GetBlockFunctionKeys()); return true;
    case kIdKeyFields: ui.Enable(single && ModelHas(m_project, AdapterKind::KeyField)); return true;
    // The limits match those in SetZoomStep: zooming in goes off at 200, zooming out at 20.
    case kIdZoomIn: ui.Enable(m_diagram && GetZoom() < kMaxZoom); return true;
    case kIdZoomOut: ui.Enable(m_diagram && GetZoom() > kMinZoom); return true;
    case kIdToolbox: {
        const GeneralSettings* settings = Bars().Settings();
        ui.SetCheck(settings && settings->m_showDiagramPalette);
        return true;
    }
    case kIdSelectAll:
        ui.Enable(m_diagram && (!m_diagram->Nodes().empty() || !m_diagram->References().empty()));
        return true;
    case kIdSettings: ui.Enable(m_diagram != nullptr); return true;
    // The editing object is made together with the diagram, so it is tested for null before it is
    // asked.
    case ID_EDIT_COPY: ui.Enable(m_editing && m_editing->CanCopy()); return true;
    case ID_EDIT_CUT: ui.Enable(m_editing && m_editing->CanCut()); return true;
    case ID_EDIT_PASTE: ui.Enable(m_editing && m_editing->CanPaste()); return true;
    case kIdDelete:
    case ID_EDIT_CLEAR: ui.Enable(m_editing && m_editing->CanDelete()); return true;
    default: return false;
    }
}
