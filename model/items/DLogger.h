#pragma once

#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

#include <array>

// A data logger: up to 16 controller registers sampled at a fixed interval, with the signals that
// enable logging, take a sample at once, erase the samples and report a full sample store.
class DLogger final : public DFieldItem<DLogger, DBase, kTypeLogger>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr int kChannelCount = 16;

    // A new logger takes the logger adapter's defaults where the model has one.
    DLogger();

    std::array<IOValueKind, kChannelCount> m_channels = MakeFieldGroup<IOValueKind, kChannelCount>("IO");
    DFName m_name{"Name", 8};
    DUnsigned m_sampleCount{"SampleCount"};
    DFTimeHMS m_sampleInt{"SampleInt"};
    IOValueKind m_sampleNowIO{"SampleNowIO"};
    IOValueKind m_eraseIO{"EraseIO"};
    IOValueKind m_enableIO{"EnableIO"};
    DBoolean m_storeAll{"StoreAll"};
    DUnsigned m_sampleFullLimit{"SampleFullLimit", 0, 65534};
    IOValueKind m_sampleFullIO{"SampleFullIO"};

    // "Data logger" and the name.
    std::string GetTypeDisplayName() const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
