#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DBase;
class DTextLibraryTable;
class ProjectContents;

// One item of a language menu as the language tool fills it: a command (id), a separator (id 0,
// no text), or a popup with its items.
struct LanguageMenuItem
{
    int id = 0;
    std::string text;
    bool checked = false;
    bool grayed = false;
    std::vector<LanguageMenuItem> popup;
};
using LanguageMenu = std::vector<LanguageMenuItem>;

// The entries of a choice list the language tool fills for a dialog's combo box: each text with
// its item data, and the entry to select (-1: none).
struct ChoiceList
{
    struct Entry
    {
        std::string text;
        int data = 0;
    };
    std::vector<Entry> entries;
    int selected = -1;
};

// What the user chose for an export or import of the language texts.
struct TextTransferChoices
{
    enum Encoding { kOem = 0, kAnsi = 1, kUnicode = 2 };
    bool userTexts = true;  // the user languages, else the user-defined system languages
    std::string path;
    Encoding encoding = kAnsi;
    char separator = '\t';
};

// The project's language state that the project file does not hold: whether the user texts or
// the system texts are being worked on, how multi-language texts are copied, and whether the
// project is known to use Unicode texts.
class CLangTool
{
public:
    // How a copied multi-language text relates to the library entry of the original.
    enum CopyMode : std::uint32_t { kShareEntry = 0, kOwnText = 1, kShareWhenReusing = 2 };
    // Whether the project uses Unicode texts.
    enum UnicodeState { kUnicode = 0, kNotUnicode = 1, kUnknown = 2 };

    explicit CLangTool(ProjectContents* project) : m_project(project) {}

    ProjectContents* GetProject() const { return m_project; }
    bool IsUserTexts() const { return m_userTexts; }
    void SetUserTexts(bool userTexts) { m_userTexts = userTexts; }
    std::uint32_t GetCopyMode() const { return m_copyMode; }
    void SetCopyMode(std::uint32_t mode) { m_copyMode = mode; }
    UnicodeState GetUnicodeState() const { return m_unicodeState; }

    // The text of a number in the user language (user texts) or the user-defined system language
    // (system texts) of an index, -1 for the current one: the 16-bit text of a Unicode table, else
    // the 8-bit one. False without the table or the number. The current language stays.
    bool GetText(std::uint32_t number, std::string& text, std::u16string& wideText, bool& isUnicode,
                 int index = -1);
    // Whether the project uses Unicode texts: worked out once from its user languages. Finding out
    // removes nothing; only a confirmed conversion does.
    bool IsUnicode();
    // Whether Unicode languages can be chosen: a project not making its first user language, on a
    // model with a multi-language setup, with multi-language enabled.
    bool IsUnicodeAvailable() const;
    // -1 without a current Unicode user language; else whether the model takes its system-language
    // font (the model's font code, 0 when it has none).
    int IsUnicodeFontSupported() const;
    // Whether multi-language editing is on: the project keeps its texts in the library and the
    // main window shows them as their index numbers.
    bool IsMultiLanguageActive() const;
    bool IsMenuBuilt() const { return m_menuBuilt; }
    void SetMenuBuilt(bool built) { m_menuBuilt = built; }
    // Whether the main window's language menu must be built (anew) for this project; from then on
    // it counts as built for it.
    bool RefreshLanguageMenu();

    // Command ids of the language menus.
    enum : int {
        kCmdCharSet = 30213,             // + the character-set choice
        kCmdSystemLanguage = 30228,      // + the built-in system language
        kCmdUserSystemLanguage = 30238,  // + the user-defined system language (information only)
        kCmdUserDefined = 30248,         // the language's own user-defined system language
        kCmdUnicodeSubset = 30256,       // + the Unicode subset
        kCmdFont = 30276,                // + the system-language font
    };
    // The menus of a language's settings, for a language table (null: the current user language,
    // or the country setup when the project has none). The system-language menu answers whether
    // the language is a Unicode one (it then has a font menu).
    void FillCharSetMenu(DTextLibraryTable* table, LanguageMenu& menu);
    bool FillSystemLanguageMenu(DTextLibraryTable* table, LanguageMenu& menu);
    void FillFontMenu(LanguageMenu& menu, DTextLibraryTable* table);
    // The character set of the current language, or of the country setup without a user language
    // as the current one; 0 without a project.
    int GetCurrentCharSet() const;

    // On: the project uses Unicode texts from now on (removing what they cannot have); off: to be
    // worked out again. Answers whether anything was removed.
    bool SetUnicodeState(bool on);
    // Unicode projects have no text blocks and no alarm mail: both go.
    bool RemoveUnicodeIncompatibleData();

    // The commands of the language menus for a language table (null: the current user language, or
    // the country setup without one); each answers whether the setting was stored. Those that store
    // mark the project modified and ask for the language menu anew. With confirmed, the question
    // before a language is converted to or from 16-bit texts was answered already.
    bool OnMenuCommand(int command, DTextLibraryTable* table);
    bool SetCharSetByCommand(int command, DTextLibraryTable* table, bool confirmed = false);
    bool SetCharSet(const std::string& text, DTextLibraryTable* table, bool confirmed = false);
    bool OnUnicodeSubsetCommand(int command, DTextLibraryTable* table, bool confirmed = false);
    // The question before a language copied from copied (none: a new one of 8-bit texts) takes the
    // character set of the text, asked only when that converts its texts; true when no conversion
    // is needed or the user goes on.
    static bool ConfirmCharSetConversion(const std::string& text, const DTextLibraryTable* copied);
    bool SetUnicodeSubset(int command, DTextLibraryTable* table);
    bool SetBuiltInSystemLanguage(int command, DTextLibraryTable* table);
    bool SetUserSystemLanguage(DTextLibraryTable* table);
    bool OnFontCommand(int command, DTextLibraryTable* table);
    // The project's character set switched to or from Unicode without a language chosen: on makes
    // (or converts) the current user language a Unicode one; off deletes the project's only user
    // language and converts the current one of several.
    bool SetProjectUnicode(bool on);
    // 30256 + k for the long form of subset k ("Unicode Chinese"); 30256 for any other text.
    static int GetUnicodeSubsetCommand(const std::string& text);
    // The command of a language's system language, 30228 + its index for a built-in one (builtIn
    // set), else 30248; 0 without the language.
    int GetSystemLanguageCommand(DTextLibraryTable* table, bool& builtIn) const;
    // The language's user-defined system language; null when its system language is built in.
    DTextLibraryTable* GetUserSystemLanguageTable(DTextLibraryTable* table) const;
    // The language's "CharSet" text; for a Unicode one the long form of its subset.
    std::string GetCharSetName(DTextLibraryTable* table) const;
    // The language's system-language font name; empty without the language.
    std::string GetFontField(DTextLibraryTable* table) const;
    // The 13 Unicode subsets, plain ("Chinese") or long ("Unicode Chinese").
    static std::vector<std::string> GetUnicodeSubsetNames(bool longForm);

    // The choice lists of the multi-language dialogs. Character sets: every choice but "Unicode"
    // (30213 + its place), then the subsets' long forms (30256 + k); the exact text is selected,
    // else the first. Built-in system languages: 30228 + i, the command's entry selected.
    // User-defined system languages: "Built in" and "User defined" entries with the table number,
    // the table's entry selected. Languages: the user languages with their table numbers.
    ChoiceList FillCharSetCombo(const std::string& selectedText);
    ChoiceList FillBuiltInSystemLanguageCombo(int command);
    ChoiceList FillUserSystemLanguageCombo(const DTextLibraryTable* table) const;
    ChoiceList FillLanguageCombo() const;

    // Writes the texts of every language to a text table file for translation; false when the
    // file cannot be written. An 8-bit file that would lose letters of a 16-bit language is
    // written only as the user answers: in Unicode instead, as chosen, or not at all.
    bool ExportTexts(const TextTransferChoices& choices);
    // Reads such a file back column by column into the languages of its headings, asking before
    // each update or creation; false when the file's encoding is not the one chosen or it cannot
    // be read.
    bool ImportTexts(const TextTransferChoices& choices);

    // Whether a command of the language menus is offered now (the main window's update rule).
    bool IsCommandEnabled(int command);

    // How the tool tells the open views of a change (hint number, changed object or null); the
    // application installs it, without one nothing is told.
    using ViewNotifier = std::function<void(int hint, DBase* object)>;
    static void SetViewNotifier(ViewNotifier notifier);
    // Back to the state of a new tool: user texts, shared-when-reusing copies, Unicode use to be
    // worked out, no menu, empty choice lists.
    void Reset();

private:
    // Tells the open views through the installed notifier.
    static void NotifyViewsOf(int hint);
    // The user language a menu is for, and its index 0 to 9 (-1 without one).
    DTextLibraryTable* UserLanguage(DTextLibraryTable* table, int& index) const;
    // The user-defined system language of the language of that index when it is its own (it is
    // converted with it); null for a built-in one or another language's.
    DTextLibraryTable* OwnSystemLanguage(int index) const;
    // Converts a language table to or from 16-bit texts, with its own user-defined system language.
    void ConvertLanguage(DTextLibraryTable& table, int index, bool unicode);
    // The question before a language and its own system language go back to 8-bit texts, naming
    // the letters that will become "?"; true when the user goes on.
    bool ConfirmLeavingUnicode(const DTextLibraryTable& table, int index) const;
    // After a stored change: the project is modified and the language menu is built anew.
    void SettingStored();

    bool m_userTexts = true;
    std::uint32_t m_copyMode = kShareWhenReusing;
    std::vector<std::string> m_charSetChoices;         // command 30213 + i stands for entry i
    std::vector<std::string> m_systemLanguageChoices;  // command 30228 + i stands for entry i
    ProjectContents* m_project;                               // the owner, not owned
    UnicodeState m_unicodeState = kUnknown;
    bool m_menuBuilt = false;
};
