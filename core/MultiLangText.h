#pragma once

#include <cstdint>
#include <string>

class Archive;
class ProjectServices;

// The value of a multi-language text field: a local 8-bit text (OEM code page), a 16-bit text and
// the number of its entry in the project's text library (0: none). While the project keeps its
// texts in the library, the entry is the text and the local and wide texts are caches of it; a
// reference to an entry that is gone shows "Text deleted" and keeps its number.
//
// The behaviour follows three states of the current project, asked at each call: library mode
// (texts live in the library), index display (texts are shown and typed as "@<number>") and
// multi-language active (16-bit texts).
//
// An editor works on a working copy: it keeps the number of the entry it edits and the text of
// the current language, and takes every edit into that text alone. Copies of a working copy are
// working copies; the library changes only when the edit is committed.
//
// Copies may share an entry (index re-use). The value whose text changes takes an entry of its own
// first, a copy of the shared one, so that the others keep their texts.
class MultiLangText
{
public:
    static constexpr const char* kTextDeleted = "Text deleted";

    // The text shown: the library entry, or its reference "@12" while texts are shown as index
    // numbers or 16-bit texts are active, else the local text.
    std::string GetText() const;
    // "@<number>" (empty without number) in library mode, else the local text; a working copy
    // of a new text answers the text.
    std::string GetIndexText() const;
    // Whether GetText would answer an empty text, without building it.
    bool IsTextEmpty() const;
    std::u16string GetWideText() const;
    // GetText as it is (OEM), and converted OEM to ANSI.
    std::string GetTextOem() const;
    std::string GetTextAnsi() const;
    // The longest translation of a linked text in library mode; otherwise the shown length.
    std::size_t GetTextLength() const;
    std::size_t GetShownLength() const { return GetText().size(); }
    std::uint32_t GetTextNumber() const { return m_textNumber; }
    void SetTextNumber(std::uint32_t number) { m_textNumber = number; }

    // With link, a linked entry takes the new text; without, the link is dropped and the text gets
    // an entry of its own (in library mode).
    void SetText(const std::string& text, bool link);
    void SetWideText(const std::u16string& text, bool link);
    void SetChar(char c, bool link) { SetText(std::string(1, c), link); }
    // Takes "@<number>" as a library reference (number 0 empties the text); any text becomes the
    // local text.
    void AssignIndexText(const std::string& text);
    // Takes a text as the local text, also one that looks like a reference.
    void AssignLocalText(const std::string& text) { m_localText = text; }
    // Takes texts as its own in both forms, with no entry: a text that enters the library where it
    // is read back, measured by these until then.
    void AssignOwnTexts(const std::string& text, const std::u16string& wideText)
    {
        m_localText = text;
        m_wideText = wideText;
        m_textNumber = 0;
    }
    // Takes another field's texts (its 8-bit text and its 16-bit text).
    void AssignFromTexts(const std::string& text, const std::u16string& wideText, bool link);
    // With link (in library mode) shares the other's entry; without it gets a duplicate, or the
    // entry itself when no other text of the project refers to it (a paste after a cut).
    void AssignFrom(const MultiLangText& other, bool link);
    // As the project's copy mode says.
    void CopyFrom(const MultiLangText& other);
    // Upper case: a library text in every language, a text of its own in both its forms; each
    // folded in its own code page, so that every letter stays the letter it is.
    void MakeUpper();

    // Takes the current language's text of the entry and from now on keeps edits to itself.
    void MakeWorkingCopy();
    bool IsWorkingCopy() const { return m_working; }
    // Writes an edited working copy into the library and makes it an ordinary value again: as a
    // new entry in every language when asNew or when it has no entry yet, else into its entry's
    // text of the current language alone (nothing when that text is unchanged).
    void CommitWorkingCopy(bool asNew);

    // Stores the current texts with the identities of the project and its library, so that a
    // value read back in the same run may keep its link; any other value is entered anew.
    void Serialize(Archive& archive);

    // While one lives, a value read back that was written in this run for the current project keeps
    // its link whatever the re-use setting says: what is pasted brings the texts of every language.
    class KeepLinksOfThisRun
    {
    public:
        KeepLinksOfThisRun();
        ~KeepLinksOfThisRun();
        KeepLinksOfThisRun(const KeepLinksOfThisRun&) = delete;
        KeepLinksOfThisRun& operator=(const KeepLinksOfThisRun&) = delete;

    private:
        bool m_previous;
    };

private:
    // Refreshes the cached texts from the linked entry; false when it is gone.
    bool FetchEntry(ProjectServices& project) const;
    // Before the linked entry takes another text: an entry another text refers to stays theirs,
    // this value goes on with a copy of it.
    void TakeOwnEntry(ProjectServices& project);

    mutable std::u16string m_wideText;
    mutable std::string m_localText;
    std::uint32_t m_textNumber = 0;
    bool m_working = false;
};
