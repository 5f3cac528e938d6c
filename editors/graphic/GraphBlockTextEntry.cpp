// Typing a static text in place: the static text tool continues the text under the click or puts
// a new one there, and the keys edit it at a caret until the entry ends.
#include "editors/graphic/GraphBlockEditor.h"

#include "core/DFColor.h"
#include "core/DFFont.h"
#include "model/CLangChange.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

// The result is at least 1, so it can serve as a limit without a check. With no terminal it is 1,
// and TypeChar then refuses a character whose right edge would lie beyond pixel 1.
std::int32_t DisplayWidth()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? std::max(display->GetPixelWidth(), 1) : 1;
}

bool IsUnicodeProject()
{
    DProject* project = GetProject();
    return project && project->IsUnicodeCharacterSet();
}

std::uint32_t ProjectFontWidth()
{
    const DProject* project = GetProject();
    return project ? project->m_font.GetWidth() : 0;
}

std::uint32_t ProjectFontHeight()
{
    const DProject* project = GetProject();
    return project ? project->m_font.GetHeight() : 0;
}

// Compared by address to tell whether the language has changed between suspending and resuming an
// entry. Null without a project.
const DTextLibraryTable* CurrentLanguage()
{
    DProject* project = GetProject();
    return project ? project->BuiltTextIndex().GetCurrentTextTable() : nullptr;
}

// The block's static text that is this one, group members too; null when the block has it no more.
DGrStaticText* FindText(const DGraphicBlock& block, const DGrObject* text)
{
    // The pointer passed in is only compared by address and never followed, so it may belong to a
    // text that has been deleted. The cast is made on the block's own object once the address
    // matches.
    std::vector<DGrObject*> objects;
    block.AppendChildrenTo(objects);
    const auto found = std::find(objects.begin(), objects.end(), text);
    return found != objects.end() ? static_cast<DGrStaticText*>(*found) : nullptr;
}

} // namespace

// Null unless an entry is running on a static text. The key handlers begin with this check, so a
// key outside an entry changes nothing.
DGrStaticText* GraphBlockEditor::GetTypedText() const
{
    return m_state == kTyping ? dynamic_cast<DGrStaticText*>(m_currentObject) : nullptr;
}

void GraphBlockEditor::StartTextEntry(const GrPoint& point, bool searchExisting)
{
    // A suspended entry gives way to the new one, even when there is no block to type in.
    DropSuspendedEntry();
    if (!m_block)
        return;
    // The undo step is taken before a new text joins the block, so that undoing also removes the
    // text.
    PushUndo();
    std::int32_t caret = 0;
    DGrStaticText* text = nullptr;
    if (searchExisting) {
        // Objects under the point are tried one after another until one is a static text; other
        // kinds lying over it are passed by.
        DContainer::Position position;
        for (DGrObject* object = m_block->FindObjectAt(point, position, false); object && !text;
             object = m_block->FindNextObjectAt(point, position, false))
            text = dynamic_cast<DGrStaticText*>(object);
    }
    if (text) {
        // The left half of a character puts the caret before it, the right half after it.
        const auto cw = std::int32_t(text->GetFontField().GetWidth());
        const auto length = std::int32_t(text->GetTextField().GetText().size());
        if (cw > 0)
            caret = std::clamp(((point.x - cw / 2) - text->GetX()) / cw, 0, length);
        // Marks the text as one the block already had, so EndTextEntry keeps it without asking
        // about the block's growth.
        m_typedIsNew = false;
    } else {
        // The raw pointer is kept because ownership moves to the block with AddHead. Fonts and
        // colors are set before that, while the text is still outside the block.
        auto made = std::make_unique<DGrStaticText>();
        text = made.get();
        if (DProject* project = GetProject()) {
            text->GetFontField().CopyFrom(project->m_font);
            text->SetFgColor(project->m_defaultObjectFgColor);
            text->SetBgColor(project->m_defaultObjectBgColor);
            if (project->GetColorScheme())
                text->ApplyColorScheme();
        }
        // When the block refuses the text there is nothing to type into, and no entry begins.
        if (!m_block->AddHead(std::move(made)))
            return;
        text->SetX(point.x);
        text->SetY(point.y);
        m_typedIsNew = true;
        // In a Unicode project the property sheet opens at once for the new text. The font is then
        // sized to what was entered there: 5 characters at a project font width of 8 make it 40
        // wide.
        if (IsUnicodeProject()) {
            if (m_host)
                m_host->EditProperties(*text, false);
            text->GetFontField().SetResizableSize(text->GetCharCount() * ProjectFontWidth(), ProjectFontHeight());
            InvalidateTerminalRect(text->GetBoundingRect());
        }
    }
    BeginTextEntry(*text, caret, false);
}

void GraphBlockEditor::BeginTextEntry(DGrStaticText& text, std::int32_t caret, bool keepsEntry)
{
    // The keys edit a working copy of the text: the library takes it when the entry ends.
    if (!IsUnicodeProject())
        text.GetTextField().MakeWorkingCopy();
    // A kept entry number tells CommitTypedText that the library entry was written by this typing,
    // so other languages may still follow it. Zero cuts that link.
    if (!keepsEntry)
        m_typedEntry = 0;
    // EndTextEntry measures the growth against this size. It is taken after the working copy is
    // made, and the text is already in the block by now.
    m_typedSizeBefore = text.GetSize();
    m_state = kTyping;
    m_caret = caret;
    m_currentObject = &text;
    if (m_host)
        m_host->CreateTextCaret();
}

void GraphBlockEditor::SuspendTextEntry()
{
    DGrStaticText* text = GetTypedText();
    if (!text)
        return;
    // Place, caret and language are saved first, because EndTextEntry leaves the typing state and
    // may delete the text. The emptiness is read early for the same reason.
    SuspendedEntry entry{text, 0, {text->GetX(), text->GetY()}, m_caret, CurrentLanguage()};
    const bool empty = text->GetTextField().GetText().empty();
    EndTextEntry();
    // Three outcomes: a text still in the block is remembered with its text number; an empty one
    // that was deleted leaves only its place, with a null pointer; a filled one that is gone was
    // refused. The text is read only after FindText has found it.
    if (m_block && FindText(*m_block, entry.text))
        entry.textNumber = text->GetTextField().GetValue().GetTextNumber();
    else if (empty)
        entry.text = nullptr;
    else
        return;  // refused for the block's size: the entry is over
    // Stored last, since EndTextEntry drops a suspended entry at its start and would throw this
    // one away.
    m_suspended = entry;
}

void GraphBlockEditor::ResumeTextEntry()
{
    if (!m_suspended)
        return;
    // Copied and cleared before going on, so the DropSuspendedEntry inside StartTextEntry finds
    // nothing to drop.
    const SuspendedEntry entry = *m_suspended;
    m_suspended.reset();
    if (!m_block)
        return;
    // The empty text was deleted on suspending, so a new one is made at the same place, without
    // looking for an existing text there.
    if (!entry.text) {
        StartTextEntry(entry.place, false);
        return;
    }
    // The text must still be in the block and refer to the same library entry. Otherwise the entry
    // is over and the caret goes.
    DGrStaticText* text = FindText(*m_block, entry.text);
    if (!text || text->GetTextField().GetValue().GetTextNumber() != entry.textNumber) {
        if (m_host)
            m_host->DestroyTextCaret();
        return;
    }
    PushUndo();
    // If the text was new, its growth was already asked about when the entry was suspended.
    m_typedIsNew = false;
    const auto length = std::int32_t(text->GetTextField().GetText().size());
    // Typed on in the language of the entry, the languages it wrote into still take the whole text.
    BeginTextEntry(*text, std::clamp(entry.caret, 0, length), entry.language == CurrentLanguage());
}

void GraphBlockEditor::DropSuspendedEntry()
{
    if (!m_suspended)
        return;
    m_suspended.reset();
    if (m_host)
        m_host->DestroyTextCaret();
}

void GraphBlockEditor::EndTextEntry()
{
    DropSuspendedEntry();
    DGrStaticText* text = GetTypedText();
    if (!text)
        return;
    if (m_host)
        m_host->DestroyTextCaret();
    // Only the change of the text's size since the entry began reaches the block's total.
    text->RecalcSize();
    // Signed 64-bit, because a text may shrink: from 75 to 60 gives -15. The amount put to the
    // user is then 0, while the block's total still takes the -15.
    std::int64_t growth = std::int64_t(text->GetSize()) - std::int64_t(m_typedSizeBefore);
    // The position is empty for a text that does not lie directly in the block, such as a group
    // member. Such a text is neither asked about nor deleted below.
    DContainer::Position position = m_block ? m_block->Find(text) : DContainer::Position();
    const bool empty = text->GetTextField().GetText().empty();
    // A new text grows the block only when the user allows it; refused, it goes again.
    const auto added = std::uint32_t(std::max<std::int64_t>(growth, 0));
    const bool keep = !empty && (!m_typedIsNew || !position || ConfirmBlockGrowth(added));
    // A text about to be deleted is not committed, so its typed words do not reach the library.
    // After a commit the size is taken again, and the growth with it.
    if ((keep || !position) && text->GetTextField().GetValue().IsWorkingCopy()) {
        CommitTypedText(*text);
        text->RecalcSize();
        growth = std::int64_t(text->GetSize()) - std::int64_t(m_typedSizeBefore);
    }
    if (m_block && growth)
        m_block->AdjustChildrenSize(int(growth));
    // The bounds are read and the selection is released while the text still exists; DeleteAt ends
    // its life in the block.
    if (!keep) {
        // A group member with an empty text stays.
        const GrRect bounds = text->GetBoundingRect();
        Deselect(text);
        if (position) {
            m_block->DeleteAt(position);
            if (!empty) {
                NotifyBlockChanged();
                InvalidateTerminalRect(bounds);
            }
        }
    }
    // Reset last, because GetTypedText needs both values until the entry has been dealt with.
    m_state = kIdle;
    m_currentObject = nullptr;
}

// A text without an entry is entered in every language, a text continued in the current one
// alone. An entry can be committed before the typing ends (an undo step mid-entry): the languages
// still holding what this entry wrote have no text of their own and take the whole typed text.
void GraphBlockEditor::CommitTypedText(DGrStaticText& text)
{
    // Example: a new text "AB" has number 0 before the commit and gets, say, 17. When typing goes
    // on to "ABC", the next commit finds 17 as its own entry: a language still holding "AB" under
    // 17 gets "ABC", one holding "XY" keeps it.
    DMultiLangString& field = text.GetTextField();
    const std::uint32_t before = field.GetValue().GetTextNumber();
    field.CommitWorkingCopy(false);
    const std::uint32_t number = field.GetValue().GetTextNumber();
    DProject* project = GetProject();
    DTextLibraryTable* current = project ? project->BuiltTextIndex().GetCurrentTextTable() : nullptr;
    std::string typed;
    std::u16string typedWide;
    // Nothing is passed on without a current table or a readable entry, nor when the text
    // continued an entry that this typing did not write. Forgetting the number keeps later commits
    // of the same typing to the current language too.
    if (!current || number == 0 || !ProjectTextIndex::GetEntryText(*current, number, typed, typedWide) ||
        (before != 0 && before != m_typedEntry)) {
        m_typedEntry = 0;
        return;
    }
    // Both forms, converted as an entry made in every language converts them.
    if (current->IsUniCode())
        typed = AnsiToOem(Utf16ToAnsi(typedWide));
    else
        typedWide = AnsiToUtf16(OemToAnsi(typed));
    if (before != 0) {
        bool filled = false;
        // A table is skipped if it is the current one, lacks the entry, or holds something other
        // than what the last commit wrote, which means it has a text of its own.
        for (const auto& [index, table] : project->BuiltTextIndex().UserTables()) {
            std::string held;
            std::u16string heldWide;
            if (table == current || !ProjectTextIndex::GetEntryText(*table, number, held, heldWide) ||
                (table->IsUniCode() ? heldWide != m_typedEnteredWide : held != m_typedEntered))
                continue;
            // The |= evaluates its right side every time, so one successful store does not stop
            // the following tables from being written.
            filled |= current->IsUniCode() ? ProjectTextIndex::StoreWideText(*table, number, typedWide)
                                           : ProjectTextIndex::StoreText(*table, number, typed);
        }
        if (CLangChange* change = project->GetLangChange(); change && filled)
            change->SetChanged(CLangChange::kUserTexts);
    }
    // Remembered in both forms, because the next commit compares each table in the form that table
    // holds.
    m_typedEntry = number;
    m_typedEntered = typed;
    m_typedEnteredWide = typedWide;
}

void GraphBlockEditor::TextChanged(DGrStaticText& text, const GrRect& before)
{
    // Callers have already set the text and the caret. Both the old and the new bounds are
    // repainted, as a shortened text would otherwise leave its last characters on the screen.
    if (m_host)
        m_host->MoveTextCaret();
    InvalidateTerminalRect(before);
    InvalidateTerminalRect(text.GetBoundingRect());
    MarkModified(&text);
    NotifyBlockChanged();
}

// A Unicode project's texts are edited in the property sheet: each typing key opens it.
void GraphBlockEditor::EditTypedTextInSheet(DGrStaticText& text, std::uint32_t charWidth)
{
    if (m_host)
        m_host->EditProperties(text, false);
    DFFont& font = text.GetFontField();
    font.SetResizableSize(text.GetCharCount() * charWidth, font.GetHeight());
    InvalidateTerminalRect(text.GetBoundingRect());
}

void GraphBlockEditor::TypeChar(char character)
{
    DGrStaticText* text = GetTypedText();
    if (!text)
        return;
    DFFont& font = text->GetFontField();
    const std::uint32_t cw = font.GetWidth();
    const std::size_t maxLength = text->GetTextField().GetMaxLength();
    // Example for a font width of 8 on a display 640 wide: a text ending at 632 takes one more
    // character, since 640 is not beyond the limit, and a text ending at 640 takes none.
    if (std::size_t(m_caret) >= maxLength || text->GetRight() + std::int32_t(cw) > DisplayWidth())
        return;
    if (IsUnicodeProject()) {
        EditTypedTextInSheet(*text, cw ? cw : ProjectFontWidth());
        return;
    }
    const std::string old = text->GetTextField().GetText();
    if (old.size() >= maxLength)
        return;
    std::string typed = old;
    // A caret beyond the end is reached with blanks: "AB" with the caret at 4 and the key X
    // becomes "AB", two blanks and X.
    const auto caret = std::size_t(m_caret);
    if (caret > typed.size())
        typed.resize(caret, ' ');
    // With "ABC", the caret at 1 and the key X, overwriting gives "AXC" and inserting gives
    // "AXBC". At the end of the text both modes append.
    if (caret < typed.size() && m_overwrite)
        typed[caret] = character;
    else
        typed.insert(caret, 1, character);
    ++m_caret;
    const GrRect before = text->GetBoundingRect();
    text->GetTextField().SetText(typed);
    // A resizable font holds the width of the whole text, so the share of one character is kept: 3
    // characters in 24 are 8 each, and a fourth makes 32. An empty text has no share to divide and
    // uses the project font.
    if (font.IsResizable()) {
        const std::uint32_t perCharacter =
            old.empty() ? ProjectFontWidth() : font.GetWidth() / std::uint32_t(old.size());
        font.SetResizableSize(perCharacter * std::uint32_t(text->GetTextField().GetText().size()), font.GetHeight());
    }
    TextChanged(*text, before);
}

// Removes the character to the right of the caret. The result is true whenever an entry is
// running, even at the end of the text where nothing is removed; false means there is no entry.
bool GraphBlockEditor::DeleteTypedChar()
{
    DGrStaticText* text = GetTypedText();
    if (!text)
        return false;
    InvalidateTerminalRect(text->GetBoundingRect());
    const std::string old = text->GetTextField().GetText();
    if (std::size_t(m_caret) >= old.size())
        return true;
    DFFont& font = text->GetFontField();
    if (IsUnicodeProject()) {
        EditTypedTextInSheet(*text, font.GetWidth() ? font.GetWidth() : ProjectFontWidth());
        return true;
    }
    std::string shortened = old;
    shortened.erase(std::size_t(m_caret), 1);
    const GrRect before = text->GetBoundingRect();
    text->GetTextField().SetText(shortened);
    // The old text is not empty here, so the division is valid: 24 / 3 * 2 gives 16. Deleting the
    // last character leaves width 0, from which TypeChar recovers through the project font width.
    if (font.IsResizable())
        font.SetResizableSize(font.GetWidth() / std::uint32_t(old.size()) *
                                  std::uint32_t(text->GetTextField().GetText().size()),
                              font.GetHeight());
    TextChanged(*text, before);
    return true;
}

void GraphBlockEditor::Backspace()
{
    const DGrStaticText* text = GetTypedText();
    if (!text || text->GetTextField().GetText().empty() || m_caret <= 0)
        return;
    // The caret steps left first, and DeleteTypedChar then removes the character it stands before.
    // With "ABC" and the caret at 3, C goes and the caret ends at 2.
    --m_caret;
    DeleteTypedChar();
}

// Checks no range itself; the callers do: CaretLeft stops at 0 and CaretRight at the text's
// length.
void GraphBlockEditor::MoveCaretTo(std::int32_t caret)
{
    m_caret = caret;
    if (m_host)
        m_host->MoveTextCaret();
}

void GraphBlockEditor::CaretLeft()
{
    if (GetTypedText() && m_caret > 0)
        MoveCaretTo(m_caret - 1);
}

void GraphBlockEditor::CaretRight()
{
    const DGrStaticText* text = GetTypedText();
    if (text && std::size_t(m_caret) < text->GetTextField().GetText().size())
        MoveCaretTo(m_caret + 1);
}

void GraphBlockEditor::CaretHome()
{
    if (GetTypedText())
        MoveCaretTo(0);
}

void GraphBlockEditor::CaretEnd()
{
    if (const DGrStaticText* text = GetTypedText())
        MoveCaretTo(std::int32_t(text->GetTextField().GetText().size()));
}

// The mode belongs to the editor and not to one text: beginning or ending an entry does not reset
// it. The caret is created anew so that the host can show it for the new mode.
void GraphBlockEditor::ToggleOverwrite()
{
    if (!GetTypedText())
        return;
    m_overwrite = !m_overwrite;
    if (m_host) {
        m_host->DestroyTextCaret();
        m_host->CreateTextCaret();
    }
}
