/*
 * Resolves a text field from its cached 8-bit and 16-bit forms and the project's library entry,
 * and sends changes back to whichever of them holds the text. The methods that depend on the
 * project first take a snapshot of its language states and branch on that. A linked value is read
 * through FetchEntry, which refreshes both caches, and SetText, SetWideText and the commit call
 * TakeOwnEntry before they overwrite a shared entry. A working copy bypasses the library until
 * CommitWorkingCopy, and a text read from an archive goes through the same setters as a typed one
 * unless its link can be kept.
 */
#include "core/MultiLangText.h"

#include "core/Archive.h"
#include "core/ProjectServices.h"
#include "core/TextScan.h"
#include "platform/TextConversion.h"

namespace {

// The current project's language states, asked once per operation.
struct LanguageMode
{
    // Null only while the three flags are false, so code that has checked library may dereference
    // project without a test of its own.
    ProjectServices* project = nullptr;
    bool library = false;  // texts live in the text library
    bool index = false;    // texts are shown and typed as "@<number>"
    bool active = false;   // 16-bit texts are active
};

LanguageMode CurrentMode()
{
    ProjectServices* project = GetProjectServices();
    if (!project)
        return {};
    const ProjectServices::LanguageStates states = project->GetLanguageStates();
    return {project, states.library, states.index, states.active};
}

bool IsReference(const std::string& text)
{
    // Checks only the '@' and the first digit: "@12" passes, "@" and "@x" do not. The empty text
    // counts as a reference too, one to no entry.
    return text.empty() || (text.size() >= 2 && text[0] == '@' && text[1] >= '0' && text[1] <= '9');
}

bool& KeepingLinksOfThisRun()
{
    // One flag for the whole program, not one per value, so a scope affects the reading of every
    // text while it lives.
    static bool keeping = false;
    return keeping;
}

} // namespace

// Remembers the state found on entry, so that the end of a nested scope gives back the outer
// scope's setting instead of switching it off.
MultiLangText::KeepLinksOfThisRun::KeepLinksOfThisRun() : m_previous(KeepingLinksOfThisRun())
{
    KeepingLinksOfThisRun() = true;
}

MultiLangText::KeepLinksOfThisRun::~KeepLinksOfThisRun()
{
    KeepingLinksOfThisRun() = m_previous;
}

bool MultiLangText::FetchEntry(ProjectServices& project) const
{
    // The lookup fills copies that start from the cached texts. When it fails the caches stay as
    // they were, and a form it leaves untouched keeps its cached value.
    std::string text = m_localText;
    std::u16string wideText = m_wideText;
    if (!project.GetTableText(m_textNumber, text, wideText))
        return false;
    m_localText = std::move(text);
    m_wideText = std::move(wideText);
    return true;
}

void MultiLangText::TakeOwnEntry(ProjectServices& project)
{
    // Number 0 has no entry to share. If entry 12 also serves another text, this value moves to
    // the number of the duplicate and the writes that follow go there, leaving 12 alone.
    if (m_textNumber != 0 && project.IsTextReferredElsewhere(m_textNumber, *this))
        m_textNumber = project.DuplicateText(m_textNumber);
}

std::string MultiLangText::GetText() const
{
    const LanguageMode mode = CurrentMode();
    // With 16-bit texts active this answers the reference too, not the words; those come from
    // GetWideText.
    if (mode.index || mode.active)
        return GetIndexText();
    // A working copy skips the lookup, because a fetch would replace its uncommitted edit. For a
    // lost entry the placeholder is only returned, and the cache keeps the text last read.
    if (mode.library && m_textNumber != 0 && !m_working)
        return FetchEntry(*mode.project) ? m_localText : kTextDeleted;
    return m_localText;
}

bool MultiLangText::IsTextEmpty() const
{
    const LanguageMode mode = CurrentMode();
    // An edit is judged by the form being edited and not by its number, so a linked copy whose
    // text was cleared counts as empty.
    if (m_working && !mode.index)
        return mode.active ? m_wideText.empty() : m_localText.empty();
    if (mode.index || mode.active)
        return mode.library ? m_textNumber == 0 : m_localText.empty();
    if (mode.library && m_textNumber != 0)
        return FetchEntry(*mode.project) && m_localText.empty();  // a lost entry shows kTextDeleted
    return m_localText.empty();
}

std::string MultiLangText::GetIndexText() const
{
    if (!CurrentMode().library)
        return m_localText;
    if (m_textNumber == 0 && m_working)
        return m_localText;  // a new text, not in the library before its commit
    return m_textNumber != 0 ? '@' + std::to_string(m_textNumber) : std::string();
}

std::u16string MultiLangText::GetWideText() const
{
    const LanguageMode mode = CurrentMode();
    // The fetch is made for its effect: on success it has refreshed m_wideText, which is returned
    // below.
    if (mode.library && m_textNumber != 0 && !m_working && !FetchEntry(*mode.project))
        return AnsiToUtf16(kTextDeleted);
    return m_wideText;
}

std::string MultiLangText::GetTextOem() const
{
    return GetText();
}

std::string MultiLangText::GetTextAnsi() const
{
    return OemToAnsi(GetText());
}

std::size_t MultiLangText::GetTextLength() const
{
    const LanguageMode mode = CurrentMode();
    if (!mode.library)
        return m_localText.size();  // what GetText shows without the text library
    if (m_working && !mode.index)
        return mode.active ? m_wideText.size() : m_localText.size();
    // The project measures a linked text over its translations. In index display the reference
    // itself is measured instead, so entry 12, shown as "@12", has length 3.
    if (m_textNumber != 0 && !mode.index)
        return mode.project->GetMaxTextLength(m_textNumber);
    return GetText().size();
}

void MultiLangText::SetText(const std::string& text, bool link)
{
    const LanguageMode mode = CurrentMode();
    if (!mode.library) {
        m_localText = text;
        return;
    }
    if (m_working) {
        if (mode.index && IsReference(text)) {
            AssignIndexText(text);
            return;
        }
        // Without a number the commit creates a new entry; with one it writes into the linked
        // entry. In index display a plain text replaces the reference, so the number goes even
        // with link.
        if (!link || mode.index)
            m_textNumber = 0;
        m_localText = text;
        m_wideText = OemToUtf16(text);
        return;
    }
    if (mode.index) {
        // The user types references; a reference to an existing entry links to it.
        if (IsReference(text)) {
            // This sets m_textNumber, and the lookup after it only tests whether that entry
            // exists. If it does not, the typed characters themselves become the text of a new
            // entry.
            AssignIndexText(text);
            std::string entry;
            std::u16string wideEntry;
            if (mode.project->GetTableText(m_textNumber, entry, wideEntry))
                return;
        }
        m_textNumber = mode.project->AddTextToAllTables(text, link);
        return;
    }
    bool updated = false;
    if (m_textNumber != 0 && link) {
        std::string entry;
        std::u16string wideEntry;
        // Sharing ends only when the text really changes: setting the text the entry already has
        // makes no duplicate.
        if (!mode.project->GetTableText(m_textNumber, entry, wideEntry) || entry != text)
            TakeOwnEntry(*mode.project);
        updated = mode.project->AddTableText(m_textNumber, text);
    }
    if (!link)
        m_textNumber = 0;
    // Only a value left without a number gets a new entry. A blank field that is set to blank
    // again gets none, so empty fields do not fill the library.
    if (!updated && m_textNumber == 0 && !(text.empty() && m_localText.empty()))
        m_textNumber = mode.project->AddTextToAllTables(text, link);
    m_localText = text;
}

void MultiLangText::SetWideText(const std::u16string& text, bool link)
{
    const LanguageMode mode = CurrentMode();
    if (m_working && mode.library) {
        if (!link)
            m_textNumber = 0;
        // Keeps the 8-bit form in step, so that the edit reads the same in either form.
        m_localText = Utf16ToOem(text);
    } else if (mode.library) {
        bool updated = false;
        if (m_textNumber != 0 && link) {
            std::string entry;
            std::u16string wideEntry;
            // The same steps as in SetText, compared and written in the 16-bit form: settle who
            // owns the entry, write it, and add a new one only when no number is left.
            if (!mode.project->GetTableText(m_textNumber, entry, wideEntry) || wideEntry != text)
                TakeOwnEntry(*mode.project);
            updated = mode.project->AddTableTextW(m_textNumber, text);
        }
        if (!link)
            m_textNumber = 0;
        if (!updated && m_textNumber == 0 && !(text.empty() && m_wideText.empty()))
            m_textNumber = mode.project->AddWideTextToAllTables(text, link);
    }
    m_wideText = text;
}

void MultiLangText::AssignIndexText(const std::string& text)
{
    m_localText = text;
    if (text.empty()) {
        m_textNumber = 0;
        return;
    }
    // A text without '@' stays a local text and leaves the number as it was.
    if (text[0] != '@')
        return;
    std::string_view rest = std::string_view(text).substr(1);
    if (const std::optional<std::uint32_t> number = ScanUnsigned32(rest)) {
        // "@12" links to entry 12, while "@0" unlinks and clears the local text as well.
        m_textNumber = *number;
        if (*number == 0)
            m_localText.clear();
    }
}

void MultiLangText::AssignFromTexts(const std::string& text, const std::u16string& wideText, bool link)
{
    const LanguageMode mode = CurrentMode();
    if (mode.library) {
        // Only the form that is current goes in; the other argument is ignored.
        if (mode.active)
            SetWideText(wideText, link);
        else
            SetText(text, link);
        return;
    }
    m_localText = text;
    m_textNumber = 0;
}

void MultiLangText::AssignFrom(const MultiLangText& other, bool link)
{
    // An edit in progress is copied whole, its working flag included, so this value then needs a
    // commit of its own.
    if (other.m_working) {
        *this = other;
        return;
    }
    m_working = false;
    const LanguageMode mode = CurrentMode();
    if (!mode.library) {
        m_localText = other.GetText();
        m_textNumber = other.m_textNumber;
        return;
    }
    if (link) {
        m_textNumber = other.m_textNumber;
        if (m_textNumber == 0 && mode.index)
            m_localText.clear();
    } else {
        m_textNumber = other.m_textNumber;
        // The number must be taken over first, since TakeOwnEntry works on this value's own number
        // and replaces it only if another text refers to that entry.
        TakeOwnEntry(*mode.project);
    }
    // A text without an entry is a local text: it comes along as it stands, or the copy would keep
    // its own old text.
    if (other.m_textNumber == 0 && !mode.index) {
        m_localText = other.m_localText;
        m_wideText = other.m_wideText;
        return;
    }
    // Called for the fetch, which fills the caches from the entry just taken; the returned text is
    // dropped. GetText fetches only outside index display.
    if (mode.active)
        GetWideText();
    else
        GetText();
}

void MultiLangText::CopyFrom(const MultiLangText& other)
{
    if (other.m_working) {
        AssignFrom(other, true);
        return;
    }
    // Must come before the setters below: on a working copy they would hold the text back as an
    // edit instead of entering it in the library.
    m_working = false;
    ProjectServices* project = GetProjectServices();
    // Having no project counts as mode 0, so the other cases can use project without testing it.
    switch (project ? project->GetTextCopyMode() : 0) {
    case 0:
        AssignFrom(other, true);
        break;
    // Mode 1 copies the text of the current language alone, without a link, so the translations of
    // the source entry do not come along.
    case 1:
        if (project->IsMultiLanguageActive())
            SetWideText(other.GetWideText(), false);
        else
            SetText(other.GetText(), false);
        break;
    case 2:
        AssignFrom(other, project->IsReUseIndexOn());
        break;
    default:
        AssignFrom(other, false);
        break;
    }
}

void MultiLangText::MakeUpper()
{
    const LanguageMode mode = CurrentMode();
    if (mode.library && m_textNumber != 0 && !m_working) {
        mode.project->UpperCaseText(m_textNumber);
        // The caches still hold the text from before the change of case.
        FetchEntry(*mode.project);
        return;
    }
    m_localText = OemToUpper(m_localText);
    m_wideText = Utf16ToUpper(m_wideText);
}

void MultiLangText::MakeWorkingCopy()
{
    // A second call must not fetch again, as that would overwrite the edits made so far with the
    // entry's text.
    if (m_working)
        return;
    const LanguageMode mode = CurrentMode();
    // The fetch loads both forms. For a lost entry the placeholder becomes the text to edit, and
    // CommitWorkingCopy compares with it to see whether anything was typed.
    if (mode.library && m_textNumber != 0 && !FetchEntry(*mode.project)) {
        m_localText = kTextDeleted;
        m_wideText = AnsiToUtf16(kTextDeleted);
    }
    // The edit shows one form; the other follows it, so that either reads the same text.
    if (mode.active)
        m_localText = Utf16ToOem(m_wideText);
    else if (!mode.index)
        m_wideText = OemToUtf16(m_localText);
    m_working = true;
}

void MultiLangText::CommitWorkingCopy(bool asNew)
{
    if (!m_working)
        return;
    // Cleared before the early returns, so that the value is an ordinary one again whichever way
    // the commit ends.
    m_working = false;
    const LanguageMode mode = CurrentMode();
    if (!mode.library)
        return;
    if (mode.index) {
        // A reference typed stays a reference; a plain text becomes an entry of its own.
        if (m_textNumber == 0 && !m_localText.empty())
            m_textNumber = mode.project->AddTextToAllTables(m_localText, false);
        return;
    }
    if (asNew || m_textNumber == 0) {
        // The old entry is left as it is, only no longer used by this value. An emptied text ends
        // with number 0 and no entry.
        m_textNumber = 0;
        if (mode.active ? m_wideText.empty() : m_localText.empty())
            return;
        m_textNumber = mode.active ? mode.project->AddWideTextToAllTables(m_wideText, false)
                                   : mode.project->AddTextToAllTables(m_localText, false);
        return;
    }
    std::string text;
    std::u16string wideText;
    const bool found = mode.project->GetTableText(m_textNumber, text, wideText);
    // Only the edited form is compared. For a lost entry an untouched placeholder counts as
    // unchanged, so "Text deleted" is never written into the library as a text and the number
    // stays.
    const bool unchanged = found ? (mode.active ? wideText == m_wideText : text == m_localText)
                                 : m_localText == kTextDeleted;
    if (unchanged)
        return;
    // Comes after the check for changes, so an untouched edit causes no duplicate, and before the
    // write, so that other texts sharing the entry keep their words.
    TakeOwnEntry(*mode.project);
    if (mode.active)
        mode.project->AddTableTextW(m_textNumber, m_wideText);
    else
        mode.project->AddTableText(m_textNumber, m_localText);
}

void MultiLangText::Serialize(Archive& archive)
{
    const LanguageMode mode = CurrentMode();
    const std::uint32_t projectId = mode.project ? mode.project->GetProjectIdentity() : 0;
    const std::uint32_t libraryId = mode.project ? mode.project->GetTextLibraryIdentity() : 0;
    if (archive.IsStoring()) {
        // Both calls only refresh the caches before they are written. GetWideText also fetches in
        // index display and with 16-bit texts active, where GetText does not.
        GetText();
        GetWideText();
        // The order and widths written here are the stored format, and the reading half takes them
        // in the same order. The count must precede the 16-bit units.
        archive.WriteString(m_localText);
        archive.WriteDWord(projectId);
        archive.WriteDWord(libraryId);
        archive.WriteDWord(mode.library ? 1 : 0);
        archive.WriteDWord(m_textNumber);
        archive.WriteDWord(mode.active ? 1 : 0);
        archive.WriteDWord(std::uint32_t(m_wideText.size()));
        for (char16_t unit : m_wideText)
            archive.WriteWord(unit);
        return;
    }

    const bool reuse = mode.project && mode.project->IsReUseIndexOn();
    const bool keepLink = reuse || KeepingLinksOfThisRun();
    m_working = false;
    m_localText = archive.ReadString();
    const std::uint32_t storedProjectId = archive.ReadDWord();
    const std::uint32_t storedLibraryId = archive.ReadDWord();
    const bool storedLibrary = archive.ReadDWord() != 0;
    const std::uint32_t storedNumber = archive.ReadDWord();
    const bool storedActive = archive.ReadDWord() != 0;
    const std::uint32_t count = archive.ReadDWord();
    // Grown unit by unit: a damaged count ends at the end of the input, not in a huge allocation.
    std::u16string wideText;
    for (std::uint32_t i = 0; i < count; ++i)
        wideText.push_back(char16_t(archive.ReadWord()));
    m_wideText = std::move(wideText);

    // The form that was current at writing is the one to believe, and the other is rebuilt from
    // it: a text stored with 16-bit texts active gets its 8-bit form from the wide text.
    if (storedActive != mode.active) {
        if (storedActive)
            m_localText = AnsiToOem(Utf16ToAnsi(m_wideText));
        else
            m_wideText = AnsiToUtf16(OemToAnsi(m_localText));
    }
    // A number has meaning only within its own library, so both identities must match: entry 12 of
    // another project is a different text.
    if (storedLibrary && mode.library && keepLink && storedProjectId == projectId && storedLibraryId == libraryId) {
        // Written in this run for this project (clipboard, undo): the link still holds. Kept only
        // for a paste, it holds while the entry still reads the text that was written, compared in
        // the form now current (written under an 8-bit language, read under a 16-bit one).
        m_textNumber = storedNumber;
        // FetchEntry overwrites both caches, so the texts read are set aside, for the comparison
        // and to be put back when the link is refused.
        const std::string writtenText = m_localText;
        const std::u16string writtenWideText = m_wideText;
        if (FetchEntry(*mode.project)
            && (reuse || (mode.active ? m_wideText == writtenWideText : m_localText == writtenText)))
            return;
        m_localText = writtenText;
        m_wideText = writtenWideText;
    }
    // Entered anew; with re-use on, an identical library text is taken instead of a new entry.
    m_textNumber = 0;
    // With number 0 the setters have no linked entry to overwrite. Without a library the text
    // simply stays in this value.
    if (mode.active)
        SetWideText(m_wideText, reuse);
    else
        SetText(m_localText, reuse);
}
