#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ControllerAddressing;
class ModelQueries;
class MultiLangText;

// The symbolic names of one controller slot's addresses.
class IONaming
{
public:
    virtual ~IONaming() = default;

    // The name of an address; false when the address has none.
    virtual bool IOToName(const std::string& address, std::string& name) = 0;
    // The address of a symbolic name; false when the text is no known name.
    virtual bool NameToIO(const std::string& name, std::string& address) = 0;

    // The rest of the naming operations. A source that lacks one answers "nothing": an empty
    // description, not found. Out texts are written only when something was found.
    virtual std::string GetDescription() const { return {}; }
    // Whether the naming belongs to a project.
    virtual bool IsAttached() const { return false; }
    virtual bool IOToComment(const std::string&, std::string&) { return false; }
    // The length of an address's comment; 0 for none or an unknown address.
    virtual std::size_t HasComment(const std::string&) { return 0; }
    // Walks in address order: positions at an address, then first, next, previous, last, current.
    virtual bool IOFindGE(const std::string&, std::string&, std::string&) { return false; }
    virtual bool IOFindFirst(std::string&, std::string&) { return false; }
    virtual bool IOFindNext(std::string&, std::string&) { return false; }
    virtual bool IOFindPrev(std::string&, std::string&) { return false; }
    virtual bool IOFindLast(std::string&, std::string&) { return false; }
    virtual bool IOFindCurr(std::string&, std::string&) { return false; }
    // The same walks in name order; each answers an address and a name.
    virtual bool NameFindGE(const std::string&, std::string&, std::string&) { return false; }
    virtual bool NameFindFirst(std::string&, std::string&) { return false; }
    virtual bool NameFindNext(std::string&, std::string&) { return false; }
    virtual bool NameFindPrev(std::string&, std::string&) { return false; }
    virtual bool NameFindLast(std::string&, std::string&) { return false; }
    virtual bool NameFindCurr(std::string&, std::string&) { return false; }
};

// What the field kinds ask of the current project: its terminal model, its controller slots and its
// text library. The project level installs the current project's (InstallProjectServices); without
// one, the free accessors below give the answers of "no project".
class ProjectServices
{
public:
    virtual ~ProjectServices() = default;

    // The project's terminal model; null when it has none.
    virtual ModelQueries* GetModel() = 0;

    // Controller slots 1, 2 and 8 (the internal variables).
    // The driver of a slot; null when the slot has none.
    virtual ControllerAddressing* GetControllerDriver(unsigned slot) = 0;
    virtual unsigned GetDefaultController() = 0;
    // The I/O naming of a slot; null when it has none.
    virtual IONaming* GetIONaming(unsigned slot) = 0;
    // While a transfer fills the project, addresses are taken without looking up names.
    virtual bool IsTransferInProgress() = 0;

    // Language mode: texts kept in the text library, texts shown as their index references
    // ("@12"), 16-bit texts active, re-use of identical library texts, and how copies share texts.
    virtual bool UsesTextLibrary() = 0;
    virtual bool ShowsTextIndex() = 0;
    virtual bool IsMultiLanguageActive() = 0;
    // The three answers above at once, for the texts that ask all three at every read.
    struct LanguageStates
    {
        bool library = false;
        bool index = false;
        bool active = false;
    };
    virtual LanguageStates GetLanguageStates()
    {
        return {UsesTextLibrary(), ShowsTextIndex(), IsMultiLanguageActive()};
    }
    virtual bool IsReUseIndexOn() = 0;
    // 0 share the library entry, 1 a text of its own, 2 share when re-use is on, else duplicate.
    virtual std::uint32_t GetTextCopyMode() = 0;
    // Tell, within one run of the program, this project and its text library from any other;
    // never 0 (see NewRunIdentity).
    virtual std::uint32_t GetProjectIdentity() = 0;
    virtual std::uint32_t GetTextLibraryIdentity() = 0;

    // The current language's entry of a text number: an 8-bit table fills text, a 16-bit table
    // wideText. False when the entry does not exist.
    virtual bool GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText) = 0;
    // Adds a text to every language and answers its number; with reuse an identical entry's.
    virtual std::uint32_t AddTextToAllTables(const std::string& text, bool reuse) = 0;
    virtual std::uint32_t AddWideTextToAllTables(const std::u16string& wideText, bool reuse) = 0;
    // Replaces the current language's entry; false when the table did not take it.
    virtual bool AddTableText(std::uint32_t number, const std::string& text) = 0;
    virtual bool AddTableTextW(std::uint32_t number, const std::u16string& wideText) = 0;
    // A new number holding a copy of the entry; 0 for 0.
    virtual std::uint32_t DuplicateText(std::uint32_t number) = 0;
    // Upper-cases the entry of a number in every language, each in its own form.
    virtual void UpperCaseText(std::uint32_t number) = 0;
    // The longest translation of a text number; 0 when a language lacks it.
    virtual std::size_t GetMaxTextLength(std::uint32_t number) = 0;
    // Whether a text of the project other than that value refers to the entry of the number. The
    // copies an editor keeps for its undo steps do not count; for a group's own name, and for a value
    // outside the project, neither do the group names that name a group by its entry.
    virtual bool IsTextReferredElsewhere(std::uint32_t, const MultiLangText&) { return false; }

    // The colour that the project's colour scheme gives the colour field key of objects of a type;
    // false without a scheme or when the scheme has no entry for the pair.
    virtual bool FindSchemeColor(std::uint32_t, std::string_view, std::uint32_t&) { return false; }
    // The blocks that the macro of that number jumps to, in the macro's order; false when the
    // project has no such macro.
    virtual bool GetMacroJumpTargets(std::uint32_t, std::vector<std::uint32_t>&) { return false; }
};

// The current project's services: those made current for a scope, else the installed ones; null
// when no project is current.
ProjectServices* GetProjectServices();
// Installs the current project's services (null: none) and returns the ones it replaces.
ProjectServices* InstallProjectServices(ProjectServices* services);

// Makes services current for a scope, over the installed ones, and restores the previous ones on
// exit (also on exceptions).
class ScopedProjectServices
{
public:
    explicit ScopedProjectServices(ProjectServices* services);
    ~ScopedProjectServices();
    ScopedProjectServices(const ScopedProjectServices&) = delete;
    ScopedProjectServices& operator=(const ScopedProjectServices&) = delete;

private:
    ProjectServices* m_previous;
    bool m_wasActive;
};

// The current project's answers, or those of no project: no driver, no naming, default
// controller 1, no transfer.
ControllerAddressing* GetControllerDriver(unsigned slot);
unsigned GetDefaultController();
IONaming* GetIONaming(unsigned slot);
bool IsTransferInProgress();

// The controller driver that was in use before a driver change, held while addresses are
// re-expressed for the new driver; null otherwise.
ControllerAddressing* GetPreviousDriver();
// The controller whose addresses the previous driver re-expresses; 0: every controller's.
unsigned GetPreviousDriverController();

class ScopedPreviousDriver
{
public:
    // controller: the one whose driver changed (its addresses alone are re-expressed); 0 for all.
    explicit ScopedPreviousDriver(ControllerAddressing* driver, unsigned controller = 0);
    ~ScopedPreviousDriver();
    ScopedPreviousDriver(const ScopedPreviousDriver&) = delete;
    ScopedPreviousDriver& operator=(const ScopedPreviousDriver&) = delete;

private:
    ControllerAddressing* m_previous;
    unsigned m_previousController;
};

// A new identity for a project or a text library: distinct for every call of one run (until 2^32
// calls), never 0, and starting from a random point in each run, so that a value written in an
// earlier run is not taken for one of this run.
std::uint32_t NewRunIdentity();
