/*
 * Holds the settings of one data exchange between two controllers and leaves defaults and validity
 * to the current model's adapter. The constructor and Initialize apply SetDefaults only when that
 * adapter exists, and Verify hands it the whole entry. When printing, one flag of the selection
 * decides whether the entry is included and another whether it is kept together.
 */
#include "model/DDriverDataExchange.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/TItemRules.h"

const RuntimeClass DDriverDataExchange::kRuntimeClass = {"DDriverDataExchange", 0, &DBase::kRuntimeClass,
                                                         &DDriverDataExchange::Create};

namespace {

constexpr unsigned kIdsChannel = 29619;
constexpr unsigned kIdsDigital = 29620;
constexpr unsigned kIdsAnalog = 29621;
constexpr unsigned kIdsTrigger1_2 = 29622;
constexpr unsigned kIdsInterval1_2 = 29623;
constexpr unsigned kIdsTrigger2_1 = 29624;
constexpr unsigned kIdsInterval2_1 = 29625;
constexpr unsigned kIdsArea1 = 29626;
constexpr unsigned kIdsArea2 = 29627;
constexpr unsigned kIdsSize = 21057;

} // namespace

DDriverDataExchange::DDriverDataExchange()
{
    // Without the adapter the fields keep the values their own constructors gave them.
    if (HasCurrentAdapter(kTypeDriverDataExchange))
        SetDefaults();
}

void DDriverDataExchange::SetDefaults()
{
    m_channelNumber.SetValue(0);
    m_digitalChannel.SetValue(false);
    m_trigg1_2.SetText("");
    m_trigg2_1.SetText("");
    m_interval1_2.SetValue(0);
    m_interval2_1.SetValue(0);
    m_area1.SetText("");
    m_area2.SetText("");
    m_size.SetValue(1);
}

TDataExchangeRules* DDriverDataExchange::GetDDXAdapter()
{
    return dynamic_cast<TDataExchangeRules*>(FindCurrentAdapter(kTypeDriverDataExchange));
}

void DDriverDataExchange::Initialize()
{
    DBase::Initialize();
    if (HasCurrentAdapter(kTypeDriverDataExchange))
        SetDefaults();
}

bool DDriverDataExchange::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& d = static_cast<DDriverDataExchange&>(object);
    // The position in this chain is the index: 0 gives m_channelNumber, 8 gives m_size. Both
    // triggers come before both intervals here, whereas the printout goes direction by direction.
    return FieldTable()
        .Add(d.m_channelNumber)
        .Add(d.m_digitalChannel)
        .Add(d.m_trigg1_2)
        .Add(d.m_trigg2_1)
        .Add(d.m_interval1_2)
        .Add(d.m_interval2_1)
        .Add(d.m_area1)
        .Add(d.m_area2)
        .Add(d.m_size)
        .Select(index, ref);
}

bool DDriverDataExchange::Verify(DDataField*& failing)
{
    // Cleared first, so that without an adapter the caller gets null and not a leftover pointer.
    failing = nullptr;
    const TDataExchangeRules* adapter = GetDDXAdapter();
    // The null test has to stay left of the ||, since the right side dereferences the adapter.
    return ReportCheckResult(!adapter || GetValidationText(adapter->ValidateDDX(*this, failing)));
}

bool DDriverDataExchange::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

bool DDriverDataExchange::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    const std::string mode = LoadResString(m_digitalChannel.GetValue() ? kIdsDigital : kIdsAnalog);
    // The first call that fails ends the chain, so nothing after it is printed and the result is
    // false. The channel line carries the mode text, not the channel number.
    return context.PrintRule(false) && context.PrintText({}) && context.PrintLabelValueById(kIdsChannel, mode)
           && PrintListingLineId(context, kIdsTrigger1_2, m_trigg1_2, {})
           && context.PrintLabelValueById(kIdsInterval1_2, m_interval1_2.GetText())
           && PrintListingLineId(context, kIdsTrigger2_1, m_trigg2_1, {})
           && context.PrintLabelValueById(kIdsInterval2_1, m_interval2_1.GetText())
           && PrintListingLineId(context, kIdsArea1, m_area1, {}) && PrintListingLineId(context, kIdsArea2, m_area2, {})
           && context.PrintLabelValueById(kIdsSize, m_size.GetText());
}

bool DDriverDataExchange::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DDriverDataExchange::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.dataExchange != 0;
}
