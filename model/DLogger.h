#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

#include <array>

class TLoggerRules;

// A data logger: up to 16 controller registers sampled at a fixed interval, with the signals that
// enable logging, take a sample at once, erase the samples and report a full sample store. The
// model's logger adapter judges every field.
class DLogger final : public DFieldItem<DLogger, DBase, kTypeLogger>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr int kChannelCount = 16;

    using IOField = DAdapterIOField<IOValueKind, kTypeLogger>;
    using NumberField = DAdapterNumberField<DUnsigned, kTypeLogger>;

    // A new logger takes the logger adapter's defaults where the model has one.
    DLogger();

    // No name, 1000 samples every 30 seconds, blank signals, no limit, not storing every sample.
    void SetDefaults();

    std::array<IOField, kChannelCount> m_channels = MakeFieldGroup<IOField, kChannelCount>("IO");
    DAdapterTextField<DFName, kTypeLogger> m_name{"Name", 8};
    NumberField m_sampleCount{"SampleCount"};
    DAdapterTextField<DFTimeHMS, kTypeLogger> m_sampleInt{"SampleInt"};
    IOField m_sampleNowIO{"SampleNowIO"};
    IOField m_eraseIO{"EraseIO"};
    IOField m_enableIO{"EnableIO"};
    DBoolean m_storeAll{"StoreAll"};
    DUnsigned m_sampleFullLimit{"SampleFullLimit", 0, 65534};
    IOField m_sampleFullIO{"SampleFullIO"};

    // The current model's logger adapter; null without one.
    static TLoggerRules* GetLoggerAdapter();

    void Initialize() override;
    // The adapter's check; fails without one. A failure names the logger.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    bool EditProperties(int) override { return true; }
    // "Data logger" and the name.
    std::string GetTypeDisplayName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
