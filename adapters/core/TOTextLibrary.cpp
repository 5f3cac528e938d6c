/*
 * Sends text libraries to a terminal, reads them back, checks them and counts their size in
 * terminal memory. The table adapter writes a header, hands the entries one by one to the entry
 * adapter it gets from the terminal, and closes with BEL; reading takes the same path one frame at
 * a time. A table's language and 16-bit flags decide which entry type is made and how its text is
 * coded, so the header must be read before the entries. Limits that differ by model come from
 * constant variant rows, which a creator table ties to adapter names.
 */
#include "adapters/core/TOTextLibrary.h"

#include "core/FieldChecks.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DUnicodeCharacters.h"
#include "model/ItemRecord.h"
#include "model/ProjectContents.h"
#include "model/TransferValues.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// ValidateObject fills this format with two numbers: the position of the unit, counted from 1, and
// the unit's value.
constexpr unsigned kIdsNoGlyph = 35358;

// Adapters keep a reference to their row, so the rows need static storage. The values are the size
// limit of a language table, whether 16-bit texts are offered and whether a description may fill a
// display row.
constexpr TOTextLibraryTable::Variant kTable{16384, false, false};
constexpr TOTextLibraryTable::Variant kTableJ200{16384, false, true};
constexpr TOTextLibraryTable::Variant kTableJ3600{65536, false, false};
constexpr TOTextLibraryTable::Variant kTableJ3600_610{65536, true, false};
constexpr TOTextLibraryTable::Variant kTableJ7900{131072, false, false};
constexpr TOTextLibraryTable::Variant kTableJ7900_610{131072, true, false};

constexpr TOTextLibraryText::Variant kText{false};
constexpr TOTextLibraryText::Variant kTextJ200{true};

// The fixed bytes of every object in terminal memory: the three headers and the two overheads.
std::uint32_t HeaderBytes(const Terminal& terminal)
{
    return std::uint32_t(terminal.GetObjectHeaderSize1() + terminal.GetObjectHeaderSize2() + terminal.GetObjectHeaderSize3());
}
// Separate from the headers because a language text costs the overheads without the headers, while
// a table costs both.
std::uint32_t OverheadBytes(const Terminal& terminal)
{
    return std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2());
}

int CharacterCode(std::string_view text, std::size_t length, std::size_t maxLength)
{
    // The cast keeps bytes from 128 up, which are negative where char is signed, from counting as
    // control characters. A line end is refused here, unlike in an entry's text.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return kErrInvalidCharacter;
    return length > maxLength ? kErrStringTooLong : kValid;
}

// The number after the prefix of a received table name; 0 when the name has another form.
std::uint32_t NumberFromName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    std::uint32_t number = 0;
    // Reads the leading digits and ignores what follows them. "LIB.007" after the prefix "LIB."
    // gives 7; after the prefix "LIB" the rest starts with a dot and gives 0, as does a number too
    // large for 32 bits.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    return error == std::errc() ? number : 0;
}

// Every UTF-16 unit as four upper-case hexadecimal digits.
std::string UnitsToHex(std::u16string_view text)
{
    std::string hex;
    for (const char16_t unit : text) {
        char group[8];
        // Leading zeros are kept so that UnitsFromHex can cut the text every four digits: "A"
        // becomes "0041". A unit is at most FFFF, so the digits and the terminating zero fit the
        // buffer.
        std::snprintf(group, sizeof group, "%4.4X", unsigned(unit));
        hex += group;
    }
    return hex;
}

// Groups of four hexadecimal digits, the last one possibly shorter; the text ends at the first
// group that holds anything else.
std::u16string UnitsFromHex(std::string_view hex)
{
    std::u16string text;
    for (std::size_t at = 0; at < hex.size(); at += 4) {
        const std::string_view group = hex.substr(at, 4);
        unsigned unit = 0;
        // from_chars reports no error when it stops at a later character that is not a digit, so
        // the end is compared too. Without that, "00G1" would be taken as the unit 0.
        const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), unit, 16);
        if (error != std::errc() || end != group.data() + group.size())
            break;
        text += char16_t(unit);
    }
    return text;
}

const AdapterCreatorRow kTextLibraryAdapters[] = {
    {"TOTextLibraryText", &CreateVariantAdapter<TOTextLibraryText, kText>},
    {"TOTextLibraryText_J200", &CreateVariantAdapter<TOTextLibraryText, kTextJ200>},
    {"TOTextLibraryTable", &CreateVariantAdapter<TOTextLibraryTable, kTable>},
    {"TOTextLibraryTable_J200", &CreateVariantAdapter<TOTextLibraryTable, kTableJ200>},
    {"TOTextLibraryTable_J3600", &CreateVariantAdapter<TOTextLibraryTable, kTableJ3600>},
    {"TOTextLibraryTable_J3600_610", &CreateVariantAdapter<TOTextLibraryTable, kTableJ3600_610>},
    {"TOTextLibraryTable_J7900", &CreateVariantAdapter<TOTextLibraryTable, kTableJ7900>},
    {"TOTextLibraryTable_J7900_610", &CreateVariantAdapter<TOTextLibraryTable, kTableJ7900_610>},
};

} // namespace

void TOTextLibraryTable::SetDefaults(DTextLibraryTable& table)
{
    table.SetNumber(0);
}

std::size_t TOTextLibraryTable::GetMaxDescrLength() const
{
    return MaxLibraryTextLength(GetTerminal(), m_variant.descrByDisplay);
}

// Passes the code through so that a check can return it directly. A valid result reports nothing
// to the table.
int TOTextLibraryTable::Report(DTextLibraryTable& table, int code)
{
    if (code != kValid) {
        GetValidationText(code);
        table.ReportCheckResult(false);
    }
    return code;
}

// ValidateObject calls this for message tables only; a language table's number is not held to this
// range.
int TOTextLibraryTable::CheckNo(DTextLibraryTable& table)
{
    return Report(table, table.GetNumber() <= 999 ? kValid : kErrOutOfRange);
}

int TOTextLibraryTable::CheckDescr(DTextLibraryTable& table)
{
    const std::string& descr = table.m_descr.GetString();
    return Report(table, CharacterCode(descr, descr.size(), GetMaxDescrLength()));
}

// Counts the table alone, without its entries. A description of 10 characters gives the headers
// and overheads plus 17 (6 + 10 + 1); an object of another type counts as a table with an empty
// description.
std::uint32_t TOTextLibraryTable::GetMemorySize(const DBase& object)
{
    const auto* table = dynamic_cast<const DTextLibraryTable*>(&object);
    const std::uint32_t descr = table ? std::uint32_t(table->m_descr.GetString().size()) : 0;
    return HeaderBytes(GetTerminal()) + 6 + descr + OverheadBytes(GetTerminal()) + 1;
}

// The digits are a minimum width, so a larger number is not cut: 1100 gives "LIB.1100". ReadTable
// picks its prefix by the same adapter kind, and the two must stay in step.
std::string TOTextLibraryTable::TableName(std::uint32_t number) const
{
    char name[32];
    if (GetTerminal().HasAdapterKind(AdapterKind::SetupMultiLanguage))
        std::snprintf(name, sizeof name, "LIB%04u", unsigned(number));
    else
        std::snprintf(name, sizeof name, "LIB.%03u", unsigned(number));
    return name;
}

int TOTextLibraryTable::WriteObject(TransferMessage& message, DBase& object)
{
    auto* table = dynamic_cast<DTextLibraryTable*>(&object);
    return table ? WriteTable(message, *table) : 0;
}

int TOTextLibraryTable::ReadObject(TransferMessage& message, DBase& object)
{
    auto* table = dynamic_cast<DTextLibraryTable*>(&object);
    return table ? ReadTable(message, *table) : 0;
}

int TOTextLibraryTable::WriteTable(TransferMessage& message, DTextLibraryTable& table)
{
    const std::uint32_t number = table.GetNumber();
    // The terminal has its own built-in language tables; 1100 is the one that goes.
    if (number > DTextLibraryTable::kFirstBuiltInLanguage && number < DTextLibraryTable::kFirstSystemLanguage)
        return 1;
    // Fetched before the message is begun, so a terminal without an entry adapter gets no
    // half-written record.
    ObjectAdapter* texts = GetTerminal().GetAdapter(AdapterKind::TextLibraryText);
    if (!texts)
        return 0;
    message.BeginMessage(kCodeTextLibrary);
    // ReadTable recognises the frame that holds the header by sequence number 0.
    message.SetSendSequence(0);
    const std::string name = TableName(number);
    // The order of the fields is the one ReadTable expects, and the first one that does not fit
    // ends the chain. The 16-bit flag is left out where the model lacks such texts, and ReadTable
    // then does not look for it either.
    const bool header = message.PutString(name) && message.PutEnq() &&
                        message.PutUShort(std::uint32_t(table.GetMaxTextLength())) &&
                        message.PutString(table.m_descr.GetString()) &&
                        (!SupportsUnicode() || message.PutString(BoolToYN(table.IsUniCode())));
    if (!header)
        return FailRecordTooLarge(message, name.c_str());
    // Each entry is a group of its own, so a frame never ends in the middle of an entry and
    // ReadTable can treat the frames separately. Progress is added after an entry is written, so a
    // refused one is not counted.
    for (DBase* entry = table.FirstByKey(); entry; entry = table.NextByKey()) {
        if (!message.KeepRunning() || !message.WriteGroup([&] { return texts->WriteObject(message, *entry) != 0; }))
            return 0;
        message.AddBytesDone(entry->GetSize());
    }
    if (!message.WriteGroup([&] { return message.PutBel() != 0; }))
        return 0;
    return message.SendAndConfirm(0, false) ? 1 : 0;
}

// Call it once per frame with the same table: later frames carry no header, and their entries are
// decoded by the flags that the first frame set.
int TOTextLibraryTable::ReadTable(TransferMessage& message, DTextLibraryTable& table)
{
    if (message.GetReceivedFrame().sequenceNumber == 0) {
        std::string text;
        message.GetString(text);
        const bool multiLanguage = GetTerminal().HasAdapterKind(AdapterKind::SetupMultiLanguage);
        table.SetNumber(NumberFromName(text, multiLanguage ? "LIB" : "LIB."));
        // The record has no language flag of its own, so the number decides. It must be set before
        // the loop below, which picks the entry type by it.
        if (table.GetNumber() >= DTextLibraryTable::kFirstUserLanguage)
            table.m_lang.SetValue(true);
        message.SkipPastEnq();
        std::int32_t longest = 0;
        // The longest text length is read only to move on to the description; its value is
        // dropped.
        message.GetLong(longest);
        if (message.GetString(text))
            table.m_descr.SetText(text);
        if (SupportsUnicode() && message.GetString(text))
            table.m_uniCode.SetValue(YNToBool(text));
    }
    ObjectAdapter* texts = GetTerminal().GetAdapter(AdapterKind::TextLibraryText);
    while (texts && message.PeekByte() != 0 && message.PeekByte() != kBel) {
        std::unique_ptr<DTextLibraryTextBase> entry;
        if (table.IsLang()) {
            auto lang = std::make_unique<DTextLibraryTextLang>();
            // The entry needs the flag before it is read, because ReadObject uses it to choose
            // between hexadecimal groups and plain text.
            lang->m_uniCode.SetValue(table.IsUniCode());
            entry = std::move(lang);
        } else {
            entry = std::make_unique<DTextLibraryText>();
        }
        // An entry without a number ends the frame quietly: the entries added so far stay and the
        // method still returns 1.
        if (!texts->ReadObject(message, *entry))
            break;
        table.AddText(*entry);
    }
    return 1;
}

int TOTextLibraryText::WriteObject(TransferMessage& message, DBase& object)
{
    if (auto* text = dynamic_cast<DTextLibraryText*>(&object))
        return message.PutUShort(text->GetNumber()) && message.PutString(text->m_text.GetIndexText());
    auto* lang = dynamic_cast<DTextLibraryTextLang*>(&object);
    if (!lang || !message.PutUShort(lang->GetNumber()))
        return 0;
    // Hexadecimal makes a 16-bit text four times as long as its count of units, which matters for
    // whether it fits the frame.
    return message.PutString(lang->m_uniCode.GetValue() ? UnitsToHex(lang->GetWideText()) : lang->m_text.GetString());
}

int TOTextLibraryText::ReadObject(TransferMessage& message, DBase& object)
{
    auto* entry = dynamic_cast<DTextLibraryTextBase*>(&object);
    std::uint32_t number = 0;
    // The number is read before the object is changed, so a missing one leaves the entry as it
    // was.
    if (!entry || !message.GetUInt(number))
        return 0;
    entry->SetNumber(number);
    std::string text;
    const bool present = message.GetString(text) != 0;
    if (auto* shown = dynamic_cast<DTextLibraryText*>(entry)) {
        // A message text keeps its old value when the field is missing, while a language text
        // below is set in either case.
        if (present)
            shown->m_text.AssignIndexText(text);
    } else if (auto* lang = dynamic_cast<DTextLibraryTextLang*>(entry)) {
        if (lang->m_uniCode.GetValue())
            lang->m_textW.SetWideText(UnitsFromHex(text));
        else
            lang->m_text.SetText(text);
    }
    return 1;
}

std::size_t TOTextLibraryText::GetMaxTextLength() const
{
    return MaxLibraryTextLength(GetTerminal(), m_variant.textByDisplay);
}

void TOTextLibraryText::SetDefaults(DTextLibraryTextBase& entry)
{
    entry.SetNumber(0);
    if (auto* message = dynamic_cast<DTextLibraryText*>(&entry))
        message->m_text.AssignIndexText("");  // unlinked: the multi-language table is not touched
    else if (auto* lang = dynamic_cast<DTextLibraryTextLang*>(&entry))
        lang->m_text.SetText("");
}

// For a language text of three characters the result is the overheads plus 7 (3 + 3 + 1) in 8-bit
// form and the overheads plus 17 (3 + 12 + 2) in 16-bit form. An object of another type costs 0.
std::uint32_t TOTextLibraryText::GetMemorySize(const DBase& object)
{
    if (const auto* text = dynamic_cast<const DTextLibraryText*>(&object))
        return 21 + std::uint32_t(text->m_text.GetValue().GetShownLength());
    const std::uint32_t fixed = OverheadBytes(GetTerminal()) + 3;
    const auto* lang = dynamic_cast<const DTextLibraryTextLang*>(&object);
    if (!lang)
        return 0;
    if (lang->m_uniCode.GetValue())
        return fixed + 4 * std::uint32_t(lang->GetWideText().size()) + 2;
    return fixed + std::uint32_t(lang->m_text.GetString().size()) + 1;
}

// Chooses the check by the field's key, and a field with another key passes. For "TextW" only the
// length is checked here; ValidateObject looks for missing glyphs.
int TOTextLibraryText::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "No")
        return CheckNumberRange(FieldValue(field), {0, 65535}, kErrOutOfRange);
    if (key == "TextW") {
        const auto* wide = dynamic_cast<const DWString*>(&field);
        return wide && wide->GetWideText().size() > GetMaxTextLength() ? kErrStringTooLong : kValid;
    }
    if (key != "Text")
        return kValid;
    const auto* message = dynamic_cast<const DMultiLangString*>(&field);
    const std::string text = message ? message->GetTextOem() : field.GetText();
    // Only the carriage return is let through; a line feed is refused. The characters are checked
    // before the length, so a text that fails both reports the character.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c != '\r' && static_cast<unsigned char>(c) < 32; }))
        return kErrInvalidCharacter;
    return text.size() > GetMaxTextLength() ? kErrStringTooLong : kValid;
}

int TOTextLibraryText::ValidateObject(DBase& object, DDataField*& failing)
{
    failing = nullptr;
    auto* lang = dynamic_cast<DTextLibraryTextLang*>(&object);
    // For a message text only the text is checked, not the number.
    if (auto* message = dynamic_cast<DTextLibraryText*>(&object)) {
        const int code = ValidateField(message->m_text);
        failing = code == kValid ? nullptr : &message->m_text;
        return code;
    }
    if (!lang)
        return kValid;
    int code = kValid;
    if (lang->m_uniCode.GetValue()) {
        // The terminal font's coverage of 16-bit texts is the Unicode character table's check.
        const std::u16string& text = lang->GetWideText();
        code = text.size() > GetMaxTextLength() ? kErrStringTooLong : kValid;
        failing = &lang->m_textW;
        // Runs only when the length is valid and stops at the first unit without a glyph. The
        // composed message is stored before the return, and failing already points to the 16-bit
        // text.
        for (std::size_t i = 0; code == kValid && i < text.size(); ++i)
            if (!HasUnicodeGlyph(text[i])) {
                char message[160];
                std::snprintf(message, sizeof message, LoadResFormat(kIdsNoGlyph).c_str(), unsigned(i + 1),
                              unsigned(text[i]));
                SetPendingMessage(message);
                return kComposedMessage;
            }
    } else {
        // The field's own check: a line end, which the text form keeps, is a valid character.
        code = ValidateField(lang->m_text);
        failing = &lang->m_text;
    }
    // The number is checked only after the text has passed, so a text failure wins. Failing is set
    // ahead of the result and cleared below when the whole entry is valid.
    if (code == kValid) {
        code = lang->GetNumber() >= 65536 ? kErrOutOfRange : kValid;
        failing = &lang->m_no;
    }
    if (code == kValid)
        failing = nullptr;
    return code;
}

int TOTextLibraryTable::ValidateObject(DTextLibraryTable& table, DDataField*& failing)
{
    failing = nullptr;
    int code = kValid;
    if (!table.IsLang()) {
        code = CheckNo(table);
        if (code != kValid) {
            failing = &table.m_no;
            return code;
        }
    }
    // Unlike a bad number, a bad description does not end the check: a language table goes on to
    // its size, and a failure there replaces this code.
    if (const int descr = CheckDescr(table); descr != kValid) {
        code = descr;
        failing = &table.m_descr;
    }
    if (table.IsLang()) {
        std::uint32_t size = table.GetSize();
        ProjectContents* project = GetProjectContents();
        // A 16-bit table shares its limit with the project's Unicode characters. With a limit of
        // 65536, a table of 60000 and characters of 6000 make 66000 and fail. The failure is shown
        // at the description field.
        if (table.IsUniCode() && project && project->GetUnicodeCharacters())
            size += project->GetUnicodeCharacters()->GetSize();
        if (size > GetMaxTableSize()) {
            code = Report(table, kErrLanguageTableTooLarge);
            failing = &table.m_descr;
        }
    }
    return code;
}

void InstallTextLibraryAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kTextLibraryAdapters);
}
