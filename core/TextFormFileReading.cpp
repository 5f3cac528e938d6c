// Reading the text form: its lines split into sections, keys and values, and the values read.
#include "core/TextFormFile.h"

#include "core/TextFormFileParts.h"
#include "core/TextScan.h"

#include "platform/UserInteraction.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace TextFormFileParts;

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A line is blank when it holds nothing but its line end.
bool IsBlankLineText(std::string_view line)
{
    return line.empty() || line == "\r";
}

std::uint64_t Equal(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ (kOnes * std::uint8_t(c));
    return ~(((x & kLowBits) + kLowBits) | x) & ~kLowBits;
}

// The character of the lowest mark.
const char* FirstMarked(const char* word, std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return word + std::countr_zero(marks) / 8;
    else
        return word + std::countl_zero(marks) / 8;
}

// The first CR or LF from first on; last when there is none.
const char* FindLineEnd(const char* first, const char* last)
{
    for (; last - first >= 8; first += 8) {
        const std::uint64_t word = LoadWord(first);
        if (const std::uint64_t marks = Equal(word, '\n') | Equal(word, '\r'))
            return FirstMarked(first, marks);
    }
    while (first != last && *first != '\n' && *first != '\r')
        ++first;
    return first;
}

// The first character from first on that is not a blank or a tab (the indent's end).
const char* SkipIndent(const char* first, const char* last)
{
    for (; last - first >= 8; first += 8) {
        const std::uint64_t word = LoadWord(first);
        if (const std::uint64_t marks = ~(Equal(word, ' ') | Equal(word, '\t')) & ~kLowBits)
            return FirstMarked(first, marks);
    }
    while (first != last && IsBlankOrTab(*first))
        ++first;
    return first;
}

// The first '=', blank, tab, CR or LF from first on (a key's end, or the line's when it has no key).
const char* FindKeyOrLineEnd(const char* first, const char* last)
{
    for (; last - first >= 8; first += 8) {
        const std::uint64_t word = LoadWord(first);
        if (const std::uint64_t marks = Equal(word, '=') | Equal(word, ' ') | Equal(word, '\t') |
                                        Equal(word, '\n') | Equal(word, '\r'))
            return FirstMarked(first, marks);
    }
    while (first != last && *first != '=' && !IsBlankOrTab(*first) && *first != '\n' && *first != '\r')
        ++first;
    return first;
}

} // namespace

void TextFormFile::NoteReplacedValue(std::string_view saved) const
{
    m_report.NoteChanged(TextFormLoadReport::Change::ValueReplaced, m_lineNumber, m_line, saved);
}

bool TextFormFile::SeenKeys::AddProbing(const void* field, std::string_view key, std::string_view value)
{
    if (m_count >= m_room)
        Grow();
    for (std::size_t at = SlotOf(field);; at = (at + 1) & m_mask) {
        Slot& slot = m_slots[at];
        if (slot.generation != m_generation) {
            slot = {m_generation, field, key, value};
            ++m_count;
            return true;
        }
        if (slot.field == field && slot.key == key)
            return std::exchange(slot.value, value) == value;
    }
}

void TextFormFile::SeenKeys::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    m_room = m_slots.size() / 2;
    const std::uint32_t generation = m_generation;
    m_count = 0;
    for (const Slot& slot : old)
        if (slot.generation == generation)
            AddProbing(slot.field, slot.key, slot.value);
}

namespace {

#ifdef __SSE2__
// The characters among 16 that equal c, as the low 16 bits of a mask.
unsigned Marks16(__m128i chars, char c)
{
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, _mm_set1_epi8(c))));
}

// The line ends (CR or LF) among 16 characters.
unsigned LineEnds16(__m128i chars)
{
    return unsigned(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(chars, _mm_set1_epi8('\r')))));
}

// The blanks and control characters (up to ' ') among 16 characters.
unsigned Controls16(__m128i chars)
{
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chars, _mm_set1_epi8(' ')), chars)));
}
#endif

} // namespace

// The common lines, split without a call from one look at their indent and one to three at the 48
// characters from their first non-blank on: an entry "blanks key=value" with its indent within 32
// characters and its '=' among the first 16 from the key, a section line "blanks [[name]]" with its
// '[' among the first 16, and the blank line, each ending in a line feed. Sets the line's parts and
// gives its end; null for any other line (an indent of tabs, a key holding a blank or a control
// character, a tab after '=', a line ending in a carriage return ...), which ScanLine splits.
inline const char* TextFormFile::SplitCommonLine([[maybe_unused]] const char* begin, [[maybe_unused]] const char* end)
{
#ifdef __SSE2__
    if (end - begin < 80)
        return nullptr;
    std::uint32_t nonBlanks = ~Marks16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin)), ' ') & 0xFFFFu;
    int keyAt = 0;
    if (nonBlanks != 0) {
        keyAt = std::countr_zero(nonBlanks);
    } else {
        nonBlanks = ~Marks16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16)), ' ') & 0xFFFFu;
        if (nonBlanks == 0)
            return nullptr;
        keyAt = 16 + std::countr_zero(nonBlanks);
    }
    if (begin[keyAt] == '[')
        return keyAt < 16 ? SplitCommonSection(begin, keyAt) : nullptr;
    if (begin[0] == '\n') {
        m_parsed = ParsedLine{};
        return begin;
    }
    // The key: at least one character, none of them a blank or a control character, up to '='.
    const char* const key = begin + keyAt;
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    const std::uint32_t equals = Marks16(head, '=');
    if (equals == 0)
        return nullptr;
    const int equalAt = std::countr_zero(equals);
    if (equalAt == 0 || (Controls16(head) & ((1u << equalAt) - 1)) != 0 || key[equalAt + 1] == '\t')
        return nullptr;
    int endAt = 0;
    if (const std::uint32_t ends = LineEnds16(head) & (~0u << equalAt)) {
        endAt = std::countr_zero(ends);
    } else if (const std::uint32_t next = LineEnds16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16)))) {
        endAt = 16 + std::countr_zero(next);
    } else if (const std::uint32_t last = LineEnds16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 32)))) {
        endAt = 32 + std::countr_zero(last);
    } else {
        return nullptr;
    }
    const char* const lineEnd = key + endAt;
    if (*lineEnd != '\n')
        return nullptr;
    m_parsed.sectionDepth = 0;
    m_parsed.key = std::string_view(key, std::size_t(equalAt));
    m_parsed.value = std::string_view(key + equalAt + 1, std::size_t(endAt - equalAt - 1));
    return lineEnd;
#else
    return nullptr;
#endif
}

// The section line whose first '[' stands at bracketAt, as ScanLine reads it: the run of '[' is its
// depth, the name runs up to the first ']' (the rest of the line is not read); a name that is empty
// or not closed is damaged.
inline const char* TextFormFile::SplitCommonSection([[maybe_unused]] const char* begin, [[maybe_unused]] int bracketAt)
{
#ifdef __SSE2__
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
    const int nameAt = bracketAt + std::countr_one(Marks16(low, '[') >> bracketAt);
    if (nameAt >= 16)
        return nullptr;
    std::uint32_t ends = LineEnds16(low) & (~0u << nameAt);
    std::uint32_t closes = Marks16(low, ']');
    if (ends == 0) {
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16));
        ends = LineEnds16(high) << 16;
        closes |= Marks16(high, ']') << 16;
    }
    if (ends == 0)
        return nullptr;
    const int endAt = std::countr_zero(ends);
    if (begin[endAt] != '\n')
        return nullptr;
    const std::uint32_t namedCloses = closes & (~0u << nameAt) & ((1u << endAt) - 1);
    const int closeAt = namedCloses != 0 ? std::countr_zero(namedCloses) : endAt;
    m_parsed.sectionDepth = unsigned(nameAt - bracketAt);
    m_parsed.sectionName = std::string_view(begin + nameAt, std::size_t(closeAt - nameAt));
    m_parsed.damaged = closeAt == endAt || closeAt == nameAt;
    m_parsed.key = {};
    m_parsed.value.reset();
    return begin + endAt;
#else
    return nullptr;
#endif
}

// Most lines are split here without a call, and nothing more is done for them than the line
// needs. Any other line, and the end, take NextLineOfAnyKind.
bool TextFormFile::NextLine()
{
    const std::size_t start = m_cursor;
    const char* lineEnd = nullptr;
    if (!m_reading || start >= m_buffer.size() ||
        !(lineEnd = SplitCommonLine(m_buffer.data() + start, m_buffer.data() + m_buffer.size())))
        return NextLineOfAnyKind();
    m_line = std::string_view(m_buffer.data() + start, std::size_t(lineEnd - (m_buffer.data() + start)));
    m_lineStart = start;
    ++m_lineNumber;
    m_cursor = start + m_line.size() + 1;
    return !IsProgressDue() || ReportReadProgress();
}

bool TextFormFile::NextLineOfAnyKind()
{
    m_parsed = ParsedLine{};
    m_line = {};
    if (!m_reading || m_cursor >= m_buffer.size()) {
        m_end = true;
        return false;
    }
    m_lineStart = m_cursor;
    ++m_lineNumber;
    const char* const begin = m_buffer.data() + m_cursor;
    const char* const end = m_buffer.data() + m_buffer.size();
    // A line ends at its first CR or LF; the rest up to the LF is not read.
    const char* lineEnd = ScanLine(begin, end);
    m_line = std::string_view(begin, std::size_t(lineEnd - begin));
    if (lineEnd != end && *lineEnd == '\r') {
        const void* lineFeed = std::memchr(lineEnd, '\n', std::size_t(end - lineEnd));
        lineEnd = lineFeed ? static_cast<const char*>(lineFeed) : end;
    }
    m_cursor = lineEnd == end ? m_buffer.size() : std::size_t(lineEnd - m_buffer.data()) + 1;
    return !IsProgressDue() || ReportReadProgress();
}

bool TextFormFile::ReportReadProgress()
{
    m_linesSinceProgress = 0;
    m_nextProgress = m_lineStart + kProgressBytes;
    return ReportProgress(int(std::min<std::size_t>(m_lineStart, INT_MAX)));
}


// Each character is looked at once: the indent, then the key up to '=' or a blank, then the value
// up to the line end. Kept out of NextLine, which splits the common short entries itself.
[[gnu::noinline]] const char* TextFormFile::ScanLine(const char* begin, const char* end)
{
    // The blank line before each nested section has nothing to split.
    if (*begin == '\n' || *begin == '\r')
        return begin;
    const char* const start = SkipIndent(begin, end);
    if (start != end && *start == '[') {
        const char* const lineEnd = FindLineEnd(start, end);
        const char* name = start;
        while (name != lineEnd && *name == '[')
            ++name;
        const char* close = name;
        while (close != lineEnd && *close != ']')
            ++close;
        m_parsed.sectionDepth = unsigned(std::min<std::size_t>(std::size_t(name - start), UINT_MAX));
        m_parsed.sectionName = std::string_view(name, std::size_t(close - name));
        m_parsed.damaged = close == lineEnd || close == name;
        return lineEnd;
    }
    const char* const keyEnd = FindKeyOrLineEnd(start, end);
    const char* at = keyEnd;
    while (at != end && IsBlankOrTab(*at))
        ++at;
    if (at == end || *at != '=')
        return FindLineEnd(at, end);
    const char* value = at + 1;
    while (value != end && *value == '\t')
        ++value;
    const char* const lineEnd = FindLineEnd(value, end);
    if (keyEnd != start) {
        m_parsed.key = std::string_view(start, std::size_t(keyEnd - start));
        m_parsed.value = std::string_view(value, std::size_t(lineEnd - value));
    }
    return lineEnd;
}

std::string TextFormFile::GetSectionName() const
{
    return std::string(GetSectionNameView());
}

bool TextFormFile::IsDamagedSection() const
{
    return IsSection() && Parsed().damaged;
}

std::optional<std::string> TextFormFile::GetKey() const
{
    if (m_end || Parsed().key.empty())
        return std::nullopt;
    return std::string(Parsed().key);
}

bool TextFormFile::MatchLongNumberedKey(std::string_view key, std::string_view name, int repeatIndex)
{
    if (key.size() <= name.size() + 1 || key.compare(0, name.size(), name) != 0 || key[name.size()] != '_')
        return false;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, repeatIndex).ptr;
    return key.substr(name.size() + 1) == std::string_view(digits, std::size_t(end - digits));
}

bool TextFormFile::GetValue(std::string& value) const
{
    if (m_end || !Parsed().value)
        return false;
    value.assign(*Parsed().value);
    return true;
}

bool TextFormFile::ReadInt(std::int32_t& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    value = ScanSigned32(text).value_or(0);
    return true;
}

bool TextFormFile::ReadUShort(std::uint16_t& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    std::int32_t number = ScanSigned32(text).value_or(0);
    if (number == 0 && EqualsNoCase(*Parsed().value, "TRUE"))
        number = 1;
    value = number < 0 || number > 65535 ? 0 : std::uint16_t(number);
    return true;
}

bool TextFormFile::ReadULong(std::uint32_t& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    std::optional<std::uint32_t> number = ScanUnsigned32(text);
    if (number)
        value = *number;
    return number.has_value();
}

bool TextFormFile::ReadDouble(double& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    value = ScanDouble(text).value_or(0.0);
    return true;
}

bool TextFormFile::ReadWString(std::u16string& value) const
{
    if (m_end || !Parsed().value)
        return false;
    value.clear();
    std::string_view text = *Parsed().value;
    while (text.size() >= 4) {
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = HexDigit(text[i]);
            if (digit < 0)
                return true;
            unit = char16_t((unit << 4) | digit);
        }
        value.push_back(unit);
        text.remove_prefix(std::min<std::size_t>(5, text.size()));
    }
    return true;
}

void TextFormFile::SkipSection()
{
    while (NextLine() || !m_end) {
        if (IsSection() && GetSectionDepth() <= m_level + 1)
            return;
    }
}

std::string TextFormFile::CaptureSection()
{
    const std::size_t start = m_lineStart;
    SkipSection();
    return TextSince(start);
}

unsigned TextFormFile::BlankLinesBefore(std::size_t offset) const
{
    unsigned count = 0;
    std::string_view before = std::string_view(m_buffer).substr(0, offset);
    while (!before.empty() && before.back() == '\n') {
        before.remove_suffix(1);
        const std::size_t lineStart = before.rfind('\n') + 1;  // 0 when there is none before
        if (!IsBlankLineText(before.substr(lineStart)))
            break;
        ++count;
        before = before.substr(0, lineStart);
    }
    return count;
}

std::string TextFormFile::TextSince(std::size_t start) const
{
    std::size_t end = m_end ? m_buffer.size() : m_lineStart;
    // Without the blank lines at its end: the writer puts them back in front of what follows.
    while (end > start) {
        const std::size_t contentEnd = m_buffer[end - 1] == '\n' ? end - 1 : end;
        std::size_t begin = contentEnd;
        while (begin > start && m_buffer[begin - 1] != '\n')
            --begin;
        if (!IsBlankLineText(std::string_view(m_buffer).substr(begin, contentEnd - begin)))
            break;
        end = begin;
    }
    return m_buffer.substr(start, end - start);
}
