#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

class TDataExchangeRules;

// A copy of registers or bits between the two controllers: from an area in controller 1 to one in
// controller 2 and back, each direction started by a trigger signal or repeated at an interval.
class DDriverDataExchange final : public DFieldItem<DDriverDataExchange, DBase, kTypeDriverDataExchange>
{
public:
    static const RuntimeClass kRuntimeClass;

    using IOField = DAdapterIOField<IOValueKind, kTypeDriverDataExchange>;

    // A new entry takes the data-exchange adapter's defaults where the model has one.
    DDriverDataExchange();

    // Channel 0, analog, blank signals and areas, no intervals, size 1.
    void SetDefaults();

    DUnsigned m_channelNumber{"ChannelNumber"};
    DBoolean m_digitalChannel{"DigitalChannel"};
    IOField m_trigg1_2{"Trigg1_2"};
    IOField m_trigg2_1{"Trigg2_1"};
    DUnsigned m_interval1_2{"Interval1_2"};
    DUnsigned m_interval2_1{"Interval2_1"};
    IOField m_area1{"Area1"};
    IOField m_area2{"Area2"};
    DUnsigned m_size{"Size", 1, 255};

    // The current model's data exchange adapter; null without one.
    static TDataExchangeRules* GetDDXAdapter();

    void Initialize() override;
    // The adapter's check; passes without one. A failure names the entry.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
