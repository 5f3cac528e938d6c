#include "transfer/TransferCodes.h"

#include "core/BrandTexts.h"
#include "core/StringTable.h"

#include <array>
#include <utility>

namespace {

// Letters of the record codes 4 to 50, by code.
constexpr std::array<std::string_view, 51> kCodeLetters = {
    "",   "",   "",   "",   "VQ", "VS", "PM", "MP", "LM", "ML", "PR", "SU", "SN", "CM", "TX", "AO", "TO",
    "FK", "EK", "LD", "MO", "DL", "SY", "ET", "ER", "TF", "RU", "AG", "PW", "QS", "AD", "SD", "TL", "DL",
    "DD", "DR", "DZ", "DE", "DS", "DC", "EX", "SC", "MC", "RS", "DX", "NC", "NS", "NA", "UC", "KE", "LG"};

// The order in which received letters are compared: the first match wins, so "DL" reads as 21, and
// the codes missing here ("QS", "AD", "SD", "UC") read as 0. The terminal's "VS" answers a version
// query and reads as the query's code.
constexpr std::pair<std::int32_t, std::int32_t> kParseOrder[] = {
    {4, 4},   {5, 4},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {13, 13}, {14, 14},
    {15, 15}, {16, 16}, {27, 27}, {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 21}, {22, 22}, {23, 23},
    {24, 24}, {25, 25}, {26, 26}, {28, 28}, {32, 32}, {33, 33}, {34, 34}, {35, 35}, {36, 36}, {37, 37},
    {38, 38}, {39, 39}, {12, 12}, {40, 40}, {41, 41}, {45, 45}, {46, 46}, {47, 47}, {42, 42}, {43, 43},
    {44, 44}, {49, 49}, {50, 50}};

// String-table ids of the state texts by state; 0 marks the state whose text is a product text.
constexpr std::array<unsigned, 45> kStateTextIds = {
    13000, 13030, 13031, 13032, 13001, 13002, 13003, 13004, 13005, 13006, 13007, 13008, 13009,
    13011, 13012, 13013, 13024, 13025, 13026, 13029, 13027, 13028, 13036, 13037, 13038, 13039,
    13040, 21170, 21195, 21197, 12013, 0,     985,   13015, 13016, 13017, 13018, 13019, 13020,
    13021, 13022, 13023, 13033, 13034, 13035};

// The brand of this build, whose keyboard network names state 31.
constexpr TerminalBrand kBuildBrand = TerminalBrand::Tarvik;

} // namespace

std::string GetMessageCodeText(std::int32_t code)
{
    switch (code) {
    case kCodeAck: return std::string(1, char(kAck));
    case kCodeNak: return std::string(1, char(kNak));
    case kCodeEot: return std::string(1, char(kEot));
    default: break;
    }
    if (code >= kCodeVersionQuery && code <= kCodeLogger)
        return std::string(kCodeLetters[std::size_t(code)]);
    return "??";
}

std::int32_t ParseMessageCode(std::string_view letters)
{
    for (auto [letterCode, result] : kParseOrder)
        if (kCodeLetters[std::size_t(letterCode)] == letters)
            return result;
    return 0;
}

std::string GetTransferStateText(std::uint32_t state)
{
    if (state >= kStateTextIds.size())
        return "???";
    if (state == kStateKeyboardNetwork)
        return GetProductText(kBuildBrand, kProductKeyboardNetworkName);
    return LoadResString(kStateTextIds[state]);
}
