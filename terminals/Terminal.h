#pragma once

#include "core/BrandTexts.h"
#include "core/ModelQueries.h"
#include "terminals/AdapterKind.h"
#include "terminals/ReservedBlockContents.h"
#include "terminals/TerminalTypes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class DIOValue;
class TDisplay;
class TFKey;
class TIndexFunction;
class TLed;
class TTimeChFunction;
class TerminalPainter;
class TransferMessage;

// One terminal model: everything model-dependent is asked of the current project's Terminal.
//
// A model class derives from one earlier model and overrides only the answers that differ. The
// Terminal holds no settings: it builds its hardware objects and adapters on first request and
// keeps them until it is destroyed; callers may keep the pointers that long. A null hardware
// object or adapter means that the model lacks it.
//
// Validators answer validation codes: 0 valid, 1001 valid without a check, 1034 "Illegal color",
// 1035 "Illegal securitylevel", 1036 "Illegal frametype", 1037 "Illegal font". They take the value
// the field holds; the field kinds hand it in.
class Terminal : public ModelQueries
{
public:
    Terminal();
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Identity.
    // The registry name of the model id; empty for a hidden or unknown id.
    virtual std::string GetModelName() const;
    // Short family name, used for per-family folders and labels.
    virtual std::string GetFamilyName() const = 0;
    virtual std::uint32_t GetModelId() const = 0;
    // The series label handed to the controller drivers.
    virtual std::string GetSeriesName() const;

    // Transfer and data-type flags.
    // Driver images go to the terminal as text lines ended by CR LF instead of raw blocks.
    virtual bool IsOption5() const { return false; }
    virtual bool CanReceiveProject() const { return true; }
    virtual bool CanSetTerminalClock() const { return true; }
    virtual bool CanStopTransfer() const { return true; }
    // Consulted when transparent mode asks for an Ethernet port.
    virtual bool IsOption9() const { return false; }
    // Initial value of the block diagram's "EditInsertKeyField" setting.
    virtual bool IsOption10() const { return true; }
    bool IsIODataTypeAllowed(std::uint32_t dataType) const override;
    // Most dynamic objects one block may hold; 0 = no limit. The block check and the text block
    // editor hold blocks to it.
    virtual int GetCount12() const { return 0; }
    bool HasTouchKeys() const;

    // Block numbers: 0 is the main block; numbers from 990 up are reserved for blocks with a fixed
    // role. No model moves the reserved numbers; models differ in which of them they have.
    static constexpr int GetBlockNo990() { return 990; }
    static constexpr int GetBlockNo991() { return 991; }
    static constexpr int GetBlockNo992() { return 992; }
    static constexpr int GetBlockNo993() { return 993; }
    static constexpr int GetBlockNo997() { return 997; }
    static constexpr int GetBlockNo998() { return 998; }
    static constexpr int GetBlockNo999() { return 999; }
    virtual int GetMainBlockNumber() const { return 0; }
    // The reserved block of the model's alarm list.
    virtual int GetAlarmBlockNumber() const { return GetBlockNo990(); }
    virtual int GetFirstBlockNumber() const { return GetMainBlockNumber(); }
    virtual int GetLastBlockNumber() const { return 989; }
    bool IsOrdinaryBlockNumber(int number) const;
    bool IsSpecialBlockNumber(int number) const;
    // A reserved block that is created as a graphic block (else as a system block).
    bool IsGraphicSpecialBlock(int number) const;
    bool IsValidBlockNumber(int number) const;
    // A new block is a text block unless the user chooses otherwise.
    virtual bool IsTextBlockDefault() const { return true; }
    // Whether a block may have a print signal.
    bool AllowsBlockPrintSignal(int number) const;

    // Memory and record tags.
    // Bytes of project memory in the terminal.
    virtual std::uint32_t GetProjectMemorySize() const = 0;
    // Fixed bytes the setup adapter adds to its memory estimate.
    virtual std::uint32_t GetSetupBaseMemory() const { return 0; }
    // The object type of a record tag; 0 for a tag the model does not know.
    virtual std::uint32_t GetTypeForTag(std::string_view tag) const = 0;
    // A rectangle or ellipse made for a record tag beginning with 'F' ("FS", "FC") is filled.
    virtual bool TagsMarkFilledShapes() const { return false; }

    // Hardware, built on first request from GetHardwareSpec.
    TDisplay* GetDisplay() const;
    TLed* GetLeds() const;
    TFKey* GetFunctionKeys() const;
    // The keys that blocks may assign and that GetFunctionKeyRect places on screen.
    TFKey* GetBlockFunctionKeys() const;
    TFKey* GetKeyFieldKeys() const;
    // Further keys, numbered from 100 in the models that have them.
    TFKey* GetExtendedKeys() const;
    TIndexFunction* GetIndexFunction() const;
    TTimeChFunction* GetTimeChannelFunction() const;
    // The name of the model's screen painter in the painter cache; null when the model has none.
    const char* GetScreenPainterName() const;
    // The painter of the model's front from the drawing layers (TerminalDrawing), asked once and kept;
    // null when the model has none.
    TerminalPainter* GetPainter() const;

    // Object-field validators.
    virtual int ValidateColor(int colorIndex) const;
    // The display's colour count - 1; -1 without a display.
    int GetMaxColorIndex() const override;
    bool GetDisplayModelFlag() const override;
    virtual int ValidateSecurityLevel(int level) const;
    virtual int ValidateFrameType(int frameType) const;
    int ValidateFontSize(const FontSize& font) const override;
    int ValidateFixedFontSize(const FontSize& font) const override;
    // The model shows object colours; without it colours are not tested and colour schemes do nothing.
    bool HasColors() const override { return false; }
    virtual bool IsOption51() const { return false; }
    // The larger models, those whose display shows more than two colours: trend curves take their
    // own colours, the symbol editor starts in the project's colours and colour schemes apply.
    virtual bool IsOption50() const;

    // Built-in symbols, memory units and key placement.
    // The built-in symbol of that name; null when there is none or the model has no symbol adapter.
    const BuiltInSymbol* FindSymbolByName(std::string_view name) const;
    // Null past the end of the model's table.
    const BuiltInSymbol* GetBuiltInSymbol(int index) const;
    virtual int GetIOReferenceSize() const { return 3; }
    virtual int GetPositionSize() const { return 2; }
    virtual int GetColorSize() const { return 1; }
    // The two fixed parts of every counted object record.
    virtual int GetRecordOverheadA() const { return 2; }
    virtual int GetRecordOverheadB() const { return 2; }
    // Byte counts of the memory estimates of alarm setup, text library tables and trends.
    virtual int GetObjectHeaderSize1() const { return 28; }
    virtual int GetObjectHeaderSize2() const { return 16; }
    virtual int GetObjectHeaderSize3() const { return 10; }
    // Byte counts of the memory estimates of text objects, text libraries and data exchange.
    virtual int GetObjectOverhead() const { return 2; }
    virtual int GetObjectOverhead2() const { return 2; }
    // Whether a block function key exists; fills its on-screen rectangle along the display edges
    // and its group (1 or 2; 0 = the key has no place on screen).
    virtual bool GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const;

    // Terminal adapters: the model's adapter of a kind, created on first request and kept.
    ObjectAdapter* GetAdapter(AdapterKind kind) const;
    // Whether the model has a kind of object at all. It answers from the model's variant table, so
    // it holds also while the variant's adapter is not built into this program.
    bool HasAdapterKind(AdapterKind kind) const { return VariantOf(kind) != nullptr; }
    // The class name of the model's adapter variant of a kind; null when the model lacks the kind.
    const char* GetAdapterVariantName(AdapterKind kind) const { return VariantOf(kind); }
    bool HasObjectKind(std::uint32_t typeId) override;
    ObjectAdapter* GetTFSecurityLevel() const { return GetAdapter(AdapterKind::SecurityLevel); }
    // The adapter of an object type id; null for ids no adapter serves and kinds the model lacks.
    virtual ObjectAdapter* GetObjectHandler(std::uint32_t typeId);
    // The kernel's view of GetObjectHandler.
    ObjectAdapter* FindAdapter(std::uint32_t typeId) override;
    // The adapter of the kind or, while its variant is not built, the kind's base answers.
    ObjectAdapter* FindFieldAdapter(std::uint32_t typeId) override;

    // Sets the application part of an I/O address in the model's way (the "IOApp" key of the
    // text-block descriptions). The models here have no application part in their addresses, so the
    // root leaves the address as it is.
    virtual void SetIOApplicationNumber(DIOValue& /*io*/, int /*number*/) const {}

    // The format code of an I/O reference in text-object records: the data size (the driver's data
    // type) and number format in which the terminal takes the value, packed as EncodeIOAddress
    // packs them; 0 on the models that take driver-formatted I/O texts.
    int GetIOFormatCode(const DIOValue& io) const;
    // Sets the reference's data type back from such a code (the driver rebuilds the address): 1 when
    // done, and on the models with driver-formatted I/O texts, which do nothing; 0 for a code
    // without a data size or an address the driver cannot rebuild.
    int SetIOFormatFromCode(DIOValue& io, int code) const;

    // I/O address coding of old-style transfer records.
    // Fills parts from a packed code; 1 when done (parts are meaningful only then).
    virtual int DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const = 0;
    virtual std::uint32_t EncodeIOAddress(const IOAddressParts& parts) const = 0;

    // Fonts: index of the model's font table and back; an empty name leaves the field unchanged.
    virtual int GetFontIndex(const FontSize& font) const;
    virtual int GetPromptFontIndex(const FontSize& font) const;
    virtual std::string GetFontName(int index) const;
    virtual std::string GetPromptFontName(int index) const;
    // Selects the upper halves of the family kit's raster glyph sets for a DOS code page (437, 850,
    // 852, 866 or 869; any other keeps the selection). The graphic editor calls it before each drawing.
    virtual void SelectCodePage(int) const {}
    // Resets the family kit's line style; run after the project settings changed.
    virtual void ResetLineStyle() const {}

    // The ready-made contents the model names for a new reserved block of each kind and number;
    // nothing by default. The model floor builds them into the block (FillReservedBlock).
    virtual ReservedBlockContents GetGraphicBlock990Contents() const;
    virtual ReservedBlockContents GetGraphicBlock992Contents() const;
    virtual ReservedBlockContents GetSystemBlock990Contents() const;

    // Transfer dialog options and defaults of new objects.
    // "Delete", "Trend data", "Recipe Data" and the per-kind items of the transfer dialog.
    virtual bool HasExtendedSendOptions() const { return false; }
    // Factor of the symbol and alarm-group memory estimates (factor x 32 + 44 bytes).
    virtual double GetMemoryFactor() const { return 1.0; }
    virtual bool GetAutoSwitchDefault() const { return IsAutoSwitchForced(); }
    virtual bool IsAutoSwitchForced() const { return false; }
    virtual bool SupportsAutoSwitch() const { return false; }
    virtual bool IsOption184() const { return false; }
    virtual DefaultColors GetDefaultColors() const { return {}; }
    virtual bool SupportsPartialSend() const { return false; }
    virtual bool SupportsManualSpeed() const { return false; }
    // Whether a signal's data type can be chosen in the object pages (the I/O binder's data-type combo).
    virtual bool SupportsIODataTypes() const { return false; }
    // Colour index of the 16-colour scale -> palette index of the display, and back.
    virtual int ToDisplayColor(int colorIndex) const;
    virtual int FromDisplayColor(int paletteIndex) const;

    // Transfer identity, names and defaults.
    // Announces the programming tool to the terminal: one record of code 5 holding the program name
    // and the version text (as GetProgramVersionText gives it). True when the terminal acknowledged.
    bool SendProgramVersion(TransferMessage& message, const std::string& programName, const std::string& version) const;
    // The version text announced with the program name.
    virtual std::string GetProgramVersionText(const std::string& version) const { return version; }
    virtual TransferMessageKind GetTransferMessageKind() const { return TransferMessageKind::Base; }
    // The transfer compares the connected terminal's identity with CompareVersionText first.
    virtual bool ChecksTerminalIdentity() const { return false; }
    // 0 same model and version, 1 same model with a version at least as new, -1 other.
    virtual int CompareVersionText(std::string_view identity) const;
    // Setup records carry the disk-settings fields also without a disk-settings adapter.
    virtual bool IsOption205() const { return true; }
    // Block records carry the block's screen size.
    virtual bool IsOption206() const { return true; }
    virtual std::string GetDisplayName() const;
    virtual DriverSelectionTexts GetDefaultDriver() const;
    virtual bool IsDriverSupported(const LegacyDriverIdentity& driver) const;
    bool SupportsDriverDownload() const override { return false; }
    virtual std::array<std::uint16_t, 4> GetVersionParts() const { return {1, 1, 1, 1}; }
    virtual int GetDefaultBaudrate() const { return 2400; }
    // Transfer records carry I/O addresses as driver text (else as packed codes).
    virtual bool WritesIOAsText() const { return false; }

    // Ports and port functions.
    virtual int GetPortCapabilities(int function, int port) const;
    // The functions that may share a port with function, written into list; the count. An empty
    // list, or one too short for the answer, asks for the count only.
    virtual int GetSharablePortFunctions(int function, std::span<int> list) const;
    virtual bool HasPort(int port) const;
    // Text of a node of the peripherals tree.
    virtual std::string GetExpansionNodeText(int nodeKind) const;
    bool IsPortUsable(int port) const;
    // The first usable port from 2 to 14 that is the function's default; 0 when none.
    int GetDefaultPort(int function) const;
    // Whether the controller driver accepts the port for the function.
    bool DriverAllowsPort(int function, int port) const;

    // Brand.
    virtual bool IsTarvikModel() const { return false; }
    virtual bool IsVornModel() const { return false; }
    virtual bool IsRukModel() const { return false; }
    virtual bool IsHnModel() const { return false; }
    virtual bool IsWqModel() const { return false; }
    virtual bool IsBxModel() const { return false; }
    // The maker's own J-series: none of the six brands above.
    bool IsZavjModel() const;
    // The brand whose product texts the model uses.
    TerminalBrand GetBrand() const;

    // Fonts of the terminal picture.
    virtual TextFontId GetTextFont(int screenSize, int second, int characterSet) const;
    virtual CharacterSetFontId GetCharacterSetFont(int characterSet) const;
    // The font a text block's rows are printed in: its screen font, for rows of free length or not.
    TextFontId GetPrintFont(int screenSize, bool freeLength, int characterSet) const
    {
        return GetTextFont(screenSize, freeLength ? 1 : 0, characterSet);
    }

    // Limits and feature flags.
    virtual bool IsOption227(int) const { return false; }
    // Least value the VR128J card setup accepts in its number field.
    virtual int GetCount228() const { return 0; }
    // Most blocks a project may have; -1 = no limit.
    virtual int GetMaxBlockCount() const { return -1; }
    // The model's default foreground colour index.
    virtual int GetDefaultFgColor() const { return 0; }
    // Read when graphic blocks change model and by the graphic block editor.
    virtual bool IsOption231() const { return true; }
    virtual bool SupportsSecondController() const { return false; }
    virtual bool SupportsThirdController() const { return false; }
    // The setup record keeps the disk group even where the model has no disk setup.
    virtual bool SetupRecordHasDiskGroup() const { return true; }
    virtual bool SupportsModemTransfer() const { return false; }
    // Font lists offer 9 sizes instead of 8.
    bool HasScalableFonts() const override { return false; }
    virtual bool HasScalableSymbols() const { return false; }
    // A static symbol may name a bitmap file instead of a project symbol.
    virtual bool IsOption237() const { return false; }
    virtual bool IsPortraitModel() const { return false; }
    // Setup records carry the portrait flag.
    virtual bool IsOption239() const { return false; }
    // The setup's memory estimate starts its count at 24 instead of 23.
    virtual bool HasExtraSetupTable() const { return false; }
    // Text objects and setup count their memory size.
    virtual bool CountsMemorySize() const { return true; }
    // The later model generations (every TARVIK model, the firmware-400 J models, J50 and J100);
    // only the earlier ones have the serial station network port.
    virtual bool IsLaterGeneration() const { return false; }
    // Register addresses may name an index register; the driver choice then compares interface
    // versions.
    virtual bool HasIndexedRegisterAddresses() const { return GetIndexFunction() != nullptr; }
    // The two ranges of driver interface versions the model runs with (first..second, third..fourth).
    virtual void GetDriverInterfaceVersions(std::uint16_t& t1, std::uint16_t& t2, std::uint16_t& t3,
                                            std::uint16_t& t4) const
    {
        t1 = t2 = t3 = t4 = 1;
    }
    // Transparent mode is set up as a network service (the TARVIK models of firmware 4).
    virtual bool UsesTranspModeService() const { return false; }
    // The terminal takes I/O texts as the controller driver formats them, with an "@" controller
    // suffix: every branded model and the J-series from firmware 400 on.
    bool UsesFormattedIO() const;
    // Block records end with a BEL; the older graphic terminals take none.
    virtual bool IsOption179() const { return true; }
    // The RS-422 port configuration may be set to "RS-485" (asked with 1).
    virtual bool IsOption242(int value) const { return value == 1; }

protected:
    // What the hardware getters build; empty members mean no such object.
    virtual HardwareSpec GetHardwareSpec() const { return {}; }
    // The class name of the model's adapter variant of a kind; null when the model lacks the kind.
    // It answers from the model's tables and the model switches only: the answers are held until a
    // switch may have changed.
    virtual const char* GetAdapterVariant(AdapterKind) const { return nullptr; }
    // Reserved block numbers the model has, those created as graphic blocks, and those refused a
    // print signal.
    virtual std::span<const int> GetSpecialBlockNumbers() const;
    virtual std::span<const int> GetGraphicSpecialBlockNumbers() const { return {}; }
    virtual std::span<const int> GetBlocksWithoutPrintSignal() const { return {}; }
    virtual std::span<const BuiltInSymbol> GetBuiltInSymbols() const { return {}; }

    // Function keys beside the screen on one side, as the model's key-box adapter places them; 0 on
    // a model without a key box.
    int GetKeyBoxKeysPerSide() const;
    // The model's expansion slots, as its expansion-port setup adapter counts them; 0 without one.
    int GetExpansionSlotCount() const;

    // The J-series port answers that the later families build on.
    int GetPortCapabilitiesJ(int function, int port) const;
    int GetPortCapabilitiesJ2(int function, int port) const;
    int GetPortCapabilitiesJ3(int function, int port) const;
    // Transparent mode is available with a second controller or a driver that supports function 2.
    bool HasTransparentModeSupport() const;

    // CompareVersionText with the display name read by format4 ("<name> %d V%1d.%1d%1d") and the
    // version prefix written by format3 ("<name> %d V%d.%d").
    int CompareVersionTextWith(std::string_view identity, const std::string& format4, const std::string& format3) const;

private:
    // GetAdapterVariant, asked once per kind and model-switch generation (every object and field
    // asks whether its kind exists).
    const char* VariantOf(AdapterKind kind) const;
    TFKey* KeyRangeObject(std::unique_ptr<TFKey>& member, const std::optional<KeyRange> HardwareSpec::*range) const;

    mutable std::unique_ptr<TDisplay> m_display;
    mutable std::unique_ptr<TLed> m_leds;
    mutable std::unique_ptr<TFKey> m_functionKeys;
    mutable std::unique_ptr<TFKey> m_blockFunctionKeys;
    mutable std::unique_ptr<TFKey> m_keyFieldKeys;
    mutable std::unique_ptr<TFKey> m_extendedKeys;
    mutable std::unique_ptr<TIndexFunction> m_indexFunction;
    mutable std::unique_ptr<TTimeChFunction> m_timeChannelFunction;
    mutable TerminalPainter* m_painter = nullptr;  // the cache's; released, never deleted here
    mutable std::array<std::unique_ptr<ObjectAdapter>, kAdapterKindCount> m_adapters;
    mutable std::bitset<kAdapterKindCount> m_adapterAsked;  // asked once; a missing variant stays null
    mutable std::array<const char*, kAdapterKindCount> m_variants{};
    mutable std::bitset<kAdapterKindCount> m_variantKnown;
    mutable std::uint64_t m_variantGeneration = 0;  // the model-switch generation m_variants hold for
    // The base answers of kinds whose variant is not built, made on first request.
    std::array<std::unique_ptr<ObjectAdapter>, kAdapterKindCount> m_baseAnswers;
};
