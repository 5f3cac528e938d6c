#pragma once

#include "core/DString.h"

#include <cstdint>
#include <optional>
#include <string>

// Text kinds that keep a structured value in a plain text: archived, copied, compared and checked
// as DString.

// A text that may hold line breaks. The text form writes it on one line, with LF, CR and the
// backslash escaped as \n, \r and \\.
class DFMultiString : public DString
{
public:
    using DString::DString;

    // One more than the number of line feeds.
    int GetLineCount() const;
    // Line index (from 0) without its line end; empty past the last line.
    std::string GetLine(int index) const;

    std::optional<std::string> GetTextFormValue() const override;
    bool SetFromTextFormValue(std::string_view value) override;
    bool WriteText(TextFormFile& file, int repeatIndex) const override;

    static std::string Escape(std::string_view text);
    // Backslash pairs back to their characters; a backslash before any other character, or at the
    // end, is dropped.
    static std::string Unescape(std::string_view text);
};

// The members of a font as the system's font description has them.
struct LogFont
{
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // at most kMaxFaceName characters

    static constexpr std::size_t kMaxFaceName = 31;
};

// A font as "size,height,width,escapement,orientation,weight,italic,underline,strikeout,charset,
// outprecision,clipprecision,quality,pitchandfamily,facename".
class DFLOGFONT : public DString
{
public:
    explicit DFLOGFONT(const char* keyName);

    // Reads the text into font as far as it parses: members from the first missing or malformed
    // number on keep their values; without a comma the face name stays. size gets the first number,
    // 0 when missing.
    void GetLogFont(LogFont& font, int* size = nullptr) const;
    void SetLogFont(const LogFont& font, int size);

    bool IsKindOf(int kind) const override { return kind == kKindLogFont || DString::IsKindOf(kind); }

    static constexpr const char* kDefault = "8,-11,0,0,0,0,0,0,0,0,4,0,0,0,Arial";
};

// A colour as "red,green,blue".
class DFRgb : public DString
{
public:
    explicit DFRgb(const char* keyName) : DString(keyName) { SetText("0,0,0"); }

    // red + green * 256 + blue * 65536; each number gives its low 8 bits, a missing or malformed
    // one (and all after it) counts 0.
    std::uint32_t GetRgb() const;
    void SetRgb(std::uint32_t colour);

    bool IsKindOf(int kind) const override { return kind == kKindRgb || DString::IsKindOf(kind); }
};
