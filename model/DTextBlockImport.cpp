/*
 * Reads a text block from its description in a text file and builds the block's objects from it.
 * While reading, keys go into header fields, dynamic field sections become objects kept aside
 * under their handle numbers, and the text is collected line by line. Layout follows once reading
 * has ended: the text is cut at '#' marks, and fixed pieces and the objects named by handle take
 * cells one after another from a running position. One keyword lookup serves both keys and section
 * names. The file must stand on the block's section line at the start.
 */
#include "model/DTextBlock.h"

#include "core/TextFormFile.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"
#include "model/DKeyContainer.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The keywords of a block description, by the value the reader switches on.
enum Keyword {
    // A value without a case in the reader's key switch, such as kWordDummyField, is read past
    // when it appears as a key.
    kWordTextBlock, kWordBlockNo, kWordBlockName, kWordDisplayIO, kWordPrinterIO, kWordBlockType, kWordDummyField, kWordComplIO, kWordComplIOReset,
    kWordStatusWord, kWordPassword, kWordTxtFKeys, kWordText, kWordAnalog, kWordBarGraph, kWordDigital, kWordJump, kWordChoice, kWordASCIINum, kWordDateTime,
    kWordString, kWordUnknown
};

constexpr std::pair<const char*, Keyword> kKeywords[] = {
    {"TextBlock", kWordTextBlock},   {"BlockNo", kWordBlockNo},       {"BlockName", kWordBlockName},   {"DisplayIO", kWordDisplayIO},
    {"PrinterIO", kWordPrinterIO},   {"BlockType", kWordBlockType},   {"DummyField", kWordDummyField}, {"ComplIO", kWordComplIO},
    {"ComplIOReset", kWordComplIOReset}, {"StatusWord", kWordStatusWord}, {"Password", kWordPassword}, {"TxtFKeys", kWordTxtFKeys},
    {"Text", kWordText},             {"Analog", kWordAnalog},         {"Bar graph", kWordBarGraph},    {"Digital", kWordDigital},
    {"Jump", kWordJump},             {"Choice", kWordChoice},         {"ASCIINum", kWordASCIINum},     {"Date/Time", kWordDateTime},
    {"String", kWordString},
};

// Case is ignored but the whole word must match: "blockno" finds kWordBlockNo, "Block" finds
// nothing.
Keyword Lookup(std::string_view word)
{
    for (const auto& [name, value] : kKeywords) {
        const std::string_view key(name);
        // The size test comes first because std::equal is given no end for word and would read
        // past it.
        if (key.size() == word.size() &&
            std::equal(key.begin(), key.end(), word.begin(), [](char a, char b) {
                // The casts are needed because tolower is undefined for a negative char.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return value;
    }
    return kWordUnknown;
}

// The header fields a key sets, by their key names in the block's field tables.
DDataField* HeaderField(DBase& block, std::string_view key)
{
    // Levels are tried upward from 0 until one has no enumerator, and the first field with the key
    // name wins. The result is null if no level has it, and the caller then drops the value.
    for (int level = 0;; ++level) {
        const FieldEnumerator enumerator = block.GetFieldEnumerator(level);
        if (!enumerator)
            return nullptr;
        FieldRef ref;
        for (int index = 0; enumerator(block, index, ref); ++index, ref = FieldRef())
            if (ref.field && ref.field->GetKeyName() == key)
                return ref.field;
    }
}

// Null means that the keyword is no dynamic field section; the import then goes on to test the
// remaining section kinds.
std::unique_ptr<DTxFieldObject> NewObject(Keyword keyword)
{
    switch (keyword) {
    case kWordAnalog: return std::make_unique<DTxAnaNumeric>();
    case kWordBarGraph: return std::make_unique<DTxAnaBar>();
    case kWordDigital: return std::make_unique<DTxDigText>();
    case kWordJump: return std::make_unique<DTxJump>();
    case kWordChoice: return std::make_unique<DTxMultipleChoice>();
    case kWordDateTime: return std::make_unique<DTxDateTime>();
    case kWordString: return std::make_unique<DTxText>();
    default: return nullptr;
    }
}

// Backslash "r" gives a line end, two backslashes one; a backslash before anything else is dropped.
std::string Unescape(std::string_view piece)
{
    std::string text;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] != '\\') {
            text += piece[i];
            continue;
        }
        // The second character is consumed together with the backslash, so two backslashes
        // followed by "r" give one backslash and a plain "r", not a line end.
        if (i + 1 < piece.size() && (piece[i + 1] == 'r' || piece[i + 1] == '\\'))
            text += piece[++i] == 'r' ? '\r' : '\\';
    }
    return text;
}

bool IsSpecialBlock(std::uint32_t number)
{
    // Without a current terminal no block counts as special.
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->IsSpecialBlockNumber(int(number));
}

} // namespace

// Returns 0 when the file has been read to its end and 1 when it stopped earlier, which includes a
// first section that is no text block.
int DTextBlock::ImportDescription(TextFormFile& file)
{
    // The depth of the block's own section: a shallower section ends the block, and the indent of
    // the text lines is worked out from it.
    const unsigned depth = file.GetSectionDepth();
    if (Lookup(file.GetSectionNameView()) != kWordTextBlock)
        return 1;
    file.NextLine();
    std::vector<std::pair<int, std::unique_ptr<DTxFieldObject>>> handles;
    std::vector<std::string> lines;
    bool stop = false;
    while (!file.IsEnd() && !stop && (!file.IsSection() || file.GetSectionDepth() >= depth)) {
        if (file.IsBlankLine()) {
            file.NextLine();
            continue;
        }
        if (!file.IsSection()) {
            const std::string_view key = file.GetKeyView();
            if (key.empty())
                break;  // neither key, section nor blank
            std::string value;
            file.GetValue(value);
            std::int32_t number = 0;
            // Writes whatever value holds at the moment of the call, so the numeric cases below
            // first replace value with the number as plain decimal text.
            const auto set = [&](const char* field, bool normalized = false) {
                if (DDataField* target = HeaderField(*this, field))
                    normalized ? (void)target->SetTextNormalized(value) : target->SetText(value);
            };
            switch (Lookup(key)) {
            case kWordBlockNo:
                if (file.ReadInt(number))
                    value = std::to_string(number), set("No");
                break;
            case kWordBlockName: set("Name", true); break;
            case kWordDisplayIO: set("IODisplay"); break;
            case kWordPrinterIO: set("IOPrinter"); break;
            // A negative width is stored as 0, which the layout takes as rows without a fixed
            // width.
            case kWordBlockType:
                if (file.ReadInt(number))
                    GetBlockWidthField().SetValue(std::uint32_t(std::max(number, 0)));
                break;
            case kWordComplIO: set("IOPrCompl"); break;
            case kWordComplIOReset:
                if (file.ReadInt(number))
                    value = number != 0 ? "TRUE" : "FALSE", set("PrComplIOReset");
                break;
            case kWordStatusWord:
                if (file.ReadInt(number))
                    value = std::to_string(number), set("StatusWord");
                break;
            case kWordPassword: set("Password", true); break;
            default: break;
            }
            file.NextLine();
            continue;
        }
        const Keyword section = Lookup(file.GetSectionNameView());
        if (section == kWordText) {
            file.NextLine();
            while (!file.IsEnd() && !file.MatchKey("Text", -1))
                file.NextLine();
            // At depth 3 up to 4 leading blanks or tabs are indentation; further ones belong to
            // the text.
            const std::size_t indent = depth > 0 ? 2 * depth - 2 : 0;
            // The first NextLine leaves the "Text" key line. The text runs to a line holding just
            // "\e" or to the end of the file.
            while (file.NextLine()) {
                std::string_view line = file.GetLine();
                std::size_t skip = 0;
                while (skip < indent && skip < line.size() && (line[skip] == ' ' || line[skip] == '\t'))
                    ++skip;
                line.remove_prefix(skip);
                if (line == "\\e")
                    break;
                lines.emplace_back(line);
            }
            file.NextLine();
            // This goes by the block number as read so far, so BlockNo has to come before the
            // text. The objects and lines collected up to here are dropped.
            if (IsSpecialBlock(GetNumber()))
                return 1;
        } else if (auto object = NewObject(section)) {
            int handle = 0;
            object->ReadDescription(file, handle);
            // Handle 0 means that none was read. Such an object could not be named from the text
            // and is dropped.
            if (handle != 0) {
                object->RecomputeSize();
                handles.emplace_back(handle, std::move(object));
            }
        } else if (section == kWordTxtFKeys) {
            // Keys of the same number: the later one counts.
            const unsigned keysDepth = file.GetSectionDepth();
            file.NextLine();
            // Without a key container the keys are still read, so that the file moves past them.
            auto* keys = dynamic_cast<DKeyContainer*>(GetKeyContainer());
            for (;;) {
                DKey key;
                if (!key.ReadDescription(file, keysDepth))
                    break;
                if (keys)
                    keys->SetKey(key.GetNumber(), key);
            }
        } else if (section == kWordASCIINum) {
            // No object is made for this section; its lines are skipped up to the next section.
            file.NextLine();
            while (!file.IsEnd() && !file.IsSection())
                file.NextLine();
        } else
            stop = true;
    }

    // Taken after the header has been read, since BlockType sets it.
    const std::uint32_t width = GetBlockWidth();
    // The running cell carries over from one file line to the next. A line break in the file adds
    // nothing; a line end in the block comes from "\r" in the text.
    TxCell at{0, 0};
    for (const std::string& line : lines) {
        std::string_view rest = line;
        while (!rest.empty()) {
            const std::size_t hash = std::min(rest.find('#'), rest.size());
            const std::string piece = Unescape(rest.substr(0, hash));
            rest.remove_prefix(hash);
            // The piece has the block as parent just while it is measured, and is parentless again
            // before AddTail takes it.
            auto text = std::make_unique<DTxStaticString>(piece, at.row, at.col);
            text->SetParent(this);
            at = text->GetEndForWidth(width);
            text->SetParent(nullptr);
            // A piece of blanks or tabs is not stored, but the running cell has already passed it:
            // in "  #3" the object still lands in column 2.
            if (piece.find_first_not_of(" \t") != std::string::npos)
                AddTail(std::move(text));
            if (rest.empty() || rest.front() != '#')
                continue;
            rest.remove_prefix(1);
            // At most five digits are read, which keeps stoi within range: "#123456" names handle
            // 12345 and leaves "6" as text.
            std::size_t digits = 0;
            while (digits < 5 && digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
                ++digits;
            const int handle = digits ? std::stoi(std::string(rest.substr(0, digits))) : 0;
            rest.remove_prefix(digits);
            const auto found = std::find_if(handles.begin(), handles.end(),
                                            [&](const auto& record) { return record.first == handle; });
            // An unknown handle, or '#' without digits, puts nothing in the block, and its mark
            // and digits are gone from the text.
            if (found == handles.end())
                continue;
            // The record is taken out, so a second mark with the same number finds it no more.
            std::unique_ptr<DTxFieldObject> object = std::move(found->second);
            handles.erase(found);
            // The cell is set before measuring, because where the object ends depends on where it
            // starts.
            object->SetCell(at);
            object->SetParent(this);
            at = object->GetEndForWidth(width);
            object->SetParent(nullptr);
            AddTail(std::move(object));
        }
    }
    // Objects that no mark in the text named are destroyed here.
    handles.clear();
    if (!IsSpecialBlock(GetNumber()))
        AdjustAllText(1);
    return file.IsEnd() ? 0 : 1;
}
