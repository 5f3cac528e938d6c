// The listing and cross-reference walks of DBase: what every object does by walking its fields.
#include "core/DBase.h"

#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "core/IOReferenceCollector.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"

namespace {

constexpr unsigned kIdYes = 14001;
constexpr unsigned kIdNo = 14002;

} // namespace

// Levels run from the most derived class down to DBase, and the null enumerator past DBase ends
// the walk. Fields that are not I/O values are passed over, so the cast below is reached only
// after the kind test.
bool DBase::CollectIOReferences(IOReferenceCollector& collector)
{
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level)
        for (int i = 0; GetFieldRef(*this, enumerator, i, ref); ++i)
            if (ref.field->IsKindOf(kKindIOValue))
                collector.AddReference(*this, static_cast<DIOValue&>(*ref.field));
    if (m_funcContainer) {
        m_funcContainer->CollectIOReferences(collector);
        m_funcContainer->SetParent(this);  // so its references lead back to their owner
    }
    return true;
}

// Every print call feeds result, and both loops test it, so the first failed print ends the
// listing and its false goes back to the caller.
bool DBase::PrintFieldTable(PrintContext& context)
{
    bool result = context.PrintRule(false);
    if (result)
        result = context.PrintLabelValueLine(OemToAnsi(GetTypeDisplayName()), {}, PrintContext::kOneLine);
    FieldRef ref;
    for (int level = 0; result; ++level) {
        const FieldEnumerator enumerator = GetFieldEnumerator(level);
        if (!enumerator)
            break;
        for (int i = 0; result && GetFieldRef(*this, enumerator, i, ref); ++i) {
            if (!ref.field->IsAvailable())
                continue;
            // A field's text is in the terminal's OEM set, as the project holds it.
            const std::string value = ref.field->IsKindOf(kKindIOValue)
                                          ? static_cast<DIOValue&>(*ref.field).GetListingText()
                                          : OemToAnsi(ref.field->GetText());
            // A field without a value leaves no line at all, not a key with nothing after it.
            if (value.empty())
                continue;
            // A field with key "Speed" and value "5" prints as "\tSpeed\t: 5"; with repeatIndex 2
            // the key becomes "Speed[2]". An index of -1 means the field is not repeated and adds
            // no brackets.
            std::string line = std::string("\t") + ref.field->GetKeyName();
            if (ref.repeatIndex >= 0)
                line += '[' + std::to_string(ref.repeatIndex) + ']';
            line.append("\t: ").append(value);
            result = context.PrintText(line, PrintContext::kWrap);
        }
    }
    return result;
}

bool DBase::PrintYesNoLine(PrintContext& context, std::string_view label, std::string_view yesText,
                           std::string_view noText, bool flag)
{
    std::string line = "\t";
    line.append(label).append("\t: ").append(flag ? yesText : noText);
    return context.PrintText(line, PrintContext::kWrap);
}

bool DBase::PrintYesNoLineText(PrintContext& context, std::string_view label, bool flag)
{
    // The loaded texts are passed on as views; they last until the end of this statement, so the
    // callee must not keep them.
    return PrintYesNoLine(context, label, LoadResString(kIdYes), LoadResString(kIdNo), flag);
}

bool DBase::PrintYesNoLineId(PrintContext& context, unsigned labelId, bool flag)
{
    return PrintYesNoLineText(context, LoadResString(labelId), flag);
}

bool DBase::PrintChoiceLine(PrintContext& context, unsigned labelId, unsigned yesId, unsigned noId, bool flag)
{
    return PrintYesNoLine(context, LoadResString(labelId), LoadResString(yesId), LoadResString(noId), flag);
}

// An unavailable field or one without an address prints nothing and still answers true, because
// false means that printing failed and would stop a caller that chains its lines.
bool DBase::PrintListingLine(PrintContext& context, std::string_view label, DIOValue& ioField, std::string_view text)
{
    if (!ioField.IsAvailable())
        return true;
    std::string base;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    std::string name;
    ioField.SplitAddress(base, dataType, indexRegister, name);
    if (base.empty())
        return true;
    std::string line = "\t";
    // Width 0 leaves the name at full length; the kWrap print below takes care of long lines.
    line.append(label).append("\t").append(FormatFieldListing(context, ioField, text, 0));
    return context.PrintText(line, PrintContext::kWrap);
}

bool DBase::PrintListingLineId(PrintContext& context, unsigned labelId, DIOValue& ioField, std::string_view text)
{
    return PrintListingLine(context, LoadResString(labelId), ioField, text);
}

// Base "N7:0", index register 3, type "INT", text "Level" and name "Tank" give "N7:0 I3 INT
// Level\tTank ". With neither index nor type, two spaces stand between address and text, since
// each part brings its own.
std::string DBase::FormatFieldListing(PrintContext& context, DIOValue& ioField, std::string_view text,
                                      std::int32_t width)
{
    std::string base;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    std::string name;
    ioField.SplitAddress(base, dataType, indexRegister, name);
    // Converted before the width loop, so that the text measured is the text that is printed.
    name = OemToAnsi(name);
    std::string result = OemToAnsi(base) + ' ';
    if (indexRegister != 0)
        result += 'I' + std::to_string(indexRegister);
    std::string typeName;
    std::string description;
    if (dataType != 0 && ioField.GetDatatypeString(dataType, typeName, description) && !typeName.empty())
        result.append(" ").append(typeName);
    // With width 100 the name loses characters from its end until it measures at most 90. The
    // empty test ends the loop when even one character is too wide, as with a width of 10 or less.
    if (width != 0)
        while (!name.empty() && context.GetTextWidth(name) > width - 10)
            name.pop_back();
    result.append(" ").append(text).append("\t").append(name).append(" ");
    return result;
}

std::string DBase::FormatYesNo(std::string_view yesText, std::string_view noText, bool flag)
{
    return std::string(flag ? yesText : noText);
}

std::string DBase::FormatYesNoText(bool flag)
{
    return LoadResString(flag ? kIdYes : kIdNo);
}
