/*
 * Supplies brand-dependent wording from two constant tables. GetProductText takes the row of the
 * given terminal brand and picks a field by id, or builds a file filter from the row's words and a
 * caption loaded from the string table. GetBrandText takes no terminal brand: it searches the
 * build's own list by id. Both return an empty string for an id they do not hold. Two small
 * functions at the end answer fixed feature questions.
 */
#include "core/BrandTexts.h"

#include "core/StringTable.h"
#include "platform/Profile.h"

#include <array>

namespace {

// The words of one brand; the filters add the string-table texts in the user's language.
struct BrandWords
{
    const char* projectExtension;
    const char* filterPrefix;
    const char* templateExtension;
    const char* libraryExtension;
    const char* toolsCaption;  // null: string 12003
    const char* toolsMenuText;
    const char* importExportHeader;
    const char* shortName;
    // Every row expects four integers here, the model number and three version digits: 240, 6, 1,
    // 0 in the VORN row give VORN 240 V6.10. The format below takes one integer less.
    const char* displayFormat3;
    const char* displayFormat2;
    const char* keyboardName;
    const char* keyboardNetworkName;
};

constexpr unsigned kStringTemplate = 700;
constexpr unsigned kStringLibrary = 637;
constexpr unsigned kStringHmiTools = 12003;

// Rows in the order of TerminalBrand.
constexpr std::array<BrandWords, 7> kBrands = {{
    {".osa", "OstP ", ".ost", ".osl", nullptr, "&HMI Tools:", "; ZAV Programmer import/export file, format 2",
     "OstWin", "J%d V%1d.%1d%1d", "J%d V%d.%d", "J-Key", "J-Padlix"},
    {".tva", "HN ", ".tvt", ".tvl", "TARVIK Tools", "&TARVIK Tools:", "; TARVIK DIVA import/export file",
     "TvProg", "TARVIK %d V%1d.%1d%1d", "TARVIK %d V%d.%d", "U-Key", "U-Padlix"},
    {".vna", "VORN ", ".vnt", ".vnl", "VORN Tools", "&VORN Tools:", "; VORN Designer import/export file",
     "VnProg", "VORN %d V%1d.%1d%1d", "VORN %d V%d.%d", "V-Key", "V-Padlix"},
    {".rka", "RUK ", ".rkt", ".rkl", "RUK Tools", "&RUK Tools:", "; RUK Panel Builder import/export file",
     "RkProg", "RUK %d V%1d.%1d%1d", "RUK %d V%d.%d", "R-Key", "R-Padlix"},
    {".hna", "HN ", ".hnt", ".hnl", "HN Tools", "&HN Tools:", "; HN Panel Tool import/export file",
     "HnProg", "HN %d V%1d.%1d%1d", "HN %d V%d.%d", "H-Key", "H-Padlix"},
    {".wqa", "WQ ", ".wqt", ".wql", "WQ Tools", "&WQ Tools:", "; WQ Operator Studio import/export file",
     "WqProg", "WQ %d V%1d.%1d%1d", "WQ %d V%d.%d", "W-Key", "W-Padlix"},
    {".bxa", "BX ", ".bxt", ".bxl", "BX Tools", "&BX Tools:", "; BX Terminal Editor import/export file",
     "BxProg", "BX %d V%1d.%1d%1d", "BX %d V%d.%d", "B-Key", "B-Padlix"},
}};

// The result is one caption and pattern pair closed by a double bar, the filter form of MFC file
// dialogs. For Vorn's templates it is the prefix VORN, the text of string 700, then
// (*.vnt)|*.vnt||. The prefix brings its own trailing blank.
std::string Filter(const BrandWords& words, unsigned captionId, const char* extension)
{
    std::string pattern = std::string("*") + extension;
    return words.filterPrefix + LoadResString(captionId) + " (" + pattern + ")|" + pattern + "||";
}

struct BrandTextRow
{
    int id;
    const char* text;
};

// The two registry words come from Profile's constants, so this table cannot drift from the names
// defined there.
constexpr std::array<BrandTextRow, 11> kBuildBrandTexts = {{
    {kBrandProjectExtension, ".tva"},
    {kBrandCardProfibus, "VRC PBDP"},
    {kBrandCardMemory, "VRC MC"},
    {kBrandCardParallel, "VRC PI"},
    {kBrandCardEthernetTp, "VRC ETTP"},
    {kBrandCardEthernetCx, "VRC ETCX"},
    {kBrandCompanyName, "Quelmark"},
    {kBrandDriverDownloadAddress, "https://download.quelmark.example/drivers/"},
    {kBrandRegistryWord, Profile::kUserFolderWord},
    {kBrandCompanyRegistryWord, Profile::kCompanyFolderWord},
    {kBrandCardMemoryEthernet, "VRC CF/ET"},
}};

} // namespace

std::string GetProductText(TerminalBrand brand, int id)
{
    // The enum value is the row index and is not checked, so a new brand needs its row at the same
    // position.
    const BrandWords& words = kBrands[static_cast<std::size_t>(brand)];
    switch (id) {
    case kProductProjectExtension: return words.projectExtension;
    case kProductTemplateFilter: return Filter(words, kStringTemplate, words.templateExtension);
    case kProductTemplateExtension: return words.templateExtension;
    case kProductLibraryFilter: return Filter(words, kStringLibrary, words.libraryExtension);
    case kProductLibraryExtension: return words.libraryExtension;
    // Null is allowed in this column alone; in the others it would reach std::string, which cannot
    // be built from a null pointer.
    case kProductToolsCaption: return words.toolsCaption ? words.toolsCaption : LoadResString(kStringHmiTools);
    case kProductToolsMenuText: return words.toolsMenuText;
    case kProductImportExportHeader: return words.importExportHeader;
    case kProductShortName: return words.shortName;
    case kProductDisplayNameFormat3: return words.displayFormat3;
    case kProductDisplayNameFormat2: return words.displayFormat2;
    case kProductKeyboardName: return words.keyboardName;
    case kProductKeyboardNetworkName: return words.keyboardNetworkName;
    default: return {};
    }
}

std::string GetBrandText(int id)
{
    // The ids have gaps (0, 5 to 9, 16 to 19, 24), so a row is found by its id and not by
    // position.
    for (const BrandTextRow& row : kBuildBrandTexts)
        if (row.id == id)
            return row.text;
    return {};
}

bool IsExpansionCardKindEnabled(int feature)
{
    // 24: the combined memory-card and Ethernet card; 27, 28: the brand lines of the splash window.
    return feature == 24 || feature == 27 || feature == 28;
}

bool IsCardTypeOffered(int)
{
    return true;
}
