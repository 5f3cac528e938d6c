/*
 * Handles texts that exist in several languages: assigning and checking single fields, and
 * carrying out work on all such texts below an object. ForEachMultiLangText is the common walk,
 * and making and committing working copies are visits run through it. Its order is fixed by the
 * object structure, and FollowCommittedTexts relies on this to pair the texts of two objects by
 * position.
 */
#include "core/DMultiLangString.h"

#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DMapContainer.h"
#include "core/DWString.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"

#include <vector>

namespace {

// The 16-bit text of a field: its own where the kind keeps one, else its text widened.
std::u16string WideTextOf(const DDataField& field)
{
    // The kind is tested before each static_cast, which itself checks nothing.
    if (field.IsKindOf(kKindMultiLangString))
        return static_cast<const DMultiLangString&>(field).GetWideText();
    if (field.IsKindOf(kKindWString))
        return static_cast<const DWString&>(field).GetWideText();
    return AnsiToUtf16(field.GetText());
}

} // namespace

void DMultiLangString::AssignFromField(const DDataField& other, bool link)
{
    m_value.AssignFromTexts(other.GetText(), WideTextOf(other), link);
}

void DMultiLangString::MakeUpper()
{
    m_value.MakeUpper();
}

bool DMultiLangString::IsValidText(std::string_view text) const
{
    const std::size_t maxLength = GetMaxLength();
    // A maximum of 0 means no limit. The length compared is that of the narrow text in bytes, and
    // a text exactly at the maximum passes.
    if (maxLength == 0 || text.size() <= maxLength)
        return true;
    return GetValidationText(kErrStringTooLong);
}

bool DMultiLangString::SetFromTextFormValue(std::string_view value)
{
    AssignIndexText(std::string(value));
    return true;
}

bool DFGroupName::SetFromTextFormValue(std::string_view value)
{
    DMultiLangString::SetFromTextFormValue(value);
    MakeUpper();
    return true;
}

// Visits the object's own fields level by level, then its unlisted text, then the children and
// last the held object, each with its whole subtree. The children are gathered as plain pointers
// beforehand, so a visit must not delete any of them. The recursion ends only where objects have
// no children, so the structure must not contain a cycle.
void ForEachMultiLangText(DBase& object, const std::function<void(DBase& owner, DMultiLangString& text)>& visit)
{
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (auto* text = dynamic_cast<DMultiLangString*>(ref.field); text && text->IsKindOf(kKindMultiLangString))
                visit(object, *text);
    if (DMultiLangString* text = object.GetUnlistedText())
        visit(object, *text);
    std::vector<DBase*> children;
    if (auto* list = dynamic_cast<DContainer*>(&object))
        list->AppendChildrenTo(children);
    else if (auto* map = dynamic_cast<DMapContainer*>(&object))
        map->AppendChildrenTo(children);
    if (DBase* held = object.GetHeldTextObject())
        children.push_back(held);
    for (DBase* child : children)
        ForEachMultiLangText(*child, visit);
}

void MakeWorkingCopyOf(DBase&, DMultiLangString& text)
{
    // A group name in an alarm or a banner refers to a group's text; it is no text of its own.
    if (!text.IsKindOf(kKindGroupName))
        text.MakeWorkingCopy();
}

void CommitWorkingCopyOf(DBase& owner, DMultiLangString& text, bool asNew)
{
    // Texts without a working copy, such as the group names skipped by MakeWorkingCopyOf, leave
    // the owner's modified state alone.
    if (!text.GetValue().IsWorkingCopy())
        return;
    text.CommitWorkingCopy(asNew);
    owner.SetModified(true);
}

void MakeWorkingCopies(DBase& object)
{
    ForEachMultiLangText(object, MakeWorkingCopyOf);
}

void CommitWorkingCopies(DBase& object, bool asNew)
{
    ForEachMultiLangText(object, [asNew](DBase& owner, DMultiLangString& text) {
        CommitWorkingCopyOf(owner, text, asNew);
    });
}

// Gives each text in copy that is still a working copy the number of the text at the same position
// in committed: the third takes the number of the third. Equal counts are the only check, so both
// objects must have the same structure; with different counts nothing is changed.
void FollowCommittedTexts(DBase& copy, DBase& committed)
{
    std::vector<DMultiLangString*> working;
    std::vector<const DMultiLangString*> stored;
    ForEachMultiLangText(copy, [&](DBase&, DMultiLangString& text) { working.push_back(&text); });
    ForEachMultiLangText(committed, [&](DBase&, DMultiLangString& text) { stored.push_back(&text); });
    if (working.size() != stored.size())
        return;
    for (std::size_t i = 0; i < working.size(); ++i)
        if (working[i]->GetValue().IsWorkingCopy())
            working[i]->SetTextNumber(stored[i]->GetValue().GetTextNumber());
}
