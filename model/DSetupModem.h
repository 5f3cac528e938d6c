#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <array>

// How the terminal uses a modem: the controller's command registers, the initialisation string,
// the dial mode, up to ten phone numbers and a time-out.
class DSetupModem final : public DSetupLeaf<DSetupModem>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupModem;
    static constexpr int kPhoneNumberCount = 10;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kDialModes[2];

    using ControlBlockRegField = SetupIOField<kType>;
    using InitField = SetupTextField<kType>;
    using DialModeField = SetupChoiceField<kType>;
    using TimeOutField = SetupUsedField<DUnsigned, kType>;
    using PhoneNoField = SetupTextField<kType>;

    DSetupModem();

    // The model's defaults only: the object keeps its base data.
    void Initialize() override;
    void CopyFrom(const DBase& source) override;
    // Every offered field with a value.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    ControlBlockRegField m_controlBlockReg{"ControlBlockReg"};
    InitField m_init{"Init", 40};
    DialModeField m_dialMode{"DialMode", kDialModes, 0};
    TimeOutField m_timeOut{"TimeOut"};
    std::array<PhoneNoField, kPhoneNumberCount> m_phoneNumbers{
        PhoneNoField{"PhoneNo", 40}, PhoneNoField{"PhoneNo", 40}, PhoneNoField{"PhoneNo", 40},
        PhoneNoField{"PhoneNo", 40}, PhoneNoField{"PhoneNo", 40}, PhoneNoField{"PhoneNo", 40},
        PhoneNoField{"PhoneNo", 40}, PhoneNoField{"PhoneNo", 40}, PhoneNoField{"PhoneNo", 40},
        PhoneNoField{"PhoneNo", 40}};
};

// The two registers of the no-protocol mode: a control register and an on signal.
class DSetupNoProt final : public DSetupLeaf<DSetupNoProt>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupNoProt;
    static const RuntimeClass kRuntimeClass;

    using IONoProtCtrlField = SetupIOField<kType>;
    using IONoProtOnField = SetupIOField<kType>;

    DSetupNoProt();

    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IONoProtCtrlField m_noProtCtrl{"NoProtCtrl"};
    IONoProtOnField m_noProtOn{"NoProtOn"};
};
