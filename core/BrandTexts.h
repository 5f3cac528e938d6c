#pragma once

#include <string>

// Brand-dependent texts. Product texts follow the brand of a terminal model (file extensions and
// filters, tool captions, header lines, display-name formats); brand texts are those of this build.

enum class TerminalBrand { Zavj, Tarvik, Vorn, Ruk, Hn, Wq, Bx };

enum ProductTextId {
    kProductProjectExtension = 0,
    kProductTemplateFilter = 1,
    kProductTemplateExtension = 2,
    kProductLibraryFilter = 3,
    kProductLibraryExtension = 4,
    kProductToolsCaption = 10,
    kProductToolsMenuText = 11,
    kProductImportExportHeader = 12,
    kProductShortName = 13,
    kProductDisplayNameFormat3 = 20,  // model number and a three-digit version
    kProductDisplayNameFormat2 = 21,  // model number and a two-part version
    kProductKeyboardName = 22,
    kProductKeyboardNetworkName = 23,
};

enum BrandTextId {
    kBrandProjectExtension = 0,
    kBrandCardProfibus = 5,
    kBrandCardMemory = 6,
    kBrandCardParallel = 7,
    kBrandCardEthernetTp = 8,
    kBrandCardEthernetCx = 9,
    kBrandCompanyName = 16,
    kBrandDriverDownloadAddress = 17,
    kBrandRegistryWord = 18,         // the application's settings key and export folder word
    kBrandCompanyRegistryWord = 19,  // the company key of the shared driver and font folders
    kBrandCardMemoryEthernet = 24,
};

// The text of id for a terminal model of brand; empty for ids without a text.
std::string GetProductText(TerminalBrand brand, int id);
// The text of id for this build's brand; empty for ids without a text.
std::string GetBrandText(int id);

// The build's fixed feature switches.
bool IsExpansionCardKindEnabled(int feature);
// Whether a value of an expansion card type field is offered: every value is, in this build.
bool IsCardTypeOffered(int cardType);
