/*
 * Checks, sends, reads, sizes and paints the command prompt for a colour and a monochrome terminal
 * family, told apart by one flag. One record table drives both WriteObject and ReadObject, so a
 * change of its order changes the two together. Colour fields exist only where the terminal has
 * colours, and the checks, the record and the memory size all ask the same HasColors. ReadObject
 * begins with SetDefaults, so a field that doesn't arrive keeps its default. ValidateObject runs
 * the single-field checks first and measures the whole console against the display after that.
 */
#include "adapters/graphics/TOGrTCPIPCmdPrompt.h"

#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "core/DFuncContainer.h"
#include "core/FontSize.h"
#include "core/Validation.h"
#include "model/DGrTerminalKinds.h"
#include "raster/canvas/RasterText.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <string>
#include <string_view>

namespace {

// These are named constants and not plain literals because the adapter stores a reference to its
// flag, which must stay valid as long as the adapter lives.
constexpr bool kColour = false;
constexpr bool kMono = true;

const AdapterCreatorRow kCmdPromptAdapters[] = {
    {"TOGrTCPIPCmdPrompt", &CreateVariantAdapter<TOGrTCPIPCmdPrompt, kColour>},
    {"TOGrTCPIPCmdPrompt_J300", &CreateVariantAdapter<TOGrTCPIPCmdPrompt, kMono>},
};

// Number and Colour are both fetched by key in the same way; Colour is separate so that its rows
// can be left out on a terminal without colours.
enum class Src : std::uint8_t { X, Y, Number, Font, Colour, AccText, ObjectId };
struct Row
{
    Src source;
    bool isSigned;
    const char* key = nullptr;
    int accKey = 0;
};
// The rows stand in message order: 14 fields with colours, 12 without. A row with a key goes
// through GetNumber and SetNumber, an AccText row uses accKey instead.
constexpr Row kRecord[] = {
    {Src::X, true},
    {Src::Y, true},
    {Src::Number, true, "Rows"},
    {Src::Number, true, "Columns"},
    {Src::Font, true},
    {Src::Number, true, "Frame"},
    {Src::Colour, false, "BgColor"},
    {Src::Colour, false, "TextColor"},
    {Src::Number, true, "EnableAccKeys"},
    {Src::AccText, false, nullptr, 0},
    {Src::AccText, false, nullptr, 1},
    {Src::AccText, false, nullptr, 2},
    {Src::AccText, false, nullptr, 3},
    {Src::ObjectId, false},
};

int FontCodeOf(const Terminal& terminal, const DGrTCPIPCmdPrompt& prompt)
{
    // The terminal looks the code up from width, height and size text together.
    const DFFixedFont& font = prompt.GetFontField();
    return terminal.GetPromptFontIndex(FontSize(int(font.GetWidth()), int(font.GetHeight()), font.GetSizeText()));
}

// Takes an optional minus and the digits after it, and stops at the first other character: "-12x"
// gives -12, while "x" or an empty text gives 0.
std::int64_t ParseWhole(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t c = negative ? 1 : 0; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
        value = value * 10 + (text[c] - '0');
    return negative ? -value : value;
}

} // namespace

bool TOGrTCPIPCmdPrompt::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (key == "BgColor" || key == "TextColor")
        return GetTerminal().HasColors();
    return TGrValueRules::IsFieldOffered(kind, field);
}

int TOGrTCPIPCmdPrompt::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    const std::int64_t value = FieldValue(candidate);
    // Only the lower bound is checked here: 0 is too small, 1 passes. The upper bound depends on
    // both values and the frame, so ValidateObject finds it from the display.
    if (key == "Rows" || key == "Columns")
        return value < 1 ? kErrTooSmall : kValid;
    if (key == "Frame")
        return GetTerminal().ValidateFrameType(int(value));
    if (key == "BgColor" || key == "TextColor")
        return GetTerminal().ValidateColor(int(value));
    if (key == "AccTextField" || key == "EnableAccKeys")
        return kValid;
    return TGrValueRules::ValidateField(kind, candidate);
}

int TOGrTCPIPCmdPrompt::ValidateObject(GrValueFields& object, DDataField*& badField) const
{
    const Terminal& terminal = GetTerminal();
    const bool colours = terminal.HasColors();
    // The order decides which field is reported when several are wrong, since the first failure
    // ends the check. Colours are skipped on a terminal without them, so a stale colour value
    // can't block the object.
    for (const char* key : {"Frame", "TextColor", "BgColor", "Columns", "Rows"}) {
        DDataField* field = object.FindField(key);
        if (!field || (!colours && std::string_view(key).ends_with("Color")))
            continue;
        if (const int code = ValidateField(object.GetKind().type, *field); code != kValid) {
            badField = field;
            return code;
        }
    }
    // The console must fit the display even in the smallest font.
    const TDisplay* display = terminal.GetDisplay();
    // Without a display there is nothing to measure against, and the field checks alone decide.
    if (!display)
        return kValid;
    const int code = terminal.GetPromptFontIndex(FontSize(5, 5, "5x5"));
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The box depends on the frame as well as on columns and rows, so switching the frame on can
    // make a console too large that fitted before.
    GetTextBoxRect(left, top, right, bottom, std::uint8_t(code), int(object.GetNumber("Columns")),
                   int(object.GetNumber("Rows")), object.GetNumber("Frame") != 0);
    // A box as large as the display already fails: on 320 pixels a width of 319 passes and 320
    // does not. Width is tested first, so Columns is reported when both directions are too large.
    if (right - left >= display->GetPixelWidth())
        badField = object.FindField("Columns");
    else if (bottom - top >= display->GetPixelHeight())
        badField = object.FindField("Rows");
    else
        return kValid;
    return kErrTooLarge;
}

void TOGrTCPIPCmdPrompt::SetDefaults(GrValueFields& object) const
{
    TGrValueRules::SetDefaults(object);
    // The colour family keeps the general defaults; what follows is for the monochrome one alone.
    if (!m_mono)
        return;
    const std::string font = GetTerminal().GetPromptFontName(1);
    if (!font.empty())
        // The value object sets its defaults while it is being made: only its base, which holds
        // the font, exists yet.
        static_cast<DGrDynTextFixedFont&>(object.GetObject()).GetFontField().SetSize(font);
    // Set after the general defaults, which would otherwise overwrite them.
    object.SetNumber("Rows", 5);
    object.SetNumber("Columns", 20);
}

int TOGrTCPIPCmdPrompt::WriteObject(TransferMessage& message, DBase& object)
{
    auto& prompt = static_cast<DGrTCPIPCmdPrompt&>(object);
    const Terminal& terminal = GetTerminal();
    for (const Row& row : kRecord) {
        // The field is left out, not sent empty, so later fields move up by one place. ReadObject
        // must skip on the same condition or it would take the wrong fields.
        if (row.source == Src::Colour && !terminal.HasColors())
            continue;
        std::int64_t value = 0;
        switch (row.source) {
        case Src::X: value = prompt.GetX(); break;
        case Src::Y: value = prompt.GetY(); break;
        case Src::Font: value = FontCodeOf(terminal, prompt); break;
        case Src::ObjectId: value = prompt.GetObjectId().GetValue(); break;
        case Src::AccText:
            if (!message.PutString(prompt.GetAccText(row.accKey).GetText()))
                return 0;
            // Continues with the next row, past the number output below, as the text has already
            // been sent.
            continue;
        default: value = std::int64_t(prompt.GetNumber(row.key)); break;
        }
        const int written = row.isSigned ? message.PutShort(std::int32_t(value)) : message.PutUShort(std::uint32_t(value));
        if (!written)
            return 0;
    }
    return 1;
}

int TOGrTCPIPCmdPrompt::ReadObject(TransferMessage& message, DBase& object)
{
    auto& prompt = static_cast<DGrTCPIPCmdPrompt&>(object);
    const Terminal& terminal = GetTerminal();
    SetDefaults(prompt);
    for (const Row& row : kRecord) {
        if (row.source == Src::Colour && !terminal.HasColors())
            continue;
        std::string text;
        // An empty field must be skipped before parsing, because ParseWhole would turn it into 0
        // and overwrite the default. GetField has run by then, so the next row still gets its own
        // field.
        if (!message.GetField(text) || message.WasFieldEmpty() || text.empty())
            continue;
        const std::int64_t value = ParseWhole(text);
        switch (row.source) {
        case Src::X: prompt.SetX(std::int32_t(value)); break;
        case Src::Y: prompt.SetY(std::int32_t(value)); break;
        case Src::Font:
            // A code for which the terminal has no font name leaves the default font in place.
            if (const std::string font = terminal.GetPromptFontName(int(value)); !font.empty())
                prompt.GetFontField().SetSize(font);
            break;
        case Src::ObjectId: prompt.GetObjectId().SetValue(std::uint32_t(value)); break;
        case Src::AccText: prompt.GetAccText(row.accKey).SetText(text); break;
        default: prompt.SetNumber(row.key, double(value)); break;
        }
    }
    return 1;
}

std::uint32_t TOGrTCPIPCmdPrompt::GetMemorySize(const DBase& object)
{
    if (m_mono)
        return 30;
    const Terminal& terminal = GetTerminal();
    const auto& prompt = static_cast<const DGrTCPIPCmdPrompt&>(object);
    // The comparison is with a newly made prompt, not with one given this adapter's SetDefaults.
    const DGrTCPIPCmdPrompt fresh;
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    // Becomes 0 without colours, so a differing colour value then adds nothing below.
    const std::uint32_t colour = terminal.HasColors() ? std::uint32_t(terminal.GetColorSize()) + 1 : 0;
    std::uint32_t n = 1;
    const auto add = [&](bool differs, std::uint32_t bytes) { n += differs ? bytes : 0; };
    add(prompt.GetX() != fresh.GetX(), coordinate);
    add(prompt.GetY() != fresh.GetY(), coordinate);
    for (const auto& [key, bytes] : {std::pair{"Rows", 2u}, {"Columns", 2u}, {"Frame", 2u}, {"TextColor", colour},
                                     {"BgColor", colour}, {"EnableAccKeys", 2u}})
        add(prompt.GetNumber(key) != fresh.GetNumber(key), bytes);
    add(prompt.GetFontField().GetText() != fresh.GetFontField().GetText(), 2);
    for (int key = 0; key < DGrTCPIPCmdPrompt::kAccKeyCount; ++key) {
        const std::string text = prompt.GetAccText(key).GetText();
        // A changed key text costs its length and 3 more: "Help" adds 7. A text equal to the new
        // prompt's adds nothing, whatever its length.
        add(text != fresh.GetAccText(key).GetText(), std::uint32_t(text.size()) + 3);
    }
    const DFuncContainer* functions = prompt.GetFuncContainer();
    // The 3 bytes are added once, however many functions are attached, and only where the terminal
    // has the adapter kind for them.
    add(terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount(), 3);
    return std::uint32_t(terminal.GetRecordOverheadA()) + n + std::uint32_t(terminal.GetRecordOverheadB()) + 1;
}

void TOGrTCPIPCmdPrompt::Paint(DGrObject& object)
{
    if (m_mono)
        PaintJ300CmdPrompt(*this, object);
    else
        PaintTcpIpPrompt_J700(object, GetTerminal().HasTouchKeys());
}

void InstallCmdPromptAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kCmdPromptAdapters);
}
