/*
 * Finds the words for what lies under the mouse and switches the tip on and off to match.
 * GetTipText does the hit test and hands over to the node or reference text; TipRequestText cuts
 * its result to length for display, while TrackTip uses it to decide whether the tip is active.
 * m_tipItem remembers the last item between moves, so that a change of item can be noticed.
 */
#include "blockmanager/CViewBlockDiagram.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/BlockDiagramCanvas.h"
#include "blockmanager/BlockDiagramViewCommon.h"
#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DKey.h"
#include "platform/TextConversion.h"
#include "uikit/CChildFrame.h"
#include "uikit/CDataTipCtrl.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/QtText.h"

#include <QApplication>

#include <cstdio>

using namespace BlockDiagramViewCommon;

namespace {

// Counted in chars of the std::string, before the conversion to QString.
constexpr std::size_t kTipTextLength = 79;

// The kind words of a block, in the order they are tested.
unsigned BlockKindString(const DBlock* block, bool lowerCase)
{
    // The block is used without a null test, so callers check it first. The lower case form is
    // meant for the middle of a sentence, as in BlockDescription.
    if (block->IsSystemBlock())
        return lowerCase ? kStringSystemBlockWord : kStringSystemBlock;
    if (block->IsGraphicBlock())
        return lowerCase ? kStringGraphicBlockWord : kStringGraphicBlock;
    if (block->IsTextBlock())
        return lowerCase ? kStringTextBlockWord : kStringTextBlock;
    // This one string serves both forms.
    return kStringUnknownBlock;
}

std::string BlockDescription(const BlockNode& node)
{
    const std::string kind = LoadResString(BlockKindString(node.block, true));
    // snprintf ends the text within the buffer, so a very long name is cut rather than overrunning
    // it. Block 12 without a name gives its kind word and "12"; named PUMP, it gives "12 (PUMP)"
    // after the kind.
    char text[512];
    if (node.name.empty())
        std::snprintf(text, sizeof text, "%s %u", kind.c_str(), node.number);
    else
        std::snprintf(text, sizeof text, "%s %u (%s)", kind.c_str(), node.number, OemToAnsi(node.name).c_str());
    return text;
}

} // namespace

// ---- Tips ----------------------------------------------------------------------------------------

bool CViewBlockDiagram::GetTipText(QPoint client, std::string& text, const void*& item) const
{
    if (!m_diagram)
        return false;
    const QPoint point = ClientToDiagram(client);
    // The expand box is tried before the box, and boxes before arrows, so the most specific hit
    // supplies the text. Expand box and box both report the node as the item.
    if (const BlockNode* node = m_diagram->ExpandBoxAt(point.x(), point.y())) {
        item = node;
        text = GetNodeTipText(*node, true);
    } else if (const BlockNode* box = m_diagram->NodeAt(point.x(), point.y())) {
        item = box;
        text = GetNodeTipText(*box, false);
    } else if (const BlockReference* reference = m_diagram->ReferenceAt(point.x(), point.y())) {
        item = reference;
        text = GetReferenceTipText(*reference);
    } else {
        text.clear();
    }
    // An item whose text is empty counts as no hit, although item has been set by then, so callers
    // must go by the return value.
    return !text.empty();
}

std::string CViewBlockDiagram::GetNodeTipText(const BlockNode& node, bool expandBox) const
{
    std::string text;
    // The two special boxes are told by their address in the diagram and tested before any block
    // is looked at.
    if (&node == m_diagram->Global()) {
        text = LoadResString(kStringGlobalNode);
    } else if (&node == m_diagram->Unref()) {
        text = LoadResString(kStringUnrefNode);
    } else if (node.block) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s %u - %s", LoadResString(BlockKindString(node.block, false)).c_str(),
                      node.number, OemToAnsi(node.name).c_str());
        text = buffer;
    } else {
        text = LoadResString(kStringABlock);
    }
    // Names what a click there would do: contract an expanded branch, expand a closed one.
    if (expandBox)
        text += LoadResString(node.expanded ? kStringContract : kStringExpand);
    return text;
}

std::string CViewBlockDiagram::GetReferenceTipText(const BlockReference& reference) const
{
    std::string text;
    // Builds the opening for jumps by key. Key 3 of a block gives the local word, "F3" and then
    // the string passed in; an arrow that starts at the global box gets the global word instead.
    const auto keyJump = [&](unsigned what) {
        text = LoadResString(reference.fromNode == m_diagram->Global() ? kStringGlobal : kStringLocal) + ' ';
        // A touch key that runs a macro with jumps has no key number: its kind stands in for it.
        if (const auto* key = dynamic_cast<const DKey*>(reference.source))
            text += 'F' + std::to_string(key->GetNumber());
        else if (reference.source)
            text += reference.source->GetTypeDisplayName();
        text += ' ' + LoadResString(what);
    };
    switch (reference.kind) {
    case 1: text = LoadResString(kStringBlockJump); break;
    case 2: keyJump(kStringBlockJumpWord); break;
    case 3: keyJump(kStringDisplayIO); break;
    case 4: text = LoadResString(kStringTouchKeyBlockJump); break;
    case 5: text = LoadResString(kStringTouchKeyDisplayIO); break;
    // An event names its source object in place of the starting block. The comma leads on to the
    // target, since the "from" part below is skipped for this kind.
    case 6:
        text = (reference.source ? reference.source->GetTypeDisplayName() : std::string()) + ' ' +
               LoadResString(kStringEvent) + ',';
        break;
    default: text = LoadResString(kStringUnknownReference); break;
    }
    // Ends that show no block are left out. A block jump from text block 5 to text block 8 reads
    // as the jump's name, "from" with block 5, then "to" with block 8, each in the words of the
    // string table.
    if (reference.fromNode && reference.fromNode->block && reference.kind != 6)
        text += ' ' + LoadResString(kStringFrom) + ' ' + BlockDescription(*reference.fromNode);
    if (reference.toNode && reference.toNode->block)
        text += ' ' + LoadResString(kStringTo) + ' ' + BlockDescription(*reference.toNode);
    return text;
}

QString CViewBlockDiagram::TipRequestText(QPoint client) const
{
    std::string text;
    const void* item = nullptr;
    // The bounds are tested first, so no hit test is made for a point outside the viewport.
    if (!m_canvas->viewport()->rect().contains(client) || !GetTipText(client, text, item))
        return {};
    if (text.size() > kTipTextLength)
        text.resize(kTipTextLength);
    return ToQt(text);
}

void CViewBlockDiagram::TrackTip(QPoint client)
{
    if (!ToolTipsOn()) {
        m_tip->SetActive(false);
        return;
    }
    const QWidget* active = QApplication::activeWindow();
    // The tip stays off unless the application's active window contains this view, so it does not
    // appear while another window or a dialog is in front.
    if (!active || !active->isAncestorOf(this)) {
        m_tip->SetActive(false);
        return;
    }
    CChildFrame* frame = GetParentFrame(*this);
    if (!frame || Workspace().ActiveChildFrame() != frame || !m_canvas->viewport()->rect().contains(client)) {
        m_tip->SetActive(false);
        return;
    }
    std::string text;
    const void* item = nullptr;
    const bool hasText = GetTipText(client, text, item);
    // Switching off first makes the tip start afresh for the new item instead of staying up with
    // the old one.
    if (!hasText || item != m_tipItem)
        m_tip->SetActive(false);
    // Cleared over empty ground, so coming back to the same item counts as a change. The pointer
    // is only compared here, never followed.
    m_tipItem = hasText ? item : nullptr;
    if (hasText)
        m_tip->SetActive(true);
}
