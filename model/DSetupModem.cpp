/*
 * Implements two setup objects, one for the modem settings and one for the no-protocol register
 * pair, whose EnumFields functions hand out the members by index and whose constructors apply the
 * model's defaults; the modem prints through the shared field table, the register pair line by
 * line.
 */
#include "model/DSetupModem.h"

#include "core/PrintContext.h"

const RuntimeClass DSetupModem::kRuntimeClass = {"DSetupModem", 0, &DSetupObject::kRuntimeClass, &DSetupModem::Create};
const RuntimeClass DSetupNoProt::kRuntimeClass = {"DSetupNoProt", 0, &DSetupObject::kRuntimeClass, &DSetupNoProt::Create};

const EnumEntry DSetupModem::kDialModes[2] = {{1, "Pulse", 10336}, {2, "Tone", 10337}};

DSetupModem::DSetupModem()
{
    ApplyModelDefaults();
}

void DSetupModem::Initialize()
{
    ApplyModelDefaults();
}

void DSetupModem::CopyFrom(const DBase& source)
{
    DSetupObject::CopyFrom(source);
    RecalcSize();
}

bool DSetupModem::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupModem&>(object);
    DDataField* const fields[] = {&o.m_controlBlockReg, &o.m_init, &o.m_dialMode, &o.m_timeOut};
    if (ref.Select(fields, index))
        return true;
    // Indexes past the four named fields run on into the phone numbers: index 4 gives phone 0,
    // index 13 gives phone 9, and index 14 is refused, which ends the enumeration.
    const int phone = index - int(std::size(fields));
    if (phone < 0 || phone >= kPhoneNumberCount)
        return false;
    ref.field = &o.m_phoneNumbers[std::size_t(phone)];
    // The ten phone fields share the key "PhoneNo", so the repeat index is what tells them apart.
    ref.repeatIndex = phone;
    return true;
}

bool DSetupModem::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    return PrintFieldTable(context);
}

DSetupNoProt::DSetupNoProt()
{
    ApplyModelDefaults();
}

bool DSetupNoProt::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNoProt&>(object);
    DDataField* const fields[] = {&o.m_noProtCtrl, &o.m_noProtOn};
    return ref.Select(fields, index);
}

bool DSetupNoProt::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 12007, kControl = 12008, kOn = 12009;
    return PrintListingHeading(context, kTitle) && PrintListingLineId(context, kControl, m_noProtCtrl, {}) &&
           PrintListingLineId(context, kOn, m_noProtOn, {});
}
