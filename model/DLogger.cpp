/*
 * Implements one data logger record: its defaults, field enumeration, checking and printing. The
 * constructor and Initialize both apply the defaults, but just where the current model has a
 * logger adapter. Verify needs that adapter too and fails without it.
 */
#include "model/DLogger.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/TItemRules.h"

const RuntimeClass DLogger::kRuntimeClass = {"DLogger", 0, &DBase::kRuntimeClass, &DLogger::Create};

DLogger::DLogger()
{
    if (HasCurrentAdapter(kTypeLogger))
        SetDefaults();
}

void DLogger::SetDefaults()
{
    // The channels are not touched here, so calling this on a filled logger keeps its registers.
    m_name.SetText("");
    m_sampleCount.SetValue(1000);
    // Hours, minutes and seconds as text. With 1000 samples, 30 seconds apart, the default store
    // covers 30000 seconds, or 8 hours 20 minutes.
    m_sampleInt.SetText("00:00:30");
    m_sampleNowIO.SetText("");
    m_eraseIO.SetText("");
    m_enableIO.SetText("");
    m_storeAll.SetValue(false);
    m_sampleFullLimit.SetValue(0);
    m_sampleFullIO.SetText("");
}

TLoggerRules* DLogger::GetLoggerAdapter()
{
    return dynamic_cast<TLoggerRules*>(FindCurrentAdapter(kTypeLogger));
}

void DLogger::Initialize()
{
    DBase::Initialize();
    if (HasCurrentAdapter(kTypeLogger))
        SetDefaults();
}

bool DLogger::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& l = static_cast<DLogger&>(object);
    // Select picks from the fields chained here, so a field left out cannot be reached through
    // this function.
    return FieldTable()
        .AddGroup(l.m_channels)
        .Add(l.m_name)
        .Add(l.m_sampleCount)
        .Add(l.m_sampleInt)
        .Add(l.m_sampleNowIO)
        .Add(l.m_eraseIO)
        .Add(l.m_enableIO)
        .Add(l.m_storeAll)
        .Add(l.m_sampleFullLimit)
        .Add(l.m_sampleFullIO)
        .Select(index, ref);
}

bool DLogger::Verify(DDataField*& failing)
{
    // Cleared first, so a caller never sees an old pointer when the adapter is missing.
    failing = nullptr;
    const TLoggerRules* adapter = GetLoggerAdapter();
    return ReportCheckResult(adapter && GetValidationText(adapter->ValidateLogger(*this, failing)));
}

bool DLogger::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

std::string DLogger::GetTypeDisplayName() const
{
    // A logger with a blank name leaves the separating space at the end.
    return DBase::GetTypeDisplayName() + " " + m_name.GetString();
}

bool DLogger::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    return PrintFieldTable(context);
}
