#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <array>

// Which kinds of project items may change while the terminal runs.
class DSetupOnline final : public DSetupLeaf<DSetupOnline>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupOnline;
    static const RuntimeClass kRuntimeClass;
    using SwitchField = SetupUsedField<DBoolean, kType>;

    DSetupOnline() { ApplyModelDefaults(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SwitchField m_timeChannels{"OnlineTimeCh"};
    SwitchField m_functionKeys{"OnlineFKeys"};
    SwitchField m_objects{"OnlineObjects"};
    SwitchField m_leds{"OnlineLEDs"};
};

// The registers and size of the controller data buffer.
class DSetupDataBuffert final : public DSetupLeaf<DSetupDataBuffert>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupDataBuffert;
    static const RuntimeClass kRuntimeClass;

    DSetupDataBuffert() { ApplyModelDefaults(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // Reads the "Datalog" section of the legacy project text form: skips to it, then takes its key
    // lines up to the next section. Non-zero when reading stopped at a following section, 0 at the
    // end of the input or when there is no such section.
    int ReadLegacyText(TextFormFile& file);

    SetupIOField<kType> m_ioControl{"IOControl"};
    SetupNumberField<DFSize, kType> m_size{"Size"};
    SetupIOField<kType> m_ioRead{"IORead"};
};

// The transparent (pass-through) mode between the programming port and a controller.
class DSetupTranspCfg final : public DSetupLeaf<DSetupTranspCfg>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupTransparentCfg;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kModes[2];
    static const EnumEntry kControllers[2];

    using ModeField = SetupChoiceField<kType>;
    using ControllerField = SetupChoiceField<kType>;
    using TimeOutField = SetupUsedField<DUnsigned, kType>;

    DSetupTranspCfg() { ApplyModelDefaults(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    ModeField m_mode{"Mode", kModes, 1};
    ControllerField m_controller{"Controller", kControllers, 1};
    TimeOutField m_timeOut{"TimeOut", 1, 65535, 0};
};

// The recipe directories of the terminal; a sub-object of the project itself. The 32 directories
// share the key "Directory" without an index: each line fills the next one.
class DSetupRecipeSignals final : public DSetupLeaf<DSetupRecipeSignals>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupRecipeSignals;
    static constexpr int kDirectoryCount = 32;
    static const RuntimeClass kRuntimeClass;

    DSetupRecipeSignals() { ApplyModelDefaults(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    using DSetupObject::Verify;
    // The recipe signals of the project's system signals that the model offers must pass their
    // checks, then the directory switch and the first directory name; a failure is 1005.
    bool Verify(std::uint32_t context, DDataField*& failing) override;
    // Record 43 through the model's recipe adapter; false without one.
    bool WriteToTerminal(TransferMessage& message) override;
    bool ReadFromTerminal(TransferMessage& message) override;

    // The number of directories the model uses; 0 without a terminal or adapter.
    int GetDirectoryLimit() const;

    SetupUsedField<DBoolean, kType> m_enableDirectories{"EnableDirectories"};
    std::array<SetupTextField<kType>, kDirectoryCount> m_directories = MakeDirectories();

private:
    static std::array<SetupTextField<kType>, kDirectoryCount> MakeDirectories();
};
