/*
 * Works out which 16-bit characters the project's language texts need and sends their glyphs to
 * the terminal. Sizing and sending both start from CollectCharacters, so the size counts the same
 * characters that are sent as long as library and flag are the same. Only the byte total is kept;
 * each call walks the language tables again, so RecalcSize has to run after texts change.
 */
#include "model/DUnicodeCharacters.h"

#include "model/DTextLibrary.h"
#include "model/DTextLibraryText.h"
#include "model/TTextLibraryRules.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminals/CurrentTerminal.h"
#include "transfer/TransferMessage.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kLanguageCount = 10;
constexpr char16_t kFirstAlwaysSent = 32;
constexpr char16_t kLastAlwaysSent = 254;
constexpr char16_t kBoxCorner = 0x2518;
// A frame with less room than this is sent before the next character, so that no glyph is split.
constexpr std::uint32_t kRoomForCharacter = 100;

void AddTableCharacters(DTextLibraryTable& table, std::set<char16_t>& characters)
{
    for (DBase* entry = table.FirstByKey(); entry; entry = table.NextByKey())
        if (entry->GetType() == kTypeTextLanguageLibraryText)
            for (char16_t c : static_cast<DTextLibraryTextLang&>(*entry).GetWideText())
                characters.insert(c);
}

} // namespace

std::set<char16_t> DUnicodeCharacters::CollectCharacters(const DTextLibrary& library, bool projectUsesUnicode)
{
    std::set<char16_t> characters;
    if (!projectUsesUnicode)
        return characters;
    auto& tables = const_cast<DTextLibrary&>(library);
    for (std::uint32_t first : {DTextLibraryTable::kFirstUserLanguage, DTextLibraryTable::kFirstSystemLanguage})
        for (std::uint32_t index = 0; index < kLanguageCount; ++index)
            if (DTextLibraryTable* table = tables.FindNumber(first + index); table && table->IsUniCode())
                AddTableCharacters(*table, characters);
    // The fixed range is added only once some text has supplied a character, so a project without
    // 16-bit texts stays at size 0. A single text "A" gives 224 characters: 32 to 254 makes 223,
    // already including the A, plus the corner; at 38 bytes each that is 8512.
    if (!characters.empty()) {
        for (char16_t c = kFirstAlwaysSent; c <= kLastAlwaysSent; ++c)
            characters.insert(c);
        characters.insert(kBoxCorner);
    }
    return characters;
}

void DUnicodeCharacters::RecalcSize(const DTextLibrary& library, bool projectUsesUnicode)
{
    m_size = std::uint32_t(CollectCharacters(library, projectUsesUnicode).size()) * kBytesPerCharacter;
}

bool DUnicodeCharacters::WriteToTerminal(TransferMessage& message, const DTextLibrary& library,
                                         bool projectUsesUnicode)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !SupportsUnicodeTexts(*terminal))
        return true;
    message.SetState(kStateUnicodeCharacters);
    message.BeginMessage(kCodeUnicodeTable);
    message.PutEnq();
    for (char16_t c : CollectCharacters(library, projectUsesUnicode)) {
        // Checked before the code is put, so a code and its 64 hex digits stay in one frame.
        if (message.GetFreeSpace() < kRoomForCharacter && !message.SendAndConfirm(0, true))
            return false;
        std::uint8_t glyph[32];
        GetUnicodeGlyph(c, glyph);
        // Two digits per glyph byte plus the terminator; each snprintf overwrites the previous
        // terminator, and the last lands in hex[64].
        char hex[65];
        for (int i = 0; i < 32; ++i)
            std::snprintf(hex + 2 * i, 3, "%2.2X", glyph[i]);
        // Codes from 32768 up travel as negative numbers.
        if (!message.PutShort(std::int16_t(c)) || !message.PutString(hex))
            return false;
    }
    // An empty set still sends the record, with nothing between ENQ and BEL.
    return message.PutBel() && message.SendAndConfirm(0, false);
}
