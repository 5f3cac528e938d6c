#pragma once

#include "core/DFColor.h"
#include "model/DItemClass.h"
#include "model/ItemFields.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SymbolBitmapText {
class ChunkReader;
}
struct SymbolRecordStream;

// A named bitmap of the project's symbol library, shown by graphic objects by name. The bitmap is
// kept as the packed device-independent bitmap block the project file holds, converted for the
// current terminal: cut to its screen and reduced to its palette.
class DSymbol final : public DFieldItem<DSymbol, DBase, kTypeSymbol>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr std::uint32_t kNoMaskColor = 65535;
    // The largest width and height a symbol's bitmap may have.
    static constexpr std::uint32_t kMaxBitmapSide = 4096;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeSymbol>;

    Field<DFName> m_name{"Name"};
    DEnumerated m_source;
    BlockNoKind m_blockNo{"BlockNo"};
    DUnsigned m_x{"x"};
    DUnsigned m_y{"y"};
    DString m_filename{"Filename"};
    DUnsigned m_xSize{"xSize"};
    DUnsigned m_ySize{"ySize"};
    DString m_dateCreated{"DateCreated"};
    DString m_comment{"Comment"};
    Field<DFColor> m_maskColor{"MaskColor", kNoMaskColor};
    DString m_category{"Category"};
    Field<DEnumerated> m_nbrOfColors;
    Field<DFName> m_longName{"LongName"};

    DSymbol();
    ~DSymbol() override;

    // Set by the symbol library before a download or a comparison; not stored.
    bool IsInUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }
    // Where the symbol's transfer record stands between its frames (the symbol adapter's); empty
    // outside a record. Neither stored nor copied.
    std::unique_ptr<SymbolRecordStream>& RecordStream() { return m_recordStream; }
    // The adapter's memory size of the symbol counted again; the parent's total follows.
    void UpdateTerminalSize();

    // The bitmap block; empty without bitmap.
    const std::vector<std::uint8_t>& GetBitmap() const { return m_bitmap; }
    // The block as it is, unchecked (the symbol transfer and tests).
    void SetBitmapBytes(std::vector<std::uint8_t> bytes) { m_bitmap = std::move(bytes); }
    // Bytes of a bitmap row, padded to a multiple of 4; 0 without bitmap.
    std::uint32_t GetRowLength() const;

    // Whether the bytes are a bitmap a symbol keeps: a 40-byte header, 1, 4 or 8 bits, a width and
    // height from 1 to kMaxBitmapSide, and the colour table and every row within the bytes.
    static bool IsSymbolBitmap(std::span<const std::uint8_t> dib);
    // Attaches the bitmap as it is, its colour table overwritten with the terminal's palette; the
    // sizes and the terminal size follow it. Bytes that are no symbol bitmap leave the symbol
    // without bitmap and give false.
    bool SetDIB(std::vector<std::uint8_t> dib);
    // Attaches a copy converted for the current terminal: cut to its screen (top left) and reduced
    // to 8 bits in its palette. Empty bytes remove the bitmap. 1, or 0 when the bytes are no bitmap
    // or cannot be cut (the symbol is unchanged then).
    int SetBitmap(std::span<const std::uint8_t> dib);
    // A new 8-bit bitmap in the blank colour (15, or 1 on a two-colour terminal); 0 when it cannot
    // be made.
    int CreateBlankBitmap(std::uint32_t width, std::uint32_t height);
    // Loads an image file (any format the image library reads). On a terminal of more than two
    // colours the image is first reduced to its palette: dithered when option is 0, each pixel to its
    // nearest colour otherwise. 1 on success ("Source" BitmapFile, "Filename" the path), 2 for a
    // compressed bitmap, 0 when the file cannot be loaded (the symbol is unchanged then; reason, when
    // given, names the file and says why). Only the part of the picture the screen shows is decoded.
    int LoadBitmapFile(const std::string& path, int option, std::string* reason = nullptr);
    // Sets "NbrOfColors" (1: 2, 2: 16, 3: 256 colours) and reduces the bitmap to that many of the
    // palette's first colours; 1, or 0 when the reduction fails.
    int SetColorCount(std::uint32_t choice);
    // The same by number: 2, 256, anything else 16.
    int SetColorCountByNumber(int colors);
    // 2, 16 or 256 from "NbrOfColors".
    int GetColorCount() const;
    // "MaskColor", or -1 for none and on a two-colour terminal.
    int GetMaskColor() const;
    // Pixels by colour index (0 outside the bitmap), and the bitmap as a ".bmp" file.
    std::uint8_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint8_t colour);
    bool SaveBitmapFile(const std::string& path) const;

    // "LongName" where long names exist and it is set, else "Name".
    std::string GetDisplayName() const;
    // The longest name (long name where the terminal has them) the terminal takes.
    std::size_t GetMaxNameLength() const;
    // The longest name on a model whose symbol adapter answers none.
    static constexpr std::size_t kBaseMaxNameLength = 7;
    // Letters, digits, "_" and the Swedish letters of the ANSI code page; else 1043. Empty passes.
    static int ValidateName(std::string_view name);
    // A name of at most 8 characters that neither the project's library nor the terminal's
    // built-in symbols have: the filtered, upper-case request, else its start, "_" and a number.
    std::string MakeUniqueName(std::string_view requested) const;
    // The text with each character the name check refuses replaced by "_".
    static std::string FilterName(std::string_view text);

    // The fields, then the bitmap block: its 32-bit byte count (0 without bitmap) and its bytes. A
    // stored block that is no symbol bitmap is left out and reported.
    void Serialize(Archive& archive) override;
    // The fields, the other's bitmap converted for the current terminal, its terminal size.
    void CopyFrom(const DBase& source) override;
    // Equal fields and equal bitmaps ("Bitmap differs").
    bool IsEquivalent(const DBase& other) const override;
    // The model's check of the symbol (name, size).
    bool Verify(std::uint32_t context) override;
    // "Symbol" and the name.
    std::string GetTypeDisplayName() const override;
    // The fields, then the bitmap lines: scan lines on a terminal of fewer than 256 colours, else
    // compressed chunks.
    bool WriteFieldsText(TextFormFile& file) override;
    // Bitmap lines go to their readers (into a blank bitmap of "xSize" x "ySize" made on the first
    // one); a name is folded to upper case where the terminal's names ignore case.
    bool ReadFieldText(TextFormFile& file) override;
    // The chunk reader starts afresh with every section.
    bool ReadText(TextFormFile& file) override;
    // After a change of terminal (apply): the bitmap converted, the name cut and its case folded as
    // the terminal wants; fields it lacks reset; an empty long name takes the name.
    bool PurgeUnsupported(bool apply) override;
    // Not while a project is imported from the text form.
    void RecalcSize() override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;

    // In verify mode only the name, the size and the mask colour are compared.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    void ClearBitmap();
    // A given memory size; the parent's total follows.
    void SetTerminalSize(std::uint32_t size);

    std::vector<std::uint8_t> m_bitmap;
    bool m_inUse = false;
    std::unique_ptr<SymbolBitmapText::ChunkReader> m_chunkReader;  // while its section is read
    std::unique_ptr<SymbolRecordStream> m_recordStream;
};
