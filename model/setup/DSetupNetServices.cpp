/*
 * Defines the runtime class records of three child containers and reads a service's enable switch.
 * Each record names DContainer's record as its base and takes its factory from Make.
 */
#include "model/setup/DSetupNetServices.h"

namespace {

// Returns the base pointer, so the instances for all three containers have one function type.
template <class Container>
std::unique_ptr<DBase> Make()
{
    return std::make_unique<Container>();
}

} // namespace

const RuntimeClass DSetupNetServices::kRuntimeClass = {"DSetupNetServices", 0, &DContainer::kRuntimeClass,
                                                       &Make<DSetupNetServices>};
const RuntimeClass DSetupNetConnections::kRuntimeClass = {"DSetupNetConnections", 0, &DContainer::kRuntimeClass,
                                                          &Make<DSetupNetConnections>};
const RuntimeClass DSetupNetAccounts::kRuntimeClass = {"DSetupNetAccounts", 0, &DContainer::kRuntimeClass,
                                                       &Make<DSetupNetAccounts>};

// A null service, one without a first field, or one whose first field is no DBoolean counts as
// off.
bool DSetupNetServices::IsServiceOn(const DBase* service)
{
    FieldEnumerator own = service ? service->GetFieldEnumerator(0) : nullptr;
    FieldRef ref;
    if (!own || !DBase::GetFieldRef(*service, own, 0, ref))
        return false;
    const auto* on = dynamic_cast<const DBoolean*>(ref.field);
    return on && on->GetValue();
}
