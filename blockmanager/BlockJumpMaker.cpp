/*
 * Turns a line drawn between two nodes into a stored jump. EndJumpLine finds the nodes at both
 * ends, has a target made when the line ends on empty space, and hands over to one Add method by
 * tool; the pointer tool picks among these by what the terminal and the source offer. Jump
 * objects, touch keys and drawn labels are built completely, then pass the growth confirmation,
 * and only then enter the block, so a refusal just drops them. Function keys go into a key
 * container instead, with an optional label from AddKeyLabel.
 */
#include "blockmanager/BlockJumpMaker.h"

#include "blockmanager/BlockDiagram.h"
#include "core/DFFont.h"
#include "core/DIOValue.h"
#include "core/FontSize.h"
#include "core/StringTable.h"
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
#include "model/DGraphicBlock.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/TKeyFieldRules.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"

#include <QDialog>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <memory>
#include <vector>

namespace {

// The text of this string is used as the font size of new graphic jumps.
constexpr unsigned kStringResizable = 21096;
constexpr std::uint32_t kAdjustCenter = 3;
constexpr std::uint32_t kFrameOn = 1;
// Longest line of a label drawn beside a key, before the display's width shortens it.
constexpr int kLabelLineLimit = 30;

// Characters from 0x80 up are letters of the code page, never white space.
bool IsBlank(char c)
{
    // std::isspace is undefined for negative values, which a signed char gives from 0x80 up, hence
    // the casts.
    return static_cast<unsigned char>(c) < 0x80 && std::isspace(static_cast<unsigned char>(c));
}

bool IsBlank(char16_t c)
{
    return std::iswspace(static_cast<wint_t>(c));
}

// A label too long for one key-field line: the upper line up to the last blank within the first
// maxLen + 1 characters, the lower one after it; without such a blank the text is cut at maxLen.
template <class Text>
std::pair<Text, Text> SplitKeyFieldLabel(const Text& text, std::size_t maxLen)
{
    std::size_t split = Text::npos;
    // The bound is inclusive because a blank right after a full line still serves as the break.
    // "Main menu page" with maxLen 9 splits at index 9 into "Main menu" and "page"; with maxLen 8
    // it splits at index 4 into "Main" and "menu pag", and the rest is dropped.
    for (std::size_t i = 0; i <= maxLen && i < text.size(); ++i)
        if (IsBlank(text[i]))
            split = i;
    // split + 1 is at most text.size(), where substr gives an empty text and does not throw.
    if (split != Text::npos)
        return {text.substr(0, split), text.substr(split + 1, maxLen)};
    // std::min keeps the start inside the text, since substr throws for a start beyond the end.
    return {text.substr(0, maxLen), text.substr(std::min(maxLen, text.size()), maxLen)};
}

void SetLabelText(DMultiLangString& field, const std::string& text)
{
    field.SetText(text);
}

void SetLabelText(DMultiLangString& field, const std::u16string& text)
{
    field.SetWideTextEx(text, true);
}

// False when the key field has no entry of that index.
template <class Text>
bool PutKeyFieldLabel(DKeyField& keyField, int entry, const Text& text, std::size_t maxLen)
{
    // Both lines are fetched before either is written, so an index without an entry leaves the key
    // field unchanged.
    DMultiLangString* upper = keyField.GetUpper(entry);
    DMultiLangString* lower = keyField.GetLower(entry);
    if (!upper || !lower)
        return false;
    // A text that fits goes on the lower line alone; the upper line and the row count stay as they
    // were.
    if (text.size() <= maxLen) {
        SetLabelText(*lower, text);
        return true;
    }
    // The row count is set on the key field as a whole, not on the one entry.
    keyField.SetRowCount(2);
    const auto [upperText, lowerText] = SplitKeyFieldLabel(text, maxLen);
    SetLabelText(*upper, upperText);
    SetLabelText(*lower, lowerText);
    return true;
}

// The lines of a label drawn beside a key: a word per line, a long word cut every limit characters.
template <class Text>
std::vector<Text> LabelLines(const Text& text, std::size_t limit)
{
    std::vector<Text> lines;
    Text line;
    // Ends the current line; an empty one is not stored, so several blanks in a row make no empty
    // lines.
    const auto endLine = [&] {
        if (!line.empty())
            lines.push_back(std::move(line));
        // A moved-from string has an unspecified value, so this call is what makes the next line
        // start empty.
        line.clear();
    };
    // With a limit of 4, "Start pump 12" gives "Star", "t", "pump" and "12". The blank after
    // "pump" finds the line already ended and adds nothing.
    for (const auto c : text) {
        if (IsBlank(c)) {
            endLine();
            continue;
        }
        line.push_back(c);
        if (line.size() >= limit)
            endLine();
    }
    endLine();
    return lines;
}

// The first of the small fixed fonts that the model accepts; false when it accepts none of them.
bool ChooseLabelFont(const Terminal& terminal, DFFont& font)
{
    // The order is the preference, and 0 from ValidateFixedFontSize means accepted. When no size
    // is accepted, font is left at the last one tried, so callers must look at the result before
    // using it.
    for (const char* size : {"8x8", "6x8", "5x5", "8x16", "16x8", "16x16", "32x32"}) {
        font.SetSize(size);
        if (terminal.ValidateFixedFontSize(FontSize(int(font.GetWidth()), int(font.GetHeight()), size)) == 0)
            return true;
    }
    return false;
}

// A cast to a reference raises std::bad_cast for a field of another type, so callers get no null
// to check.
DIOValue& DisplaySignalOf(DBlock& block)
{
    return dynamic_cast<DIOValue&>(block.GetHeaderField(DBlock::kIODisplay));
}

// Null for a missing block as well as for one without such a container; HasUndefinedKeys accepts
// that null.
DKeyContainer* KeysOf(DBlock* block)
{
    return block ? dynamic_cast<DKeyContainer*>(block->GetKeyContainer()) : nullptr;
}

// Whether the model's key group has keys that the container does not define yet.
bool HasUndefinedKeys(const TFKey* group, const DKeyContainer* keys)
{
    // Only the counts are compared: a group of 8 keys with 5 defined answers true, without telling
    // which keys are free. A missing group or container answers false.
    return group && keys && group->GetCount() > int(keys->GetCount());
}

// A change of the project makes the document one to save.
bool Stored(bool done)
{
    // The argument is passed through, so a caller can mark the document and return its result in
    // one step; a failed store marks nothing.
    if (done)
        Host().SetActiveDocumentModified(true);
    return done;
}

template <class Object>
Object& AddMember(DGrGroup& group, std::unique_ptr<Object> object)
{
    // Taken before the move, which leaves the unique_ptr empty.
    Object& added = *object;
    added.RecalcSize();
    group.AddObject(std::move(object));
    return added;
}

// One centred text line per label line, from y on, into the group.
template <class Text>
void AddLabelTexts(DGrGroup& group, const std::vector<Text>& lines, const DFFont& font, std::int32_t cx,
                   std::int32_t y)
{
    // A height class of 0 still leaves one pixel between the lines.
    const std::int32_t gap = std::max<std::int32_t>(std::int32_t(font.GetHeightClass()), 1);
    for (const Text& line : lines) {
        auto text = std::make_unique<DGrStaticText>();
        SetLabelText(text->GetTextField(), line);
        text->GetFontField().CopyFrom(font);
        // The width used for centring depends on the text and font set above, so the size is
        // worked out here, before AddMember does it again.
        text->RecalcSize();
        text->SetX(cx - text->GetWidth() / 2);
        text->SetY(y);
        // An 8 pixel high font with a gap of 1 puts the lines at y, y + 9, y + 18.
        y += std::int32_t(font.GetHeight()) + gap;
        AddMember(group, std::move(text));
    }
}

} // namespace

BlockJumpMaker::BlockJumpMaker(DProject& project, BlockDiagram& diagram, BlockJumpHost& host)
    : m_project(project), m_diagram(diagram), m_host(host)
{
}

// Asked for on each use and not kept, so the jump follows the model that is current at that
// moment; callers check for null.
Terminal* BlockJumpMaker::GetTerminal() const
{
    return GetCurrentTerminal();
}

bool BlockJumpMaker::EndJumpLine(BlockManagerTool tool, std::int32_t pressX, std::int32_t pressY, std::int32_t releaseX,
                                 std::int32_t releaseY)
{
    BlockNode* source = m_diagram.NodeAt(pressX, pressY);
    BlockNode* target = m_diagram.NodeAt(releaseX, releaseY);
    const bool fromGlobal = source && source == m_diagram.Global();
    // A source without a block passes only as the global node. That node stands for the project's
    // keys, so just the pointer and the function-key tool apply to it.
    if (!source || (!source->block && !fromGlobal) ||
        (fromGlobal && tool != BlockManagerTool::Pointer && tool != BlockManagerTool::LocalKeyJump))
        return false;
    // The new block is made before a jump is tried and stays in the project even when the jump
    // then fails or is cancelled.
    if (!target)
        target = CreateTargetBlock();

    bool made = false;
    if (target && target->block) {
        switch (tool) {
        case BlockManagerTool::Pointer: made = AddJumpByPointer(*source, *target); break;
        case BlockManagerTool::BlockJump: made = AddBlockJump(*source, *target); break;
        case BlockManagerTool::LocalKeyJump: made = AddFunctionKeyJump(*source, *target); break;
        case BlockManagerTool::TouchKeyJump: made = AddTouchKeyJump(*source, *target); break;
        // This tool draws no jump, so the answer stays false.
        case BlockManagerTool::GlobalKeyMode: break;
        }
    }
    // Every block manager, this one too, brings the source block up to date.
    if (source->block)
        m_host.SendHint(false, kHintBlockChanged, source->block);
    else
        m_host.LayoutAndRepaint();
    // Done whether or not a jump was made, since a new target block alone can change the extent of
    // the diagram.
    m_host.UpdateScrollSizes();
    return made;
}

BlockNode* BlockJumpMaker::CreateTargetBlock()
{
    // The growth question comes before the dialog, so nobody fills in a header for a block that is
    // then refused.
    if (!ConfirmNewBlockGrowth(m_project))
        return nullptr;
    CDiaBlockHeaderCreate dialog(m_host.DialogParent());
    dialog.SetOpenEditor(m_diagram.Options().openNewBlock);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    m_diagram.AddBlock(dialog.GetNumber());
    // The node is looked up by its number after adding; when none is found, no hint goes out and
    // EndJumpLine makes no jump.
    BlockNode* node = m_diagram.FindNode(dialog.GetNumber());
    // The view is named as sender because its own diagram already has the block; the hint is for
    // the others.
    if (node)
        m_host.SendHint(true, kHintBlockCreated, node->block);
    return node;
}

bool BlockJumpMaker::AddJumpByPointer(BlockNode& source, BlockNode& target)
{
    Terminal* terminal = GetTerminal();
    // A click without a drag finds the same node at both ends and must not make a jump. The
    // specific tools have no such test, so a block can be given a jump to itself with them.
    if (&source == &target || !terminal)
        return false;
    // The project's keys are the only place for a jump from the global node; once they are all
    // defined, the missing block below ends the attempt.
    if (&source == m_diagram.Global() &&
        HasUndefinedKeys(terminal->GetFunctionKeys(), m_project.Get<DKeyContainer>(ProjectContents::kKeys))) {
        AddFunctionKeyJump(source, target);
        return false;
    }
    DBlock* block = source.block;
    if (!block)
        return false;
    // Free function keys come first. Cancelling their dialog ends the attempt and does not fall
    // through to a jump object or touch key.
    if (HasUndefinedKeys(terminal->GetBlockFunctionKeys(), KeysOf(block))) {
        AddFunctionKeyJump(source, target);
        return false;
    }
    if ((block->IsGraphicBlock() && terminal->HasAdapterKind(AdapterKind::GrJump)) ||
        (block->IsTextBlock() && terminal->HasAdapterKind(AdapterKind::TxJump)))
        return AddBlockJump(source, target);
    // Reached by a graphic block only when the model has no graphic jump objects, so the touch key
    // is the last resort.
    if (block->IsGraphicBlock() && terminal->HasTouchKeys())
        return AddTouchKeyJump(source, target);
    return false;
}

bool BlockJumpMaker::AddBlockJump(BlockNode& source, BlockNode& target)
{
    const std::string label = target.GetLabelText();
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(source.block)) {
        auto jump = std::make_unique<DGrJump>(0, 0);
        jump->m_blockNo.SetValue(target.number);
        jump->m_positions.SetValue(std::uint32_t(label.size()));
        jump->m_adjust.SetValue(kAdjustCenter);
        jump->m_frame.SetValue(kFrameOn);
        jump->GetFontField().SetSize(LoadResString(kStringResizable));
        jump->m_text.SetText(label);
        // Gives the jump its extent, which FindFreePlace needs to search for room of that size.
        jump->RecalcSize();
        jump->SetRect(FindFreePlace(*graphic, jump->GetRect()));
        jump->RecalcSize();
        // The && fixes the order: the question looks at the finished jump while it is still owned
        // here, and only a yes moves it into the block. After a no the unique_ptr deletes it.
        return Stored(ConfirmAddObject(m_project, *jump) && graphic->AddHead(std::move(jump)));
    }
    if (auto* text = dynamic_cast<DTextBlock*>(source.block)) {
        DContainer::Position position;
        const auto* last = dynamic_cast<DTxObject*>(text->GetLast(position));
        // The jump goes where the last object ends, or to row 0, column 0 in an empty block.
        auto jump = std::make_unique<DTxJump>(last ? last->GetEndRow() : 0, last ? last->GetEndCol() : 0);
        jump->SetNumber("BlockNo", target.number);
        jump->RecalcSize();
        return Stored(ConfirmAddObject(m_project, *jump) && text->InsertObject(std::move(jump)));
    }
    return false;
}

bool BlockJumpMaker::EnsureDisplaySignal(DBlock& target)
{
    if (!DisplaySignalOf(target).GetText().empty())
        return true;
    // The dialog works on the target itself, so after a true answer callers read the signal
    // through DisplaySignalOf.
    CDiaSelectFKeyIO dialog(target, m_host.DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool BlockJumpMaker::AddFunctionKeyJump(BlockNode& source, BlockNode& target)
{
    Terminal* terminal = GetTerminal();
    const bool fromGlobal = &source == m_diagram.Global();
    DKeyContainer* keys = fromGlobal ? m_project.Get<DKeyContainer>(ProjectContents::kKeys) : KeysOf(source.block);
    if (!terminal || !keys || !target.block)
        return false;

    int number = 0;
    bool insertKeyField = false;
    std::string text;
    std::u16string wideText;
    // A project key belongs to no single source block, so its dialog yields just a number;
    // insertKeyField stays false and no label follows.
    if (fromGlobal) {
        CDiaSelectFKeyGlobal dialog(m_project, *target.block, *terminal, m_host.DialogParent());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        number = dialog.m_key;
    } else {
        CDiaSelectFKeyLocal dialog(m_project, *source.block, *target.block, *terminal, m_host.DialogParent());
        dialog.m_insertKeyField = m_diagram.Options().editInsertKeyField;
        dialog.m_text = target.GetLabelText();
        // AddKeyLabel makes the same test and then reads the wide text alone, so the two must
        // agree.
        if (m_project.IsMultiLanguageActive())
            dialog.m_wideText = OemToUtf16(dialog.m_text);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        number = dialog.m_key;
        insertKeyField = dialog.m_insertKeyField;
        text = dialog.m_text;
        wideText = dialog.m_wideText;
    }

    // Built as a local value first: its type field tells what the model allows, and cancelling the
    // display signal below leaves the container unchanged.
    DKey key{std::uint32_t(number)};
    if (key.m_type.IsChoiceAvailable(kKeyFunctionBlockJump)) {
        key.m_type.SetValue(kKeyFunctionBlockJump);
        key.m_blockNo.SetValue(target.number);
    } else {
        // The model's keys cannot jump: the key shows the target through its display signal.
        if (!EnsureDisplaySignal(*target.block))
            return false;
        key.m_type.SetValue(kKeyFunctionIO);
        key.m_io.Assign(DisplaySignalOf(*target.block));
    }
    Stored(keys->SetKey(std::uint32_t(number), key));
    if (fromGlobal) {
        // The local key dies with this call, so the macro events and the hint need the container's
        // own copy. The hint goes out here because EndJumpLine can name only a source block in its
        // own.
        if (DKey* stored = keys->FindKey(std::uint32_t(number))) {
            stored->LinkMacroEvents(m_diagram);
            m_host.SendHint(true, kHintFunctionKeyAdded, stored);
        }
    } else if (insertKeyField) {
        AddKeyLabel(source, target, number, text, wideText);
    }
    return false;
}

bool BlockJumpMaker::AddTouchKeyJump(BlockNode& source, BlockNode& target)
{
    Terminal* terminal = GetTerminal();
    auto* graphic = dynamic_cast<DGraphicBlock*>(source.block);
    DFFont font;
    if (!terminal || !graphic || !target.block || !ChooseLabelFont(*terminal, font))
        return false;
    const std::string label = target.GetLabelText();
    // One character cell per label character: 6 characters in 8x8 take 48 by 8 pixels. The key is
    // made about 20 pixels larger both ways, which leaves some 10 around the text.
    const std::int32_t width = std::int32_t(font.GetWidth() * label.size());
    const std::int32_t height = std::int32_t(font.GetHeight());

    auto key = std::make_unique<DGrTouchKey>();
    if (key->GetTypeField().IsChoiceAvailable(DGrTouchKey::kTypeBlockJump)) {
        key->GetTypeField().SetValue(DGrTouchKey::kTypeBlockJump);
        key->GetBlockNoField().SetValue(target.number);
    } else {
        if (!EnsureDisplaySignal(*target.block))
            return false;
        key->GetTypeField().SetValue(DGrTouchKey::kTypeIO);
        key->GetIOField().Assign(DisplaySignalOf(*target.block));
    }
    key->RecalcSize();
    const GrRect rect = FindFreePlace(*graphic, GrRect(0, 0, width + 20, height + 20));
    key->SetRect(rect);

    // Key and text form one group, so the block takes in a single object and the growth question
    // is asked once.
    auto group = std::make_unique<DGrGroup>(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    if (!group->AddObject(std::move(key)))
        return false;
    auto text = std::make_unique<DGrStaticText>();
    text->GetTextField().SetText(label);
    text->GetFontField().CopyFrom(font);
    // Centred on the place FindFreePlace has chosen, so the text can only be positioned after that
    // search.
    text->SetX((rect.Left() + rect.Right()) / 2 - width / 2);
    text->SetY((rect.Top() + rect.Bottom()) / 2 - height / 2);
    AddMember(*group, std::move(text));
    return Stored(ConfirmAddObject(m_project, *group) && graphic->AddHead(std::move(group)));
}

void BlockJumpMaker::AddKeyLabel(BlockNode& source, BlockNode& target, int key, const std::string& text,
                                 const std::u16string& wideText)
{
    Terminal* terminal = GetTerminal();
    if (!terminal || !source.block || !target.block)
        return;
    const bool wide = m_project.IsMultiLanguageActive();

    // A key in the model's key-field range is labelled in the key field or not at all; the drawn
    // label further down is for keys outside that range.
    const TFKey* fieldKeys = terminal->HasAdapterKind(AdapterKind::KeyField) ? terminal->GetKeyFieldKeys() : nullptr;
    // With a first key of 1 and a count of 8, keys 1 to 8 match, and key 3 becomes entry 2.
    if (fieldKeys && key >= fieldKeys->GetFirst() && key < fieldKeys->GetFirst() + fieldKeys->GetCount()) {
        DKeyField* keyField = source.block->GetKeyField();
        if (!keyField)
            return;
        // Without an adapter of its own, the base rules supply the text length.
        const TKeyFieldRules* rules = DKeyField::GetKeyFieldAdapter();
        const std::size_t maxLen = (rules ? *rules : TKeyFieldRules::Base()).GetMaxTextLength();
        const int entry = key - fieldKeys->GetFirst();
        Stored(wide ? PutKeyFieldLabel(*keyField, entry, wideText, maxLen)
                    : PutKeyFieldLabel(*keyField, entry, text, maxLen));
        return;
    }

    // A label drawn beside a key on the left or right edge of a graphic block's screen.
    auto* graphic = dynamic_cast<DGraphicBlock*>(source.block);
    const TDisplay* display = terminal->GetDisplay();
    ScreenRect keyRect;
    int edge = 0;
    DFFont font;
    // Leaving here is silent: the key itself is stored already and merely stays without a label.
    if (!graphic || !display || !terminal->GetFunctionKeyRect(key, keyRect, edge) || (edge != 1 && edge != 2) ||
        !ChooseLabelFont(*terminal, font))
        return;
    const std::int32_t displayWidth = display->GetPixelWidth();
    const std::int32_t fontWidth = std::int32_t(font.GetWidth());
    const std::int32_t fontHeight = std::int32_t(font.GetHeight());
    int limit = kLabelLineLimit;
    // On a 240 pixel wide display an 8 pixel font may fill 210 pixels, so the limit drops from 30
    // to 26 (208 pixels). It stops at 1, so each line keeps at least one character.
    while (fontWidth * limit > displayWidth - 30 && limit > 1)
        --limit;
    // Only the vector for the active kind of text is filled; the other stays empty, which lets
    // both loops below run without a test.
    const auto lines8 = wide ? std::vector<std::string>() : LabelLines(text, std::size_t(limit));
    const auto lines16 = wide ? LabelLines(wideText, std::size_t(limit)) : std::vector<std::u16string>();
    const std::int32_t lineCount = std::int32_t(wide ? lines16.size() : lines8.size());
    std::size_t longest = 0;
    for (const auto& line : lines8)
        longest = std::max(longest, line.size());
    for (const auto& line : lines16)
        longest = std::max(longest, line.size());

    // The key's rectangle (right and bottom exclusive), widened by the text and kept on the screen.
    const bool keyBoxes = terminal->HasAdapterKind(AdapterKind::GrKeyBox);
    std::int32_t left = keyRect.x;
    const std::int32_t top = keyRect.y;
    // 5 characters of 8 pixels beside a 30 pixel wide key give 40 + 20 + 30 = 90.
    std::int32_t width = fontWidth * std::int32_t(longest) + 20 + keyRect.width;
    const std::int32_t height = keyRect.height;
    // The temporary key box is made only for its default width, which is the least a key box gets
    // here.
    if (keyBoxes)
        width = std::max(width, DGrKeyBox().GetWidth());
    // On a 240 pixel wide display a label 90 wide at x 200 would end at 290; it moves to x 149 and
    // ends at 239.
    if (left + width >= displayWidth)
        left = displayWidth - 1 - width;
    const std::int32_t right = left + width;
    const std::int32_t bottom = top + height;

    auto group = std::make_unique<DGrGroup>(left, top, width, height);
    group->GetNameField().SetText("BDiaKFld_F" + std::to_string(key));
    if (keyBoxes) {
        auto box = std::make_unique<DGrKeyBox>();
        box->GetPositionsField().SetValue(1);
        box->SetX(left);
        box->SetY(top);
        box->SetWidth(width);
        box->SetHeight(height);
        AddMember(*group, std::move(box));
    } else {
        // The inner rectangle starts 2 pixels in and is 4 smaller both ways, which keeps the
        // margin equal on all sides. The lines lie at right - 1 and bottom - 1, the last column
        // and row inside the exclusive bounds.
        auto frame = std::make_unique<DGrGroup>(left, top, width, height);
        AddMember(*frame, std::make_unique<DGrRectangle>(left, top, width, height));
        AddMember(*frame, std::make_unique<DGrRectangle>(left + 2, top + 2, width - 4, height - 4));
        AddMember(*frame, std::make_unique<DGrLine>(right - 1, top + 1, 1, height - 2));
        AddMember(*frame, std::make_unique<DGrLine>(left + 1, bottom - 1, width - 2, 1));
        group->AddObject(std::move(frame));
    }
    const std::int32_t heightClass = std::int32_t(font.GetHeightClass());
    const std::int32_t cx = (left + right) / 2;
    // Centres the whole stack of lines: two lines of height 8 with height class 1 take 17 pixels,
    // so between top 100 and bottom 140 the first starts at 120 - 8 = 112.
    const std::int32_t y = (top + bottom) / 2 - (heightClass * (lineCount - 1) + fontHeight * lineCount) / 2;
    if (wide)
        AddLabelTexts(*group, lines16, font, cx, y);
    else
        AddLabelTexts(*group, lines8, font, cx, y);
    Stored(ConfirmAddObject(m_project, *group) && graphic->AddHead(std::move(group)));
}

GrRect BlockJumpMaker::FindFreePlace(DGraphicBlock& block, const GrRect& rect) const
{
    const Terminal* terminal = GetTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return rect;
    std::vector<DGrObject*> objects;
    block.AppendChildrenTo(objects);
    const std::int32_t width = rect.Width();
    const std::int32_t height = rect.Height();
    // Both limits are exclusive, so an object as wide or as high as the display gets no trial
    // position and keeps its rectangle.
    const std::int32_t lastY = display->GetPixelHeight() - height;
    const std::int32_t lastX = display->GetPixelWidth() - width;
    for (std::int32_t y = 0; y < lastY; y += 2)
        for (std::int32_t x = 0; x < lastX; x += 2) {
            // Right and bottom are inclusive here: 20 pixels from x 0 end at 19.
            const GrRect moved(x, y, x + width - 1, y + height - 1);
            // A hit lets the search skip the object in one go: if its right side is 49, the next
            // trial is x 51, not x 2. Taking the larger value below keeps x from moving back,
            // which could repeat the same trial forever.
            const auto hit = std::find_if(objects.begin(), objects.end(),
                                          [&](const DGrObject* object) { return object->IntersectsRect(moved); });
            if (hit == objects.end())
                return moved;
            // Past the object that stands in the way, then on in steps of two.
            x = std::max(x, (*hit)->GetRight());
        }
    // With no room left the object keeps the caller's position, where it may cover others.
    return rect;
}
