/*
 * Checks the addresses of a data exchange and moves it to and from the transfer stream.
 * ValidateField picks a check by key name for a single edited field, while ValidateDDX runs the
 * same checks over the whole exchange and adds those that depend on its mode. WriteObject and
 * ReadObject go through the fields in the same order, so a change to one needs the same change in
 * the other.
 */
#include "adapters/core/TODDX.h"

#include "adapters/core/ItemAdapters.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DDriverDataExchange.h"
#include "model/ItemRecord.h"
#include "transfer/TransferMessage.h"

// A blank address passes CheckIO, so the HasIO test is what refuses it, with a code of its own.
int TODDX::ValidateAreaIO(DDataField& field)
{
    if (const int code = CheckIO(field); code != kValid)
        return code;
    return HasIO(field) ? kValid : kErrDeviceNeeded;
}

int TODDX::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Trigg1_2" || key == "Trigg2_1")
        return ValidateTriggerIO(field);
    if (key == "Area1" || key == "Area2")
        return ValidateAreaIO(field);
    // Whether an area suits the digital or analog mode needs the whole exchange, so that is left
    // to ValidateDDX.
    return kValid;
}

int TODDX::ValidateDDX(DDriverDataExchange& exchange, DDataField*& failing) const
{
    struct Rule
    {
        DDataField& field;
        int (*check)(DDataField&);
    };
    const bool digital = exchange.m_digitalChannel.GetValue();
    // The unary plus turns each lambda into a plain function pointer, giving both branches one
    // type that fits Rule::check.
    const auto modeCheck = digital ? +[](DDataField& area) { return IsDigitalIO(area) ? kValid : int(kErrIONotBit); }
                                   : +[](DDataField& area) { return IsAnalogIO(area) ? kValid : int(kErrIONotWord); };
    // The order decides which error is reported. The mode checks come last, when both areas are
    // known to hold an accepted address.
    const Rule rules[] = {
        {exchange.m_trigg1_2, &ValidateTriggerIO}, {exchange.m_trigg2_1, &ValidateTriggerIO},
        {exchange.m_area1, &ValidateAreaIO},       {exchange.m_area2, &ValidateAreaIO},
        {exchange.m_area1, modeCheck},             {exchange.m_area2, modeCheck},
    };
    failing = nullptr;
    for (const Rule& rule : rules)
        if (const int code = rule.check(rule.field); code != kValid) {
            failing = &rule.field;
            return code;
        }
    return kValid;
}

int TODDX::WriteObject(TransferMessage& message, DBase& object)
{
    const auto& exchange = static_cast<const DDriverDataExchange&>(object);
    RecordWriter record(message, GetTerminal());
    record.Short(std::int32_t(exchange.m_channelNumber.GetValue())).YN(exchange.m_digitalChannel.GetValue());
    record.IO(exchange.m_trigg1_2).UShort(exchange.m_interval1_2.GetValue());
    record.IO(exchange.m_trigg2_1).UShort(exchange.m_interval2_1.GetValue());
    record.IO(exchange.m_area1).IO(exchange.m_area2).UShort(exchange.m_size.GetValue());
    return record.Fitted() ? 1 : 0;
}

int TODDX::ReadObject(TransferMessage& message, DBase& object)
{
    auto& exchange = static_cast<DDriverDataExchange&>(object);
    exchange.SetDefaults();
    RecordReader record(message);
    // Only a missing first field fails the read; a record that ends later still returns 1 and
    // keeps the defaults for the rest.
    if (!record.Number(exchange.m_channelNumber))
        return 0;
    record.YN(exchange.m_digitalChannel);
    record.IO(exchange.m_trigg1_2);
    record.Number(exchange.m_interval1_2);
    record.IO(exchange.m_trigg2_1);
    record.Number(exchange.m_interval2_1);
    record.IO(exchange.m_area1);
    record.IO(exchange.m_area2);
    record.Number(exchange.m_size);
    return 1;
}

void AddDataExchangeAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {{"TODDX", &CreateAdapter<TODDX>}};
    AddAdapterCreators(creators, rows);
}
