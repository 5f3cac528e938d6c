#pragma once

#include "core/ProjectServices.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CLangChange;
class CLangTool;
class DBase;
class DColorScheme;
class DFColor;
class DFFont;
class DFLineWidth;
class DFPattern;
class DTextLibraryTable;
class DUnicodeCharacters;
class DriverDll;
class DriverSelection;
class PrintContext;
class ProjectTextIndex;
class Terminal;

// The current project as the model, its adapters and the drawing kits see it: its parts, its
// terminal, the attributes new objects take, its languages and what a transfer into it sets. The
// project level implements it (DProject).
class ProjectContents : public ProjectServices
{
public:
    // The sub-objects. Their order in the file forms, copies and comparisons is given by tables.
    enum Part : int {
        kSetup, kPasswords, kBlockList, kAlarms, kTimeChannels, kKeys, kLeds, kSymbols, kAlarmGroups,
        kTextLibrary, kDocHeader, kPrintSettings, kBlockDiagramSettings, kTextStrips,
        kIONames1, kIONames2, kIONames8, kDriverConfig1, kDriverConfig2, kDriverConfig8,
        kMacros, kRecipeSignals, kDataExchange, kLoggers, kPartCount
    };

    // A sub-object; null before the sub-objects are made.
    virtual DBase* GetPart(Part part) const = 0;
    template <class T>
    T* Get(Part part) const { return dynamic_cast<T*>(GetPart(part)); }

    // The terminal model the project is made for; null while it has none.
    virtual Terminal* GetTerminal() const = 0;
    // Marks the project modified (and whatever holds it).
    virtual void MarkModified() = 0;
    // Whether an addition of that many bytes may go ahead: asks the user when the project would
    // outgrow the terminal's project memory.
    virtual bool ConfirmGrowth(std::uint32_t bytes) const = 0;

    // The attributes that new graphic objects take: font, fill pattern, line width and colours.
    virtual const DFFont& GetDefaultFont() const = 0;
    virtual const DFPattern& GetDefaultPattern() const = 0;
    virtual const DFLineWidth& GetDefaultLineWidth() const = 0;
    virtual DFColor& GetDefaultObjectBgColor() = 0;
    virtual DFColor& GetDefaultObjectFgColor() = 0;
    // The loaded colour scheme; null without one.
    virtual DColorScheme* GetColorScheme() const = 0;

    // The language table index, built on first use after the text library changed.
    virtual ProjectTextIndex& BuiltTextIndex() = 0;
    // The current system language table, else the first system language (which becomes current);
    // null while the index is not built: asking does not build it.
    virtual DTextLibraryTable* GetCurrentLanguageTable() = 0;
    // Whether the project keeps its texts in 16-bit tables: its current user language is a Unicode
    // table.
    virtual bool IsUnicodeCharacterSet() = 0;
    // The code of the name check for a name that a user language has already; it comes without a
    // message.
    static constexpr int kNameInUse = -1;
    // A new user language copied from source (null: the current one): its index, or a negative
    // code of the name check. Removing a user or system language answers whether it was there.
    virtual int AddTextTable(const DTextLibraryTable* source, const std::string& name) = 0;
    virtual bool RemoveTextTable(int index) = 0;
    // A new system language under the name of a user language, copied from source: its index, or a
    // negative code ("No language to copy from" without a source).
    virtual int AddLanguage(const DTextLibraryTable* source, const std::string& name) = 0;
    // A current user language exists and the multi-language setup is enabled.
    virtual bool IsMultiLanguageEnabled() = 0;
    // Whether the first user language is being made.
    virtual bool IsConvertingToMultiLanguage() const = 0;
    // After a language's texts changed: the objects lay out the current language's texts again.
    virtual void UpdateLanguageTexts() = 0;
    // How many texts of the project refer to each text number of its languages.
    virtual std::map<std::uint32_t, std::size_t> CountTextReferences() = 0;
    virtual bool RemoveLanguage(int index) = 0;
    virtual CLangChange* GetLangChange() const = 0;
    // The language tool, which holds how copies share their texts.
    virtual CLangTool* GetLangTool() const = 0;
    virtual DUnicodeCharacters* GetUnicodeCharacters() const = 0;

    // Controller slots 1, 2 and 8: the slot's driver (null when it has none); the model id and the
    // slot's driver selection (false without a driver); installing the driver of a selection.
    virtual DriverDll* GetSlotDriver(int slot) const = 0;
    virtual bool GetModelAndDriverInfo(std::uint32_t& modelId, DriverSelection& selection, int slot) const = 0;
    virtual void SelectDriver(const DriverSelection& selection, int slot) = 0;
    // The orientation a terminal's setup reported during an upload: 1 portrait, 0 landscape.
    virtual void SetUploadedOrientation(int orientation) = 0;

    // Prints the terminal model's front at the print position, advancing past it, and answers where
    // its screen lies on the page (device units) and the scale; false, with nothing printed, when the
    // model has no front picture.
    virtual bool PrintTerminalFront(PrintContext&, std::int32_t&, std::int32_t&, double&) { return false; }
};

// The current project's contents: the current project services (GetProjectServices) when they are a
// project's. The application's DMain installs its current project as the project services whenever
// it changes (also for a scope, ScopedCurrentProject, and while a transfer fills a project of its
// own), so in the program this is always the current project, GetProject; null without one. Only
// services made current for a scope (ScopedProjectServices, in tests) answer in its place: a
// project among them is the current one here, a stand-in that is no project gives null.
ProjectContents* GetProjectContents();
