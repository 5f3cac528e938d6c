/*
 * Converts symbols to and from the terminal's symbol record and supplies the per-family rules
 * around it: used fields, checks, defaults and memory size. A constant Variant row selects the
 * behaviour, and its encoding picks one of three pixel writers and readers. WriteFields and
 * ReadFields handle one frame a call: sequence number 0 starts a record with its header, and later
 * calls resume from the SymbolRecordStream kept in the symbol. The frames of a record must
 * therefore be passed in order with the same symbol. The stream is dropped when the record
 * completes or fails.
 */
#include "adapters/graphics/TOSymbol.h"

#include "core/CLzoBuffer.h"
#include "core/FieldChecks.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DSymbol.h"
#include "model/ItemRecord.h"
#include "model/SymbolRecordStream.h"
#include "platform/DibLayout.h"
#include "platform/TextConversion.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <span>
#include <string>

namespace {

constexpr unsigned kIdsIllegalSymbolSize = 469;

using Size = TOSymbol::Size;
using E = TOSymbol::Encoding;
//                                          long  count mask  count mask  new max  ext  case   disp  long ext  size               encoding
constexpr TOSymbol::Variant kSymbol{        false, false, false, false, false, 1, 7, 7,  false, false, 0,  0,  Size::Plain, 0,      E::Plain};
// The rows are positional, so a member added to or moved within Variant must be changed in each
// row too, or values of the same type swap without a compile error.
constexpr TOSymbol::Variant kSymbolJ700{    false, false, true,  false, true,  2, 8, 12, true,  false, 0,  0,  Size::J, 0,          E::Planes};
constexpr TOSymbol::Variant kSymbolJ300{    false, false, false, false, true,  1, 8, 12, true,  false, 0,  0,  Size::J, 0,          E::Plain};
constexpr TOSymbol::Variant kSymbolJ700_200{false, true,  true,  true,  true,  3, 8, 12, true,  true,  0,  0,  Size::Compressed, 0, E::Chunks};
constexpr TOSymbol::Variant kSymbolJ700_620{true,  true,  true,  true,  true,  3, 8, 12, true,  true,  30, 34, Size::Compressed, 30, E::Chunks};
constexpr TOSymbol::Variant kSymbolJ300_620{true,  false, false, false, true,  1, 8, 12, true,  false, 30, 34, Size::J, 30,         E::Plain};

// The memory terms of every model: a compressed chunk's and a compressed symbol's overhead.
constexpr std::uint32_t kChunkOverhead = 16;
// Counted once a symbol, together with the fixed 10, so a compressed symbol without pixels takes
// 38 bytes before any long-name bytes.
constexpr std::uint32_t kSymbolOverhead = 28;

// Bytes of a packed row in the chunk encoding: two pixels a byte with 16 colours, else one.
std::uint32_t PackedRowBytes(std::uint32_t width, bool nibbles)
{
    // Odd widths round up, so each row starts on a byte: 5 pixels take 3 bytes as nibbles and 5
    // bytes otherwise.
    return nibbles ? (width + 1) / 2 : width;
}

// Packs rows top to top + rows - 1 of the symbol's pixels into bytes: with nibbles the left pixel
// in the high nibble (a row of odd width ends with a low nibble 0), else a byte a pixel.
void PackRows(const DSymbol& symbol, std::uint32_t width, std::uint32_t top, std::uint32_t rows,
              std::uint32_t rowBytes, bool nibbles, std::span<std::uint8_t> into)
{
    // Nibbles are ORed into place below, and callers reuse one buffer for chunk after chunk, so
    // the old bytes must be cleared first.
    std::fill_n(into.begin(), std::size_t(rows) * rowBytes, std::uint8_t(0));
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t value = symbol.GetPixel(int(x), int(top + y));
            // With nibbles two neighbouring pixels share a byte: x 4 and x 5 both land in byte 2
            // of the row.
            std::uint8_t& byte = into[std::size_t(y) * rowBytes + (nibbles ? x / 2 : x)];
            if (!nibbles)
                byte = value;
            else
                byte = std::uint8_t(byte | ((value & 0x0F) << (x % 2 == 0 ? 4 : 0)));
        }
}

// Sets the pixels of the packed byte at position of the rows (the reverse of PackRows).
void UnpackByte(DSymbol& symbol, std::uint32_t width, std::uint32_t rowBytes, bool nibbles,
                std::uint64_t position, std::uint8_t byte)
{
    // The position counts packed bytes from the top of the whole symbol, not of a chunk. With 5
    // pixels as nibbles a row has 3 bytes, so position 7 is row 2, column 1, which holds pixels 2
    // and 3.
    const auto y = int(position / rowBytes);
    const auto column = std::uint32_t(position % rowBytes);
    if (!nibbles) {
        symbol.SetPixel(int(column), y, byte);
        return;
    }
    symbol.SetPixel(int(2 * column), y, std::uint8_t(byte >> 4));
    // The low nibble that pads a row of odd width has no pixel: at width 5, column 2 sets pixel 4
    // and leaves out pixel 5.
    if (2 * column + 1 < width)
        symbol.SetPixel(int(2 * column + 1), y, std::uint8_t(byte & 0x0F));
}

// A row wider than a chunk goes as a chunk of its own.
std::uint32_t WriterRowsPerChunk(std::uint32_t rowBytes)
{
    // A row of 320 bytes gives 2500 / 320 = 7 rows a chunk, and one of 3000 bytes gives 0, raised
    // to 1. The inner max keeps a width of 0 from dividing by zero.
    return std::max<std::uint32_t>(1, std::uint32_t(TOSymbol::kChunkSize / std::max<std::uint32_t>(rowBytes, 1)));
}

// The compressed bytes of a symbol's pixels, packed and chunked as the download sends them.
std::uint32_t CompressedBytes(const DSymbol& symbol, std::uint32_t width, std::uint32_t height)
{
    const bool nibbles = symbol.m_nbrOfColors.GetValue() == 2;
    const std::uint32_t rowBytes = PackedRowBytes(width, nibbles);
    const std::uint32_t rowsPerChunk = WriterRowsPerChunk(rowBytes);
    // One buffer serves all chunks, sized for a full one; the last chunk may use only part of it.
    CLzoBuffer buffer(std::size_t(rowsPerChunk) * rowBytes);
    std::uint32_t total = 0;
    for (std::uint32_t top = 0; top < height; top += rowsPerChunk) {
        // The last chunk takes what is left: 10 rows at 7 a chunk go as 7 and 3.
        const std::uint32_t rows = std::min(rowsPerChunk, height - top);
        PackRows(symbol, width, top, rows, rowBytes, nibbles, buffer.GetInput());
        std::size_t compressed = 0;
        buffer.Compress(std::size_t(rows) * rowBytes, compressed);
        total += std::uint32_t(compressed) + kChunkOverhead;
    }
    return total;
}

// ---- The record

constexpr unsigned kIdsSymbolSizeFromTerminal = 32450;
constexpr unsigned kIdsSymbolDataDamaged = 32451;
constexpr unsigned kIdsSymbolNotCompressed = 32452;

// "MaskColor" none travels as 255.
constexpr std::uint32_t kWireNoMask = 255;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Hands on PutRaw's answer. The pixel writers stop on 0 without advancing their position, so the
// same byte is tried again in the next frame.
int PutHexByte(TransferMessage& message, std::uint8_t byte)
{
    const std::uint8_t digits[] = {std::uint8_t(kHexDigits[byte >> 4]), std::uint8_t(kHexDigits[byte & 15])};
    return message.PutRaw(digits);
}

// Takes digits of either case, though PutHexByte writes upper case; -1 marks any other byte. 'B'
// gives 66 - 65 + 10 = 11.
int HexValue(std::uint8_t digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// The next two hexadecimal digits of the received data as a byte; false at the end of the data or
// where no digits come.
bool GetHexByte(TransferMessage& message, std::uint8_t& byte)
{
    std::uint8_t digits[2];
    if (!message.GetRaw(digits))
        return false;
    const int high = HexValue(digits[0]);
    const int low = HexValue(digits[1]);
    if (high < 0 || low < 0)
        return false;
    // The first digit is the high half: 'A' then '5' gives 0xA5. On the failing paths above, the
    // caller's byte stays as it was.
    byte = std::uint8_t(high << 4 | low);
    return true;
}

// A header number that arrived non-empty.
bool GetNumber(TransferMessage& message, std::uint32_t& value)
{
    // Reading into a local keeps the caller's value when the field is empty or unreadable.
    // ReadFields relies on this for its preset values, such as the 16 colours.
    std::uint32_t read = 0;
    if (!message.GetUInt(read) || message.WasFieldEmpty())
        return false;
    value = read;
    return true;
}

std::uint32_t WireMask(const DSymbol& symbol)
{
    // The model's own mark for no mask colour is translated here, and StoreWireMask turns it back
    // on receipt.
    const std::uint32_t mask = symbol.m_maskColor.GetValue();
    return mask == DSymbol::kNoMaskColor ? kWireNoMask : mask;
}

void StoreWireMask(DSymbol& symbol, std::uint32_t mask)
{
    symbol.m_maskColor.SetValue(mask == kWireNoMask ? DSymbol::kNoMaskColor : mask);
}

// Ends the record: state 38 and the text of id naming the symbol; 0.
int FailSymbolRecord(TransferMessage& message, DSymbol& symbol, unsigned id)
{
    // Callers hold a reference to this same pointer, so they must return at once and not touch the
    // stream again. Later frames of the record then find no stream and are passed over.
    symbol.RecordStream().reset();
    // The name goes in by replacement, so a name cannot bring format codes.
    std::string text = LoadResString(id);
    // Only the first placeholder is replaced; a text without one stays as it is.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, symbol.m_name.GetString());
    // The 0 returned below also means "frame full" when writing, so the error state is what tells
    // a failure from a request for the next frame.
    message.SetState(kStateError);
    message.SetInfoText(std::move(text));
    return 0;
}

// The pixels as one bit stream in row order, 8 pixels a byte, the first in the high bit.
int WritePlain(TransferMessage& message, const DSymbol& symbol, SymbolRecordStream& stream)
{
    // In this encoding the position counts pixels and moves by 8. Rows are not padded: at 10 by 3
    // there are 30 pixels in 4 bytes, the second byte holds pixels 8 and 9 of row 0 and then 0 to
    // 5 of row 1, and the last byte ends with two 0 bits.
    const std::uint64_t total = std::uint64_t(stream.width) * stream.height;
    for (; stream.position < total; stream.position += 8) {
        std::uint8_t byte = 0;
        for (std::uint32_t bit = 0; bit < 8; ++bit) {
            const std::uint64_t pixel = stream.position + bit;
            // Only the lowest bit of the colour index travels, so index 3 goes out as 1 and index
            // 2 as 0.
            if (pixel < total && (symbol.GetPixel(int(pixel % stream.width), int(pixel / stream.width)) & 1))
                byte = std::uint8_t(byte | 0x80 >> bit);
        }
        if (!PutHexByte(message, byte))
            return 0;
    }
    return 1;
}

// What a reader reports after one frame. More keeps the stream for the next frame, Done releases
// it, and Damaged ends the record with an error; only ReadChunks gives Damaged.
enum class Step { More, Done, Damaged };

Step ReadPlain(TransferMessage& message, DSymbol& symbol, SymbolRecordStream& stream)
{
    const std::uint64_t total = std::uint64_t(stream.width) * stream.height;
    std::uint8_t byte = 0;
    // The position is tested first, so nothing is taken from the message once the last pixel is
    // in. Running out of digits is no error here; the next frame goes on at the same position.
    while (stream.position < total && GetHexByte(message, byte)) {
        for (std::uint32_t bit = 0; bit < 8 && stream.position + bit < total; ++bit) {
            const std::uint64_t pixel = stream.position + bit;
            symbol.SetPixel(int(pixel % stream.width), int(pixel / stream.width), (byte >> (7 - bit)) & 1);
        }
        // The last step may pass the total (30 pixels end at position 32), which is why the tests
        // compare with "less than" and not for equality.
        stream.position += 8;
    }
    return stream.position < total ? Step::More : Step::Done;
}

// Each row as bit planes 0 to 3 of the colour indexes, 8 pixels a byte; the bits past the row's
// end repeat the plane bit of its last pixel.
std::uint64_t PlaneRowBytes(const SymbolRecordStream& stream)
{
    // A plane's row is rounded up to whole bytes: 10 pixels take 2 bytes, so the four planes of
    // one row take 8.
    return (std::uint64_t(stream.width) + 7) / 8;
}

int WritePlanes(TransferMessage& message, const DSymbol& symbol, SymbolRecordStream& stream)
{
    const std::uint64_t rowBytes = PlaneRowBytes(stream);
    const std::uint64_t total = rowBytes * 4 * stream.height;
    for (; stream.position < total; ++stream.position) {
        // Here the position counts bytes, ordered by row, then plane, then byte within the plane.
        // At width 10, position 13 gives row 13 / 8 = 1, plane 13 / 2 % 4 = 2 and first pixel 8 *
        // (13 % 2) = 8.
        const auto y = int(stream.position / (4 * rowBytes));
        const auto plane = unsigned(stream.position / rowBytes % 4);
        const std::uint64_t first = 8 * (stream.position % rowBytes);
        // The plane bit of the row's last pixel, used for padding: at width 10 it fills six bits
        // of each second byte.
        const unsigned last = (symbol.GetPixel(int(stream.width) - 1, y) >> plane) & 1;
        std::uint8_t byte = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            const std::uint64_t x = first + bit;
            const unsigned value = x < stream.width ? (symbol.GetPixel(int(x), y) >> plane) & 1 : last;
            byte = std::uint8_t(byte | value << (7 - bit));
        }
        // Leaving before the loop's increment keeps this byte due, so the next call builds it
        // again from the position alone.
        if (!PutHexByte(message, byte))
            return 0;
    }
    return 1;
}

Step ReadPlanes(TransferMessage& message, DSymbol& symbol, SymbolRecordStream& stream)
{
    const std::uint64_t rowBytes = PlaneRowBytes(stream);
    const std::uint64_t total = rowBytes * 4 * stream.height;
    std::uint8_t byte = 0;
    while (stream.position < total && GetHexByte(message, byte)) {
        const auto y = int(stream.position / (4 * rowBytes));
        const auto plane = unsigned(stream.position / rowBytes % 4);
        const std::uint64_t first = 8 * (stream.position % rowBytes);
        // The loop stops at the row's width, so the repeated padding bits are dropped and never
        // set a pixel.
        for (unsigned bit = 0; bit < 8 && first + bit < stream.width; ++bit) {
            const auto x = int(first + bit);
            const unsigned value = (byte >> (7 - bit)) & 1;
            // Replaces one plane's bit and keeps the bits read earlier. A pixel has its full index
            // only after the fourth plane of its row, so the bitmap must not be cleared between
            // frames.
            const unsigned pixel = (symbol.GetPixel(x, y) & ~(1u << plane)) | value << plane;
            symbol.SetPixel(x, y, std::uint8_t(pixel));
        }
        ++stream.position;
    }
    return stream.position < total ? Step::More : Step::Done;
}

// The chunk geometry of the record; false when a row does not fit a chunk.
bool SetUpChunks(SymbolRecordStream& stream, bool nibbles, bool writing)
{
    stream.nibbles = nibbles;
    stream.rowBytes = PackedRowBytes(stream.width, nibbles);
    // The writer sends at least one row a chunk, while the reader holds to the chunk size: a row
    // of 2600 bytes gives 1 when writing and 0 when reading.
    stream.rowsPerChunk = writing ? WriterRowsPerChunk(stream.rowBytes)
                                  : std::uint32_t(TOSymbol::kChunkSize / std::max<std::uint32_t>(stream.rowBytes, 1));
    // Reached with 0 only when reading, which is why WriteFields can ignore the result.
    if (stream.rowsPerChunk == 0)
        return false;
    stream.chunk = std::make_unique<CLzoBuffer>(std::size_t(stream.rowsPerChunk) * stream.rowBytes);
    return true;
}

// 1 when the last chunk is out; 0 when the frame is full or a chunk is finished with rows to
// come (every chunk after the first starts a frame); -1 when a chunk cannot be compressed.
int WriteChunks(TransferMessage& message, const DSymbol& symbol, SymbolRecordStream& stream)
{
    // The three parts below resume separately: making a chunk, sending its length, sending its
    // bytes. The flags and chunkDone tell where the previous frame stopped.
    if (stream.chunkDue) {
        // A symbol with no rows is complete here without sending a chunk.
        if (stream.nextRow >= stream.height)
            return 1;
        stream.chunkRows = std::min(stream.rowsPerChunk, stream.height - stream.nextRow);
        PackRows(symbol, stream.width, stream.nextRow, stream.chunkRows, stream.rowBytes, stream.nibbles,
                 stream.chunk->GetInput());
        // The compressed bytes stay in the chunk buffer between calls, so a chunk spread over
        // several frames is compressed once.
        if (!stream.chunk->Compress(std::size_t(stream.chunkRows) * stream.rowBytes, stream.chunkLength))
            return -1;
        // Moves on as soon as the rows are packed, before they are sent. At the end of the chunk,
        // nextRow therefore tells whether more rows follow.
        stream.nextRow += stream.chunkRows;
        stream.chunkDone = 0;
        stream.chunkDue = false;
        stream.lengthDue = true;
    }
    if (stream.lengthDue) {
        // If the length does not fit, lengthDue stays set and the next frame begins with it.
        if (!message.PutULong(std::uint32_t(stream.chunkLength)))
            return 0;
        stream.lengthDue = false;
    }
    const std::span<const std::uint8_t> bytes = stream.chunk->GetOutput();
    for (; stream.chunkDone < stream.chunkLength; ++stream.chunkDone)
        if (!message.PutEscapedByte(bytes[stream.chunkDone]))
            return 0;
    // Reached only when the whole chunk is out. The 0 below then ends the frame even if it has
    // room, because ReadChunks ignores what follows a chunk in its frame.
    stream.chunkDue = true;
    return stream.nextRow >= stream.height ? 1 : 0;
}

// Whether data bytes are left in the frame: its end, or a BEL that ends the record.
bool DataLeft(const TransferMessage& message)
{
    // The count is tested first, so PeekByte is asked only when a byte is there.
    return message.GetBytesLeft() > 0 && message.PeekByte() != kBel;
}

Step ReadChunks(TransferMessage& message, DSymbol& symbol, SymbolRecordStream& stream)
{
    std::uint8_t byte = 0;
    // Without compression there are no lengths and no chunks: the packed bytes run on from frame
    // to frame, and position alone tells where each belongs.
    if (!stream.compressed) {
        const std::uint64_t total = std::uint64_t(stream.rowBytes) * stream.height;
        while (stream.position < total && DataLeft(message) && message.GetEscapedByte(byte))
            UnpackByte(symbol, stream.width, stream.rowBytes, stream.nibbles, stream.position++, byte);
        return stream.position < total ? Step::More : Step::Done;
    }
    // The length comes once a chunk. If the frame ends before it, the flag stays set and the next
    // frame is read for it again.
    if (stream.lengthDue) {
        std::uint32_t length = 0;
        if (!DataLeft(message) || !message.GetULong(length))
            return Step::More;
        // A chunk longer than the buffer cannot be a chunk of these rows.
        if (length > stream.chunk->GetOutput().size())
            return Step::Damaged;
        stream.chunkLength = length;
        stream.chunkDone = 0;
        // The record does not send the row count; it is worked out from the chunk size, so 10 rows
        // at 7 a chunk are expected as 7 and then 3.
        stream.chunkRows = std::min(stream.rowsPerChunk, stream.height - stream.nextRow);
        stream.lengthDue = false;
    }
    // The compressed bytes gather in the buffer's output side, frame by frame, because Decompress
    // works from there back into the input side.
    const std::span<std::uint8_t> bytes = stream.chunk->GetOutput();
    while (stream.chunkDone < stream.chunkLength && DataLeft(message) && message.GetEscapedByte(byte))
        bytes[stream.chunkDone++] = byte;
    if (stream.chunkDone < stream.chunkLength)
        return Step::More;
    // The chunk must give exactly its rows; the decompressor never writes past the buffer.
    const std::size_t expected = std::size_t(stream.chunkRows) * stream.rowBytes;
    std::size_t length = 0;
    if (!stream.chunk->Decompress(stream.chunkLength, length) || length != expected)
        return Step::Damaged;
    const std::span<const std::uint8_t> rows = stream.chunk->GetInput();
    // UnpackByte wants a position in the whole symbol, so the chunk's bytes are offset by the rows
    // before it: with 320-byte rows and nextRow 7 they start at 2240, which is row 7.
    const std::uint64_t start = std::uint64_t(stream.nextRow) * stream.rowBytes;
    for (std::size_t i = 0; i < expected; ++i)
        UnpackByte(symbol, stream.width, stream.rowBytes, stream.nibbles, start + i, rows[i]);
    // Must follow the unpacking, since the start position above is taken from the old value.
    stream.nextRow += stream.chunkRows;
    // The rest of the frame belongs to no chunk: the next chunk starts the next frame.
    stream.lengthDue = true;
    return stream.nextRow >= stream.height ? Step::Done : Step::More;
}

// A symbol takes the base adapter's name length where the model's symbol adapter answers none.
static_assert(kSymbol.maxName == DSymbol::kBaseMaxNameLength);

// Ties each adapter name to a variant. TOSymbol keeps its Variant by reference, so the rows used
// here must outlive the adapters; the namespace constants do.
const AdapterCreatorRow kSymbolAdapters[] = {
    {"TOSymbol", &CreateVariantAdapter<TOSymbol, kSymbol>},
    {"TOSymbol_J700", &CreateVariantAdapter<TOSymbol, kSymbolJ700>},
    {"TOSymbol_J300", &CreateVariantAdapter<TOSymbol, kSymbolJ300>},
    {"TOSymbol_J700_200", &CreateVariantAdapter<TOSymbol, kSymbolJ700_200>},
    {"TOSymbol_J700_620", &CreateVariantAdapter<TOSymbol, kSymbolJ700_620>},
    {"TOSymbol_J300_620", &CreateVariantAdapter<TOSymbol, kSymbolJ300_620>},
};

} // namespace

bool TOSymbol::IsFieldUsed(const DDataField& field)
{
    // Three fields depend on the family; any other field counts as used.
    const std::string_view key = field.GetKeyName();
    if (key == "LongName")
        return m_variant.longName;
    if (key == "NbrOfColors")
        return m_variant.colorCount;
    if (key == "MaskColor")
        return m_variant.maskColor;
    return true;
}

int TOSymbol::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Name")
        return DSymbol::ValidateName(field.GetText());
    if (key == "NbrOfColors")
        return ValidateColorCount(field);
    if (key == "MaskColor")
        return ValidateMaskColor(field);
    // The remaining fields have no rule of their own for symbols and take the base adapter's
    // answer.
    return TObject::ValidateField(field);
}

std::uint32_t TOSymbol::GetMemorySize(const DBase& object)
{
    // An object that is not a symbol counts as 0 by 0, which leaves just the fixed part of the
    // size.
    const auto* symbol = dynamic_cast<const DSymbol*>(&object);
    const std::uint32_t width = symbol ? symbol->m_xSize.GetValue() : 0;
    const std::uint32_t height = symbol ? symbol->m_ySize.GetValue() : 0;
    std::uint32_t size = 0;
    if (m_variant.size == Size::Compressed) {
        // Each chunk then adds its compressed length and 16, so the result depends on the pixels
        // and means packing and compressing the whole symbol on each call.
        size = 10 + kSymbolOverhead;
        if (symbol && width > 0 && height > 0)
            size += CompressedBytes(*symbol, width, height);
    } else {
        const TDisplay* display = GetTerminal().GetDisplay();
        // A terminal without a display is counted as having two colours.
        const bool twoColours = !display || display->GetColorCount() <= 2;
        // A 16 by 16 symbol in two colours takes (256 + 7) / 8 = 32 bytes of pixels: 48 in all for
        // the Plain size and 42 for J, or 72 where 30 long-name bytes are added.
        size = m_variant.size == Size::Plain && twoColours ? 16 : 10;
        size += twoColours ? (width * height + 7) / 8 : (width * height + 7) / 2;
    }
    return size + m_variant.longNameBytes;
}

int TOSymbol::ValidateColorCount(const DDataField& field) const
{
    // Families that do not check the count answer "valid, no message" whatever the field holds.
    if (!m_variant.checksColorCount)
        return kValidNoMessage;
    const std::int64_t value = FieldValue(field);
    return value == 2 || value == 3 ? kValid : kErrChoiceNotValid;
}

int TOSymbol::ValidateMaskColor(const DDataField& field) const
{
    if (!m_variant.checksMaskColor)
        return kValidNoMessage;
    const std::int64_t value = FieldValue(field);
    // "None" is not a colour of the terminal, so it is accepted before the terminal's own colour
    // check can see it.
    if (value == DSymbol::kNoMaskColor)
        return kValid;
    const int code = GetTerminal().ValidateColor(int(value));
    // 255 travels as "none": a real colour 255 would come back from the terminal as none.
    return code == kValid && value == kWireNoMask ? kErrColor : code;
}

int TOSymbol::ValidateObject(DSymbol& symbol, DDataField*& failing)
{
    // Stays null when the size is at fault, since that failure belongs to no single field; its
    // text goes through the pending message, which kComposedMessage refers to.
    failing = nullptr;
    if (const int code = DSymbol::ValidateName(symbol.m_name.GetString()); code != kValid) {
        failing = &symbol.m_name;
        return code;
    }
    if (symbol.m_xSize.GetValue() == 0 || symbol.m_ySize.GetValue() == 0) {
        SetPendingMessage(LoadResString(kIdsIllegalSymbolSize));
        return kComposedMessage;
    }
    return kValid;
}

void TOSymbol::SetDefaults(DSymbol& symbol) const
{
    symbol.m_source.SetValue(1);
    symbol.m_name.SetText("");
    symbol.m_blockNo.SetValue(0);
    symbol.m_x.SetValue(0);
    symbol.m_y.SetValue(0);
    symbol.m_filename.SetText("");
    symbol.m_xSize.SetValue(0);
    symbol.m_ySize.SetValue(0);
    // The field holds a choice and not a number of colours: 2 stands for 16 colours and 3 for 256.
    symbol.m_nbrOfColors.SetValue(m_variant.newColors);
}

int TOSymbol::GetMaxColorIndex() const
{
    if (!m_variant.displayColorIndex)
        return GetTerminal().GetMaxColorIndex();
    // Indexes start at 0, so a display with 256 colours gives 255; without a display the answer is
    // -1, which leaves no valid index.
    const TDisplay* display = GetTerminal().GetDisplay();
    return display ? display->GetColorCount() - 1 : -1;
}

int TOSymbol::WriteObject(TransferMessage& message, DBase& object)
{
    auto* symbol = dynamic_cast<DSymbol*>(&object);
    // An object of another type has nothing to send, so it is reported as complete at once.
    return symbol ? WriteFields(message, *symbol) : 1;
}

int TOSymbol::ReadObject(TransferMessage& message, DBase& object)
{
    auto* symbol = dynamic_cast<DSymbol*>(&object);
    return symbol ? ReadFields(message, *symbol) : 1;
}

int TOSymbol::WriteFields(TransferMessage& message, DSymbol& symbol)
{
    // A reference to the symbol's own pointer: resetting or replacing it here changes the state
    // that the next call finds.
    std::unique_ptr<SymbolRecordStream>& stream = symbol.RecordStream();
    if (message.GetSendFrame().sequenceNumber == 0) {
        // A new record: whatever an interrupted one left goes.
        stream = std::make_unique<SymbolRecordStream>();
        stream->width = symbol.m_xSize.GetValue();
        stream->height = symbol.m_ySize.GetValue();
        const std::uint32_t width = stream->width;
        const std::uint32_t height = stream->height;
        RecordWriter header(message, GetTerminal());
        header.Text(symbol.m_name.GetString());
        switch (m_variant.encoding) {
        case Encoding::Plain:
            // The 32-bit product, as the terminal counts it.
            header.UShort((width + 7) * height / 8).UShort(width).UShort(height);
            break;
        case Encoding::Planes:
            // The data size sent is the byte count WritePlanes will produce: 10 by 3 gives 2 * 3 *
            // 4 = 24.
            header.UShort(std::uint32_t((width + 7) / 8 * std::uint64_t(height) * 4)).UShort(width).UShort(height);
            header.UShort(WireMask(symbol));
            break;
        case Encoding::Chunks: {
            const bool nibbles = symbol.GetColorCount() == 16;
            // Must come before the header, which needs rowBytes for its data size.
            SetUpChunks(*stream, nibbles, true);
            // This is the size of the packed rows before compression, since the chunks are only
            // compressed later, as they are sent.
            header.Text(std::to_string(std::uint64_t(stream->rowBytes) * height)).UShort(width).UShort(height);
            // The 1 marks the data as compressed; ReadFields takes any other value as plain packed
            // bytes.
            header.UShort(WireMask(symbol)).Short(1).Text(std::to_string(symbol.GetColorCount()));
            if (m_variant.longName)
                header.Text(symbol.m_longName.GetString());
            break;
        }
        }
        // The header cannot be split over frames, so it is checked as a whole before any pixel is
        // written. Dropping the stream keeps a later call from sending pixels without a header.
        if (!header.Fitted() || !message.PutEnq()) {
            stream.reset();
            return FailRecordTooLarge(message, "SY");
        }
    }
    // The record is already complete or has failed, so a further call writes nothing.
    if (!stream)
        return 1;
    int written = 0;
    switch (m_variant.encoding) {
    case Encoding::Plain: written = WritePlain(message, symbol, *stream); break;
    case Encoding::Planes: written = WritePlanes(message, symbol, *stream); break;
    case Encoding::Chunks: written = WriteChunks(message, symbol, *stream); break;
    }
    if (written < 0)
        return FailSymbolRecord(message, symbol, kIdsSymbolNotCompressed);
    // On 0 the stream is kept, and the next frame carries on from it.
    if (written == 1)
        stream.reset();
    return written;
}

int TOSymbol::ReadFields(TransferMessage& message, DSymbol& symbol)
{
    std::unique_ptr<SymbolRecordStream>& stream = symbol.RecordStream();
    if (message.GetReceivedFrame().sequenceNumber == 0) {
        // A new record replaces whatever an interrupted one left, even if this one fails in its
        // header.
        stream.reset();
        // Comes before the fields are read, so that an empty field leaves the default in place.
        if (m_variant.size != Size::Plain)
            SetDefaults(symbol);
        std::string text;
        std::uint32_t value = 0;
        // The J families keep their defaults for empty fields; the oldest stores every field.
        const bool keepsEmpty = m_variant.size != Size::Plain;
        if (message.GetString(text) && (!keepsEmpty || !message.WasFieldEmpty()))
            symbol.m_name.SetTextNormalized(text);
        GetNumber(message, value);  // the data size: the sizes tell it
        for (DUnsigned* side : {&symbol.m_xSize, &symbol.m_ySize}) {
            // Cleared for each side, or an empty field in the oldest family would store the number
            // read before it, such as the data size.
            value = 0;
            if (GetNumber(message, value) || !keepsEmpty)
                side->SetValue(value);
        }
        bool compressed = false;
        std::uint32_t colours = 16;
        // The encoding is tested first because the plain record has no mask field; reading one
        // there would take data that belongs to something else.
        if (m_variant.encoding != Encoding::Plain && GetNumber(message, value))
            StoreWireMask(symbol, value);
        if (m_variant.encoding == Encoding::Chunks) {
            compressed = GetNumber(message, value) && value == 1;
            GetNumber(message, colours);
            if (m_variant.longName && message.GetString(text) && !message.WasFieldEmpty())
                symbol.m_longName.SetTextNormalized(text);
        }
        // Moves past the end of the header, including fields not read above, to where the pixel
        // data starts.
        message.SkipPastEnq();

        const std::uint32_t width = symbol.m_xSize.GetValue();
        const std::uint32_t height = symbol.m_ySize.GetValue();
        const TDisplay* display = GetTerminal().GetDisplay();
        // Without a display, or with a side given as 0, the limit falls back to the largest bitmap
        // side.
        const auto most = [](int side) { return side > 0 ? std::uint32_t(side) : DSymbol::kMaxBitmapSide; };
        // Checked before the bitmap is created, so a bad size from the terminal never decides an
        // allocation.
        if (width == 0 || height == 0 || width > most(display ? display->GetPixelWidth() : 0)
            || height > most(display ? display->GetPixelHeight() : 0))
            return FailSymbolRecord(message, symbol, kIdsSymbolSizeFromTerminal);
        // Must precede SetUpChunks, which takes nibbles or bytes from the symbol's colour count.
        if (m_variant.encoding == Encoding::Chunks)
            symbol.SetColorCountByNumber(int(colours));
        // A blank bitmap: pixels the record leaves out stay 0.
        if (!symbol.SetDIB(CreateDib(width, height, 8)))
            return FailSymbolRecord(message, symbol, kIdsSymbolSizeFromTerminal);
        stream = std::make_unique<SymbolRecordStream>();
        stream->width = width;
        stream->height = height;
        if (m_variant.encoding == Encoding::Chunks) {
            stream->compressed = compressed;
            // Compressed data opens with the first chunk's length; for uncompressed data
            // ReadChunks does not look at this flag.
            stream->lengthDue = true;
            if (!SetUpChunks(*stream, symbol.GetColorCount() == 16, false))
                return FailSymbolRecord(message, symbol, kIdsSymbolSizeFromTerminal);
        }
    }
    if (!stream)
        return 1;  // frames after the last row carry nothing for the symbol
    Step step = Step::More;
    switch (m_variant.encoding) {
    case Encoding::Plain: step = ReadPlain(message, symbol, *stream); break;
    case Encoding::Planes: step = ReadPlanes(message, symbol, *stream); break;
    case Encoding::Chunks: step = ReadChunks(message, symbol, *stream); break;
    }
    if (step == Step::Damaged)
        return FailSymbolRecord(message, symbol, kIdsSymbolDataDamaged);
    // Only a complete bitmap updates the terminal size. After More the result is still 1, so the
    // caller learns nothing here about pixels yet to come.
    if (step == Step::Done) {
        stream.reset();
        symbol.UpdateTerminalSize();
    }
    return 1;
}

void InstallSymbolAdapters(NamedCreators<AdapterCreator>& creators)
{
    // A further variant needs only its constant and a row in the table to be registered here.
    AddAdapterCreators(creators, kSymbolAdapters);
}
