/*
 * Keeps a symbol's bitmap as a packed DIB together with its fields, and fits both to the current
 * terminal. Pictures from files and from other symbols pass through SetBitmap, which crops them to
 * the display and maps them to its palette; SetDIB then checks the format, stores the bytes, and
 * sets the size fields and the terminal size. Serialize goes to SetDIB directly, while text
 * reading fills a blank bitmap line by line. Colour count, palette and display size are asked of
 * the terminal at each use, so the same call can give another result after a change of terminal.
 */
#include "model/DSymbol.h"

#include "core/Archive.h"
#include "core/GlobalSwitches.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintDevice.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "model/SymbolBitmapText.h"
#include "model/SymbolRecordStream.h"
#include "model/TSymbolRules.h"
#include "platform/DibImage.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "raster/bitmap/DibPalette.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/bitmap/PictureFile.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdio>

const RuntimeClass DSymbol::kRuntimeClass = {"DSymbol", 0, &DBase::kRuntimeClass, &DSymbol::Create};

namespace {

constexpr unsigned kIdsBitmapDiffers = 24070;
constexpr unsigned kIdsSymbolSize = 30000;
constexpr unsigned kIdsColorCountLabel = 30001;
constexpr unsigned kIdsFilenameLabel = 30002;
constexpr unsigned kIdsCommentLabel = 30003;
constexpr unsigned kIdsDateCreatedLabel = 30004;
constexpr unsigned kIdsSourceLabel = 30005;
constexpr unsigned kIdsDamagedBitmap = 30006;

// Must equal the value of the BitmapFile entry in kSources, since LoadBitmapFile stores it in
// m_source.
constexpr std::uint32_t kSourceBitmapFile = 4;
constexpr std::size_t kMaxGeneratedName = 8;

constexpr EnumEntry kSources[] = {
    {1, "None", 24060},     {2, "Unknown", 24061},   {3, "Prommed", 24062},
    {4, "BitmapFile", 24063}, {5, "ClipBoard", 24064}, {6, "GraphBlock", 24065},
};

// The field stores the choice, not the count: 1 stands for 2 colours, 2 for 16 and 3 for 256.
// GetColorCount and SetColorCountByNumber translate between the two.
constexpr EnumEntry kColorCounts[] = {
    {1, "2", 24066},
    {2, "16", 24067},
    {3, "256", 24068},
};

TSymbolRules* CurrentSymbolAdapter()
{
    return dynamic_cast<TSymbolRules*>(GetCurrentAdapter(AdapterKind::Symbol));
}

bool IsNameCharacter(char c)
{
    // Where char is signed, 0xC5 arrives as -59 and would match none of the codes below without
    // this cast.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_')
        return true;
    // Å Ä Ö å ä ö in the ANSI code page.
    return u == 0xC5 || u == 0xC4 || u == 0xD6 || u == 0xE5 || u == 0xE4 || u == 0xF6;
}

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// The current terminal's colour count; a symbol without terminal keeps every index (256).
int TerminalColorCount()
{
    const TDisplay* display = CurrentDisplay();
    return display && display->GetColorCount() > 0 ? display->GetColorCount() : 256;
}

std::span<const std::uint32_t> TerminalPalette()
{
    const TDisplay* display = CurrentDisplay();
    return display ? display->GetPalette() : std::span<const std::uint32_t>();
}

} // namespace

DSymbol::DSymbol() : m_source("Source", kSources, 1), m_nbrOfColors("NbrOfColors", kColorCounts, 2)
{
}

DSymbol::~DSymbol() = default;

bool DSymbol::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& s = static_cast<DSymbol&>(object);
    // In verify mode just the name, the two sizes and the mask colour are offered, so differences
    // in origin, comment or date do not count there.
    const bool all = !GetVerifyMode();
    return FieldTable()
        .Add(s.m_name)
        .Add(s.m_source, all)
        .Add(s.m_blockNo, all)
        .Add(s.m_x, all)
        .Add(s.m_y, all)
        .Add(s.m_filename, all)
        .Add(s.m_xSize)
        .Add(s.m_ySize)
        .Add(s.m_dateCreated, all)
        .Add(s.m_comment, all)
        .Add(s.m_maskColor)
        .Add(s.m_category, all)
        .Add(s.m_nbrOfColors, all)
        .Add(s.m_longName, all)
        .Select(index, ref);
}

// ---- The bitmap

std::uint32_t DSymbol::GetRowLength() const
{
    // The stride is the length of a stored row in bytes, padding included, so it can exceed what
    // the width alone needs.
    const auto layout = ReadDibLayout(m_bitmap);
    return layout ? std::uint32_t(layout->stride) : 0;
}

// The gate for everything SetDIB stores: a 40-byte header, no compression, 1, 4 or 8 bits a pixel,
// and sides from 1 to kMaxBitmapSide. A 24-bit picture fails here and has to be reduced first.
bool DSymbol::IsSymbolBitmap(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    return layout && layout->headerSize == 40 && layout->compression == 0
           && (layout->bitCount == 1 || layout->bitCount == 4 || layout->bitCount == 8) && layout->width > 0
           && layout->height > 0 && layout->width <= kMaxBitmapSide && layout->height <= kMaxBitmapSide;
}

void DSymbol::ClearBitmap()
{
    m_bitmap.clear();
    m_xSize.SetValue(0);
    m_ySize.SetValue(0);
    // Comes last because the adapter measures the whole symbol, which must already be empty by
    // then.
    UpdateTerminalSize();
}

void DSymbol::UpdateTerminalSize()
{
    ObjectAdapter* adapter = GetAdapter();
    SetTerminalSize(adapter ? adapter->GetMemorySize(*this) : 0);
}

void DSymbol::SetTerminalSize(std::uint32_t size)
{
    const std::uint32_t before = GetSize();
    SetOwnSize(size);
    // The parent is told the difference, not the new size. From 100 to 60 the unsigned subtraction
    // wraps, and the cast to int turns it into -40.
    if (DBase* parent = GetParent(); parent && GetSize() != before)
        parent->AdjustChildrenSize(int(GetSize() - before));
}

// Takes the bytes over and replaces their colour table by the terminal's. A refused bitmap also
// clears the one held before, so a caller that wants to keep that one must check first.
bool DSymbol::SetDIB(std::vector<std::uint8_t> dib)
{
    if (!IsSymbolBitmap(dib)) {
        ClearBitmap();
        return false;
    }
    const auto layout = ReadDibLayout(dib);
    const std::span<const std::uint32_t> palette = TerminalPalette();
    // The shorter of the two tables sets the end, so entries beyond the terminal's palette keep
    // their colours. Without a display the palette is empty and nothing is overwritten.
    for (std::size_t i = 0; i < palette.size() && i < layout->colorCount; ++i) {
        std::uint8_t* entry = dib.data() + layout->headerSize + i * layout->entrySize;
        // Palette values hold red in the low byte, while a DIB entry starts with blue: 0xFF8040 is
        // written as FF, 80, 40.
        entry[0] = std::uint8_t(palette[i] >> 16);  // blue
        entry[1] = std::uint8_t(palette[i] >> 8);   // green
        entry[2] = std::uint8_t(palette[i]);        // red
    }
    m_bitmap = std::move(dib);
    m_xSize.SetValue(layout->width);
    m_ySize.SetValue(layout->height);
    UpdateTerminalSize();
    return true;
}

// Returns 1 on success and 0 on failure; empty input clears the symbol and counts as success. A
// failure before SetDIB leaves the old bitmap in place, whereas a refusal by SetDIB clears it.
int DSymbol::SetBitmap(std::span<const std::uint8_t> dib)
{
    if (dib.empty()) {
        ClearBitmap();
        return 1;
    }
    const auto layout = ReadDibLayout(dib);
    if (!layout || layout->width == 0 || layout->height == 0 || layout->compression != 0)
        return 0;
    const TDisplay* display = CurrentDisplay();
    // Declared outside the block because dib may go on to view its bytes; inside, they would be
    // gone before the reduction reads them.
    PackedDib cut;
    if (display && (layout->width > std::uint32_t(display->GetPixelWidth())
                    || layout->height > std::uint32_t(display->GetPixelHeight()))) {
        // The last two arguments are the far corner, itself included: a display of 320 by 240
        // passes 319 and 239.
        cut = CropDib(dib, 0, 0, display->GetPixelWidth() - 1, display->GetPixelHeight() - 1);
        if (cut.empty())
            return 0;
        dib = cut;
    }
    // Without a display there is no palette to map to, so the bytes are copied unchanged and
    // SetDIB alone judges them.
    PackedDib converted = display ? ReduceDibToPalette(dib, 8, display->GetPalette(), kReduceNearest)
                                  : PackedDib(dib.begin(), dib.end());
    if (converted.empty() && !dib.empty() && display)
        return 0;
    return SetDIB(std::move(converted)) ? 1 : 0;
}

int DSymbol::CreateBlankBitmap(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return 0;
    PackedDib dib = CreateDib(width, height, 8);
    if (dib.empty())
        return 0;
    FillDib(dib, TerminalColorCount() > 2 ? 15 : 0);  // white on either palette
    return SetDIB(std::move(dib)) ? 1 : 0;
}

// Returns 1 when the picture is taken, 2 when it is still compressed and 0 on other failures. The
// reason is filled in just when no bitmap could be made from the file.
int DSymbol::LoadBitmapFile(const std::string& path, int option, std::string* reason)
{
    const TDisplay* display = CurrentDisplay();
    const QSize keep = display && display->GetPixelWidth() > 0 && display->GetPixelHeight() > 0
                           ? QSize(display->GetPixelWidth(), display->GetPixelHeight())
                           : QSize(int(kMaxBitmapSide), int(kMaxBitmapSide));
    std::string refusal;
    const QImage image = ReadPictureFile(path, keep, refusal);
    PackedDib dib = DibFromImage(image);
    if (dib.empty()) {
        if (reason)
            *reason = refusal;
        return 0;
    }
    const int colors = TerminalColorCount();
    if (colors > 2) {
        // Dithering has to happen here, since SetBitmap maps to the nearest colour. Option 0
        // dithers; 16 colours give 4 bits a pixel, other counts above 2 give 8. A two-colour
        // terminal skips this step and leaves the reduction to SetBitmap.
        dib = ReduceDibToPalette(dib, colors == 16 ? 4 : 8, TerminalPalette(),
                                 option == 0 ? kReduceDithered : kReduceNearest);
        if (dib.empty())
            return 0;
    }
    if (const auto layout = ReadDibLayout(dib); layout && layout->compression != 0)
        return 2;
    if (colors == 16)
        m_nbrOfColors.SetValue(2);
    else if (colors == 256)
        m_nbrOfColors.SetValue(3);
    if (SetBitmap(dib) != 1)
        return 0;
    // Origin and path are recorded after the bitmap is accepted, so a failed load does not claim a
    // file as the source.
    m_source.SetValue(kSourceBitmapFile);
    m_filename.SetText(path);
    return 1;
}

// Reduces the bitmap before storing the choice, so a failed reduction leaves both as they were.
int DSymbol::SetColorCount(std::uint32_t choice)
{
    const unsigned bits = choice == 1 ? 1 : choice == 3 ? 8 : 4;
    if (!m_bitmap.empty()) {
        const std::span<const std::uint32_t> palette = TerminalPalette();
        // The palette is cut to what the depth can address: choice 1 with 16 palette colours uses
        // min(16, 2) = 2, while choice 3 uses min(16, 256) = 16.
        const std::size_t colours = std::min<std::size_t>(palette.size(), std::size_t(1) << bits);
        PackedDib reduced = ReduceDibToPalette(m_bitmap, bits, palette.first(colours), kReduceNearest);
        if (reduced.empty())
            return 0;
        m_bitmap = std::move(reduced);
    }
    m_nbrOfColors.SetValue(choice);
    return 1;
}

int DSymbol::SetColorCountByNumber(int colors)
{
    // Any count other than 2 and 256 becomes the choice for 16 colours.
    const std::uint32_t choice = colors == 2 ? 1 : colors == 256 ? 3 : 2;
    m_nbrOfColors.SetValue(choice);
    return m_bitmap.empty() ? 1 : SetColorCount(choice);
}

int DSymbol::GetColorCount() const
{
    const std::uint32_t choice = m_nbrOfColors.GetValue();
    return choice == 1 ? 2 : choice == 3 ? 256 : 16;
}

int DSymbol::GetMaskColor() const
{
    const std::uint32_t mask = m_maskColor.GetValue();
    const TDisplay* display = CurrentDisplay();
    // On a two-colour display the stored mask is ignored but kept, so it applies again on a
    // terminal with more colours.
    if (mask == kNoMaskColor || (display && display->GetColorCount() == 2))
        return -1;
    return int(mask);
}

std::uint8_t DSymbol::GetPixel(int x, int y) const
{
    return GetDibPixel(m_bitmap, x, y);
}

void DSymbol::SetPixel(int x, int y, std::uint8_t colour)
{
    SetDibPixel(m_bitmap, x, y, colour);
}

bool DSymbol::SaveBitmapFile(const std::string& path) const
{
    return SaveDib(m_bitmap, path) == kSaveDibOk;
}

// ---- Names

std::string DSymbol::GetDisplayName() const
{
    if (m_longName.IsAvailable() && !m_longName.GetString().empty())
        return m_longName.GetString();
    return m_name.GetString();
}

std::size_t DSymbol::GetMaxNameLength() const
{
    const TSymbolRules* adapter = CurrentSymbolAdapter();
    if (!adapter)
        return kBaseMaxNameLength;
    return m_longName.IsAvailable() ? adapter->GetMaxLongNameLength(false) : adapter->GetMaxNameLength(false);
}

int DSymbol::ValidateName(std::string_view name)
{
    // The name comes in the OEM set, while IsNameCharacter knows the ANSI codes, so it is
    // converted before the test. An empty name passes.
    for (char c : OemToAnsi(name))
        if (!IsNameCharacter(c))
            return kErrInvalidCharacter;
    return ::kValid;
}

std::string DSymbol::FilterName(std::string_view text)
{
    std::string filtered(text);
    // Each refused character is replaced in place, so the length stays the same: "pump-1" becomes
    // "pump_1".
    for (char& c : filtered)
        if (ValidateName(std::string_view(&c, 1)) != ::kValid)
            c = '_';
    return filtered;
}

std::string DSymbol::MakeUniqueName(std::string_view requested) const
{
    const DSymbolContainer* library = GetSymbolContainer();
    const Terminal* terminal = GetCurrentTerminal();
    // A name counts as taken if either the symbol library or the terminal has it; whichever of the
    // two is absent is passed over.
    const auto taken = [&](const std::string& name) {
        return (library && library->FindByName(name)) || (terminal && terminal->FindSymbolByName(name));
    };
    const std::string candidate = OemToUpper(FilterName(requested));
    if (candidate.size() <= kMaxGeneratedName && !taken(candidate))
        return candidate;
    for (unsigned i = 1;; ++i) {
        const std::string number = std::to_string(i);
        // Leaves room for the underscore and the number within eight characters. "pump station"
        // becomes PUMP_STATION, which is too long; 1 keeps six characters and gives PUMP_S_1, 10
        // keeps five and gives PUMP__10.
        const std::size_t keep = number.size() < kMaxGeneratedName - 1 ? kMaxGeneratedName - 1 - number.size() : 0;
        const std::string name = candidate.substr(0, keep) + "_" + number;
        if (!taken(name))
            return name;
    }
}

// ---- DBase operations

void DSymbol::Serialize(Archive& archive)
{
    // The fields come first, then the byte count, then the bytes; storing and loading must keep
    // the same order.
    DFieldItem::Serialize(archive);
    if (archive.IsStoring()) {
        archive.WriteDWord(std::uint32_t(m_bitmap.size()));
        for (std::uint8_t byte : m_bitmap)
            archive.WriteByte(byte);
        return;
    }
    // The count is not trusted for an allocation: the bytes are read one by one until it is met.
    const std::uint32_t count = archive.ReadDWord();
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < count; ++i)
        bytes.push_back(archive.ReadByte());
    // SetDIB also refuses an empty bitmap, but a count of 0 is a symbol stored without one and
    // brings no message. After a refusal the symbol stays, with its bitmap cleared.
    if (!SetDIB(std::move(bytes)) && count != 0) {
        char text[256];
        std::snprintf(text, sizeof text, LoadResFormat(kIdsDamagedBitmap).c_str(), m_name.GetString().c_str());
        ShowMessage(text, {}, MessageIcon::Exclamation);
    }
}

void DSymbol::CopyFrom(const DBase& source)
{
    DFieldItem::CopyFrom(source);
    if (const auto* symbol = dynamic_cast<const DSymbol*>(&source)) {
        // Bytes that are no bitmap (as a terminal sent them) are copied as they are, not lost.
        if (!SetBitmap(symbol->m_bitmap))
            m_bitmap = symbol->m_bitmap;
        // Must follow SetBitmap, which has just worked out a terminal size of its own; the
        // source's size replaces it.
        SetTerminalSize(symbol->GetOwnSize());
    }
}

bool DSymbol::IsEquivalent(const DBase& other) const
{
    const bool fieldsEqual = DFieldItem::IsEquivalent(other);
    // In verify mode the comparison goes on after a field difference, so that a differing bitmap
    // is reported too. Otherwise the first difference settles it.
    if (!fieldsEqual && !GetVerifyMode())
        return false;
    const auto* symbol = dynamic_cast<const DSymbol*>(&other);
    const bool bitmapsEqual = symbol && symbol->m_bitmap == m_bitmap;
    return ReportIfFailed(bitmapsEqual, LoadResString(kIdsBitmapDiffers)) && fieldsEqual;
}

bool DSymbol::Verify(std::uint32_t)
{
    auto* adapter = dynamic_cast<TSymbolRules*>(GetAdapter());
    DDataField* failing = nullptr;
    // Without symbol rules there is nothing to check against, and the symbol passes.
    return ReportCheckResult(!adapter || GetValidationText(adapter->ValidateObject(*this, failing)));
}

std::string DSymbol::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + " " + m_name.GetString();
}

bool DSymbol::WriteFieldsText(TextFormFile& file)
{
    if (!DFieldItem::WriteFieldsText(file))
        return false;
    if (m_bitmap.empty())
        return true;
    const int colors = TerminalColorCount();
    // The terminal's colour count picks the form on writing. Reading goes by the key of each line
    // instead, so it recognises either form.
    return colors < 256 ? SymbolBitmapText::WriteScanLines(file, m_bitmap, colors)
                        : SymbolBitmapText::WriteChunks(file, m_bitmap);
}

bool DSymbol::ReadFieldText(TextFormFile& file)
{
    using SymbolBitmapText::LineKind;
    const std::string_view key = file.GetKeyView();
    const LineKind kind = SymbolBitmapText::Classify(key);
    if (kind == LineKind::Field) {
        if (!DFieldItem::ReadFieldText(file))
            return false;
        // Folding at once lets later searches by name meet one spelling where the rules ignore
        // case.
        if (key == m_name.GetKeyName())
            if (const TSymbolRules* adapter = CurrentSymbolAdapter(); adapter && adapter->HasCaseFreeNames())
                m_name.SetText(OemToUpper(m_name.GetString()));
        return true;
    }
    // The first bitmap line creates the bitmap from the size fields, so these must be read before
    // it; with a size still 0 the line fails.
    if (m_bitmap.empty() && !CreateBlankBitmap(m_xSize.GetValue(), m_ySize.GetValue()))
        return false;
    const std::string_view value = file.GetValueView().value_or(std::string_view());
    if (kind == LineKind::ScanLine)
        return SymbolBitmapText::ReadScanLine(key, value, m_bitmap, TerminalColorCount());
    // Made on the first chunk line and kept for the following ones, since the chunks of one bitmap
    // are read over several calls.
    if (!m_chunkReader)
        m_chunkReader = std::make_unique<SymbolBitmapText::ChunkReader>();
    return m_chunkReader->ReadLine(key, value, m_bitmap);
}

bool DSymbol::ReadText(TextFormFile& file)
{
    // Cleared before and after, so that a text broken off halfway leaves no reader behind for the
    // next one.
    m_chunkReader.reset();
    const bool read = DFieldItem::ReadText(file);
    m_chunkReader.reset();
    return read;
}

bool DSymbol::PurgeUnsupported(bool apply)
{
    const TSymbolRules* adapter = CurrentSymbolAdapter();
    if (apply) {
        if (!m_bitmap.empty()) {
            // Passing the bitmap through SetBitmap again crops it to the current display and maps
            // it to its palette. The copy keeps the input apart from the member being replaced.
            const std::vector<std::uint8_t> old = m_bitmap;
            SetBitmap(old);
        }
        if (adapter) {
            // The name is cut first and folded afterwards: with a limit of 8 and upper-case
            // folding, "pumpstation" ends as PUMPSTAT.
            std::string name = m_name.GetString().substr(0, adapter->GetMaxNameLength(false));
            if (adapter->HasCaseFreeNames())
                name = adapter->FoldsNamesToUpper() ? OemToUpper(name) : OemToLower(name);
            m_name.SetText(name);
        }
    }
    const bool purged = DFieldItem::PurgeUnsupported(apply);
    // Runs after the name has been adapted, so an empty long name takes over the cut and folded
    // form. A long name already present is left alone.
    if (apply && m_longName.IsAvailable() && m_longName.GetString().empty() && !m_name.GetString().empty())
        m_longName.SetText(m_name.GetString());
    return purged;
}

void DSymbol::RecalcSize()
{
    // With the switch off the present size stays, including one that CopyFrom took from its
    // source.
    if (IsSymbolSizeRecalcOn())
        DFieldItem::RecalcSize();
}

bool DSymbol::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    if (!context.PrintRule(true))
        return context.ShouldContinue();
    if (!m_bitmap.empty()) {
        // This format uses 32 bits a pixel, so rows have no padding and the image can be passed on
        // as one run of width times height values.
        const QImage image = DibToImage(m_bitmap).convertToFormat(QImage::Format_RGB32);
        if (!image.isNull()) {
            const std::span<const std::uint32_t> pixels(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                                        std::size_t(image.width()) * std::size_t(image.height()));
            if (!context.PrintPicture(false, 0, 0, PrintImage{image.width(), image.height(), pixels}))
                return context.ShouldContinue();
        }
    }
    char size[64];
    std::snprintf(size, sizeof size, "%u, %u", unsigned(m_xSize.GetValue()), unsigned(m_ySize.GetValue()));
    // The file's name alone: no drive, folder or extension, whichever separator the path has. The
    // path is the file system's name of the file, printed in its own letters; the name a text in
    // the OEM set.
    std::string file = m_filename.GetString();
    if (const std::size_t separator = file.find_last_of("/\\:"); separator != std::string::npos)
        file.erase(0, separator + 1);
    // Just the last dot ends the name: "C:\pics\pump.old.bmp" prints as "pump.old". Without a dot,
    // rfind gives npos and the whole name stays.
    file = file.substr(0, file.rfind('.'));
    return context.PrintRule(false) && context.PrintText(OemToAnsi(m_name.GetString()))
           && context.PrintLabelValue(LoadResString(kIdsSymbolSize), size)
           && context.PrintField(LoadResString(kIdsColorCountLabel) + " ", m_nbrOfColors)
           && context.PrintLabelWideValue(LoadResString(kIdsFilenameLabel), FilePathToUtf16(file))
           && context.PrintLabelValueById(kIdsCommentLabel, m_comment.GetString())
           && context.PrintFieldById(kIdsDateCreatedLabel, m_dateCreated)
           && context.PrintFieldById(kIdsSourceLabel, m_source);
}

bool DSymbol::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}
