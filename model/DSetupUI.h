#pragma once

#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

// The terminal's user-interface options: beep, key repeat, luminance, cursor blink rate, reverse
// display, screen saver, system colours, key delay, trend storage and the file delimiter.
class DSetupUI final : public DSetupLeaf<DSetupUI>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupUI;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kTrendStorages[2];
    static const EnumEntry kDelimiters[3];

    // The percentage, chosen from "0", "25", "50", "75" and "100".
    class LuminanceField : public SetupNumberField<DUnsigned, kType>
    {
    public:
        LuminanceField() : SetupNumberField("Luminance") {}
        std::optional<std::string> GetChoiceText(int index) const override;
        int GetChoiceCount() const override { return 5; }
    };

    DSetupUI() { ApplyModelDefaults(); }
    // From a two-colour to a colour model the project's default object colours become those of a
    // new VU meter on the new model; then the fields the new model lacks are reset.
    bool PurgeUnsupported(bool apply) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupUsedField<DBoolean, kType> m_beep{"Beep"};
    SetupUsedField<DBoolean, kType> m_repeat{"Repeat"};
    LuminanceField m_luminance;
    SetupNumberField<DUnsigned, kType> m_speed{"Speed"};
    SetupUsedField<DBoolean, kType> m_reverse{"Reverse"};
    SetupNumberField<DUnsigned, kType> m_screenSaveTime{"ScreenSaveTime"};
    SetupNumberField<DFBgColor, kType> m_bgColor;
    SetupNumberField<DFFgColor, kType> m_fgColor;
    SetupNumberField<DFColor, kType> m_windowColor{"WindowColor"};
    SetupNumberField<DUnsigned, kType> m_keyDelayTime{"KeyDelayTime"};
    SetupChoiceField<kType> m_trendStorage{"TrendStorage", kTrendStorages, 1};
    SetupChoiceField<kType> m_delimiter{"Delimiter", kDelimiters, 2};
};

// How the terminal drives its own printer.
class DSetupPrinter final : public DSetupLeaf<DSetupPrinter>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupPrinter;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kHandshakes[2];
    static const EnumEntry kNewLines[4];
    static const EnumEntry kGrSizes[4];
    static const EnumEntry kOrientations[2];
    static const EnumEntry kPrinterTypes[3];
    static const EnumEntry kPrinterPorts[2];
    static const EnumEntry kPaperTypes[14];
    static const EnumEntry kScreenDumps[2];

    DSetupPrinter() { ApplyModelDefaults(); }
    // Every offered field with a value.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupChoiceField<kType> m_handshake{"Handshake", kHandshakes, 2};
    SetupChoiceField<kType> m_newLine{"NewLine", kNewLines, 0};
    SetupNumberField<DUnsigned, kType> m_pageLength{"PageLength"};
    SetupChoiceField<kType> m_grSize{"GrSize", kGrSizes, 1};
    SetupChoiceField<kType> m_grOrientation{"GrOrientation", kOrientations, 2};
    SetupChoiceField<kType> m_textOrientation{"TextOrientation", kOrientations, 1};
    SetupChoiceField<kType> m_printerType{"PrinterType", kPrinterTypes, 0};
    SetupChoiceField<kType> m_printerPort{"PrinterPort", kPrinterPorts, 0};
    SetupChoiceField<kType> m_paperType{"PaperType", kPaperTypes, 0};
    SetupChoiceField<kType> m_screenDump{"ScreenDump", kScreenDumps, 0};
    SetupIOField<kType> m_ioPrinterDisable{"IOPrinterDisable"};
};

// How the terminal writes data to its disk.
class DSetupDisk final : public DSetupLeaf<DSetupDisk>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupDisk;
    static const RuntimeClass kRuntimeClass;

    DSetupDisk() { ApplyModelDefaults(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupNumberField<DFSize, kType> m_size{"Size"};
    SetupTextField<kType> m_extension{"Extension"};
    SetupNumberField<DUnsigned, kType> m_separator{"Separator"};
};
