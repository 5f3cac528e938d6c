/*
 * Gives a text block two fields of its own, the row width and the screen size, and ties them to
 * the current terminal. Construction presets both from the terminal, and the terminal's text-block
 * adapter has a say in whether each is offered. One enumerator lists the two fields, and
 * serialization, copying and comparison go through it after the DBlock part has run.
 */
#include "model/blocks/DTextBlock.h"

#include "core/VerifyList.h"
#include "project/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <array>

const RuntimeClass DTextBlock::kRuntimeClass = {"DTextBlock", 0, &DBlock::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DTextBlock); }};

bool DTextBlock::BlockWidthField::IsAvailable() const
{
    return IsUsedByAdapter(kTypeTextBlock, *this);
}

bool DTextBlock::BlockWidthField::IsValid() const
{
    BlockWidthField candidate(*this);
    return ValidateWithAdapter(kTypeTextBlock, candidate);
}

bool DTextBlock::BlockWidthField::IsValidText(std::string_view text) const
{
    // The text is parsed into a copy, so testing an entry leaves the stored width as it was.
    BlockWidthField candidate(*this);
    candidate.SetText(text);
    return ValidateWithAdapter(kTypeTextBlock, candidate);
}

bool DTextBlock::IsScreenSizeOffered()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return CurrentModelHasKind(kTypeTextBlock) && display && display->HasLargeText();
}

DTextBlock::DTextBlock()
{
    InitializeTextBlock();
}

DTextBlock::DTextBlock(std::uint32_t number) : DBlock(number)
{
    InitializeTextBlock();
}

bool DTextBlock::ScreenSizeField::IsAvailable() const
{
    return IsScreenSizeOffered() && IsUsedByAdapter(kTypeTextBlock, *this);
}

// A new text block of the current terminal has rows of free length on the display's text screen.
void DTextBlock::InitializeTextBlock()
{
    if (!CurrentModelHasKind(kTypeTextBlock))
        return;
    m_blockWidth.SetValue(0);
    if (const TDisplay* display = GetCurrentTerminal()->GetDisplay())
        m_screenSize.SetRowsColumns(std::uint32_t(display->GetTextRows()), std::uint32_t(display->GetTextCols()));
}

void DTextBlock::CopyBlock(const DBlock& source)
{
    DBlock::CopyBlock(source);
    // A source that is no text block has no screen size to give, so just the block header is taken
    // over.
    if (const auto* text = dynamic_cast<const DTextBlock*>(&source))
        m_screenSize.CopyFrom(text->m_screenSize);
}

bool DTextBlock::EnumTextBlockFields(DBase& object, int index, FieldRef& ref)
{
    auto& block = static_cast<DTextBlock&>(object);
    DDataField* const fields[] = {&block.m_blockWidth, &block.m_screenSize};
    return ref.Select(fields, index);
}

FieldEnumerator DTextBlock::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is this class's own fields; a higher level goes to the base one lower, so level 1
    // here is level 0 of DBlock.
    return level == 0 ? &EnumTextBlockFields : DBlock::GetFieldEnumerator(level - 1);
}

void DTextBlock::Serialize(Archive& archive)
{
    DBlock::Serialize(archive);
    SerializeFields(archive, &EnumTextBlockFields);
}

void DTextBlock::CopyFrom(const DBase& source)
{
    DBlock::CopyFrom(source);
    CopyFields(source, &EnumTextBlockFields);
}

bool DTextBlock::ReadText(TextFormFile& file)
{
    DBlock::ReadText(file);
    return true;
}

bool DTextBlock::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeTextBlock);
}

bool DTextBlock::IsEquivalent(const DBase& other) const
{
    const auto* block = dynamic_cast<const DTextBlock*>(&other);
    if (!block)
        return ReportIfFailed(false, {});
    const bool header = CompareBody(*block) && CompareFields(other, &EnumTextBlockFields);
    // Outside verify mode a differing header skips the comparison of the objects. In verify mode
    // they are compared as well, though the result stays false.
    const bool objects = (header || GetVerifyMode()) && IsEquivalentBody(other);
    return ReportIfFailed(header && objects, {});
}

bool DTextBlock::AcceptsChildType(std::uint32_t type) const
{
    // The range test relies on the type numbers from kTypeTxAnaNumeric to kTypeTxText being
    // contiguous; a type number inserted between them is accepted too.
    return (type >= kTypeTxAnaNumeric && type <= kTypeTxText) || type == kTypeTxLibText;
}
