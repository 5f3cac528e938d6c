/*
 * Gives the root answers of a terminal model, which the model classes refine by overriding.
 * Hardware objects are built from GetHardwareSpec and adapters from GetAdapterVariant, both on
 * first request, and then kept in members that const methods fill. VariantOf and FindFieldAdapter
 * also remember answers, and compare generation counters to notice when these have gone stale. The
 * remaining methods check numbers and fonts against small tables, send and compare program
 * versions, and derive the brand and the I/O format from the model flags and the registered model
 * name.
 */
#include "terminals/Terminal.h"

#include "core/DIOValue.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "terminals/AdapterCreators.h"
#include "terminals/AdapterQueries.h"
#include "terminals/CurrentAdapterRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ModelSwitches.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"
#include "terminals/TFunction.h"
#include "terminals/THardware.h"
#include "terminals/TerminalDrawing.h"
#include "terminals/TerminalModelRegistry.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// GetSpecialBlockNumbers returns a span over this array, so it needs static storage.
constexpr std::array kRootSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991(),
                                           Terminal::GetBlockNo998(), Terminal::GetBlockNo999()};

// Driver data types the root model refuses.
constexpr std::array<std::uint32_t, 4> kRefusedDataTypes = {0x10000, 0x20000, 0x80000, 0x100000};

// Bitmap text fonts by character-set code; every other code takes kDefaultTextFont.
struct TextFontRow
{
    int characterSet;
    int bitmapId;
};
// Codes are searched by value, so row order does not matter. Code 8 has no row here and takes the
// default bitmap, although kCharacterSetFonts gives it a font of its own.
constexpr std::array<TextFontRow, 6> kTextFonts = {{{1, 440}, {2, 440}, {7, 443}, {9, 443}, {10, 442}, {12, 544}}};
constexpr int kDefaultTextFont = 441;

struct CharacterSetFontRow
{
    int characterSet;
    CharacterSetFontId font;
};
constexpr std::array<CharacterSetFontRow, 7> kCharacterSetFonts = {{
    {1, {"6x8_437.fnt", "Quelmark Terminal 6x8_437", 255}},
    {2, {"6x8_437.fnt", "Quelmark Terminal 6x8_437", 255}},
    {7, {"6x8_866.fnt", "Quelmark Terminal 6x8_866", 204}},
    {9, {"6x8_866.fnt", "Quelmark Terminal 6x8_866", 204}},
    {8, {"6x8_850Kat.fnt", "Quelmark Terminal 6x8_850Kat", 128}},
    {10, {"6x8_852.fnt", "Quelmark Terminal 6x8_852", 238}},
    {12, {"6x8_869.fnt", "Quelmark Terminal 6x8_869", 161}},
}};
constexpr CharacterSetFontId kDefaultCharacterSetFont = {"6x8_850.fnt", "Quelmark Terminal 6x8_850", 255};

// The symbol adapter of the model root; the family variants derive from it.
constexpr std::string_view kBaseSymbolAdapter = "TOSymbol";

// Every key-box adapter places four function keys on each side of the screen.
constexpr int kKeyBoxKeysPerSide = 4;

bool Contains(std::span<const int> numbers, int number)
{
    return std::ranges::find(numbers, number) != numbers.end();
}

std::string ToUpper(std::string text)
{
    // std::toupper is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Texts of different length are unequal. The lambda takes unsigned char for the same reason as
    // the cast in ToUpper.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A display name read with the brand's format "<name> %d V%1d.%1d%1d".
struct VersionedName
{
    int model = 0;
    int major = 0;
    int minor = 0;
    int build = 0;
};

// Succeeds only when all four numbers are read. With the format "TARVIK %d V%1d.%1d%1d", "TARVIK
// 91 V4.20" gives model 91, major 4, minor 2 and build 0, while "TARVIK 91 V4.2" yields three
// numbers and so nullopt.
std::optional<VersionedName> ParseVersionedName(const std::string& text, const std::string& format)
{
    VersionedName name;
    if (std::sscanf(text.c_str(), format.c_str(), &name.model, &name.major, &name.minor, &name.build) != 4)
        return std::nullopt;
    return name;
}

} // namespace

Terminal::Terminal()
{
    // A new terminal can get the address of a destroyed one, so answers remembered under a
    // terminal pointer must be dropped both here and in the destructor.
    ForgetTerminalAnswers();
}

Terminal::~Terminal()
{
    ForgetTerminalAnswers();
    // Pairs with AcquirePainter in GetPainter; a terminal whose painter was never requested has
    // nothing to release.
    if (m_painter)
        GetTerminalDrawing().ReleasePainter(m_painter);
}

std::string Terminal::GetModelName() const
{
    return GetTerminalModelRegistry().GetModelName(GetModelId());
}

std::string Terminal::GetSeriesName() const
{
    return "J-series";
}

bool Terminal::IsIODataTypeAllowed(std::uint32_t dataType) const
{
    // Compares whole values, not bits: 0x20000 is refused, but 0x30000 is not in the list and
    // passes.
    return std::ranges::find(kRefusedDataTypes, dataType) == kRefusedDataTypes.end();
}

bool Terminal::HasTouchKeys() const
{
    return HasAdapterKind(AdapterKind::GrTouchKey);
}

bool Terminal::IsOrdinaryBlockNumber(int number) const
{
    // Both limits are included.
    return GetFirstBlockNumber() <= number && number <= GetLastBlockNumber();
}

bool Terminal::IsSpecialBlockNumber(int number) const
{
    return Contains(GetSpecialBlockNumbers(), number);
}

bool Terminal::IsGraphicSpecialBlock(int number) const
{
    return Contains(GetGraphicSpecialBlockNumbers(), number);
}

bool Terminal::IsValidBlockNumber(int number) const
{
    return IsOrdinaryBlockNumber(number) || IsSpecialBlockNumber(number);
}

bool Terminal::AllowsBlockPrintSignal(int number) const
{
    return !Contains(GetBlocksWithoutPrintSignal(), number);
}

std::span<const int> Terminal::GetSpecialBlockNumbers() const
{
    return kRootSpecialBlocks;
}

// Returns null for a model without a display. That result is not remembered, so the hardware
// specification is then built again on each call.
TDisplay* Terminal::GetDisplay() const
{
    if (!m_display) {
        if (auto spec = GetHardwareSpec().display) {
            m_display = std::make_unique<TDisplay>(spec->kind, spec->columns, spec->rows, spec->scale, spec->pixelWidth,
                                                   spec->pixelHeight, spec->colorCount, spec->greyPalette,
                                                   spec->modelFlag);
            // A column count of 0 means that the model has no larger character size, and
            // HasLargeText stays false.
            if (spec->largeTextColumns > 0)
                m_display->SetLargeTextSize(spec->largeTextColumns, spec->largeTextRows);
        }
    }
    return m_display.get();
}

TLed* Terminal::GetLeds() const
{
    if (!m_leds)
        if (auto count = GetHardwareSpec().leds)
            m_leds = std::make_unique<TLed>(*count);
    return m_leds.get();
}

// Shared by the four key getters: each passes its own cache member and a member pointer that picks
// the matching range from the specification. The object stays owned by the terminal, and a missing
// range gives null.
TFKey* Terminal::KeyRangeObject(std::unique_ptr<TFKey>& member,
                                const std::optional<KeyRange> HardwareSpec::*range) const
{
    if (!member)
        if (auto keys = GetHardwareSpec().*range)
            member = std::make_unique<TFKey>(keys->first, keys->count);
    return member.get();
}

TFKey* Terminal::GetFunctionKeys() const
{
    return KeyRangeObject(m_functionKeys, &HardwareSpec::functionKeys);
}

TFKey* Terminal::GetBlockFunctionKeys() const
{
    return KeyRangeObject(m_blockFunctionKeys, &HardwareSpec::blockFunctionKeys);
}

TFKey* Terminal::GetKeyFieldKeys() const
{
    return KeyRangeObject(m_keyFieldKeys, &HardwareSpec::keyFieldKeys);
}

TFKey* Terminal::GetExtendedKeys() const
{
    return KeyRangeObject(m_extendedKeys, &HardwareSpec::extendedKeys);
}

TIndexFunction* Terminal::GetIndexFunction() const
{
    if (!m_indexFunction)
        if (auto count = GetHardwareSpec().indexRegisters)
            m_indexFunction = std::make_unique<TIndexFunction>(*count);
    return m_indexFunction.get();
}

TTimeChFunction* Terminal::GetTimeChannelFunction() const
{
    if (!m_timeChannelFunction)
        if (auto channels = GetHardwareSpec().timeChannels)
            m_timeChannelFunction = channels->available ? std::make_unique<TTimeChFunction>(channels->count)
                                                        : std::make_unique<TTimeChFunction>();
    return m_timeChannelFunction.get();
}

const char* Terminal::GetScreenPainterName() const
{
    return GetHardwareSpec().screenPainter;
}

// The painter is acquired once and then kept, even if GetScreenPainterName later answers
// differently. A model that names no painter gets null.
TerminalPainter* Terminal::GetPainter() const
{
    const char* name = GetScreenPainterName();
    if (!m_painter && name)
        m_painter = GetTerminalDrawing().AcquirePainter(name, *this);
    return m_painter;
}

int Terminal::ValidateColor(int) const
{
    return kValidNoMessage;
}

// Without a display the result is -1, which also makes IsOption50 false. Two colours give 1 and
// still fail that test, while 16 colours give 15 and pass.
int Terminal::GetMaxColorIndex() const
{
    const TDisplay* display = GetDisplay();
    return display ? display->GetColorCount() - 1 : -1;
}

bool Terminal::IsOption50() const
{
    return GetMaxColorIndex() >= 2;
}

bool Terminal::GetDisplayModelFlag() const
{
    const TDisplay* display = GetDisplay();
    return display && display->GetModelFlag();
}

int Terminal::ValidateSecurityLevel(int) const
{
    return kValidNoMessage;
}

int Terminal::ValidateFrameType(int frameType) const
{
    return frameType == 0 || frameType == 1 ? kValid : kErrFrameType;
}

int Terminal::ValidateFontSize(const FontSize& font) const
{
    return ValidateFontCell(kFontCells6, font);
}

int Terminal::ValidateFixedFontSize(const FontSize& font) const
{
    return ValidateFontCell(kFontCells6, font);
}

// A model without a symbol adapter variant finds nothing, whatever its table holds. Otherwise the
// first match wins, and the result points into the table behind GetBuiltInSymbols.
const BuiltInSymbol* Terminal::FindSymbolByName(std::string_view name) const
{
    const char* variant = VariantOf(AdapterKind::Symbol);
    if (!variant)
        return nullptr;
    // An adapter built here answers for itself; of one not built, every family variant matches
    // names without regard to case and the base adapter exactly.
    bool ignoreCase = std::string_view(variant) != kBaseSymbolAdapter;
    if (const ObjectAdapter* adapter = GetAdapter(AdapterKind::Symbol)) {
        // An adapter that does not implement TSymbolNaming makes the match exact, overriding the
        // assumption drawn from the variant name.
        const auto* naming = dynamic_cast<const TSymbolNaming*>(adapter);
        ignoreCase = naming && naming->IsSymbolNameCaseInsensitive();
    }
    for (const BuiltInSymbol& symbol : GetBuiltInSymbols()) {
        const std::string_view symbolName = symbol.name;
        if (ignoreCase ? EqualsIgnoringCase(symbolName, name) : symbolName == name)
            return &symbol;
    }
    return nullptr;
}

const BuiltInSymbol* Terminal::GetBuiltInSymbol(int index) const
{
    const auto symbols = GetBuiltInSymbols();
    // An index outside the table, negative ones included, gives null.
    return index >= 0 && static_cast<std::size_t>(index) < symbols.size() ? &symbols[index] : nullptr;
}

bool Terminal::GetFunctionKeyRect(int, ScreenRect&, int&) const
{
    return false;
}

// Gives 0 without a key-box kind, the adapter's own figure if it has a geometry, and otherwise the
// common default.
int Terminal::GetKeyBoxKeysPerSide() const
{
    if (!HasAdapterKind(AdapterKind::GrKeyBox))
        return 0;
    const auto* keyBox = dynamic_cast<const TKeyBoxGeometry*>(GetAdapter(AdapterKind::GrKeyBox));
    return keyBox ? keyBox->GetKeysPerSide() : kKeyBoxKeysPerSide;
}

// Remembers the variant name of each kind until a model switch changes, because GetAdapterVariant
// may depend on the switches. The separate known bits allow a null answer to be remembered too.
const char* Terminal::VariantOf(AdapterKind kind) const
{
    const std::uint64_t generation = ModelSwitchGeneration();
    if (generation != m_variantGeneration) {
        m_variantKnown.reset();
        m_variantGeneration = generation;
    }
    const auto index = static_cast<std::size_t>(kind);
    if (!m_variantKnown[index]) {
        m_variants[index] = GetAdapterVariant(kind);
        m_variantKnown[index] = true;
    }
    return m_variants[index];
}

// Builds the adapter on first request. It asks GetAdapterVariant once per kind, so a later switch
// change does not replace an adapter that already exists.
ObjectAdapter* Terminal::GetAdapter(AdapterKind kind) const
{
    const auto index = static_cast<std::size_t>(kind);
    if (!m_adapterAsked[index]) {
        // Set before the creator runs: a failed attempt is not repeated, and a request for the
        // same kind from within the creator gets null instead of recursing.
        m_adapterAsked[index] = true;
        if (const char* variant = GetAdapterVariant(kind))
            if (AdapterCreator create = AdapterCreators().Find(variant)) {
                m_adapters[index] = create(const_cast<Terminal&>(*this));
                // Reported only once the adapter is stored, so that FindFieldAdapter stops
                // trusting an answer found before it existed.
                NoteAdapterMade();
            }
    }
    return m_adapters[index].get();
}

// A kind counts as present even when no adapter object can be built for it, as long as the model
// has the kind for fields.
bool Terminal::HasObjectKind(std::uint32_t typeId)
{
    if (GetObjectHandler(typeId))
        return true;
    const auto kind = AdapterKindForFields(typeId);
    return kind && HasAdapterKind(*kind);
}

ObjectAdapter* Terminal::GetObjectHandler(std::uint32_t typeId)
{
    const auto kind = AdapterKindForType(typeId);
    return kind ? GetAdapter(*kind) : nullptr;
}

ObjectAdapter* Terminal::FindAdapter(std::uint32_t typeId)
{
    return GetObjectHandler(typeId);
}

ObjectAdapter* Terminal::FindFieldAdapter(std::uint32_t typeId)
{
    // Every field of every object asks while a project is read and written, mostly many times in a
    // row for one type. The answer asked last is kept while no terminal or adapter was made or
    // destroyed and no model switch changed, as the answer depends on nothing else.
    struct Answer
    {
        const Terminal* terminal = nullptr;
        std::uint32_t typeId = 0;
        std::uint64_t adapterGeneration = 0;
        std::uint64_t switchGeneration = 0;
        ObjectAdapter* adapter = nullptr;
    };
    // One answer is shared by all terminals, which is why the terminal pointer belongs to the key.
    static Answer last;
    if (last.terminal == this && last.typeId == typeId && last.adapterGeneration == TerminalAdapterGeneration()
        && last.switchGeneration == ModelSwitchGeneration())
        return last.adapter;
    // Tries the adapter for the type itself, then the adapter for the type's fields, and finally
    // the base answers. A type whose field kind is unknown or not offered by the model goes to the
    // keyboard adapter instead.
    const auto lookUp = [this, typeId]() -> ObjectAdapter* {
        if (ObjectAdapter* adapter = GetObjectHandler(typeId))
            return adapter;
        const auto kind = AdapterKindForFields(typeId);
        if (!kind || !HasAdapterKind(*kind)) {
            // Keys and LEDs on a model without their own adapters are the expansion keyboards'.
            ObjectAdapter* keyboard = GetAdapter(AdapterKind::Jkey);
            return keyboard ? keyboard->GetMemberAdapter(typeId) : nullptr;
        }
        // The model may name a variant for which no creator is found; GetAdapter then gives null
        // and the base answers step in.
        if (ObjectAdapter* adapter = GetAdapter(*kind))
            return adapter;
        // Kept per kind and apart from m_adapters, so GetAdapter still reports null for this kind.
        std::unique_ptr<ObjectAdapter>& answers = m_baseAnswers[static_cast<std::size_t>(*kind)];
        if (!answers)
            if (AdapterCreator create = AdapterCreators().Find(kBaseAnswersAdapter)) {
                answers = create(*this);
                NoteAdapterMade();
            }
        return answers.get();
    };
    ObjectAdapter* adapter = lookUp();
    // The generations are read after the lookup because the lookup may itself build adapters.
    // Values taken earlier would already be out of date on the next call. A null answer is
    // remembered as well.
    last = {this, typeId, TerminalAdapterGeneration(), ModelSwitchGeneration(), adapter};
    return adapter;
}

int Terminal::GetFontIndex(const FontSize&) const
{
    return 0;
}

int Terminal::GetPromptFontIndex(const FontSize&) const
{
    return 0;
}

std::string Terminal::GetFontName(int) const
{
    return {};
}

std::string Terminal::GetPromptFontName(int) const
{
    return {};
}

ReservedBlockContents Terminal::GetGraphicBlock990Contents() const
{
    return {};
}

ReservedBlockContents Terminal::GetGraphicBlock992Contents() const
{
    return {};
}

ReservedBlockContents Terminal::GetSystemBlock990Contents() const
{
    return {};
}

// Reduces the colours to two: index 0 becomes 1 and everything else 0. FromDisplayColor reverses
// this only for the two end colours: 0 goes to 1 and back to 0, but 7 goes to 0 and comes back as
// 15.
int Terminal::ToDisplayColor(int colorIndex) const
{
    return colorIndex == 0 ? 1 : 0;
}

int Terminal::FromDisplayColor(int paletteIndex) const
{
    return paletteIndex == 1 ? 0 : 15;
}

// Both strings must fit into the message before the frame is built; if either is refused, the
// method stops there.
bool Terminal::SendProgramVersion(TransferMessage& message, const std::string& programName,
                                  const std::string& version) const
{
    message.BeginMessage(kCodeVersion);
    if (!message.PutString(programName) || !message.PutString(GetProgramVersionText(version)))
        return false;
    message.BuildFrame();
    // Purging comes right before sending, so that bytes left from an earlier exchange are not
    // taken for the reply. A message may have no link.
    if (BaseIO* link = message.GetLink())
        link->PurgeRx();
    // A completed exchange is not enough: the code received must also be the acknowledgement.
    return message.SendAndWaitAck() == kResultOk && message.GetReceivedCode() == kCodeAck;
}

int Terminal::CompareVersionText(std::string_view identity) const
{
    const TerminalBrand brand = GetBrand();
    // The first format has to read four numbers and the second takes three, in the order of the
    // parameters format4 and format3.
    return CompareVersionTextWith(identity, GetProductText(brand, kProductDisplayNameFormat3),
                                  GetProductText(brand, kProductDisplayNameFormat2));
}

// Returns 0 for the same version, 1 for a later version of the same model and -1 for anything
// else. For a terminal named "TARVIK 91 V4.10" whose three-number format gives "TARVIK 91 V4.1",
// the identity "TARVIK 91 V4.12" gives 0, "TARVIK 91 V4.20" gives 1 and "TARVIK 91 V3.00" gives
// -1.
int Terminal::CompareVersionTextWith(std::string_view identity, const std::string& format4,
                                     const std::string& format3) const
{
    const auto start = identity.find_first_not_of(" \t\r\n\f\v");
    // An identity that is empty or all blanks must not reach substr, which throws for npos.
    const std::string text(start == std::string_view::npos ? std::string_view() : identity.substr(start));

    // The display name is put in upper case because sscanf matches the literal part of the format
    // exactly. If it still does not fit, there is nothing to compare with and the result is 0.
    const auto own = ParseVersionedName(ToUpper(GetDisplayName()), format4);
    if (!own)
        return 0;

    char expected[128];
    // The build digit is left out, so identities that differ only in build count as equal.
    std::snprintf(expected, sizeof expected, format3.c_str(), own->model, own->major, own->minor);
    if (StartsWithIgnoringCase(text, expected))
        return 0;

    const auto other = ParseVersionedName(text, format4);
    if (other && other->model == own->model &&
        (other->major > own->major || (other->major == own->major && other->minor >= own->minor)))
        return 1;
    return -1;
}

std::string Terminal::GetDisplayName() const
{
    return "Unknown terminal!";
}

DriverSelectionTexts Terminal::GetDefaultDriver() const
{
    return {"ACPU32", "Orlan A CPU", "OrlanA"};
}

bool Terminal::IsDriverSupported(const LegacyDriverIdentity&) const
{
    return false;
}

// This brand is recognised by the absence of the others. A new brand flag has to be added here and
// to the table in GetBrand.
bool Terminal::IsZavjModel() const
{
    return !IsTarvikModel() && !IsVornModel() && !IsRukModel() && !IsHnModel() && !IsWqModel() && !IsBxModel();
}

int Terminal::GetIOFormatCode(const DIOValue& io) const
{
    // The drivers carry the number format in the data type itself: no separate number-format value
    // goes into the code.
    return UsesFormattedIO() ? 0 : int(EncodeIOAddress({int(io.GetDataType()), 0}));
}

// Returns 1 on success and 0 on failure. With formatted I/O the code carries nothing, so the value
// is left untouched and the call succeeds.
int Terminal::SetIOFormatFromCode(DIOValue& io, int code) const
{
    if (UsesFormattedIO())
        return 1;
    IOAddressParts parts;
    // The order matters: the parts are used only after decoding succeeds, and a device code of 0
    // is refused before it reaches the value.
    return DecodeIOAddress(std::uint32_t(code), parts) && parts.deviceCode != 0 &&
                   io.SetDataType(std::uint32_t(parts.deviceCode))
               ? 1
               : 0;
}

bool Terminal::UsesFormattedIO() const
{
    if (!IsZavjModel())
        return true;
    const std::string name = GetModelName();
    const std::size_t bar = name.rfind('_');
    // The digits after the last underscore are read as the firmware number: "ZAVJ910_400" gives
    // 400 and passes, "ZAVJ910_300" does not. A suffix without leading digits reads as 0.
    return name.starts_with("ZAVJ") && bar != std::string::npos && std::atoi(name.c_str() + bar + 1) >= 400;
}

TerminalBrand Terminal::GetBrand() const
{
    if (IsZavjModel())
        return TerminalBrand::Zavj;
    const std::array<std::pair<bool, TerminalBrand>, 6> brands = {{
        {IsTarvikModel(), TerminalBrand::Tarvik},
        {IsVornModel(), TerminalBrand::Vorn},
        {IsRukModel(), TerminalBrand::Ruk},
        {IsHnModel(), TerminalBrand::Hn},
        {IsWqModel(), TerminalBrand::Wq},
        {IsBxModel(), TerminalBrand::Bx},
    }};
    // The first flag set wins, so table order decides if a model sets several.
    for (const auto& [flag, brand] : brands)
        if (flag)
            return brand;
    return TerminalBrand::Zavj;
}

TextFontId Terminal::GetTextFont(int, int, int characterSet) const
{
    auto it = std::ranges::find(kTextFonts, characterSet, &TextFontRow::characterSet);
    // The size is 8 by 8 whatever the first two arguments are; only the character set selects the
    // bitmap.
    return {8, 8, it != kTextFonts.end() ? it->bitmapId : kDefaultTextFont};
}

CharacterSetFontId Terminal::GetCharacterSetFont(int characterSet) const
{
    auto it = std::ranges::find(kCharacterSetFonts, characterSet, &CharacterSetFontRow::characterSet);
    return it != kCharacterSetFonts.end() ? it->font : kDefaultCharacterSetFont;
}
