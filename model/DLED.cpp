/*
 * Implements one LED record, a number and the I/O address behind it, with its defaults, checking,
 * transfer, printing and import from the older text form. Defaults, checks and transfers look the
 * adapter up afresh through GetLEDAdapter on each call, so the outcome follows the terminal that
 * is current at that moment. Without an adapter the two transfers succeed and do nothing, whereas
 * Verify fails.
 */
#include "model/DLED.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintContext.h"
#include "core/Validation.h"
#include "model/LegacySection.h"
#include "model/TKeyRules.h"
#include "platform/TextConversion.h"
#include "transfer/TransferMessage.h"

#include <cstdio>

const RuntimeClass DLED::kRuntimeClass = {"DLED", 0, &DBase::kRuntimeClass, &DLED::Create};

DLED::DLED()
{
    if (GetLEDAdapter())
        SetDefaults();
}

void DLED::SetDefaults()
{
    m_no.SetValue(0);
    m_io.SetText("");
}

TLEDRules* DLED::GetLEDAdapter()
{
    return dynamic_cast<TLEDRules*>(FindCurrentFieldAdapter(kTypeLED));
}

void DLED::Initialize()
{
    DBase::Initialize();
    if (GetLEDAdapter())
        SetDefaults();
}

bool DLED::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& led = static_cast<DLED&>(object);
    return FieldTable().Add(led.m_no).Add(led.m_io).Select(index, ref);
}

bool DLED::Verify(DDataField*& failing)
{
    failing = nullptr;
    TLEDRules* adapter = GetLEDAdapter();
    // The short circuit keeps ValidateLED off a null adapter; in that case the check fails while
    // failing stays null.
    return ReportCheckResult(adapter && GetValidationText(adapter->ValidateLED(*this, failing)));
}

bool DLED::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

bool DLED::WriteToTerminal(TransferMessage& message)
{
    // Set on the LED itself before the adapter lookup, so the id changes even when nothing gets
    // written.
    GetObjectId().SetValue(0);
    auto* adapter = dynamic_cast<ObjectAdapter*>(GetLEDAdapter());
    return !adapter || adapter->WriteObject(message, *this);
}

bool DLED::ReadFromTerminal(TransferMessage& message)
{
    auto* adapter = dynamic_cast<ObjectAdapter*>(GetLEDAdapter());
    return !adapter || adapter->ReadObject(message, *this);
}

std::string DLED::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + " L" + std::to_string(GetNumber());
}

bool DLED::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    if (IsEmpty())
        return true;
    // 32 bytes are ample: two tabs, "L", at most ten digits, a tab and the terminator make 15.
    char number[32];
    std::snprintf(number, sizeof number, "\t\tL%u\t", GetNumber());
    return context.PrintText(number + FormatFieldListing(context, m_io, {}, 0), PrintContext::kWrap);
}

int DLED::ReadLegacyLEDSection(TextFormFile& file)
{
    // Keys match regardless of case, and a key other than these two is passed over.
    return ReadLegacySection(file, "LED", [this](std::string_view name, const std::string& value) {
        if (AnsiEqualsNoCase(name, "No"))
            SetNumber(FirstNumberIn(value));
        else if (AnsiEqualsNoCase(name, "IO"))
            m_io.SetText(value);
    });
}
