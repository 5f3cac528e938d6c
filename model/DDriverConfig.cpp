/*
 * Keeps one controller's driver configuration strings with the project and carries them through
 * the archive, the text form, comparison and printing. The strings live in m_strings beside the
 * single field m_driverIndex, which takes part in the text form but not in the archive. Loading
 * from the archive and ReadText both empty the list before refilling it, while PrintBody leaves
 * the stored list alone and asks the driver afresh.
 */
#include "model/DDriverConfig.h"

#include "core/Archive.h"
#include "core/PrintContext.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "drivers/DriverDll.h"

#include <string>

const RuntimeClass DDriverConfig::kRuntimeClass = {"DDriverConfig", 0, &DBase::kRuntimeClass, &DDriverConfig::Create};

namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr unsigned kIdsDriverConfiguration = 13028;

} // namespace

bool DDriverConfig::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return FieldTable().AddTextOnly(static_cast<DDriverConfig&>(object).m_driverIndex).Select(index, ref);
}

void DDriverConfig::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    if (archive.IsStoring()) {
        // The count goes first because loading has nothing else to tell it how many strings
        // follow; both branches must keep the same order.
        archive.WriteWord(m_strings.GetCount());
        for (const CConfigString& configString : m_strings.Strings())
            configString.Store(archive);
        return;
    }
    m_strings.Clear();
    const std::uint16_t count = archive.ReadWord();
    for (std::uint16_t i = 0; i < count; ++i) {
        CConfigString configString;
        configString.Serialize(archive);
        m_strings.Add(std::move(configString));
    }
}

void DDriverConfig::CopyFrom(const DBase& source)
{
    DFieldItem::CopyFrom(source);
    if (const auto* config = dynamic_cast<const DDriverConfig*>(&source))
        m_strings = config->m_strings;
}

bool DDriverConfig::IsEquivalent(const DBase& other) const
{
    const auto* config = dynamic_cast<const DDriverConfig*>(&other);
    if (!config || !IsSameType(other) || m_driverIndex.GetValue() != config->m_driverIndex.GetValue())
        return ReportIfFailed(false, {});
    const bool verify = GetVerifyMode();
    return m_strings.IsEquivalent(config->m_strings, verify,
                                  [this](const std::string& text) { ReportIfFailed(false, text); });
}

bool DDriverConfig::WriteFieldsText(TextFormFile& file)
{
    if (!DFieldItem::WriteFieldsText(file))
        return false;
    for (const CConfigString& configString : m_strings.Strings())
        if (!file.WriteEntry(configString.GetName(), configString.GetValue()))
            return false;
    return true;
}

bool DDriverConfig::ReadText(TextFormFile& file)
{
    // Emptied here because ReadFieldText only adds strings and would otherwise mix the new ones
    // with those of an earlier read.
    m_strings.Clear();
    return DFieldItem::ReadText(file);
}

bool DDriverConfig::ReadFieldText(TextFormFile& file)
{
    // The fields get the line first, so a line that a field accepts never reaches the string list.
    if (DFieldItem::ReadFieldText(file))
        return true;
    std::optional<std::string> key = file.GetKey();
    std::string value;
    if (!key || !file.GetValue(value))
        return false;
    // A name of 300 characters keeps its first 255; the value is passed on whole.
    m_strings.Add(CConfigString(key->substr(0, kMaxNameLength), value));
    return true;
}

bool DDriverConfig::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    const std::int32_t controller = m_driverIndex.GetValue();
    auto* driver = dynamic_cast<DriverDll*>(GetControllerDriver(unsigned(controller)));
    // Having no such driver is no print failure: true lets printing go on, while false below means
    // that a print call failed.
    if (!driver)
        return true;
    if (!context.PrintRule(false) ||
        !context.PrintLabelValueLine(LoadResString(kIdsDriverConfiguration) + ' ' + std::to_string(controller), {}))
        return false;
    // What the driver holds now: its dialog may have changed it since the project was saved.
    ConfigStringList current;
    current.ReadFromDriver(driver);
    for (const CConfigString& configString : current.Strings())
        if (!context.PrintLabelValue(configString.GetName(), configString.GetValue()))
            return false;
    return true;
}
