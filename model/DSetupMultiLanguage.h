#pragma once

#include "core/ObjectTypeIds.h"
#include "model/CharacterSetField.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <array>
#include <string>
#include <string_view>

class DTextLibraryTable;
class ProjectContents;

// The terminal side of a multi-language project: language switching, the register that chooses the
// language, and per user language (0 to 9) its character set, system language ("SysLang", sent with
// the character sets), Unicode subset ("UnicodeLang", sent with the system fonts) and system font.
// User language i is the text library table 1000 + i and owns entry i of every array here.
class DSetupMultiLanguage final : public DSetupLeaf<DSetupMultiLanguage>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupMultiLanguage;
    static constexpr int kLanguageCount = 10;
    static const RuntimeClass kRuntimeClass;

    // Offered by the multi-language adapter; its choices are the country adapter's.
    class CharSetField : public CharacterSetField
    {
    public:
        CharSetField() : CharacterSetField("CharSet") {}
        bool IsAvailable() const override { return IsUsedByAdapter(kType, *this); }
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };
    // A system font name ("8x16"), always offered and checked by the adapter.
    class FontField : public DString
    {
    public:
        using DString::DString;
        bool IsValidText(std::string_view text) const override { return IsValidFontName(text); }
    };

    DSetupMultiLanguage();
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // The language table's entry number: 0 to 9 for tables 1000 to 1009, else -1.
    static int EntryOf(const DTextLibraryTable* table);

    // Entry i of "SysLang" becomes value (0 to 19); 10 and above name the user-defined system
    // language value - 10, which the user is asked to make when the project has none. False when
    // refused (no entry, value 20 or more, the dialog cancelled).
    bool SetSystemLanguage(DTextLibraryTable* table, std::uint32_t value);
    // Entry i of "SysLang" as an index: below 10 a built-in language (builtIn set), else the
    // user-defined one (value - 10). -1 for a table without entry.
    int GetSystemLanguage(const DTextLibraryTable* table, bool& builtIn) const;
    // Entry i of "SysLang" set as it stands, without asking for a user-defined system language.
    bool SetSysLangValue(const DTextLibraryTable* table, std::uint32_t value);
    // Entry i of "CharSet" from a display text; i, or -1 for other numbers, 0 without table.
    int SetCharSetText(const DTextLibraryTable* table, std::string_view text);
    // Entry i of "CharSet"; 0 for other numbers, -1 without table.
    int GetCharSet(const DTextLibraryTable* table) const;
    // The display text of entry i of "CharSet"; empty for other numbers.
    std::string GetLanguageName(const DTextLibraryTable* table) const;
    // The last digit of tables 1000-1009, 1100-1109 and 1200-1209; -1 otherwise.
    static int GetLanguageIndex(const DTextLibraryTable* table);
    // Entry i of "SystenLangFont"; null for other numbers.
    FontField* GetFontField(const DTextLibraryTable* table);

    // Whether the current model's adapter accepts the font name; false without adapter.
    static bool IsValidFontName(std::string_view text);
    // 0 for "8x8", "8x16", "12x16", "16x8" and "16x16"; any other name (the empty one too) 1005.
    static int ValidateFontName(std::string_view name);
    // The current terminal's font code of the field's font.
    static int IsFontSupported(const FontField& font);
    // The field takes the name of the current terminal's font of that code; false, the field as it
    // was, for a code outside the terminal's fonts.
    static bool SetFontFromTerminal(FontField& font, int code);
    // The font commands of the main window and the language tree (30276 to 30280): an unlisted
    // command gives "8x16", an unlisted name the command 30277.
    static void FontNameOfCommand(FontField& font, unsigned command);
    static unsigned CommandOfFontName(const FontField& font);

    // Every offered field with its value.
    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override { return PrintFieldTable(context); }

    // While the model's display name changes, every user-defined system language goes (apply) and
    // its user language falls back to system language 0; the query pass only answers that it would.
    bool PurgeUnsupported(bool apply) override;
    // Whether a change to the current model from the previous one removes user-defined system
    // languages of the project.
    static bool WouldRemoveSystemLanguages(ProjectContents* project);

    SetupUsedField<DBoolean, kType> m_enable{"Enable"};
    SetupIOField<kType, DIOValueSystem> m_io{"IO"};
    std::array<CharSetField, kLanguageCount> m_charSets;
    std::array<DUnsigned, kLanguageCount> m_unicodeLangs = MakeNumbers("UnicodeLang");
    std::array<SetupUsedField<DUnsigned, kType>, kLanguageCount> m_sysLangs = MakeSysLangs();
    std::array<FontField, kLanguageCount> m_fonts = MakeFonts();

private:
    // Makes sure system language value (0 to 19) can be the table's: a user-defined one missing in
    // the project is made through the dialog, one of 8-bit texts for a Unicode table converted.
    // False when the dialog was cancelled.
    bool ProvideSystemLanguage(DTextLibraryTable* table, std::uint32_t value);
    static std::array<DUnsigned, kLanguageCount> MakeNumbers(const char* key);
    static std::array<SetupUsedField<DUnsigned, kType>, kLanguageCount> MakeSysLangs();
    static std::array<FontField, kLanguageCount> MakeFonts();
    // The current project when the object is its multi-language setup; else null.
    ProjectContents* OwningProject() const;
};

// Asks, before a model change is applied, whether the user-defined system languages that the change
// removes may go ("All user defined system languages will be deleted ..."); true when none would go
// or the user agreed.
bool ConfirmSystemLanguageRemoval(ProjectContents& project);
