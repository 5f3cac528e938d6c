/*
 * Gives the digital text and the jump their field order, character count, defaults and printout.
 * Constructors let the current model's rules fill in the defaults, and the character counts take
 * the longest text the object can show and cut it to the limit in those rules. If the model lacks
 * the kind, counting falls back to base rules, while setting defaults is skipped. Printing writes
 * either one compact line or a title with labelled lines.
 */
#include "model/DGrTextKinds.h"

#include "core/LanguageText.h"
#include "model/DGrChoiceTexts.h"

#include "core/BlockReferenceSink.h"
#include "core/ObjectCopy.h"
#include "core/PrintContext.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "model/TGrKindRules.h"
#include "platform/TextConversion.h"

#include <algorithm>

namespace {

// The kind's rules on the current model; the base adapter's where the model lacks the kind.
const TGrKindRules& RulesOrBase(std::uint32_t type)
{
    if (const TGrKindRules* rules = TGrKindRules::Current(type))
        return *rules;
    // Both fallbacks are built the first time a kind is missing from the model and live until the
    // program ends, so the returned reference stays valid. A type other than the jump gets the
    // digital text's rules.
    static const TGrKindRules digText(kTypeGrDigText);
    static const TGrKindRules jump(kTypeGrJump);
    return type == kTypeGrJump ? jump : digText;
}

// The count cut to the adapter's longest text; the placeholder's length when nothing is left.
std::uint32_t LimitCount(std::uint32_t count, std::uint32_t maxChars, std::uint32_t placeholder)
{
    if (count >= maxChars)
        count = maxChars;
    // The zero test follows the cut, so a limit of 0 also leads to the placeholder. With a limit
    // of 20, a count of 30 gives 20 and a count of 0 gives the placeholder, which is itself not
    // cut.
    return count == 0 ? placeholder : count;
}

// Called from the constructor bodies of the concrete classes, because the fields to be filled are
// members of those classes and do not exist earlier. While a copy is being made, or when the model
// has no rules for the kind, the fields keep their initial values.
template <class Kind>
void SetAdapterDefaults(Kind& object)
{
    if (IsMakingCopy())
        return;
    if (const TGrKindRules* rules = object.GetRules())
        rules->SetDefaults(object);
}

} // namespace

template <class Derived>
std::uint32_t DGrTextKind<Derived>::GetCharCountIfUsed() const
{
    // Uses the model's own rules without the fallback, so a kind the model lacks reports 0 here
    // even though GetCharCount still returns a length.
    const TGrKindRules* rules = this->GetRules();
    return rules && rules->UsesCharCount() ? this->GetCharCount() : 0;
}

// The template's member body is visible only in this file, so a further text class that needs it
// must be added here. Its definition must be complete at this point, since instantiation also
// compiles the accessors that read its frame and colours.
template class DGrTextKind<DGrDigText>;
template class DGrTextKind<DGrJump>;
template class DGrTextKind<DGrMultipleChoice>;
template class DGrTextKind<DGrLibText>;

const RuntimeClass DGrDigText::kRuntimeClass = {"DGrDigText", 0, &DGrDynText::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DGrDigText); }};
const RuntimeClass DGrJump::kRuntimeClass = {"DGrJump", 0, &DGrDynText::kRuntimeClass,
                                              [] { return std::unique_ptr<DBase>(new DGrJump); }};

// ---- digital text

DGrDigText::DGrDigText()
{
    SetAdapterDefaults(*this);
}

bool DGrDigText::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& text = static_cast<DGrDigText&>(object);
    // The position in this list is the field's index, and it differs from the declaration order in
    // the class. Indexes 4 and 9 select the same frame object, so a value set through the second
    // replaces the first.
    DDataField* const fields[] = {&text.m_io,        &text.m_textOff, &text.m_textOn,  &text.m_man,
                                  &text.m_frame,     &text.m_adjust,  &text.m_textColor, &text.m_bgColor,
                                  &text.m_securityLevel, &text.m_frame};
    return ref.SelectWhole(fields, index);
}

std::uint32_t DGrDigText::GetCharCount() const
{
    std::uint32_t count = GrKind::GetDynamicTextLength(*this, {"TEXT_OFF", "TEXT_ON"});
    count = std::max({count, std::uint32_t(m_textOff.GetValue().GetTextLength()),
                      std::uint32_t(m_textOn.GetValue().GetTextLength())});
    // With stored texts of 3 and 6 characters and a property function text of 10, the count is 10,
    // or 8 where the adapter allows only 8.
    return LimitCount(count, RulesOrBase(kTypeGrDigText).GetMaxChars(), 5);
}

// ---- jump

DGrJump::DGrJump()
{
    SetAdapterDefaults(*this);
}

DGrJump::DGrJump(std::int32_t x, std::int32_t y)
{
    // The position is set before the defaults, so the rules see the object in its place, and it is
    // set even while a copy is being made.
    SetX(x);
    SetY(y);
    SetAdapterDefaults(*this);
}

bool DGrJump::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& jump = static_cast<DGrJump&>(object);
    DDataField* const fields[] = {&jump.m_blockNo, &jump.m_positions, &jump.m_adjust,  &jump.m_frame,
                                  &jump.m_text,    &jump.m_textColor, &jump.m_bgColor};
    return ref.SelectWhole(fields, index);
}

std::uint32_t DGrJump::GetCharCount() const
{
    std::uint32_t count = GrKind::GetDynamicTextLength(*this, {"TEXT"});
    // Positions of 0 count as 1, so the count is never 0 here and the placeholder is reached only
    // through a limit of 0.
    count = std::max({count, std::uint32_t(m_text.GetValue().GetTextLength()),
                      std::max<std::uint32_t>(m_positions.GetValue(), 1)});
    return LimitCount(count, RulesOrBase(kTypeGrJump).GetMaxChars(), 4);
}

bool DGrJump::LinkMacroEvents(BlockReferenceSink& sink)
{
    const DGraphicBlock* block = GetGraphicBlock();
    // A jump that is not in a block still reports its target, with kNoBlock as the source.
    sink.AddReference(block ? block->GetBlockNumber() : BlockReferenceSink::kNoBlock, m_blockNo.GetValue(), 1, *this);
    return false;
}

std::uint32_t DGrJump::GetBlockNoTextLimit() const
{
    return RulesOrBase(kTypeGrJump).GetBlockNoDigits();
}

// ---- printing

namespace {

// Some of these names have other numbers in DGrTerminalKinds.cpp, for example kIdsFrame. The
// unnamed namespaces keep them apart, so they cannot simply be merged.
enum : unsigned {
    kIdsDigitalSignal = 15301,
    kIdsText0 = 15302,
    kIdsText1 = 15303,
    kIdsManeuverable = 15304,
    kIdsPositions = 15322,
    kIdsJumpTo = 15381,
    kIdsFontSize = 14504,
    kIdsSecuritylevel = 30121,
    kIdsFrame = 30122,
    kIdsAdjustment = 30123,
    kIdsText = 30126,
};

// The name of the block of that number; empty when there is none.
std::string BlockName(std::uint32_t number)
{
    const DBlockContainer* blocks = GetBlockContainer();
    // Having no block container is treated like an unknown number, so callers get an empty name in
    // both cases.
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    return block ? block->GetNameField().GetText() : std::string();
}

} // namespace

bool DGrDigText::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    // The compact line is built in UTF-16 because it holds language texts, so the signal and the
    // operating text are converted to match. The on text is passed before the off text.
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, AnsiToUtf16(GrKind::SignalListing(context, m_io)),
                                    FormatStateTexts(LanguageText(m_textOn), LanguageText(m_textOff)) + u" " +
                                        AnsiToUtf16(GrKind::ManText(m_man)),
                                    u"");
    // The chain stops at the first line that fails to print and returns false, leaving out the
    // remaining lines.
    return PrintTitleLineById(context, kInfo.kindNameId) && PrintListingLineId(context, kIdsDigitalSignal, m_io, "") &&
           context.PrintFieldById(kIdsText1, m_textOn) && context.PrintFieldById(kIdsText0, m_textOff) &&
           context.PrintLabelValueById(kIdsFontSize, GetFontField().GetSizeText()) &&
           GrKind::PrintYesNoLine(context, kIdsManeuverable, m_man) && PrintFrameLineById(context, kIdsFrame, m_frame) &&
           context.PrintFieldById(kIdsAdjustment, m_adjust) && context.PrintFieldById(kIdsSecuritylevel, m_securityLevel);
}

bool DGrJump::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    // The name is looked up once for both forms. A jump to block 7 named "Main" shows "->7" beside
    // the name in the compact line and "7 Main" in the labelled one; if the block does not exist,
    // the number still appears.
    const std::string target = BlockName(m_blockNo.GetValue());
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, "", OemToAnsi(target), "->" + m_blockNo.GetText());
    return PrintTitleLineById(context, kInfo.kindNameId) &&
           context.PrintLabelValueById(kIdsJumpTo, m_blockNo.GetText() + " " + target) &&
           context.PrintFieldById(kIdsText, m_text) && context.PrintFieldById(kIdsPositions, m_positions) &&
           context.PrintLabelValueById(kIdsFontSize, GetFontField().GetSizeText()) &&
           PrintFrameLineById(context, kIdsFrame, m_frame) && context.PrintFieldById(kIdsAdjustment, m_adjust);
}
