#include "model/setup/DSetupNetServices.h"

namespace {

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
const RuntimeClass DJkeyContainer::kRuntimeClass = {"DJkeyContainer", 0, &DContainer::kRuntimeClass,
                                                    &Make<DJkeyContainer>};
