#pragma once

#include "adapters/core/TOSetupObject.h"
#include "core/FieldChecks.h"

#include <string>
#include <string_view>

class DSetupMultiLanguage;

// The multi-language setup adapter of the TARVIK models of firmware 4.00 to 4.20: every field is
// offered, the language register must be a word, and each language's system font is one of five
// names. The setup record carries the object's fields; on its own it writes nothing.
class TOSetupMultiLanguage : public TOSetupObject, public TMultiLanguageRules
{
public:
    using TOSetupObject::TOSetupObject;

    // The object travels inside the setup record: these forward to the language part.
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The language part: "Enable" (1 or 0), the register, each language's character-set code and
    // system language. 0 after the first field that does not fit.
    int WriteLanguagePart(TransferMessage& message, DSetupMultiLanguage& languages);
    // Reads the same fields; an empty or missing field leaves its value, and "Enable" is switched
    // off whatever was sent. Always 1.
    int ReadLanguagePart(TransferMessage& message, DSetupMultiLanguage& languages);
    // The font part: each language's Unicode language, then the terminal's code of each language's
    // system font. 0 after the first field that does not fit.
    int WriteFontPart(TransferMessage& message, DSetupMultiLanguage& languages);
    // Reads the same fields; an empty or missing field leaves its value, and a font code becomes
    // the name of the terminal's font of that code. Always 1.
    int ReadFontPart(TransferMessage& message, DSetupMultiLanguage& languages);

    // "IO" through ValidateIO, "SystenLangFont" through DSetupMultiLanguage::ValidateFontName; the
    // others pass.
    int ValidateField(DDataField& field) override;
    // "Enable" off; nothing else changes.
    void SetDefaults(DBase& object) override;
    // "Enable", "IO", then the font of each language in turn.
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // A blank register passes; a register the driver rejects gives 1009, one that is not a word 1012.
    int ValidateIO(DDataField& field) { return CheckWordIO(field); }
    int GetLanguageCount() const { return 10; }
    std::string GetDefaultFontName() const override { return "8x16"; }
};
