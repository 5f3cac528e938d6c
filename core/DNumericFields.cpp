/*
 * Converts numbers and switches between their stored value, their display text, the text-form file
 * and the binary archive. On a text-form read, the shared template lets the kind take the line by
 * its own rules, then compares the resulting value with the line and notes in the file a value
 * that was replaced. Display text that holds no number sets a numeric field to zero. Setting a
 * value does not check its range, so a caller that needs a valid value has to ask for that
 * separately. The storing and loading branches of a kind must keep the same width, or the archive
 * data after it is misread.
 */
#include "core/DNumericFields.h"

#include "core/Archive.h"
#include "core/FieldLineValue.h"
#include "core/TextFormFile.h"
#include "core/TextScan.h"
#include "platform/TextConversion.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

std::uint32_t ScanUnsignedOrZero(std::string_view text)
{
    return ScanUnsigned32(text).value_or(0);
}

std::int32_t ScanSignedOrZero(std::string_view text)
{
    return ScanSigned32(text).value_or(0);
}

double ScanDoubleOrZero(std::string_view text)
{
    return ScanDouble(text).value_or(0.0);
}

// Zero is valid only when the text holds a number; any other value by the range.
bool IsValidUnsignedText(const DRangedField<std::uint32_t>& field, std::string_view text)
{
    std::string_view rest = text;
    const std::optional<std::uint32_t> n = ScanUnsigned32(rest);
    if (n.value_or(0) != 0)
        return field.IsInRange(*n);
    return n.has_value() && field.IsInRange(0);
}

// Whether text is the value as it is written: an integer's decimal digits, without a leading zero,
// read in one pass rather than by writing the value and comparing.
template <typename T>
bool IsWrittenForm(std::string_view text, T value)
{
    std::size_t i = 0;
    std::uint64_t magnitude = std::uint64_t(value);
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) {
            if (text.empty() || text.front() != '-')
                return false;
            i = 1;
            // Widened to 64 bits before negating, because -2147483648 has no positive counterpart
            // in 32 bits; its magnitude 2147483648 then comes out exact.
            magnitude = std::uint64_t(-std::int64_t(value));
        }
    }
    const std::size_t digits = text.size() - i;
    // Ten digits are enough for 4294967295, the largest 32-bit value, and cannot overflow the
    // 64-bit sum. A lone "0" passes, while "007" is left for ReadsAs to judge.
    if (digits == 0 || digits > 10 || (text[i] == '0' && digits > 1))
        return false;
    std::uint64_t number = 0;
    for (; i < text.size(); ++i) {
        // A character below '0' wraps to a large unsigned number, so the single test against 9
        // refuses characters on both sides of the digits.
        const unsigned digit = unsigned(text[i] - '0');
        if (digit > 9)
            return false;
        number = number * 10 + digit;
    }
    return number == magnitude;
}

// Whether text is one number, and that number is value exactly.
template <typename T>
bool ReadsAs(std::string_view text, T value)
{
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first. The
    // end check below then demands that the number fill the rest: " +012" matches 12, but "12abc"
    // does not.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() && n == static_cast<long long>(value);
}

} // namespace

template <typename T>
bool DRangedField<T>::ReadText(const TextFormFile& file, int repeatIndex)
{
    if constexpr (std::is_floating_point_v<T>) {
        // Taken as DDouble::SetText takes it (DDouble is the one kind of this level, and no kind
        // derived from it reads otherwise), from the single reading that also tells whether the line
        // holds just that number: blanks before it are skipped either way.
        const std::optional<std::string_view> value = ValueOfFieldLine(*this, file, repeatIndex);
        if (!value)
            return false;
        std::string_view rest = *value;
        // "nan" reads as a double that is no number: it is taken as none.
        std::optional<double> number = ScanDouble(rest);
        if (number && std::isnan(*number))
            number.reset();
        m_value = number.value_or(0.0);
        // The scan has moved rest past the number. "1.5 mm" therefore stores 1.5 and is still
        // noted, because text remains after it.
        if (!number || !rest.empty())
            file.NoteReplacedValue(*GetTextFormValue());
        return true;
    } else {
        if (!DDataField::ReadText(file, repeatIndex))
            return false;
        const std::string_view text = *file.GetValueView();
        // The cheap digit comparison settles a line in its usual form; ReadsAs is tried only when
        // that fails. For a DUnsigned, "042" gives 42 and passes the second test, so nothing is
        // noted, while "70000" gives 0, fails both and is noted as replaced by 0.
        if (!IsWrittenForm(text, m_value) && !ReadsAs(text, m_value))
            file.NoteReplacedValue(*GetTextFormValue());
        return true;
    }
}

template <typename T>
std::optional<std::string> DRangedField<T>::GetTextFormValue() const
{
    if constexpr (std::is_floating_point_v<T>)
        return TextFormFile::FormatDouble(m_value);
    else
        return std::to_string(m_value);
}

template <typename T>
bool DRangedField<T>::WriteText(TextFormFile& file, int repeatIndex) const
{
    if constexpr (std::is_floating_point_v<T>)
        return file.WriteDouble(GetKeyView(), m_value, repeatIndex);
    else if constexpr (std::is_signed_v<T>)
        return file.WriteLong(GetKeyView(), m_value, repeatIndex);
    else
        return file.WriteULong(GetKeyView(), m_value, repeatIndex);
}

// The header declares these instantiations extern and the template's text-form methods are defined
// only here, so a new number type needs its own line in both places to link.
template class DRangedField<std::uint32_t>;
template class DRangedField<std::int32_t>;
template class DRangedField<double>;

std::string DUnsigned::GetText() const
{
    return std::to_string(GetValue());
}

void DUnsigned::SetText(std::string_view text)
{
    SetValue(ScanUnsignedOrZero(text));
}

void DUnsigned::Serialize(Archive& archive)
{
    if (archive.IsStoring())
        archive.WriteWord(std::uint16_t(GetValue()));
    else
        SetValue(archive.ReadWord());
}

bool DUnsigned::IsValidText(std::string_view text) const
{
    return IsValidUnsignedText(*this, text);
}

std::optional<std::uint32_t> DUnsigned::TextFormNumber(std::string_view value)
{
    // "TRUE" holds no number: it is looked for only when the text has none.
    std::string_view text = value;
    // The scan works on a copy, so value still holds the whole text for the comparison with
    // "TRUE".
    const std::optional<std::int32_t> number = ScanSigned32(text);
    if (!number && AnsiEqualsNoCase(value, "TRUE"))
        return 1;
    // "-1" and "70000" both end here with no result, which SetFromTextFormValue turns into 0 and
    // KeepsTextFormValue reports as not kept.
    if (!number || *number < 0 || std::uint32_t(*number) > kTextFormMax)
        return std::nullopt;
    return std::uint32_t(*number);
}

bool DUnsigned::KeepsTextFormValue(std::string_view value)
{
    return TextFormNumber(value).has_value();
}

bool DUnsigned::SetFromTextFormValue(std::string_view value)
{
    // A refused value is no failure: the field is reset to 0, whatever it held before, and the
    // read goes on.
    SetValue(TextFormNumber(value).value_or(0));
    return true;
}

std::string DUnsignedLong::GetText() const
{
    return std::to_string(GetValue());
}

void DUnsignedLong::SetText(std::string_view text)
{
    SetValue(ScanUnsignedOrZero(text));
}

void DUnsignedLong::Serialize(Archive& archive)
{
    if (archive.IsStoring())
        archive.WriteDWord(GetValue());
    else
        SetValue(archive.ReadDWord());
}

bool DUnsignedLong::IsValidText(std::string_view text) const
{
    return IsValidUnsignedText(*this, text);
}

bool DUnsignedLong::SetFromTextFormValue(std::string_view value)
{
    // Unlike DUnsigned, a text without a number leaves the earlier value in place, and the result
    // is still true.
    if (const std::optional<std::uint32_t> n = ScanUnsigned32(value))
        SetValue(*n);
    return true;
}

std::string DInteger::GetText() const
{
    return std::to_string(GetValue());
}

void DInteger::SetText(std::string_view text)
{
    SetValue(ScanSignedOrZero(text));
}

void DInteger::Serialize(Archive& archive)
{
    // The casts carry the bit pattern through the unsigned archive word: -1 is stored as
    // 0xFFFFFFFF and loads back as -1.
    if (archive.IsStoring())
        archive.WriteDWord(std::uint32_t(GetValue()));
    else
        SetValue(std::int32_t(archive.ReadDWord()));
}

bool DInteger::IsValidText(std::string_view text) const
{
    return IsInRange(ScanSignedOrZero(text));
}

std::string DDouble::GetText() const
{
    return FormatDoubleG(GetValue());
}

void DDouble::SetText(std::string_view text)
{
    SetValue(ScanDoubleOrZero(text));
}

void DDouble::Serialize(Archive& archive)
{
    if (archive.IsStoring())
        archive.WriteDouble(GetValue());
    else
        SetValue(archive.ReadDouble());
}

bool DDouble::IsValidText(std::string_view text) const
{
    const std::optional<double> x = ScanDouble(text);
    // A NaN fails both comparisons of the inherited range check, so it is not valid even with the
    // widest limits.
    return x && IsInRange(*x);
}

int DBoolean::SetValue(int n)
{
    // Keeping strictly 0 or 1 lets IsEqual compare the stored bytes directly and Serialize write
    // them as they are.
    m_value = n != 0 ? 1 : 0;
    return m_value;
}

bool DBoolean::IsEqual(const DDataField& other) const
{
    // The cast is unchecked: the caller must pass another DBoolean, here and in CopyFrom.
    return m_value == static_cast<const DBoolean&>(other).m_value;
}

void DBoolean::CopyFrom(const DDataField& other)
{
    m_value = static_cast<const DBoolean&>(other).m_value;
}

std::string DBoolean::GetText() const
{
    return m_value ? GetTrueText() : GetFalseText();
}

bool DBoolean::WriteText(TextFormFile& file, int repeatIndex) const
{
    return file.WriteEntry(GetKeyView(), m_value ? GetTrueText() : GetFalseText(), repeatIndex);
}

void DBoolean::SetText(std::string_view text)
{
    // Any other text gives false, "2" included, although SetValue(2) gives true.
    SetValue(AnsiEqualsNoCase(text, GetTrueText()) || AnsiEqualsNoCase(text, "On") || text == "1");
}

void DBoolean::Serialize(Archive& archive)
{
    if (archive.IsStoring())
        archive.WriteWord(m_value);
    else
        SetValue(archive.ReadWord() & 0xFF);  // any non-zero low byte is true
}
