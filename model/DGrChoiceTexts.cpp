/*
 * Implements two texts selected by a signal: one holds its texts in the object, the other refers
 * to a numbered text library table. Both take their defaults from the rules of their kind on
 * construction, and both derive a width in characters from their contents. Their listings are
 * either compact or full, and a print call that returns false ends the listing at once.
 */
#include "model/DGrChoiceTexts.h"

#include "core/LanguageText.h"
#include "core/ObjectCopy.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "model/DTxDynamicKinds.h"
#include "model/TGrChoiceRules.h"
#include "model/DTextLibraryTable.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cstdio>

const RuntimeClass DGrMultipleChoice::kRuntimeClass = {"DGrMultipleChoice", 0, &DGrDynText::kRuntimeClass,
                                                        [] { return std::unique_ptr<DBase>(new DGrMultipleChoice); }};
const RuntimeClass DGrLibText::kRuntimeClass = {"DGrLibText", 0, &DGrDynText::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DGrLibText); }};

namespace {

enum : unsigned {
    kIdsManeuverable = 15304,
    kIdsAnalogSignal = 15321,
    kIdsPositions = 15322,
    kIdsFontSize = 14504,
    kIdsLibraryNumber = 28500,
    kIdsSecuritylevel = 30121,
    kIdsFrame = 30122,
    kIdsAdjustment = 30123,
    kIdsText = 30126,
    kIdsAdjust = 30800,
};

constexpr std::uint32_t kPlaceholderLength = 5;  // "MULTX"
// The limit on the width when the current model has no choice rules.
constexpr std::uint32_t kBaseMaxChars = 7;

template <class Kind>
void SetAdapterDefaults(Kind& object)
{
    // A copy receives its values from its source, so the defaults are left out while one is being
    // made.
    if (IsMakingCopy())
        return;
    if (const TGrKindRules* rules = object.GetRules())
        rules->SetDefaults(object);
}

std::string TableDescription(std::uint32_t number)
{
    const DTextLibraryTable* table = FindLibraryTable(number);
    // A missing table gives an empty description, not an error; the listing then shows the number
    // alone.
    return table ? table->m_descr.GetText() : std::string();
}

} // namespace

// ---- multiple choice

DGrMultipleChoice::DGrMultipleChoice()
{
    SetAdapterDefaults(*this);
}

bool DGrMultipleChoice::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& choice = static_cast<DGrMultipleChoice&>(object);
    DDataField* const fields[] = {&choice.m_io,      &choice.m_adjust,  &choice.m_frame,
                                  &choice.m_textColor, &choice.m_bgColor, &choice.m_securityLevel};
    if (index >= 0 && index < int(std::size(fields)))
        return ref.Select(fields, index);
    // After the fixed fields, texts and marks alternate. With six fixed fields, index 6 is text 0,
    // 7 is mark 0, and 9 gives entry 3, which is mark 1. Adding a fixed field shifts all of these.
    const int entry = index - int(std::size(fields));
    if (entry < 0 || entry >= 2 * kTextCount)
        return false;
    const auto k = std::size_t(entry / 2);
    ref.field = entry % 2 == 0 ? static_cast<DDataField*>(&choice.m_texts[k]) : &choice.m_man[k];
    // Tells the repeated text and mark fields apart; a text and its mark share the same number.
    ref.repeatIndex = int(k);
    return true;
}

std::uint32_t DGrMultipleChoice::GetCharCount() const
{
    const TGrChoiceRules* rules = TGrChoiceRules::ForModel(kTypeGrMultipleChoice);
    // The width is the longest text, dynamic or stored, cut to the model's limit. Without rules,
    // stored lengths 3 and 12 give 12, cut to 7.
    std::uint32_t count = 0;
    if (rules && rules->OffersDynamicTexts())
        count = GrKind::GetDynamicTextLength(*this, {"TEXT0", "TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5", "TEXT6", "TEXT7"});
    for (const TextField& text : m_texts)
        count = std::max(count, std::uint32_t(text.GetValue().GetTextLength()));
    const std::uint32_t maxChars = rules ? rules->GetMaxChars() : kBaseMaxChars;
    count = std::min(count, maxChars);
    // With no text at all the placeholder's length is used, so the object never gets a width of
    // zero. This comes after the cut and is not limited by it.
    return count == 0 ? kPlaceholderLength : count;
}

std::uint32_t DGrMultipleChoice::GetDynamicTextCharCount() const
{
    const TGrChoiceRules* rules = TGrChoiceRules::ForModel(kTypeGrMultipleChoice);
    // Zero where the model offers no dynamic texts; otherwise the same width as the whole object,
    // stored texts included.
    return rules && rules->OffersDynamicTexts() ? GetCharCount() : 0;
}

bool DGrMultipleChoice::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    if (GrKind::IsCompactListing(selection)) {
        if (!PrintListingLineById(context, kInfo.kindNameId, GrKind::SignalListing(context, m_io), "", ""))
            return false;
        for (std::size_t k = 0; k < m_texts.size(); ++k) {
            // Built as UTF-16 because each text keeps the letters of its own language. The compact
            // listing prints empty positions too, unlike the full one.
            const std::u16string line = AnsiToUtf16("\t\t\t\t" + std::to_string(k) + "\t") + LanguageText(m_texts[k]) +
                                        u"\t" + AnsiToUtf16(GrKind::ManText(m_man[k]));
            if (!PrintColumnsLine(context, line))
                return false;
        }
        return true;
    }
    if (!PrintTitleLineById(context, kInfo.kindNameId) || !PrintListingLineId(context, kIdsAnalogSignal, m_io, ""))
        return false;
    const std::string label = LoadResString(kIdsText);
    const std::string maneuverable = LoadResString(kIdsManeuverable);
    for (std::size_t k = 0; k < m_texts.size(); ++k) {
        // A label line in the text's own letters; nothing when there is neither text nor mark.
        const std::u16string value =
            LanguageText(m_texts[k]) + AnsiToUtf16(m_man[k].GetValue() ? "\t\t" + maneuverable : "");
        if (value.empty())
            continue;
        // The number is the text's position, not a running count: if only texts 0 and 2 are
        // filled, the listing shows 0 and 2.
        const std::string head = "\t" + label + " " + std::to_string(k) + "\t: ";
        if (!context.PrintWideText(AnsiToUtf16(head) + value, PrintContext::kWrap))
            return false;
    }
    return context.PrintLabelValueById(kIdsFontSize, GetFontField().GetSizeText()) &&
           PrintFrameLineById(context, kIdsFrame, m_frame) && context.PrintFieldById(kIdsAdjustment, m_adjust) &&
           context.PrintFieldById(kIdsSecuritylevel, m_securityLevel);
}

// ---- library text

DGrLibText::DGrLibText()
{
    SetAdapterDefaults(*this);
}

bool DGrLibText::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& text = static_cast<DGrLibText&>(object);
    DDataField* const fields[] = {&text.m_io,        &text.m_adjust,        &text.m_frame,      &text.m_textColor,
                                  &text.m_bgColor,   &text.m_no,            &text.m_positions,  &text.m_securityLevel,
                                  &text.m_startIndex, &text.m_endIndex};
    return ref.SelectWhole(fields, index);
}

std::uint32_t DGrLibText::GetCharCount() const
{
    // The width depends on the positions and the library table only; the start and end index do
    // not enter into it.
    return LibraryTextWidth(m_positions.GetValue(), m_no.GetValue());
}

bool DGrLibText::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    // Looked up for each listing, since the object stores just the table's number.
    const std::string description = TableDescription(m_no.GetValue());
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, GrKind::SignalListing(context, m_io), OemToAnsi(description),
                                    m_no.GetText());
    return PrintTitleLineById(context, kInfo.kindNameId) && PrintListingLineId(context, kIdsAnalogSignal, m_io, "") &&
           context.PrintLabelValueById(kIdsLibraryNumber, m_no.GetText() + " " + description) &&
           context.PrintFieldById(kIdsPositions, m_positions) &&
           context.PrintLabelValueById(kIdsFontSize, GetFontField().GetSizeText()) &&
           PrintFrameLineById(context, kIdsFrame, m_frame) && context.PrintFieldById(kIdsAdjust, m_adjust);
}
