/*
 * Turns graphic objects into transfer records and back by walking tables of rows, and uses the
 * same key lookup to set defaults and count sizes. The writer takes each row's value straight from
 * the object and puts it into the message, comparing differential rows with a reference object.
 * The reader works in two passes: it first parses the fields into temporary slots, then stores the
 * rectangle, and after that the keyed fields, because some of those are measured from the new
 * position. Writer and reader skip the same rows on models without scalable fonts, so the field
 * order of a table must suit both directions.
 */
#include "adapters/graphics/GrRecord.h"

#include "adapters/core/TObject.h"
#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/DFFont.h"
#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "core/FieldChecks.h"
#include "core/FontSize.h"
#include "core/NumberFormat.h"
#include "model/DGrDynText.h"
#include "model/DGrObject.h"
#include "model/TransferValues.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <optional>

namespace {

// The value of "Pattern" that makes a Dashed row carry 1; any other value, or a missing field,
// gives 0.
constexpr std::uint32_t kDashed = 2;
constexpr std::int64_t kNoBackground = 254;

// Relies on the order of GrSource: the scalable sources must stay contiguous from ScalableRight to
// StyleByte. A source inserted between them would vanish from records on models without scalable
// fonts.
bool IsScalableOnly(GrSource source)
{
    return source >= GrSource::ScalableRight && source <= GrSource::StyleByte;
}

// Null when the object has no "Font" field or when that field is not a DFFont, so callers test the
// result before use.
const DFFont* FontOf(const DGrObject& object)
{
    return dynamic_cast<const DFFont*>(GrFieldOfKey(object, "Font"));
}

// A ranged double keeps its fraction; any other field goes through its integer value, and a
// missing one counts as 0. The writer uses this on both sides of a differential comparison, so the
// two are converted alike.
double DoubleOf(const DDataField* field)
{
    if (const auto* number = dynamic_cast<const DRangedField<double>*>(field))
        return number->GetValue();
    return field ? double(FieldValue(*field)) : 0;
}

// Also an order-dependent range of GrSource. The reader uses these enumerators directly as indexes
// into an array of EndY + 1 entries, so a new geometry source has to lie between X and EndY.
bool IsGeometry(GrSource source)
{
    return source >= GrSource::X && source <= GrSource::EndY;
}

// Gives the number a row carries, 0 where the object lacks the field. The writer calls it for the
// object and again for the reference, so a differential row compares two values derived in the
// same way.
std::int64_t SourceValue(const Terminal& terminal, const DGrObject& object, const GrRecordField& row)
{
    GrPoint start, end;
    // The corners are fetched just for the four line sources; the other cases never look at start
    // and end.
    if (row.source >= GrSource::StartX && row.source <= GrSource::EndY)
        object.GetCorners(start, end);
    switch (row.source) {
    case GrSource::X: return object.GetX();
    case GrSource::Y: return object.GetY();
    case GrSource::Right: return object.GetRight();
    case GrSource::Bottom: return object.GetBottom();
    // The lower bound keeps a one-pixel object from travelling with a half size of 0: width 1
    // gives 1 / 2 = 0, raised to 1.
    case GrSource::HalfWidth: return std::max(object.GetWidth() / 2, 1);
    case GrSource::HalfHeight: return std::max(object.GetHeight() / 2, 1);
    // Widened to 64 bits before the addition so that two large coordinates cannot overflow. The
    // division drops the half: x 10 and right 19 give 29 / 2 = 14.
    case GrSource::CentreX: return (std::int64_t(object.GetX()) + object.GetRight()) / 2;
    case GrSource::CentreY: return (std::int64_t(object.GetY()) + object.GetBottom()) / 2;
    case GrSource::XLess1: return std::int64_t(object.GetX()) - 1;
    case GrSource::YLess1: return std::int64_t(object.GetY()) - 1;
    case GrSource::StartX: return start.x;
    case GrSource::StartY: return start.y;
    case GrSource::EndX: return end.x;
    case GrSource::EndY: return end.y;
    case GrSource::Dashed: {
        const DDataField* pattern = GrFieldOfKey(object, "Pattern");
        return pattern && FieldValue(*pattern) == kDashed ? 1 : 0;
    }
    case GrSource::IOType: {
        const auto* io = dynamic_cast<const DIOValue*>(GrFieldOfKey(object, row.key));
        return io ? GetIOTypeCode(terminal, *io) : 0;
    }
    case GrSource::Field: {
        const DDataField* field = GrFieldOfKey(object, row.key);
        const std::int64_t value = field ? FieldValue(*field) : 0;
        // Without a code map the field's value travels unchanged.
        return row.codes ? row.codes->ToCode(value) : value;
    }
    case GrSource::SizeRight:
    case GrSource::SizeBottom: {
        const bool right = row.source == GrSource::SizeRight;
        const DDataField* size = GrFieldOfKey(object, right ? "xSize" : "ySize");
        const std::int64_t stored = size ? FieldValue(*size) : 0;
        // Turns a stored size into an edge: x 10 and size 5 give 14. A stored 0 bypasses the sum
        // and stays 0 wherever the object lies, which lets the reader tell it from a real edge.
        return stored == 0 ? 0 : (right ? object.GetX() : object.GetY()) + stored - 1;
    }
    case GrSource::HexText: {
        const DDataField* field = GrFieldOfKey(object, row.key);
        const std::string text = field ? field->GetText() : std::string();
        // Counts the leading hexadecimal digits, four at most, so that parsing stops at the first
        // other character: "12G4" is parsed over two digits. The cast is needed because isxdigit
        // is undefined for negative char values.
        std::size_t digits = 0;
        while (digits < 4 && digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        return ParseHexN(text, digits);
    }
    case GrSource::FontCode: {
        const DFFont* font = FontOf(object);
        if (!font)
            return 0;
        return terminal.GetFontIndex(FontSize(int(font->GetWidth()), int(font->GetHeight()), font->GetSizeText()));
    }
    case GrSource::AdjustCode: {
        const DDataField* adjust = GrFieldOfKey(object, "Adjust");
        return adjust ? AdjustToTransferCode(std::uint32_t(FieldValue(*adjust)), true) : 0;
    }
    case GrSource::CharCount: {
        const auto* text = dynamic_cast<const DGrDynText*>(&object);
        return text ? text->GetCharCount() : 0;
    }
    case GrSource::One: return 1;
    case GrSource::BgColorOr254: {
        const DDataField* colour = GrFieldOfKey(object, "BgColor");
        // A colour field that exists but does not apply on the model is treated like a missing
        // one.
        return colour && colour->IsAvailable() ? FieldValue(*colour) : kNoBackground;
    }
    case GrSource::ScalableRight: return object.GetRight();
    case GrSource::ScalableBottom: return object.GetBottom();
    case GrSource::StyleByte: {
        const DFFont* font = FontOf(object);
        return font ? font->PackStyle() : 0;
    }
    // None of these rows takes a number from the object. The writer handles Reserved and Computed
    // before it would come here; the two zero sources get their 0 from the return below.
    case GrSource::Zero:
    case GrSource::ScalableZero:
    case GrSource::Reserved:
    case GrSource::Computed: break;
    }
    return 0;
}

// Whether a differential field compares the texts of its key's field rather than its value.
bool ComparesText(const GrRecordField& row)
{
    // Different addresses can share a type code, since 16 and 32 both give 2. Comparing the codes
    // would send an empty type field beside a changed address, so the address texts decide
    // instead.
    return row.form == GrForm::Text || row.source == GrSource::IOType || row.source == GrSource::HexText;
}

// The special field classes are tried first because their transfer text differs from what GetText
// gives: an address is converted for the terminal and a multi-language text yields its index text.
// A missing field gives an empty string.
std::string SourceText(const Terminal& terminal, const DGrObject& object, const GrRecordField& row)
{
    const DDataField* field = GrFieldOfKey(object, row.key);
    if (const auto* io = dynamic_cast<const DIOValue*>(field))
        return IOToTransferText(terminal, *io);
    if (const auto* text = dynamic_cast<const DMultiLangString*>(field))
        return text->GetIndexText();
    return field ? field->GetText() : std::string();
}

// One field as it was read: absent when empty or missing and the reader keeps what the object holds.
struct Got
{
    // At most one of the three is set, chosen by the row's form: text for Text, number for Double,
    // value for the integer forms. The storing pass tests which one is present.
    std::optional<std::int64_t> value;
    std::optional<std::string> text;
    std::optional<double> number;
};

// The rectangle from the geometry fields that came, in the order the terminal families store it.
void StoreGeometry(DGrObject& object, const std::optional<std::int64_t> (&at)[int(GrSource::EndY) + 1],
                   const GrReadRule& rule)
{
    auto get = [&](GrSource source) { return at[int(source)]; };
    // One line end point is enough to take this path, which ignores the other geometry rows.
    // Coordinates that did not come are filled from the object's present corners, so a partial
    // record moves just the ends it names.
    if (get(GrSource::StartX) || get(GrSource::StartY) || get(GrSource::EndX) || get(GrSource::EndY)) {
        GrPoint start, end;
        object.GetCorners(start, end);
        start = {std::int32_t(get(GrSource::StartX).value_or(start.x)), std::int32_t(get(GrSource::StartY).value_or(start.y))};
        end = {std::int32_t(get(GrSource::EndX).value_or(end.x)), std::int32_t(get(GrSource::EndY).value_or(end.y))};
        object.SetCorners(start, end);
        return;
    }
    const std::int64_t odd = rule.oddHalves ? 1 : 0;
    const std::optional<std::int64_t> halfWidth = get(GrSource::HalfWidth);
    const std::optional<std::int64_t> halfHeight = get(GrSource::HalfHeight);
    // Rebuilds the top edge from the centre: centre 14 and half height 5 give 14 - 5 + 1 = 10. If
    // no half height came, half the object's present height stands in, so this must run before the
    // height is changed below.
    if (auto centre = get(GrSource::CentreY))
        object.SetY(std::int32_t(*centre - halfHeight.value_or(object.GetHeight() / 2) + 1));
    if (auto centre = get(GrSource::CentreX))
        object.SetX(std::int32_t(*centre - halfWidth.value_or(object.GetWidth() / 2) + 1));
    if (auto x = get(GrSource::X))
        object.SetX(std::int32_t(*x));
    if (auto x = get(GrSource::XLess1))
        object.SetX(std::int32_t(*x + 1));
    if (auto y = get(GrSource::Y))
        object.SetY(std::int32_t(*y));
    if (auto y = get(GrSource::YLess1))
        object.SetY(std::int32_t(*y + 1));
    // Far edges come after the position and sizes come last, so each step works on what the
    // earlier ones left in the object.
    if (auto right = get(GrSource::Right))
        object.SetRight(std::int32_t(*right));
    if (auto bottom = get(GrSource::Bottom))
        object.SetBottom(std::int32_t(*bottom));
    // A half size of 5 becomes 11 under oddHalves and 10 otherwise. The halving on the write side
    // loses the lowest bit, so the rule has to supply it.
    if (halfHeight)
        object.SetHeight(std::int32_t(2 * *halfHeight + odd));
    if (halfWidth)
        object.SetWidth(std::int32_t(2 * *halfWidth + odd));
}

// Data types of the controller drivers and the codes graphic records carry for them.
struct IOTypeRow
{
    std::uint32_t dataType;
    int code;
};
// Both lookups scan from the front and stop at the first match. Code 2 stands for 16 and 32, so on
// the way back it gives 16; swapping those two rows would change what an upload restores.
constexpr IOTypeRow kIOTypeCodes[] = {{8, 1}, {16, 2}, {32, 2}, {64, 3}, {128, 7}, {256, 8}};

} // namespace

// The first matching pair wins, so the order of the pairs matters if a value is listed twice.
std::int32_t GrCodeMap::ToCode(std::int64_t value) const
{
    for (const GrCodePair& pair : pairs)
        if (pair.value == value)
            return pair.code;
    return otherCode;
}

// Several values may share a code; reading then gives the value of the first pair with that code.
std::int32_t GrCodeMap::ToValue(std::int64_t code) const
{
    for (const GrCodePair& pair : pairs)
        if (pair.code == code)
            return pair.value;
    return otherValue;
}

int GetIOTypeCode(const Terminal& terminal, const DIOValue& io)
{
    if (terminal.UsesFormattedIO() || io.IsEmpty())
        return 0;
    const std::uint32_t dataType = io.GetDataType();
    for (const IOTypeRow& row : kIOTypeCodes)
        if (row.dataType == dataType)
            return row.code;
    return 0;
}

// Just the low four bits of the code are looked up: 18 is taken as 2 and sets data type 16. A code
// without a row leaves the address's data type as it was.
int SetIOTypeFromCode(const Terminal& terminal, DIOValue& io, int code)
{
    if (terminal.UsesFormattedIO() || io.IsEmpty())
        return 1;
    for (const IOTypeRow& row : kIOTypeCodes)
        if (row.code == (code & 15)) {
            io.SetDataType(row.dataType);
            break;
        }
    return 1;
}

// An object type whose handler is absent or is not a TObject gives an empty tag rather than an
// error.
std::string GetRecordTagOfObject(Terminal& terminal, const DBase& object)
{
    auto* adapter = dynamic_cast<TObject*>(terminal.GetObjectHandler(object.GetType()));
    return adapter ? adapter->GetRecordTag(object) : std::string();
}

// Walks the class levels from 0 until no enumerator comes back, and within a level the indexes
// until the enumerator refuses one. The first field with the key wins, so a key repeated at a
// later level is not reached. Each call is a fresh linear search.
DDataField* GrFieldOfKey(const DBase& object, std::string_view key)
{
    // The enumerator wants a mutable object, so constness is cast away here. The returned pointer
    // is writable even for a const object; callers that only read keep it as a pointer to const.
    auto& target = const_cast<DBase&>(object);
    for (int level = 0; FieldEnumerator fields = object.GetFieldEnumerator(level); ++level)
        for (int index = 0;; ++index) {
            FieldRef ref;
            if (!fields(target, index, ref))
                break;
            if (ref.field && key == ref.field->GetKeyName())
                return ref.field;
        }
    return nullptr;
}

double GrNumberOfKey(const DBase& object, std::string_view key)
{
    const DDataField* field = GrFieldOfKey(object, key);
    if (!field)
        return 0;
    if (const auto* number = dynamic_cast<const DDouble*>(field))
        return number->GetValue();
    return double(FieldValue(*field));
}

// The order of the branches matters: reserved, real and computed rows are settled first, then rows
// that compare texts, and what remains is written as a number. Computed rows are sent in full even
// when marked differential, because the reference has no computed values to compare with.
int WriteGrRecord(TransferMessage& message, const Terminal& terminal, DGrObject& object,
                  std::span<const GrRecordField> record, DGrObject* reference, std::span<const std::int64_t> computed)
{
    const bool scalable = terminal.HasScalableFonts();
    for (const GrRecordField& row : record) {
        // A skipped row puts nothing into the message, not even an empty field, so later fields
        // move up. The reader makes the same test to stay in step.
        if (IsScalableOnly(row.source) && !scalable)
            continue;
        int written = 0;
        if (row.source == GrSource::Reserved) {
            written = message.PutEmptyField();
        } else if (row.form == GrForm::Double) {
            const double value = DoubleOf(GrFieldOfKey(object, row.key));
            // The comparison is exact, without a tolerance, so the smallest difference sends the
            // number.
            written = row.differential && reference && value == DoubleOf(GrFieldOfKey(*reference, row.key))
                          ? message.PutEmptyField()
                          : message.PutDouble(value);
        } else if (row.source == GrSource::Computed) {
            // A slot beyond the values passed in is written as 0.
            const std::int64_t value = row.slot < computed.size() ? computed[row.slot] : 0;
            written = row.form == GrForm::Unsigned ? message.PutUShort(std::uint32_t(value))
                                                   : message.PutShort(std::int32_t(value));
        } else if (row.differential && reference && ComparesText(row) &&
                   SourceText(terminal, object, row) == SourceText(terminal, *reference, row)) {
            written = message.PutEmptyField();
        } else if (row.form == GrForm::Text) {
            written = message.PutString(SourceText(terminal, object, row));
        } else {
            const std::int64_t value = SourceValue(terminal, object, row);
            // Rows that compare texts reach this point only when the texts differ or there is
            // nothing to compare with. They are excluded here so that equal codes from different
            // addresses are still sent.
            if (row.differential && reference && !ComparesText(row) && value == SourceValue(terminal, *reference, row))
                written = message.PutEmptyField();
            else if (row.form == GrForm::Signed)
                written = message.PutShort(std::int32_t(value));
            else
                written = message.PutUShort(std::uint32_t(value));
        }
        // Fields already put stay in the message; discarding a partial record is left to the
        // caller.
        if (!written)
            return 0;
    }
    return 1;
}

// The first pass consumes and parses the fields in table order, the second stores them. Keeping
// them apart lets the whole rectangle be set before any field that depends on it.
void ReadGrRecord(TransferMessage& message, const Terminal& terminal, DGrObject& object,
                  std::span<const GrRecordField> record, const GrReadRule& rule, int& read,
                  std::span<std::int64_t> computed)
{
    read = 1;
    const bool scalable = terminal.HasScalableFonts();
    std::optional<std::int64_t> geometry[int(GrSource::EndY) + 1];
    std::vector<Got> got(record.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        const GrRecordField& row = record[i];
        if (IsScalableOnly(row.source) && !scalable)
            continue;
        std::string text;
        const int ok = message.GetField(text);
        // The limit counts table rows, including those skipped for lack of scalable fonts. The
        // field has already been fetched at this point, so a failed read does not stop later ones
        // from being tried.
        if (rule.countedReads < 0 || int(i) < rule.countedReads)
            read = read && ok;
        // With keepsEmpty the slot stays unset and the second pass leaves the object's value
        // alone. Otherwise the empty text runs on through the parsing below and becomes an empty
        // string or 0.
        const bool empty = !ok || message.WasFieldEmpty() || text.empty();
        if (empty && rule.keepsEmpty)
            continue;
        if (row.form == GrForm::Text) {
            got[i].text = text;
            continue;
        }
        if (row.form == GrForm::Double) {
            double number = 0;
            // Parsing does not depend on the locale and accepts a leading number, so "2.5x" gives
            // 2.5. Text that does not start with a number gives 0.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            got[i].number = error == std::errc() ? number : 0;
            continue;
        }
        // Numbers as the terminal writes them: an optional '-' and decimal digits.
        std::int64_t value = 0;
        // The sign is set aside and applied at the end: "-12" collects 12 and stores -12.
        // Collection stops at the first character that is not a digit, so "12x" gives 12 and a
        // text without digits gives 0.
        const bool negative = !text.empty() && text[0] == '-';
        for (std::size_t c = negative ? 1 : 0; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
            value = value * 10 + (text[c] - '0');
        got[i].value = negative ? -value : value;
        if (IsGeometry(row.source))
            geometry[int(row.source)] = got[i].value;
    }
    // Must come before the second pass: the SizeRight and SizeBottom rows subtract the object's
    // position, which has to be the one just read.
    StoreGeometry(object, geometry, rule);
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    auto* font = dynamic_cast<DFFont*>(GrFieldOfKey(object, "Font"));
    for (std::size_t i = 0; i < record.size(); ++i) {
        const GrRecordField& row = record[i];
        // Rows such as the geometry ones have no key, and a string_view must not be built from a
        // null pointer.
        DDataField* field = row.key ? GrFieldOfKey(object, row.key) : nullptr;
        switch (row.source) {
        case GrSource::Field:
            // The special classes come before the general SetText and SetFieldValue, so that an
            // address is converted back from its transfer form and a multi-language text is stored
            // as index text. Each branch also needs the slot its form fills, so an unset slot
            // changes nothing.
            if (auto* io = dynamic_cast<DIOValue*>(field); io && got[i].text)
                io->SetText(TransferTextToIO(*got[i].text));
            else if (auto* text = dynamic_cast<DMultiLangString*>(field); text && got[i].text)
                text->AssignIndexText(*got[i].text);
            else if (auto* number = dynamic_cast<DRangedField<double>*>(field); number && got[i].number)
                number->SetValue(*got[i].number);
            else if (field && got[i].text)
                field->SetText(*got[i].text);
            else if (field && got[i].value)
                SetFieldValue(*field, row.codes ? row.codes->ToValue(*got[i].value) : *got[i].value);
            break;
        case GrSource::Computed:
            if (got[i].value && row.slot < computed.size())
                computed[row.slot] = *got[i].value;
            break;
        case GrSource::SizeRight:
        case GrSource::SizeBottom:
            // The reverse of the written edge: with x at 10, edge 14 gives size 14 - 10 + 1 = 5.
            // An edge of 0 is stored as size 0 without the subtraction.
            if (const bool right = row.source == GrSource::SizeRight; got[i].value) {
                const std::int64_t start = right ? object.GetX() : object.GetY();
                if (DDataField* size = GrFieldOfKey(object, right ? "xSize" : "ySize"))
                    SetFieldValue(*size, *got[i].value == 0 ? 0 : *got[i].value - start + 1);
            }
            break;
        case GrSource::HexText:
            if (field && got[i].value)
                field->SetText(FormatHexFixed(std::uint32_t(*got[i].value) & 0xFFFF, 4));
            break;
        case GrSource::FontCode:
            if (font && got[i].value)
                if (const std::string size = terminal.GetFontName(int(*got[i].value)); !size.empty())
                    font->SetSize(size);
            break;
        case GrSource::AdjustCode:
            if (auto* adjust = dynamic_cast<DEnumerated*>(GrFieldOfKey(object, "Adjust")); adjust && got[i].value)
                TransferCodeToAdjust(int(*got[i].value), *adjust, true);
            break;
        case GrSource::BgColorOr254:
            if (DDataField* colour = GrFieldOfKey(object, "BgColor"); colour && got[i].value)
                SetFieldValue(*colour, *got[i].value);
            break;
        case GrSource::StyleByte:
            if (font && got[i].value)
                font->UnpackStyle(std::uint8_t(*got[i].value));
            break;
        // The edges are held until the loop has ended, so the font rows are stored before the font
        // is asked whether it is resizable, wherever they stand in the table. On models without
        // scalable fonts both edges stay 0 and the rectangle is left alone.
        case GrSource::ScalableRight: right = got[i].value.value_or(0); break;
        case GrSource::ScalableBottom: bottom = got[i].value.value_or(0); break;
        case GrSource::Dashed:
            if (auto* pattern = dynamic_cast<DEnumerated*>(GrFieldOfKey(object, "Pattern")); pattern && got[i].value)
                TransferCodeToPattern(int(*got[i].value), *pattern);
            break;
        case GrSource::IOType:
            if (auto* io = dynamic_cast<DIOValue*>(field); io && got[i].value)
                SetIOTypeFromCode(terminal, *io, int(*got[i].value));
            break;
        // Geometry rows are already stored; the constant, reserved and character count rows carry
        // nothing to put back.
        default: break;
        }
    }
    // A text in the resizable font takes the size its edges give.
    if (right != 0 && bottom != 0 && font && font->IsResizable())
        object.SetRect(GrRect(object.GetX(), object.GetY(), std::int32_t(right), std::int32_t(bottom)));
}

// Keys the object does not have are passed over, so a table may name fields that some objects
// lack.
void ApplyGrDefaults(DBase& object, const Terminal& terminal, std::span<const GrDefault> defaults)
{
    const DefaultColors colours = terminal.GetDefaultColors();
    for (const GrDefault& row : defaults) {
        DDataField* field = GrFieldOfKey(object, row.key);
        if (!field)
            continue;
        std::int32_t value = row.value;
        // The values -1 to -7 are taken by the colour placeholders, so a row cannot use them as
        // literal defaults. Other values go to the field as they are.
        switch (value) {
        case kDefaultFgColor: value = terminal.GetDefaultFgColor(); break;
        case kDefaultBgColor: value = colours.background; break;
        case kDefaultOnColor: value = colours.digitalFill1; break;
        case kDefaultOffColor: value = colours.digitalFill2; break;
        case kDefaultFillColor: value = colours.bar; break;
        case kDefaultNeedleColor: value = colours.meter; break;
        case kDefaultButtonColor: value = colours.slider; break;
        default: break;
        }
        // An address field is cleared whatever number its row gives.
        if (auto* io = dynamic_cast<DIOValue*>(field))
            io->SetText("");
        else
            SetFieldValue(*field, value);
    }
}

// CountGrSize adds the two overheads itself, so adding this result to its total would count them
// twice.
std::uint32_t GrRecordOverhead(const Terminal& terminal)
{
    const bool dynamics = terminal.HasAdapterKind(AdapterKind::DigitalProperty);
    return std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2() + (dynamics ? 2 : 0));
}

// With a position size of 2 and one differing coordinate, the total is 1 + 3 + the two overheads +
// 1. A field missing from either object costs nothing.
std::uint32_t CountGrSize(const Terminal& terminal, const DBase& object, const DBase& reference,
                          std::span<const GrCost> costs, std::uint32_t dynamicsCost)
{
    std::uint32_t size = 1;
    for (const GrCost& cost : costs) {
        const DDataField* field = GrFieldOfKey(object, cost.key);
        const DDataField* other = GrFieldOfKey(reference, cost.key);
        // Fields are compared by their text, which works alike for numbers, choices and addresses.
        // One that does not apply on the model is free even when it differs.
        if (!field || !other || !field->IsAvailable() || field->GetText() == other->GetText())
            continue;
        switch (cost.unit) {
        case GrCostUnit::Coordinate: size += std::uint32_t(terminal.GetPositionSize()) + 1; break;
        case GrCostUnit::IOReference: size += std::uint32_t(terminal.GetIOReferenceSize()) + 1; break;
        case GrCostUnit::Color: size += std::uint32_t(terminal.GetColorSize()) + 1; break;
        case GrCostUnit::Small: size += 2; break;
        case GrCostUnit::Word: size += 3; break;
        case GrCostUnit::Number: size += 5; break;
        case GrCostUnit::Text: {
            const auto* text = dynamic_cast<const DMultiLangString*>(field);
            // The length is that of the index text where the field is multi-language, otherwise of
            // its plain text: four characters cost 4 + 3 = 7 bytes, given one byte per character.
            size += std::uint32_t((text ? text->GetIndexText() : field->GetText()).size()) + 3;
            break;
        }
        }
    }
    const DFuncContainer* functions = object.GetFuncContainer();
    // A flat cost, charged once however many functions the object has and without looking at the
    // reference.
    if (dynamicsCost && terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount())
        size += dynamicsCost;
    return size + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2()) + 1;
}

// The character count is charged whenever it is non-zero, not compared with the reference. With a
// position size of 2, a changed width, a changed style and 8 characters cost 3 + 2 + 2 = 7.
std::uint32_t CountScalableSize(const Terminal& terminal, const DGrObject& object, const DGrObject& reference,
                                std::uint32_t charCount)
{
    if (!terminal.HasScalableFonts())
        return 0;
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    const DFFont* font = FontOf(object);
    const DFFont* other = FontOf(reference);
    std::uint32_t size = 0;
    size += object.GetWidth() != reference.GetWidth() ? coordinate : 0;
    size += object.GetHeight() != reference.GetHeight() ? coordinate : 0;
    // The style is compared only when both objects have a font; otherwise it adds nothing.
    size += font && other && font->PackStyle() != other->PackStyle() ? 2 : 0;
    return size + (charCount != 0 ? 2 : 0);
}
