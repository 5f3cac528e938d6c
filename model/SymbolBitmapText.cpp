/*
 * Turns an 8-bit indexed bitmap into keyed lines of hex text and back, in either of two encodings.
 * Both writers share one helper that cuts data into lines and puts each line's byte offset in its
 * key, so a reader can place a line from its key. Scan lines stand alone and are decoded without
 * state, whereas chunk lines need a reader object that gathers compressed bytes across calls and
 * unpacks them once the last has come. Chunk lines must therefore reach the same reader in the
 * order they were written.
 */
#include "model/SymbolBitmapText.h"

#include "core/CLzoBuffer.h"
#include "core/TextFormFile.h"
#include "raster/bitmap/DibToolkit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace SymbolBitmapText {

namespace {

constexpr std::size_t kLineBytes = 30;
constexpr std::size_t kMaxKey = 19;
// The two limits below are odd, so the last character is never half of a used pair: 199 characters
// give at most 99 bytes and 255 give 127. Lines written here need only 60.
constexpr std::size_t kScanLineChars = 199;
constexpr std::size_t kChunkLineChars = 255;

// The numbers of a key made with a prefix and "%u" fields separated by ","; as sscanf reads such a
// key, text after the last wanted number does not matter. Nothing when a number is missing or
// does not fit 32 bits.
template <std::size_t N>
std::optional<std::array<std::uint32_t, N>> ScanKey(std::string_view key, std::string_view prefix)
{
    // Prefixes may overlap: "Scanline5" also starts with "Sc", but the "a" that follows is no
    // digit, so the two-number scan fails and the key is not mistaken for a continuation line.
    if (!key.starts_with(prefix))
        return std::nullopt;
    key.remove_prefix(prefix.size());
    std::array<std::uint32_t, N> numbers{};
    for (std::size_t n = 0; n < N; ++n) {
        if (n > 0) {
            if (key.empty() || key.front() != ',')
                return std::nullopt;
            key.remove_prefix(1);
        }
        std::size_t digits = 0;
        std::uint64_t value = 0;
        while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') {
            value = value * 10 + std::uint64_t(key[digits] - '0');
            // Checked after each digit, so value is at most UINT32_MAX before the next
            // multiplication and the 64-bit arithmetic cannot wrap, however long the digit run is.
            if (value > UINT32_MAX)
                return std::nullopt;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        numbers[n] = std::uint32_t(value);
        key.remove_prefix(digits);
    }
    return numbers;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // A negative result marks a character that is no hex digit; DecodeHex stops there.
    return -1;
}

// The bytes of the value's leading digit pairs, from at most maxChars characters.
std::vector<std::uint8_t> DecodeHex(std::string_view value, std::size_t maxChars)
{
    value = value.substr(0, maxChars);
    std::vector<std::uint8_t> bytes;
    // An odd last character is dropped, and a bad pair ends the value but keeps what came before:
    // "0A1G22" gives the single byte 0x0A.
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const int high = HexDigit(value[i]), low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.push_back(std::uint8_t(high << 4 | low));
    }
    return bytes;
}

std::string EncodeHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

// The data as lines of at most 30 bytes: the first keyed by first, each further one by next with
// the offset of its first byte.
template <class FirstKey, class NextKey>
bool WriteDataLines(TextFormFile& file, std::span<const std::uint8_t> data, FirstKey first, NextKey next)
{
    bool written = true;
    // The test for offset 0 lets empty data still produce its first line, with an empty value. 70
    // bytes make three lines, at offsets 0, 30 and 60, the last holding 10 bytes.
    for (std::size_t offset = 0; offset == 0 || offset < data.size(); offset += kLineBytes) {
        const std::string key = offset == 0 ? first() : next(offset);
        written = file.WriteEntry(key, EncodeHex(data.subspan(offset, std::min(kLineBytes, data.size() - offset))));
        if (!written || data.empty())
            break;
    }
    return written;
}

// The 8-bit pixel array of a packed bitmap: rows from the bottom up, each padded to 4 bytes.
std::uint32_t ArrayStride(std::uint32_t width)
{
    return std::uint32_t(DibStride(width, 8));
}

} // namespace

LineKind Classify(std::string_view key)
{
    if (key.size() > kMaxKey)
        return LineKind::Field;
    if (ScanKey<1>(key, "Scanline") || ScanKey<2>(key, "Sc"))
        return LineKind::ScanLine;
    // One number is enough for a "CC," key to count as a chunk line here, though
    // ChunkReader::ReadLine wants two and answers false without them.
    if (ScanKey<1>(key, "CC,") || ScanKey<2>(key, "CS,"))
        return LineKind::Chunk;
    return LineKind::Field;
}

unsigned ScanLineBits(int colorCount)
{
    return colorCount <= 2 ? 1 : colorCount <= 16 ? 4 : 8;
}

bool WriteScanLines(TextFormFile& file, std::span<const std::uint8_t> dib, int colorCount)
{
    const std::uint32_t width = GetDibWidth(dib), height = GetDibHeight(dib);
    const unsigned bits = ScanLineBits(colorCount);
    const unsigned perByte = 8 / bits;
    // Rounded up so that a partly filled last byte is kept: 10 pixels at 1 bit take 2 bytes.
    std::vector<std::uint8_t> row((width + perByte - 1) / perByte);
    bool written = true;
    for (std::uint32_t y = 0; y < height && written; ++y) {
        // The row buffer is reused and the 1-bit and 4-bit cases only OR bits in, so pixels of the
        // previous row would show through without this.
        std::fill(row.begin(), row.end(), 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t index = GetDibPixel(dib, int(x), int(y));
            std::uint8_t& byte = row[x / perByte];
            // The leftmost pixel goes into the highest bits: at 1 bit, x = 3 sets 0x10; at 4 bits,
            // even x takes the high half. With 1 bit any index other than 0 is stored as 1.
            if (bits == 1)
                byte = std::uint8_t(byte | (index != 0 ? 0x80 >> (x % 8) : 0));
            else if (bits == 4)
                byte = std::uint8_t(byte | (x % 2 == 0 ? (index & 0x0F) << 4 : index & 0x0F));
            else
                byte = index;
        }
        written = WriteDataLines(
            file, row, [y] { return "Scanline" + std::to_string(y); },
            [y](std::size_t offset) { return "Sc" + std::to_string(y) + "," + std::to_string(offset); });
    }
    return written;
}

bool WriteChunks(TextFormFile& file, std::span<const std::uint8_t> dib)
{
    const std::uint32_t width = GetDibWidth(dib), height = GetDibHeight(dib);
    const std::uint32_t stride = ArrayStride(width);
    // Zero-filled so that the padding at the end of each row has a fixed value; the loop below
    // sets only the real pixels, turning the top row into the last one of the array.
    std::vector<std::uint8_t> pixels(std::size_t(stride) * height, 0);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            pixels[std::size_t(height - 1 - y) * stride + x] = GetDibPixel(dib, int(x), int(y));

    CLzoBuffer buffer(kChunkSize);
    bool written = true;
    // Chunks are cut by bytes without regard to rows: an array of 12000 bytes gives chunks of
    // 5000, 5000 and 2000.
    for (std::size_t start = 0, chunk = 0; start < pixels.size() && written; start += kChunkSize, ++chunk) {
        const std::size_t length = std::min(kChunkSize, pixels.size() - start);
        std::copy_n(pixels.begin() + std::ptrdiff_t(start), length, buffer.GetInput().begin());
        std::size_t compressed = 0;
        // A chunk that fails to compress or does not get smaller is written plain, and its "CS"
        // key then carries length 0, which is how the reader tells the two kinds apart.
        const bool shrinks = buffer.Compress(length, compressed) && compressed < length;
        const std::span<const std::uint8_t> plain = std::span<const std::uint8_t>(pixels).subspan(start, length);
        const std::span<const std::uint8_t> data = shrinks ? buffer.GetOutput().first(compressed) : plain;
        const std::string number = std::to_string(chunk);
        written = WriteDataLines(
            file, data, [&] { return "CS," + number + "," + std::to_string(shrinks ? compressed : 0); },
            [&](std::size_t offset) { return "CC," + number + "," + std::to_string(offset); });
    }
    return written;
}

bool ReadScanLine(std::string_view key, std::string_view value, std::span<std::uint8_t> dib, int colorCount)
{
    std::uint32_t row = 0, byteIndex = 0;
    if (const auto numbers = ScanKey<1>(key, "Scanline")) {
        row = (*numbers)[0];
    } else if (const auto pair = ScanKey<2>(key, "Sc")) {
        row = (*pair)[0];
        byteIndex = (*pair)[1];
    } else {
        return false;
    }
    const std::uint32_t width = GetDibWidth(dib), height = GetDibHeight(dib);
    // A row outside the bitmap still answers true, because the key was a scan line and has been
    // dealt with.
    if (row >= height)
        return true;
    const unsigned bits = ScanLineBits(colorCount);
    // The byte offset becomes a pixel position: byte 30 at 1 bit is x = 240. The 64-bit type keeps
    // a huge offset from wrapping back into the row.
    std::uint64_t x = std::uint64_t(byteIndex) * (8 / bits);
    for (std::uint8_t byte : DecodeHex(value, kScanLineChars)) {
        if (x >= width)
            break;
        for (unsigned i = 0; i < 8 / bits; ++i, ++x) {
            const unsigned shift = 8 - bits * (i + 1);
            const auto index = std::uint8_t((byte >> shift) & ((1u << bits) - 1));
            // The last byte may hold filler bits: at width 10 and 1 bit, the second byte covers x
            // 8 to 15 and only 8 and 9 are set.
            if (x < width)
                SetDibPixel(dib, int(x), int(row), index);
        }
    }
    return true;
}

// Defined here, where CLzoBuffer is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
ChunkReader::ChunkReader() = default;
ChunkReader::~ChunkReader() = default;

// Maps an offset in the bottom-up array to a pixel and drops row padding. With width 5, stride 8
// and height 4, offset 10 is x = 2 in the second row from the bottom, so y = 2; offset 13 is
// padding.
void ChunkReader::Place(std::span<std::uint8_t> dib, std::uint64_t arrayOffset, std::uint8_t byte) const
{
    const std::uint32_t width = GetDibWidth(dib), height = GetDibHeight(dib);
    const std::uint32_t stride = ArrayStride(width);
    if (stride == 0)
        return;
    const std::uint64_t rowFromBottom = arrayOffset / stride, x = arrayOffset % stride;
    if (rowFromBottom < height && x < width)
        SetDibPixel(dib, int(x), int(height - 1 - rowFromBottom), byte);
}

bool ChunkReader::ReadLine(std::string_view key, std::string_view value, std::span<std::uint8_t> dib)
{
    std::uint32_t offset = 0;
    // A "CS" line drops whatever was left of an unfinished chunk and then falls through to the
    // decoding below, since it also carries the chunk's first bytes at offset 0.
    if (const auto start = ScanKey<2>(key, "CS,")) {
        m_chunk = (*start)[0];
        m_compressedLength = (*start)[1];
        m_received = 0;
        m_buffer.reset();
        m_refused = m_compressedLength > CLzoBuffer::OutputSizeFor(kChunkSize);
        if (m_refused) {
            m_compressedLength = 0;
            return false;
        }
        // The buffer exists exactly while m_compressedLength is not 0; the code below relies on
        // this when it uses m_buffer without a test.
        if (m_compressedLength != 0)
            m_buffer = std::make_unique<CLzoBuffer>(kChunkSize);
    } else if (const auto next = ScanKey<2>(key, "CC,")) {
        // Further lines of a refused chunk count as handled but change nothing; a line with
        // another chunk number ends the refusal.
        if (m_refused && (*next)[0] == m_chunk)
            return true;
        m_refused = false;
        m_chunk = (*next)[0];
        offset = (*next)[1];
        if (m_compressedLength != 0 && offset != m_received) {
            // A gap in the compressed data: the rest of the chunk is taken as plain bytes.
            m_buffer.reset();
            m_compressedLength = 0;
        }
    } else {
        return false;
    }

    const std::vector<std::uint8_t> bytes = DecodeHex(value, kChunkLineChars);
    if (m_compressedLength != 0) {
        const std::span<std::uint8_t> data = m_buffer->GetOutput().first(m_compressedLength);
        for (std::size_t i = 0; i < bytes.size() && offset + i < data.size(); ++i, ++m_received)
            data[offset + i] = bytes[i];
        // The bitmap stays untouched until all compressed bytes are in: a length of 70 is complete
        // after the lines at offsets 0, 30 and 60.
        if (m_received >= m_compressedLength)
            Finish(dib);
        return true;
    }
    // Plain bytes go straight to their place in the whole array: chunk 2 at offset 30 starts at
    // 10030.
    const std::uint64_t base = std::uint64_t(m_chunk) * kChunkSize + offset;
    const std::uint64_t arraySize = std::uint64_t(ArrayStride(GetDibWidth(dib))) * GetDibHeight(dib);
    for (std::size_t i = 0; i < bytes.size() && base + i < arraySize; ++i, ++m_received)
        Place(dib, base + i, bytes[i]);
    return true;
}

// Unpacks from the buffer's output side into its input side, the reverse of writing. If
// decompression fails, the chunk's pixels keep their old values; either way the buffer is released
// and the compressed state ends.
void ChunkReader::Finish(std::span<std::uint8_t> dib)
{
    std::size_t length = 0;
    if (m_buffer->Decompress(m_compressedLength, length)) {
        const std::span<const std::uint8_t> pixels = m_buffer->GetInput().first(std::min(length, kChunkSize));
        const std::uint64_t base = std::uint64_t(m_chunk) * kChunkSize;
        const std::uint64_t arraySize = std::uint64_t(ArrayStride(GetDibWidth(dib))) * GetDibHeight(dib);
        for (std::size_t i = 0; i < pixels.size() && base + i < arraySize; ++i)
            Place(dib, base + i, pixels[i]);
    }
    m_buffer.reset();
    m_compressedLength = 0;
}

} // namespace SymbolBitmapText
