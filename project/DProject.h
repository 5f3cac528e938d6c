#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DFFont.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/ObjectTypeIds.h"
#include "core/TextFileForm.h"
#include "drivers/DriverDll.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BlockReferenceSink;
class CLangChange;
class CLangTool;
class CRefIOCollector;
class CTestPointList;
class DColorScheme;
class DMultiLangString;
class DSetup;
class DTextLibraryTable;
class DUnicodeCharacters;
class DriverSelection;
class PrintDevice;
class Printable;
struct PrintRect;
class IONamingDrvInt;
class Terminal;
class TransferMessage;
struct TextFormLoadReport;
struct TransferOptions;

// One project: its settings fields, the terminal model it is made for, the controller driver of each
// controller slot (1, 2 and 8, the internal variables) and every object of the project, held in
// 24 sub-objects (setup, text library, blocks, alarms, keys ...). It is what a project file holds
// and what the transfer walks.
class DProject final : public DBase, public ProjectContents
{
public:
    static const RuntimeClass kRuntimeClass;

    static constexpr std::array<int, 3> kSlots = {1, 2, 8};

    // Chooses the model and the slot-1 driver from the profile ("General"/"Terminal" and the default
    // driver selection), falling back to the catalogue's first model and the model's default driver.
    DProject();
    // The project settings dialog's new project: that model and driver, no profile read.
    DProject(std::uint32_t modelId, const DriverSelection& selection);
    // A project made to read a file into, chosen as DProject() does: its model and driver only stand
    // in until the file names its own, so a driver of theirs that does not open is replaced without
    // a word.
    struct ForReading
    {
    };
    explicit DProject(ForReading);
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
    // Adapts every object to the current model (the previous one is held for the duration). The
    // query pass (apply false) changes and shows nothing and answers whether applying would change
    // or delete anything; applying answers whether it did.
    bool PurgeUnsupported(bool apply) override;
    // The I/O addresses of every part in the driver's notation; every part is asked.
    bool CheckIOAddresses() override;
    // The whole project against its model and drivers: the parts, then memory, trends, jump
    // targets, the drivers' check of all addresses, station prefixes, controller ports, dual
    // drivers and text blocks in Unicode projects. Stops at the first failure, leaving its message
    // pending, unless a project test collects every failure.
    bool Verify(std::uint32_t context) override;
    // The trend objects of every graphic block, grouped ones too.
    unsigned CountTrends() const;
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    // The sub-objects' references in the project's order; stops at the first that fails.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    // The references of what the active view has selected; false when it collects none.
    bool CollectSelectedIOReferences(IOReferenceCollector& collector);

    // Creates the sub-objects and the language tools of a new project (or, with noDefaultBlock, one
    // about to be read); false when any could not be made.
    bool CreateSubObjects(bool noDefaultBlock);
    DBase* GetPart(Part part) const override { return m_parts[part].get(); }

    Terminal* GetTerminal() const override { return m_terminal.get(); }
    // Installs a terminal; hands the previous one back unless deleteOld destroyed it.
    std::unique_ptr<Terminal> SetTerminal(std::unique_ptr<Terminal> terminal, bool deleteOld);

    DriverDll* GetSlotDriver(int slot) const override;
    IONamingDrvInt* GetSlotNaming(int slot) const;
    // Installs a slot's driver (slots 2 and 8 only on models that have them); hands the previous
    // driver back unless deleteOld destroyed it.
    std::unique_ptr<DriverDll> SetControllerDriver(std::unique_ptr<DriverDll> driver, bool deleteOld, int slot);
    // Opens and installs the driver of a selection; an unopenable one is replaced by the first driver
    // that supports the model, with a message. Throws UserCancel when no driver can be had for slot 1.
    void SelectDriver(const DriverSelection& selection, int slot) override;
    // The model id and a slot's driver selection; false without a driver in the slot.
    bool GetModelAndDriverInfo(std::uint32_t& modelId, DriverSelection& selection, int slot) const override;
    // Carries the legacy controller fields and the controller port's settings into the drivers and
    // the port configurations (toDrivers), or back from them. Always true.
    bool SyncLegacySettings(bool toDrivers);
    // Each controller slot's driver configuration takes its driver's current configuration.
    void ReadDriverConfigurations();
    // The catalogue name of the model and, for a slot with a driver, "<protocol>/<PLC model>
    // <version>"; false without a terminal or without a driver in the slot.
    bool GetDriverVersionText(std::string& modelText, std::string& driverText, int slot) const;

    // ---- Listing ----
    // The printed documentation: front page, contents and every selected section, each section on
    // its own page record in order. False once a section fails; the later ones are left out.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // The terminal's front picture at the print position, centred on the rest of the page or in the
    // top half of a page, at the largest whole scale that fits (a fraction where none does); answers
    // where the screen lies on the page and the scale. False, with nothing printed, on a device
    // without pictures or for a model without a front picture.
    bool PrintTerminalPicture(PrintContext& context, std::int32_t& screenX, std::int32_t& screenY, double& zoom,
                              bool centre);
    // The front page's picture: the terminal's front with block 0 in its screen, or without a front
    // picture the screen alone in the middle of the page. Whether printing goes on.
    bool PrintFrontScreen(PrintContext& context);
    bool PrintTerminalFront(PrintContext& context, std::int32_t& x, std::int32_t& y, double& scale) override
    {
        return PrintTerminalPicture(context, x, y, scale, false);
    }
    // The document's file, whose name heads the front page; not kept in the project file.
    void SetDocumentPath(std::string path) { m_documentPath = std::move(path); }
    const std::string& GetDocumentPath() const { return m_documentPath; }
    // The print objects of the last counting pass; null before one.
    CRefIOCollector* GetPrintCrossReference() const { return m_printCrossReference.get(); }
    CTestPointList* GetPrintTestList() const { return m_printTestList.get(); }
    Printable* GetPrintDiagram() const { return m_printDiagram.get(); }

    // ---- Download ----------------------------------------------------------------------------
    // Sends the project to the terminal: identity check, program announcement, drivers, clock,
    // erase, setup, blocks and the other sections as options choose, then EOT. True when the
    // terminal took everything (state 36); else the state tells why (37 stopped, 38 error, 39
    // time-out). A message still busy with another transfer (states 4 to 35) sends nothing.
    bool SendToTerminal(TransferMessage& message, const TransferOptions& options);
    // Stop: the running transfer ends at its next check.
    static void AbortTransfer(TransferMessage& message);
    // The transfer dialog's set-up of a new message.
    static void InitTransfer(TransferMessage& message);
    // Asks the terminal who it is ("VQ"); a mismatch with the model is put to the user. False
    // (state 38) when the terminal does not answer or the transfer is to stop.
    bool CheckConnectedTerminal(TransferMessage& message, const TransferOptions& options);
    // Announces the programming tool to the terminal; true when acknowledged.
    bool PassVersionText(TransferMessage& message);
    // "PM" erases the terminal's project memory; code 7 asks for the terminal's project; "ML" for
    // its message library. True on ACK, else state 38.
    bool TransferStep6(TransferMessage& message);
    bool TransferStep7(TransferMessage& message);
    bool TransferStep9(TransferMessage& message);

    // ---- Controller drivers in the terminal ------------------------------------------------------
    // Whether controller slot's driver is to be downloaded: mode 0 never (asks on a mismatch), 1
    // always, 2 when the terminal's differs or is older. The user's Cancel of the final
    // confirmation stops the whole transfer.
    bool DecideDriverDownload(TransferMessage& message, DriverDll* driver, int mode, int slot);
    // Sends the driver images: which 0 both controllers (driver, then controller 2's), 1 controller
    // 1, 2 controller 2 (a null driver erases the terminal's). False with state 38 on failure.
    bool DownloadDrivers(TransferMessage& message, DriverDll* driver, int which);
    // Reader of "DC" frames during an upload: gives the driver its configuration text once the
    // record is complete. False (state 38) when the text grows beyond kMaxReceivedConfiguration.
    bool ReceiveDriverConfiguration(TransferMessage& message);
    static constexpr std::size_t kMaxReceivedConfiguration = 64 * 1024;

    // Moves the project to another model with these drivers; false when no such model exists.
    bool ChangeTerminal(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2);
    enum class ModelChange { Changed, UnknownModel, Cancelled };
    // The whole model change as the program runs it: ChangeTerminal, then the adaptation of every
    // object with the previous model held. A cancel (of the progress window, or for want of a
    // driver) leaves the project as it was: model, drivers and every object.
    ModelChange ChangeModel(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2);

    // Reads a project file into this freshly constructed project; false when the project it holds is
    // refused (its terminal model is unknown), which the user was told. report, when given, receives
    // what the file held that was kept without being understood and what had to be left out. Throws
    // FileError when the file cannot be read, nests too deeply or holds no project section (saying
    // why: empty, binary data, or text of another kind).
    bool ImportTextForm(const std::string& path, TextFormLoadReport* report = nullptr);
    enum class ExportResult { Saved, Declined };
    // Writes the project file atomically, with the byte-order mark and the line ends of the file the
    // project was read from; Declined when the user refused to save in this version. Throws
    // FileError when the file cannot be written (the old file stays as it was).
    ExportResult ExportTextForm(const std::string& path);

    // The language table index, built on first use after the text library changed; building it
    // switches the multi-language setup's "Enable" on exactly when a user language exists.
    ProjectTextIndex& BuiltTextIndex() override;
    // A user language is current and the multi-language setup's "Enable" is on.
    bool IsMultiLanguageEnabled() override;
    // Languages: user languages (text tables, 1000 + index) and system languages (language tables,
    // 1200 + index) of at most ten each. The name checks show their message and answer a negative
    // code: -1 name in use, -2 ten exist, -3 no user language of that name, -4 no source, -5 empty,
    // -6 too long.
    DTextLibraryTable* FindTextTable(int index);
    DTextLibraryTable* GetTextTableName(int index, std::string& name);
    // Selects a user language; with notify the language texts are applied again.
    int SelectTextTable(int index, bool notify);
    DTextLibraryTable* FindLanguageTable(int index);
    DTextLibraryTable* GetLanguageTableName(int index, std::string& name);
    DTextLibraryTable* GetBuiltInLanguageTable(int index, std::string& name);
    DTextLibraryTable* GetCurrentLanguageTable() override;
    int GetTextTableCount();
    int GetLanguageTableCount();
    int ValidateTextTableName(const std::string& name);
    // A new user language copied from source (or the current one); the first one converts the
    // project to multi-language. The new index, or the name check's code.
    int AddTextTable(const DTextLibraryTable* source, const std::string& name) override;
    // A system language under the name of a user language, at that language's index.
    int ValidateLanguageName(const std::string& name);
    int AddLanguage(const DTextLibraryTable* source, const std::string& name) override;
    // Removing the last user language turns every multi-language text back into a plain text.
    bool RemoveTextTable(int index) override;
    bool RemoveLanguage(int index) override;
    // A text of a user (or system) language; index -1: the current one.
    bool GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText, bool& isUnicode,
                      int index);
    bool GetLanguageText(std::uint32_t number, std::string& text, std::u16string& wideText, bool& isUnicode,
                         int index = -1);
    bool AddTableTextTo(std::uint32_t number, const std::string& text, int index);
    bool AddLanguageText(std::uint32_t number, const std::string& text, int index = -1);
    bool AddLanguageTextW(std::uint32_t number, const std::u16string& wideText, int index = -1);
    bool RemoveTextFromAllTables(std::uint32_t number, bool notify);
    // Removes every entry of the user languages that no multi-language field refers to.
    void PurgeUnusedTexts();
    void ConvertToMultiLanguage();
    void ConvertFromMultiLanguage();
    void RelayoutTextBlocks();
    bool IsConvertingToMultiLanguage() const override { return m_converting; }
    // Every multi-language text field of the project in the project's order (blocks with their
    // objects and key fields, alarms with their objects, message-library entries, alarm group
    // names, time channel texts), and, with owners, the object of each.
    // Without owners the block copies the program keeps for undoing follow the blocks (see
    // SetUndoBlockSource).
    void CollectMultiLanguageTexts(std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners = nullptr);
    // What the program answers when a project asks for the block copies its editors keep for
    // undoing (appended to the list); none installed: no copies. The previous source is handed back.
    using UndoBlockSource = std::function<void(const DProject& project, std::vector<DBase*>& blocks)>;
    static UndoBlockSource SetUndoBlockSource(UndoBlockSource source);
    // After a language or text change: every block and alarm lays out its texts again (only while
    // multi-language is on and the system texts changed).
    void UpdateLanguageTexts() override;
    std::map<std::uint32_t, std::size_t> CountTextReferences() override;
    // Ends the text block editors' typing: the text library takes what was typed (before the
    // project is written or its languages change).
    void EndTextBlockTyping();
    // Every block re-measures its texts; true when any block changed.
    bool RefreshAllBlockTexts();

    // Loads the colour scheme file of that name from the model's colour folder; "[Current
    // default]" removes the scheme. False when no scheme was loaded.
    bool LoadColorScheme(std::string name);
    // What the file of the last LoadColorScheme held that the scheme did not take, one message line
    // for each value.
    const std::vector<std::string>& GetColorSchemeProblems() const { return m_colorSchemeProblems; }
    DColorScheme* GetColorScheme() const override { return m_colorSchemeObject.get(); }

    CLangTool* GetLangTool() const override { return m_langTool.get(); }
    CLangChange* GetLangChange() const override { return m_langChange.get(); }
    DUnicodeCharacters* GetUnicodeCharacters() const override { return m_unicode.get(); }
    void SetDefaultController(unsigned controller) { m_defaultController = controller; }
    // The upload copies into the project while this is set (slot 2 then falls back to slot 1).
    void SetReceiving(bool receiving) { m_receiving = receiving; }
    bool IsReceiving() const { return m_receiving; }
    // Whether the internal variables' driver configuration was offered once while the project is
    // open (not stored).
    bool WasInternalConfigurationOffered() const { return m_internalConfigurationOffered; }
    void NoteInternalConfigurationOffered() { m_internalConfigurationOffered = true; }
    // ---- Upload ----
    // Reads the terminal's project into a fresh project of this model and drivers and, when all
    // went well and the user did not stop at an orientation mismatch, copies it into this one.
    // With the options' TextLibraryOnly, only the message library is received.
    bool ReceiveFromTerminal(TransferMessage& message, const TransferOptions& options, bool compareOnly);
    // Prepares target and receives every record of the terminal's project into it.
    bool ReceiveProjectRecords(TransferMessage& message, const TransferOptions& options, DProject* target,
                               bool compareOnly);
    // Replaces the message library's tables 1100 to 1199 by the terminal's.
    bool ReceiveTextLibrary(TransferMessage& message, const TransferOptions& options);
    // After the records: dynamics back on their objects, text blocks laid out, and what the terminal
    // does not keep taken from this project.
    bool FinishReceivedProject(TransferMessage& message, const TransferOptions& options, DProject* target);
    // Compares the terminal's project with this one; the differences stay in the verify list.
    bool CompareWithTerminal(TransferMessage& message, const TransferOptions& options);

    // The orientation the terminal's setup reported to the open project during an upload: 1
    // portrait, 0 landscape, -1 none reported.
    void SetUploadedOrientation(int orientation) override { m_uploadedOrientation = orientation; }
    int GetUploadedOrientation() const { return m_uploadedOrientation; }

    // ProjectServices
    ModelQueries* GetModel() override;
    DriverDll* GetControllerDriver(unsigned slot) override;
    unsigned GetDefaultController() override;
    IONaming* GetIONaming(unsigned slot) override;
    bool IsTransferInProgress() override { return m_receiving; }
    bool UsesTextLibrary() override;
    bool ShowsTextIndex() override;
    bool IsMultiLanguageActive() override;
    LanguageStates GetLanguageStates() override;
    // Whether the project keeps its texts in 16-bit language tables: its reference language table
    // is a Unicode table.
    bool IsUnicodeCharacterSet() override;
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
    void UpperCaseText(std::uint32_t number) override;
    std::size_t GetMaxTextLength(std::uint32_t number) override;
    bool IsTextReferredElsewhere(std::uint32_t number, const MultiLangText& text) override;
    bool FindSchemeColor(std::uint32_t type, std::string_view key, std::uint32_t& colour) override;
    bool GetMacroJumpTargets(std::uint32_t macro, std::vector<std::uint32_t>& blocks) override;

    // ProjectContents (its other members are declared with their subjects above)
    void MarkModified() override { SetModified(true); }
    bool ConfirmGrowth(std::uint32_t bytes) const override;
    const DFFont& GetDefaultFont() const override { return m_font; }
    const DFPattern& GetDefaultPattern() const override { return m_pattern; }
    const DFLineWidth& GetDefaultLineWidth() const override { return m_lineWidth; }
    DFColor& GetDefaultObjectBgColor() override { return m_defaultObjectBgColor; }
    DFColor& GetDefaultObjectFgColor() override { return m_defaultObjectFgColor; }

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
    // The drivers the project's fields name. A project that names its controller the legacy way
    // gets slot 1's driver from the legacy table: read from the text form with the computer-link
    // and fieldbus switches taken from "PLCProtocol" and slot 2 selected from its fields; read from
    // the archive with both switches off and slot 2 left as the constructor chose it.
    enum class StoredForm { Archive, Text };
    void SelectStoredDrivers(StoredForm form);
    // Before saving: the name source configurations of controllers 1 and 2 into their name fields;
    // after loading: the name sources attached again from those fields.
    void StoreNameSources();
    void ReconnectNameSources();
    void ApplyDriverConfigurations();
    // After a transfer into another project: previous is current again and this project's text
    // index is built anew.
    void BecomeCurrentAgain(DProject* previous);
    // The text index built anew from the library; a current language the library still holds
    // stays current.
    void RebuildTextIndex();
    // For a comparison with another project: a text kept in the library shows its reference, so
    // that objects compare by the entries they name and the library's tables by their texts.
    void ShowTextsAsReferences();
    bool ReadChildSections(TextFormFile& file);
    // PurgeUnsupported(true) without counting the sizes afterwards: a loader counts them once,
    // when it has adapted and read everything.
    bool AdaptPartsToTerminal();
    // The font size the model change leaves to be resized; the new model adds a second controller.
    bool HasFontToResize() const;
    bool GainsSecondController() const;
    void NoteLinesNotSaved(std::string_view text, std::size_t start, std::size_t firstLine, TextFormLoadReport& report);
    // Deletes the LEDs numbered above the model's count; true when there are (were) any.
    bool RemoveLedsBeyondModel(bool apply);
    // Brings the colours of the project into the model's palette; true when any colour changed
    // (or, without apply, would change).
    bool AdaptColorsToTerminal(bool apply);
    // The model change, with what it replaced kept aside so that a cancel can put it back.
    struct ModelBackup;
    bool ChangeTerminalKeeping(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2,
                               ModelBackup* backup);
    void RestoreBackup(ModelBackup& backup);
    // Shows a language name check's message and answers its code.
    static int RefuseName(const char* message, int code);
    void SetMultiLanguageEnable(bool enable);
    // The counting pass remakes the print objects of the selected sections: the cross reference
    // (unless the view's is printed), the test list and the block diagram (unless the view's is).
    void RemakePrintObjects(PrintContext& context, const PrintSelection& selection);
    // The project test into a list of its own: no view, no message, the current list kept.
    std::unique_ptr<CTestPointList> RunPrintTest();
    // Block 0 as the terminal shows it, stretched into screen.
    void DrawStartBlock(PrintDevice& device, const PrintRect& screen);
    // Tells the language change tracker which texts changed (CLangChange kinds; -1: none).
    void RecordTextChange(int kind);

    std::unique_ptr<Terminal> m_terminal;
    std::array<std::unique_ptr<ControllerSlot>, 3> m_slots;
    std::array<std::unique_ptr<DBase>, kPartCount> m_parts;
    bool m_adaptsAfterRead = false;  // while the import reads: the adaptation to the model follows
    TextFileForm m_fileForm;  // of the file read: a save keeps its byte-order mark and line ends
    bool m_tellsUnopenableDriver = true;  // a driver that does not open is told (not while standing in)
    DSetup* m_setup = nullptr;  // the setup part as its class, kept by InstallPart: asked for every text
    std::unique_ptr<CLangTool> m_langTool;
    std::unique_ptr<CLangChange> m_langChange;
    std::unique_ptr<DUnicodeCharacters> m_unicode;
    ProjectTextIndex m_textIndex;
    std::unique_ptr<DColorScheme> m_colorSchemeObject;
    std::vector<std::string> m_colorSchemeProblems;
    bool m_converting = false;
    unsigned m_defaultController = 1;
    bool m_receiving = false;
    bool m_internalConfigurationOffered = false;
    int m_uploadedOrientation = -1;
    std::string m_receivedConfiguration;  // a "DC" text being received, frame by frame
    int m_receivedConfigController = 1;
    std::uint32_t m_identity;
    std::uint32_t m_textLibraryIdentity;
    std::string m_documentPath;
    // Remade on every counting pass of a listing.
    std::unique_ptr<CRefIOCollector> m_printCrossReference;
    std::unique_ptr<CTestPointList> m_printTestList;
    std::unique_ptr<Printable> m_printDiagram;
};
