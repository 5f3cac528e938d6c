/*
 * Answers name and address lookups for a controller slot by passing them to one of three sources:
 * the attached name server, the driver's own names or the project's list. The lookups hand over
 * the matching method of each source as member pointers, and Walk, LookUp and FindFrom choose the
 * source anew on each call, so a changed driver or server takes effect at once. SetDriver belongs
 * before SetNameServerConfig, because a new server gets its protocol from the driver. Separate
 * from this are the reading of a slot's saved state and the formatting of value texts by data
 * type.
 */
#include "model/IONamingDrvInt.h"

#include "core/Archive.h"
#include "core/StringTable.h"
#include "drivers/DriverDll.h"
#include "model/AlarmTagServer.h"
#include "model/DAlarm.h"
#include "model/DAlarmImportProject.h"
#include "model/DIONamingContainer.h"
#include "model/IONameServer.h"
#include "model/ProjectContents.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

// Import projects and default alarm are made here, since their getters dereference the pointers
// unchecked.
IONamingDrvInt::IONamingDrvInt(ProjectContents& project, int slot)
    : m_project(&project), m_slot(slot), m_importProjects(std::make_unique<DAlarmImportProjectContainer>()),
      m_defaultAlarm(std::make_unique<DAlarm>())
{
}

// Defined here, where DAlarm and DAlarmImportProjectContainer are complete types; the header
// merely declares them, and unique_ptr cannot delete an incomplete type.
IONamingDrvInt::~IONamingDrvInt() = default;

namespace {

constexpr unsigned kIdsTagServerDropped = 29000;

// Takes the leading number and ignores the rest: "12abc" gives 12, and text without a number gives
// 0. Values beyond 64 bits stop at the limit of long long.
long long ReadInteger(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

// When nothing can be parsed or the number is out of range, from_chars leaves value alone and the
// result is 0.
double ReadDouble(const std::string& text)
{
    double value = 0;
    const char* begin = text.c_str();
    // from_chars does not skip leading white space itself. The cast keeps isspace defined for
    // bytes above 127.
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    // A plus sign as the C library reads it, which from_chars does not take.
    if (*begin == '+' && begin[1] != '-')
        ++begin;
    std::from_chars(begin, text.c_str() + text.size(), value);
    return value;
}

// "%f" and "%g" with six digits, with '.' whatever the process locale is.
std::string FormatFloating(double value, std::chars_format format)
{
    // Large enough for the longest fixed text: a sign, 309 digits, the point and six decimals make
    // 317 characters, so to_chars does not run out of room.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, 6);
    return std::string(buffer, result.ptr);
}

} // namespace

bool IONamingDrvInt::IsDriverNamingEnabled() const
{
    return m_driver && m_driver->ION_IsIONamingEnabled();
}

DIONamingContainer* IONamingDrvInt::GetProjectList() const
{
    switch (m_slot) {
    case 2: return m_project->Get<DIONamingContainer>(ProjectContents::kIONames2);
    case 8: return m_project->Get<DIONamingContainer>(ProjectContents::kIONames8);
    default: return m_project->Get<DIONamingContainer>(ProjectContents::kIONames1);
    }
}

// The first source present answers for good: a false from the name server is returned as it is,
// without asking the driver or the project list. A slot without a list gives false.
bool IONamingDrvInt::Walk(ServerWalk serverWalk, DriverWalk driverWalk, ListWalk listWalk, std::string& address,
                          std::string& name)
{
    // shared_ptr has no ->* operator, hence get(). The pointer names a virtual method of IONaming,
    // so the call lands in the server's override.
    if (m_nameServer)
        return (m_nameServer.get()->*serverWalk)(address, name);
    if (IsDriverNamingEnabled())
        return (m_driver->*driverWalk)(address, name);
    DIONamingContainer* list = GetProjectList();
    return list && (list->*listWalk)(address, name);
}

// Chooses the source as Walk does, for a search by one key with one text as the result.
bool IONamingDrvInt::LookUp(ServerLookup serverLookup, DriverLookup driverLookup, ListLookup listLookup,
                            const std::string& key, std::string& result)
{
    if (m_nameServer)
        return (m_nameServer.get()->*serverLookup)(key, result);
    if (IsDriverNamingEnabled())
        return (m_driver->*driverLookup)(key, result);
    DIONamingContainer* list = GetProjectList();
    return list && (list->*listLookup)(key, result);
}

// Chooses the source as Walk does; the key stays separate from address and name, which receive the
// entry found.
bool IONamingDrvInt::FindFrom(ServerFind serverFind, DriverFind driverFind, ListFind listFind, const std::string& key,
                              std::string& address, std::string& name)
{
    if (m_nameServer)
        return (m_nameServer.get()->*serverFind)(key, address, name);
    if (IsDriverNamingEnabled())
        return (m_driver->*driverFind)(key, address, name);
    DIONamingContainer* list = GetProjectList();
    return list && (list->*listFind)(key, address, name);
}

bool IONamingDrvInt::IOToName(const std::string& address, std::string& name)
{
    return LookUp(&IONaming::IOToName, &DriverDll::ION_IOToName, &DIONamingContainer::IOToName, address, name);
}

bool IONamingDrvInt::NameToIO(const std::string& name, std::string& address)
{
    return LookUp(&IONaming::NameToIO, &DriverDll::ION_NameToIO, &DIONamingContainer::NameToIO, name, address);
}

bool IONamingDrvInt::IOToComment(const std::string& address, std::string& comment)
{
    return LookUp(&IONaming::IOToComment, &DriverDll::ION_IOToComment, &DIONamingContainer::IOToComment, address, comment);
}

// Gives the comment's length, so 0 stands both for no comment and for an empty one.
std::size_t IONamingDrvInt::HasComment(const std::string& address)
{
    std::string comment;
    return IOToComment(address, comment) ? comment.size() : 0;
}

bool IONamingDrvInt::IOFindGE(const std::string& address, std::string& foundAddress, std::string& foundName)
{
    return FindFrom(&IONaming::IOFindGE, &DriverDll::ION_IOFindGE, &DIONamingContainer::IOFindGE, address, foundAddress, foundName);
}

bool IONamingDrvInt::NameFindGE(const std::string& name, std::string& foundAddress, std::string& foundName)
{
    return FindFrom(&IONaming::NameFindGE, &DriverDll::ION_NameFindGE, &DIONamingContainer::NameFindGE, name, foundAddress, foundName);
}

// The project list has one cursor for both orders: its Next, Prev and Curr serve either walk.
bool IONamingDrvInt::IOFindFirst(std::string& a, std::string& n) { return Walk(&IONaming::IOFindFirst, &DriverDll::ION_IOFindFirst, &DIONamingContainer::IOFindFirst, a, n); }
bool IONamingDrvInt::IOFindNext(std::string& a, std::string& n) { return Walk(&IONaming::IOFindNext, &DriverDll::ION_IOFindNext, &DIONamingContainer::FindNext, a, n); }
bool IONamingDrvInt::IOFindPrev(std::string& a, std::string& n) { return Walk(&IONaming::IOFindPrev, &DriverDll::ION_IOFindPrev, &DIONamingContainer::FindPrev, a, n); }
bool IONamingDrvInt::IOFindLast(std::string& a, std::string& n) { return Walk(&IONaming::IOFindLast, &DriverDll::ION_IOFindLast, &DIONamingContainer::IOFindLast, a, n); }
bool IONamingDrvInt::IOFindCurr(std::string& a, std::string& n) { return Walk(&IONaming::IOFindCurr, &DriverDll::ION_IOFindCurr, &DIONamingContainer::FindCurr, a, n); }
bool IONamingDrvInt::NameFindFirst(std::string& a, std::string& n) { return Walk(&IONaming::NameFindFirst, &DriverDll::ION_NameFindFirst, &DIONamingContainer::NameFindFirst, a, n); }
bool IONamingDrvInt::NameFindNext(std::string& a, std::string& n) { return Walk(&IONaming::NameFindNext, &DriverDll::ION_NameFindNext, &DIONamingContainer::FindNext, a, n); }
bool IONamingDrvInt::NameFindPrev(std::string& a, std::string& n) { return Walk(&IONaming::NameFindPrev, &DriverDll::ION_NameFindPrev, &DIONamingContainer::FindPrev, a, n); }
bool IONamingDrvInt::NameFindLast(std::string& a, std::string& n) { return Walk(&IONaming::NameFindLast, &DriverDll::ION_NameFindLast, &DIONamingContainer::NameFindLast, a, n); }
bool IONamingDrvInt::NameFindCurr(std::string& a, std::string& n) { return Walk(&IONaming::NameFindCurr, &DriverDll::ION_NameFindCurr, &DIONamingContainer::FindCurr, a, n); }

void IONamingDrvInt::SetDriver(DriverDll* driver)
{
    m_driver = driver;
    // A null driver counts as one without support. The kept configuration text goes along with the
    // server, so GetNameServerConfig then answers an empty text.
    if (!(driver && (driver->SupportsOrlanIONaming() || driver->SupportsTewIONaming()))) {
        m_nameServer.reset();
        m_unreachedConfig.clear();
    }
}

std::string IONamingDrvInt::GetProtocolName() const
{
    std::string protocol, model;
    if (m_driver)
        m_driver->GetSelectedPLCModel(protocol, model);
    return protocol;
}

void IONamingDrvInt::SetNameServerConfig(const std::string& text)
{
    // Both are dropped before the test for an empty text, so an empty text leaves the slot with
    // neither a server nor a kept configuration.
    m_nameServer.reset();
    m_unreachedConfig.clear();
    if (text.empty())
        return;
    if (std::shared_ptr<IONameServer> server = CreateIONameServer()) {
        // The server is told the protocol before the text and is attached last, so lookups do not
        // reach it before it is configured.
        server->SetProtocol(GetProtocolName());
        server->SetConfig(text);
        m_nameServer = std::move(server);
    } else {
        m_unreachedConfig = text;
    }
}

std::string IONamingDrvInt::GetNameServerConfig() const
{
    return m_nameServer ? m_nameServer->GetConfig() : m_unreachedConfig;
}

namespace {

IONamingDrvInt::NameSourceDialogRunner& NameSourceDialogs()
{
    // A function-local static is built on the first call, so dialogs can be installed during
    // static initialisation too.
    static IONamingDrvInt::NameSourceDialogRunner runner;
    return runner;
}

} // namespace

IONamingDrvInt::NameSourceDialogRunner IONamingDrvInt::InstallNameSourceDialogs(NameSourceDialogRunner runner)
{
    return std::exchange(NameSourceDialogs(), std::move(runner));
}

bool IONamingDrvInt::Configure()
{
    // Calling an empty std::function would throw, so a missing runner is answered here.
    if (!m_driver || !NameSourceDialogs())
        return false;
    // ORLAN is asked first and wins when a driver supports both.
    if (m_driver->SupportsOrlanIONaming())
        return NameSourceDialogs()(*this, NameSource::Orlan);
    if (m_driver->SupportsTewIONaming())
        return NameSourceDialogs()(*this, NameSource::NameFile);
    return false;
}

void IONamingDrvInt::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        // Written whether or not a tag server is set, so a reload takes the short way out below.
        archive.WriteWord(0);
        return;
    }
    if (archive.ReadWord() == 0)
        return;
    // A tag server's settings, which no tag server here can take: read through and dropped.
    for (int list = 0; list < 3; ++list)
        for (std::uint16_t count = archive.ReadWord(); count > 0; --count)
            archive.ReadString();
    // Reading moves the archive past both objects; stopping short would leave the next reader in
    // the middle of them. m_importProjects and m_defaultAlarm keep their contents.
    archive.ReadObject(&DAlarmImportProjectContainer::kRuntimeClass);
    archive.ReadObject(&DAlarm::kRuntimeClass);
    ShowMessage(LoadResString(kIdsTagServerDropped), {}, MessageIcon::Information, MessageButtons::Ok);
}

// The type code selects the conversion: 16-bit integers are clamped, 32-bit unsigned ones wrap,
// and floating and hexadecimal types parse the text in their own way.
std::string IONamingDrvInt::FormatDatatypeValue(const std::string& text, std::uint32_t dataType)
{
    // An empty text stays empty rather than becoming "0".
    if (text.empty())
        return text;
    char buffer[64];
    switch (dataType) {
    case 2: case 4:
        // "40000" gives "32767".
        return std::to_string(std::clamp<long long>(ReadInteger(text), -32768, 32767));
    case 8: case 0x400:
        return std::to_string(std::clamp<long long>(ReadInteger(text), 0, 65535));
    case 0x40: case 0x800:
        // The cast keeps the low 32 bits instead of clamping: "-1" gives "4294967295" and
        // "4294967296" gives "0".
        return std::to_string(std::uint32_t(ReadInteger(text)));
    case 0x80: case 0x4000:
        // "1.5" gives "1.500000".
        return FormatFloating(ReadDouble(text), std::chars_format::fixed);
    case 0x100:
        // The general form drops trailing zeros and changes to an exponent for large numbers:
        // "1.50" gives "1.5" and "1234567" gives "1.23457e+06".
        return FormatFloating(ReadDouble(text), std::chars_format::general);
    case 0x1000: case 0x2000: {
        // Base 16 accepts an optional 0x prefix. "1ffff" gives "FFFF" for type 0x1000, which is
        // capped at 16 bits, and "1FFFF" for 0x2000.
        unsigned long long value = std::strtoull(text.c_str(), nullptr, 16);
        if (dataType == 0x1000)
            value = std::min<unsigned long long>(value, 0xFFFF);
        std::snprintf(buffer, sizeof buffer, "%llX", value);
        return buffer;
    }
    default:
        // Other types are read as a signed decimal integer with no narrower range: "12.7" gives
        // "12".
        return std::to_string(ReadInteger(text));
    }
}
