/*
 * Reads and changes the font, pattern, line width and colours of the selected graphic objects,
 * with the project's defaults behind them. GetSelectionStyle starts from the defaults and lets the
 * selected leaves override them. Each Apply function offers its value through OfferToLeaves, which
 * handles undo, redrawing and notification, and then updates the host's style bar. Pattern and
 * colours become the project default only when no leaf took them, while font and line width always
 * do. The last two functions fill combo boxes with the choices that a field accepts.
 */
#include "editors/graphic/GraphBlockEditor.h"

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DFFont.h"
#include "uikit/QtText.h"
#include "model/DGrGroup.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/FrameworkHost.h"

#include <QComboBox>

enum class GraphBlockEditor::ColourSlot { Background, Foreground };

GraphBlockEditor::SelectionStyle::SelectionStyle() : font(std::make_unique<DFFont>()) {}
// Defined here, where DFFont is a complete type, which the unique_ptr needs to delete it.
GraphBlockEditor::SelectionStyle::~SelectionStyle() = default;

namespace {

// One attribute of the selection: the last holder's value, mixed when two holders in a row differ.
template <class Value>
void Take(const Value& value, Value& output, bool& seen, bool& mixed)
{
    // The first holder replaces the preset default without counting as a difference. Values 1, 2,
    // 2 set mixed at the second one and it stays set, with 2 as the output. Comparing neighbours
    // is enough, since values that are not all equal must differ somewhere in a row.
    if (seen && !(output == value))
        mixed = true;
    output = value;
    seen = true;
}

// After a member changed in place: each enclosing group takes the union of its members' rectangles
// and records it, with every member's present corners, as its new layout.
void UpdateExtentUpwards(DGrGroup* group)
{
    // Goes from the inner group outwards, because each outer group reads the rectangle its inner
    // group has just been given. An empty group keeps its rectangle, but the groups around it are
    // still updated.
    for (; group; group = group->GetGroup()) {
        std::vector<std::unique_ptr<DGrObject>> members = group->RemoveAllMembers(true);
        if (members.empty())
            continue;
        GrRect extent;
        for (std::size_t i = 0; i < members.size(); ++i) {
            GrRect rect = members[i]->GetRect();
            rect.Normalize();
            // Starting with the first member keeps the default rectangle out of the union. Members
            // from 10 to 50 and 40 to 90 give 10 to 90.
            i == 0 ? void(extent = rect) : extent.Union(rect);
        }
        for (auto& member : members)
            group->AddObject(std::move(member));
        group->SetX(extent.Left());
        group->SetY(extent.Top());
        group->SetWidth(extent.Width());
        group->SetHeight(extent.Height());
        // Must come last, when the members are back in the group and its rectangle is set, as it
        // records both.
        group->RecordLayout();
    }
}

// A project default changed: the document has something to save.
void ProjectDefaultChanged(DProject& project)
{
    project.SetModified(true);
    Host().SetActiveDocumentModified(true);
}

} // namespace

// The mixed flags are only set here and never cleared, so the caller should pass a newly made
// style. Without a project or any holder of an attribute, the style keeps the value it came with.
void GraphBlockEditor::GetSelectionStyle(SelectionStyle& style) const
{
    if (const DProject* project = GetProject()) {
        style.font->CopyFrom(project->m_font);
        style.pattern = project->m_pattern.GetValue();
        style.lineWidth = project->m_lineWidth.GetValue();
        style.bgColor = project->m_defaultObjectBgColor.GetValue();
        style.fgColor = project->m_defaultObjectFgColor.GetValue();
    }
    std::vector<DGrObject*> leaves;
    CollectSelectedLeaves(leaves);
    bool fontSeen = false, patternSeen = false, widthSeen = false, bgSeen = false, fgSeen = false;
    std::string fontText = style.font->GetText();
    for (const DGrObject* leaf : leaves) {
        DFFont font;
        DFPattern pattern;
        DFLineWidth width;
        DFColor bg, fg;
        // Each getter fills its field before the value is read.
        if (leaf->GetFont(font)) {
            // Fonts are compared by their text, while the style's font is copied as a whole from
            // each holder.
            Take(font.GetText(), fontText, fontSeen, style.fontMixed);
            style.font->CopyFrom(font);
        }
        if (leaf->GetPattern(pattern))
            Take(pattern.GetValue(), style.pattern, patternSeen, style.patternMixed);
        if (leaf->GetLineWidth(width))
            Take(width.GetValue(), style.lineWidth, widthSeen, style.widthMixed);
        if (leaf->GetBgColor(bg))
            Take(bg.GetValue(), style.bgColor, bgSeen, style.bgMixed);
        if (leaf->GetFgColor(fg))
            Take(fg.GetValue(), style.fgColor, fgSeen, style.fgMixed);
    }
}

// Call this after the leaf has changed, with the bounding rectangle it had before. Both the old
// and the new area are redrawn, as a new font or line width can change the size.
void GraphBlockEditor::AfterStyleChange(DGrObject& leaf, const GrRect& before)
{
    UpdateExtentUpwards(leaf.GetGroup());
    MarkModified(&leaf);
    InvalidateTerminalRect(before);
    InvalidateTerminalRect(leaf.GetBoundingRect());
    NotifyObject(&leaf, kHintChanged);
}

// Offers a value to every selected leaf (one undo record before the first); answers whether any
// leaf took it. Hint 22 follows when one did.
template <class Offer>
bool GraphBlockEditor::OfferToLeaves(Offer offer)
{
    std::vector<DGrObject*> leaves;
    CollectSelectedLeaves(leaves);
    bool taken = false;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        // The record has to be taken before the first offer, because the offer itself changes the
        // leaf. Without any leaves there is no record and the answer is false.
        if (i == 0)
            PushUndo();
        DGrObject& leaf = *leaves[i];
        const GrRect before = leaf.GetBoundingRect();
        if (offer(leaf)) {
            AfterStyleChange(leaf, before);
            taken = true;
        }
    }
    if (taken)
        NotifyBlockChanged();
    return taken;
}

// The default changes only when no leaf took the pattern, for example with nothing selected.
void GraphBlockEditor::ApplyPattern(const DFPattern& pattern)
{
    if (!OfferToLeaves([&](DGrObject& leaf) { return leaf.SetPattern(pattern); }))
        if (DProject* project = GetProject()) {
            project->m_pattern.SetValue(pattern.GetValue());
            // Default pattern 2 goes only with line width 1. ApplyLineWidth keeps the same rule
            // from the other side by setting pattern 1 for any other width.
            if (pattern.GetValue() == 2)
                project->m_lineWidth.SetValue(1);
            ProjectDefaultChanged(*project);
        }
    if (m_host)
        m_host->UpdateStyleBar();
}

void GraphBlockEditor::ApplyBgColor(const DFColor& colour)
{
    ApplyColour(colour, ColourSlot::Background);
}

void GraphBlockEditor::ApplyFgColor(const DFColor& colour)
{
    ApplyColour(colour, ColourSlot::Foreground);
}

void GraphBlockEditor::ApplyColour(const DFColor& colour, ColourSlot slot)
{
    const bool background = slot == ColourSlot::Background;
    if (!OfferToLeaves([&](DGrObject& leaf) { return background ? leaf.SetBgColor(colour) : leaf.SetFgColor(colour); }))
        if (DProject* project = GetProject()) {
            (background ? project->m_defaultObjectBgColor : project->m_defaultObjectFgColor).SetValue(colour.GetValue());
            ProjectDefaultChanged(*project);
        }
    if (m_host)
        m_host->UpdateStyleBar();
}

void GraphBlockEditor::ApplyFont(const DFFont& font)
{
    // The answer is not used: unlike pattern and colours, the font becomes the project default
    // even when leaves took it.
    OfferToLeaves([&](DGrObject& leaf) {
        // Read before SetFont, which may change the object's size, so that a resizable font can
        // get the old rectangle back.
        const GrRect rect = leaf.GetRect();
        if (!leaf.SetFont(font))
            return false;
        // A resizable font fits the text to the object instead of the object to the text.
        if (font.IsResizable())
            leaf.SetRect(rect);
        return true;
    });
    if (DProject* project = GetProject()) {
        project->m_font.CopyFrom(font);
        ProjectDefaultChanged(*project);
    }
    if (m_host)
        m_host->UpdateStyleBar();
}

void GraphBlockEditor::ApplyLineWidth(const DFLineWidth& width)
{
    OfferToLeaves([&](DGrObject& leaf) {
        if (!leaf.SetLineWidth(width))
            return false;
        // The corners are set again under the new width before AfterStyleChange reads the new
        // bounding rectangle.
        GrPoint p1, p2;
        leaf.GetCorners(p1, p2);
        leaf.SetCorners(p1, p2);
        return true;
    });
    if (DProject* project = GetProject()) {
        project->m_lineWidth.SetValue(width.GetValue());
        if (width.GetValue() != 1)
            project->m_pattern.SetValue(1);
        ProjectDefaultChanged(*project);
    }
    if (m_host)
        m_host->UpdateStyleBar();
}

// Items are added to what the combo box already holds, and choices without a valid text are left
// out. A combo index is therefore not a choice index: if choice 1 of 0, 1 and 2 is not valid,
// index 1 of a combo box that was empty shows choice 2.
void FillFieldChoiceCombo(const DDataField& field, QComboBox& combo)
{
    for (int i = 0; i < field.GetChoiceCount(); ++i)
        if (const std::optional<std::string> text = field.GetChoiceText(i); text && field.IsValidText(*text))
            combo.addItem(ToQt(*text));
}

// Works like FillFieldChoiceCombo for the font sizes, except that an empty text stands for a
// missing choice.
void FillFontCombo(const DFFont& field, QComboBox& combo)
{
    for (int i = 0; i < field.GetSizeCount(); ++i)
        if (const std::string text = field.GetSizeChoice(i); !text.empty() && field.IsValidText(text))
            combo.addItem(ToQt(text));
}
