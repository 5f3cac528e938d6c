#pragma once

#include "core/DDataField.h"
#include "core/MultiLangText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class DBase;

// A text that takes part in the project's multi-language text library: the object texts of
// buttons, static texts, touch keys, alarm group names. Its value does the work (MultiLangText);
// the field adds the field contract. The text form writes the library reference "@12" of a
// linked text while texts live in the library, else the text itself.
class DMultiLangString : public DDataField
{
public:
    explicit DMultiLangString(const char* keyName, std::size_t maxLength = 0)
        : DDataField(keyName), m_maxLength(std::uint32_t(maxLength))
    {
    }

    const MultiLangText& GetValue() const { return m_value; }

    // Copies another field's text under the copy rules of the value.
    void AssignFrom(const DMultiLangString& other, bool link) { m_value.AssignFrom(other.m_value, link); }
    std::string GetTextShown() const { return GetText(); }
    std::u16string GetWideText() const { return m_value.GetWideText(); }
    std::string GetTextOem() const { return m_value.GetTextOem(); }
    std::string GetTextAnsi() const { return m_value.GetTextAnsi(); }
    std::string GetIndexText() const { return m_value.GetIndexText(); }
    // Takes another field's text (its 16-bit text while 16-bit texts are active).
    void AssignFromField(const DDataField& other, bool link);
    void SetChar(char c) { m_value.SetChar(c, true); }
    void SetCharEx(char c, bool link) { m_value.SetChar(c, link); }
    void SetWideTextEx(const std::u16string& text, bool link) { m_value.SetWideText(text, link); }
    void SetTextEx(const std::string& text, bool link) { m_value.SetText(text, link); }
    void SetTextNumber(std::uint32_t number) { m_value.SetTextNumber(number); }
    // "@<number>" links to library text number; any other text becomes the local text.
    void AssignIndexText(const std::string& text) { m_value.AssignIndexText(text); }
    void AssignLocalText(const std::string& text) { m_value.AssignLocalText(text); }
    void AssignOwnTexts(const std::string& text, const std::u16string& wideText) { m_value.AssignOwnTexts(text, wideText); }
    // The longest valid text; 0: no limit.
    virtual std::size_t GetMaxLength() const { return m_maxLength; }

    // An editor's copy of the text, and its commit (see MultiLangText).
    void MakeWorkingCopy() { m_value.MakeWorkingCopy(); }
    void CommitWorkingCopy(bool asNew) { m_value.CommitWorkingCopy(asNew); }

    // Copy under the copy rules.
    void Assign(const DMultiLangString& other) { m_value.CopyFrom(other.m_value); }
    // Upper-cases the text in every language and form (see MultiLangText::MakeUpper).
    void MakeUpper();

    bool IsEqual(const DDataField& other) const override { return GetText() == other.GetText(); }
    void CopyFrom(const DDataField& other) override { Assign(static_cast<const DMultiLangString&>(other)); }
    std::string GetText() const override { return m_value.GetText(); }
    void SetText(std::string_view text) override { m_value.SetText(std::string(text), true); }
    void Serialize(Archive& archive) override { m_value.Serialize(archive); }
    // Longer than GetMaxLength: records "String is too long".
    bool IsValidText(std::string_view text) const override;
    bool IsValid() const override { return IsValidText(GetText()); }
    std::optional<std::string> GetTextFormValue() const override { return GetIndexText(); }
    bool SetFromTextFormValue(std::string_view value) override;
    bool IsKindOf(int kind) const override { return kind == kKindMultiLangString || DDataField::IsKindOf(kind); }

private:
    std::uint32_t m_maxLength;  // first: it fits in the room the field base leaves at its end
    MultiLangText m_value;
};

// The name of an alarm group.
class DFGroupName : public DMultiLangString
{
public:
    explicit DFGroupName(const char* keyName = "GroupName", std::size_t maxLength = 0)
        : DMultiLangString(keyName, maxLength)
    {
    }
    bool IsKindOf(int kind) const override { return kind == kKindGroupName || DMultiLangString::IsKindOf(kind); }
    // Group names are matched in upper case: a name read from a file is upper-cased.
    bool SetFromTextFormValue(std::string_view value) override;
};

// Every multi-language text of an object and of the objects it holds, in field order, then the
// text it keeps outside its fields, then its children's, then those of the objects it holds outside
// its children (a block's key field).
void ForEachMultiLangText(DBase& object, const std::function<void(DBase& owner, DMultiLangString& text)>& visit);
// A text becomes a working copy of an editor; a group name it refers to stays a reference.
void MakeWorkingCopyOf(DBase& owner, DMultiLangString& text);
// Commits a working copy (see MultiLangText); its owner is then modified.
void CommitWorkingCopyOf(DBase& owner, DMultiLangString& text, bool asNew);
// The same for every text of an object and of its children.
void MakeWorkingCopies(DBase& object);
void CommitWorkingCopies(DBase& object, bool asNew);
// An editor that goes on after a commit (a property sheet's Apply): the working copies of copy take
// the entries of the texts committed from them in committed, so that the next commit changes
// those entries instead of adding new ones.
void FollowCommittedTexts(DBase& copy, DBase& committed);
