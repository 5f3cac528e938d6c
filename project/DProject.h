#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DFFont.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "project/ProjectTextIndex.h"

#include <array>
#include <memory>
#include <string>

class CLangChange;
class CLangTool;
class DUnicodeCharacters;
class DriverSelection;
class IONamingDrvInt;
class Terminal;
struct TextFormLoadReport;

// One project: its settings fields, the terminal model it is made for, the controller driver of each
// controller slot (1, 2 and 8, the internal variables) and every object of the project, held in
// 24 sub-objects (setup, text library, blocks, alarms, keys ...). It is what a project file holds
// and what the transfer walks.
class DProject final : public DBase, public ProjectServices
{
public:
    static const RuntimeClass kRuntimeClass;

    // The sub-objects. Their order in the file forms, copies and comparisons is given by tables.
    enum Part : int {
        kSetup, kPasswords, kBlockList, kAlarms, kTimeChannels, kKeys, kLeds, kSymbols, kAlarmGroups,
        kTextLibrary, kDocHeader, kPrintSettings, kBlockDiagramSettings, kTextStrips,
        kIONames1, kIONames2, kIONames8, kDriverConfig1, kDriverConfig2, kDriverConfig8,
        kMacros, kRecipeSignals, kDataExchange, kLoggers, kPartCount
    };
    static constexpr std::array<int, 3> kSlots = {1, 2, 8};

    // Chooses the model and the slot-1 driver from the profile ("General"/"Terminal" and the default
    // driver selection), falling back to the catalogue's first model and the model's default driver.
    DProject();
    // The project settings dialog's new project: that model and driver, no profile read.
    DProject(std::uint32_t modelId, const DriverSelection& selection);
    ~DProject() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeProject; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DProject>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool IsSupportedByTerminal() const override { return true; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    std::uint32_t GetSize() const override;
    void RecalcSize() override;
    bool PurgeUnsupported(bool apply) override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    // The sub-objects' references in the project's order; stops at the first that fails.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    // The references of what the active view has selected; false when it collects none.
    bool CollectSelectedIOReferences(IOReferenceCollector& collector);

    // Creates the sub-objects and the language tools of a new project (or, with noDefaultBlock, one
    // about to be read); false when any could not be made.
    bool CreateSubObjects(bool noDefaultBlock);
    DBase* GetPart(Part part) const { return m_parts[part].get(); }
    template <class T>
    T* Get(Part part) const { return dynamic_cast<T*>(GetPart(part)); }

    Terminal* GetTerminal() const { return m_terminal.get(); }
    // Installs a terminal; hands the previous one back unless deleteOld destroyed it.
    std::unique_ptr<Terminal> SetTerminal(std::unique_ptr<Terminal> terminal, bool deleteOld);

    DriverDll* GetSlotDriver(int slot) const;
    IONamingDrvInt* GetSlotNaming(int slot) const;
    // Installs a slot's driver (slots 2 and 8 only on models that have them); hands the previous
    // driver back unless deleteOld destroyed it.
    std::unique_ptr<DriverDll> SetControllerDriver(std::unique_ptr<DriverDll> driver, bool deleteOld, int slot);
    // Opens and installs the driver of a selection; an unopenable one is replaced by the first driver
    // that supports the model, with a message. Throws UserCancel when no driver can be had for slot 1.
    void SelectDriver(const DriverSelection& selection, int slot);
    // The model id and a slot's driver selection; false without a driver in the slot.
    bool GetModelAndDriverInfo(std::uint32_t& modelId, DriverSelection& selection, int slot) const;
    // Carries the legacy controller fields and the controller port's settings into the drivers and
    // the port configurations (toDrivers), or back from them. Always true.
    bool SyncLegacySettings(bool toDrivers);
    // Moves the project to another model with these drivers; false when no such model exists.
    bool ChangeTerminal(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2);

    // Reads a project file into this freshly constructed project; false without a project section.
    // report, when given, receives what the file held that was kept without being understood and
    // what had to be left out. Throws FileError when the file cannot be read or nests too deeply.
    bool ImportTextForm(const std::string& path, TextFormLoadReport* report = nullptr);
    enum class ExportResult { Saved, Declined };
    // Writes the project file atomically; Declined when the user refused to save in this version.
    // Throws FileError when the file cannot be written (the old file stays as it was).
    ExportResult ExportTextForm(const std::string& path);

    // The language table index, built on first use after the text library changed; building it
    // switches the multi-language setup's "Enable" on exactly when a user language exists.
    ProjectTextIndex& BuiltTextIndex();
    // A user language is current and the multi-language setup's "Enable" is on.
    bool IsMultiLanguageEnabled();
    CLangTool* GetLangTool() const { return m_langTool.get(); }
    CLangChange* GetLangChange() const { return m_langChange.get(); }
    DUnicodeCharacters* GetUnicodeCharacters() const { return m_unicode.get(); }
    void SetDefaultController(unsigned controller) { m_defaultController = controller; }
    // The upload copies into the project while this is set (slot 2 then falls back to slot 1).
    void SetReceiving(bool receiving) { m_receiving = receiving; }
    bool IsReceiving() const { return m_receiving; }

    // ProjectServices
    ModelQueries* GetModel() override;
    DriverDll* GetControllerDriver(unsigned slot) override;
    unsigned GetDefaultController() override;
    IONaming* GetIONaming(unsigned slot) override;
    bool IsTransferInProgress() override { return m_receiving; }
    bool UsesTextLibrary() override;
    bool ShowsTextIndex() override;
    bool IsMultiLanguageActive() override;
    // Whether the project keeps its texts in 16-bit language tables: its reference language table
    // is a Unicode table.
    bool IsUnicodeCharacterSet();
    bool IsReUseIndexOn() override;
    // The "&Reuse index" command: inverts the current project's "ReUseIndex" and marks it modified.
    static void ToggleReUseIndex();
    std::uint32_t GetTextCopyMode() override;
    std::uint32_t GetProjectIdentity() override { return m_identity; }
    std::uint32_t GetTextLibraryIdentity() override { return m_textLibraryIdentity; }
    bool GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText) override;
    std::uint32_t AddTextToAllTables(const std::string& text, bool reuse) override;
    std::uint32_t AddWideTextToAllTables(const std::u16string& wideText, bool reuse) override;
    bool AddTableText(std::uint32_t number, const std::string& text) override;
    bool AddTableTextW(std::uint32_t number, const std::u16string& wideText) override;
    std::uint32_t DuplicateText(std::uint32_t number) override;
    std::size_t GetMaxTextLength(std::uint32_t number) override;

    // The fields, in file order.
    class ReverseField final : public DBoolean
    {
    public:
        ReverseField() : DBoolean("Reverse") {}
        bool IsKindOf(int kind) const override { return kind == kKindReverse || DBoolean::IsKindOf(kind); }
        // Offered where the terminal options offer their field of the same key.
        bool IsAvailable() const override { return IsUsedByAdapter(kTypeSetupUI, *this); }
    };

    DBoolean m_supportsLoadable{"SupportsLoadable", true};
    DString m_plcDriver{"PLCDriver"};
    DString m_plcProtocol{"PLCProtocol"};
    DString m_plcModel{"PLCModel"};
    DFFont m_font;
    DFPattern m_pattern;
    DFLineWidth m_lineWidth;
    DUnsigned m_textBlockFontSize{"TextBlockFontSize"};
    DUnsigned m_graphBlockZoom{"GraphBlockZoom"};
    DFColor m_defaultObjectBgColor{"DefaultObjectBgColor"};
    DFColor m_defaultObjectFgColor{"DefaultObjectFgColor"};
    DString m_ioNaming{"IONaming"};
    DString m_terminalName{"Terminal"};
    DString m_ctrlUnit{"CtrlUnit"};
    DString m_ctrlUnitVersion{"CtrlUnitVersion"};
    ReverseField m_reverse;
    DString m_distrCompany{"DistrCompany"};
    DString m_productName{"ProductName"};
    DString m_productVersion{"ProductVersion"};
    DString m_colorScheme{"ColorScheme"};
    DBoolean m_showTerminalAround{"ShowTerminalAround"};
    DString m_uid{"Uid"};
    DString m_pwd{"Pwd"};
    DString m_tcpipAddress{"TCPIPAdress"};
    DUnsigned m_tcpipTransferPort{"TCPIPTransferPort"};
    DUnsigned m_tcpipZavCtrlPort{"TCPIPZAVCtrlPort"};
    DUnsigned m_defaultQlnpStation{"DefaultQLNPStation"};
    DBoolean m_useAlarmStack{"UseAlarmStack", true};
    DString m_plcDriver2{"PLCDriver2"};
    DString m_plcProtocol2{"PLCProtocol2"};
    DString m_plcModel2{"PLCModel2"};
    DString m_ioNaming2{"IONaming2"};
    DBoolean m_reUseIndex{"ReUseIndex"};

private:
    struct ControllerSlot;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    void SetDefaultValues();
    void ChooseInitialModel(const DriverSelection* selection, std::uint32_t modelId);
    ControllerSlot* Slot(int slot) const;
    std::unique_ptr<DBase> MakePart(Part part, bool noDefaultBlock) const;
    void InstallPart(Part part, std::unique_ptr<DBase> object);
    void RefreshDriverFields();
    void SelectStoredDrivers();
    void ApplyDriverConfigurations();
    bool ReadChildSections(TextFormFile& file);
    void RemoveLedsBeyondModel();
    // Brings the colours of the project into the model's palette; always true.
    bool AdaptColorsToTerminal();

    std::unique_ptr<Terminal> m_terminal;
    std::array<std::unique_ptr<ControllerSlot>, 3> m_slots;
    std::array<std::unique_ptr<DBase>, kPartCount> m_parts;
    std::unique_ptr<CLangTool> m_langTool;
    std::unique_ptr<CLangChange> m_langChange;
    std::unique_ptr<DUnicodeCharacters> m_unicode;
    ProjectTextIndex m_textIndex;
    unsigned m_defaultController = 1;
    bool m_receiving = false;
    std::uint32_t m_identity;
    std::uint32_t m_textLibraryIdentity;
};
