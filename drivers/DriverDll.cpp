/*
 * Loads one driver library, looks up its ld_ exports by name and wraps calls to them in methods
 * that use std::string and plain results. The constructor binds the exports, passes the
 * application flags and initialises the driver; the handle it gets goes into the later calls and
 * is given up in the destructor. Wrappers fetch their function through Entry, which gives null
 * when the export is missing or the driver may not be called yet, and then answer with a fallback
 * such as false or 0. Station prefixes are handled here, so that drivers see bare addresses.
 */
#include "drivers/DriverDll.h"

#include "core/StringTable.h"
#include "drivers/DriverInterface.h"
#include "drivers/DriverModule.h"
#include "drivers/StationPrefix.h"

#include <cstdio>
#include <filesystem>
#include <iterator>

namespace {

// The exports in binding order; R required, O optional.
#define HMI_DRIVER_EXPORTS(X)                                                                            \
    X(Init, R) X(Exit, R) X(SetAppFlags, O) X(GetAppFlags, O) X(GetLastError, R) X(GetLastErrorText, R)   \
    X(GetVendor, R) X(GetBrandName, R) X(GetNoOfProtocols, R) X(GetProtocol, R) X(FindProtocol, R)        \
    X(FindProtocolUI, R) X(GetNoOfPLCModels, R) X(GetPLCModel, R) X(FindPLCModel, R)                      \
    X(FindPLCModelUI, R) X(SelectPLCModel, R) X(GetSelectedPLCModel, R) X(IsFunctionSupported, R)         \
    X(IsFunctionValidOnPort, O) X(GetInterfaceVersions, R) X(GetDriverInfo, R) X(GetDriverBinarySize, R)  \
    X(GetDriverBinary, R) X(GetDriverSupportsTerminal, O) X(GetDriverBinarySizeForTerminal, O)            \
    X(GetDriverBinaryForTerminal, O) X(SetLanguage, R) X(GetLanguage, R) X(ValidateIO, R)                 \
    X(IOToConvNotation, R) X(IOFromConvNotation, R) X(SubtractIO, R) X(AddIO, R) X(CmpIO, R)              \
    X(IsDatatypeSupported, R) X(GetDatatypeString, R) X(GetDefaultDatatype, R) X(IsDigital, R)            \
    X(IsAnalog, R) X(AddressBase, R) X(MaxLenAddress, R) X(SplitIO, R) X(BuildIO, R)                      \
    X(ION_IsIONamingEnabled, R) X(ION_NameToIO, R) X(ION_IOToName, R) X(ION_IOToComment, R)               \
    X(ION_NameGetDatatype, R) X(ION_IOFindGE, R) X(ION_IOFindFirst, R) X(ION_IOFindNext, R)               \
    X(ION_IOFindPrev, R) X(ION_IOFindLast, R) X(ION_IOFindCurr, R) X(ION_NameFindGE, R)                   \
    X(ION_NameFindFirst, R) X(ION_NameFindNext, R) X(ION_NameFindPrev, R) X(ION_NameFindLast, R)          \
    X(ION_NameFindCurr, R) X(NeedsCompoundValidate, R) X(CompoundClear, R) X(CompoundAddIO, R)            \
    X(CompoundValidate, R) X(GetNCompoundValidateErrors, R) X(GetCompoundValidationError, R)              \
    X(IOEntry, R) X(Configure, R) X(IsResourceUsed, R) X(CanRunWithResources, R)                          \
    X(SetDefaultConfiguration, R) X(GetNoOfConfigurationStrings, R) X(GetConfigurationString, R)          \
    X(StartConfigurationStrings, R) X(SetConfigurationString, R) X(EndConfigurationStrings, R)            \
    X(GetConfigurationTransactionStringLen, R) X(GetConfigurationTransactionString, R)                    \
    X(SetConfigurationTransactionString, R) X(GetDefaultSerialCommPar, R) X(BWC_GetPLCPortParameters, R)  \
    X(BWC_SetPLCPortParameters, R) X(BWC_GetOrlanIONaming, R) X(BWC_SetOrlanIONaming, R)                  \
    X(BWC_TerminalSupportsPreset, R) X(GetDefaultClockIO, R) X(GetBitmaps, O) X(SupportsOrlanIONaming, O) \
    X(SupportsTewIONaming, O) X(SupportsTagBridge, O) X(TerminalSupportsLoadableDrivers, O)               \
    X(GetDatatypeInfo, O) X(ShowHelp, O)

// The list is expanded twice, here to enumerators and below to names, so an enumerator is the
// index of its export in kBinding and in m_entries. Init is 0, Exit 1 and SetAppFlags 2, and
// kBinding[2] is {"ld_SetAppFlags", false}. Moving an entry keeps the two in step, but moving it
// across SelectPLCModel also changes whether it belongs to the first run.
enum Export {
#define HMI_ENUM(name, kind) k##name,
    HMI_DRIVER_EXPORTS(HMI_ENUM)
#undef HMI_ENUM
    kBindingCount
};

// One export as the lookup needs it: its full name and whether a driver without it is refused.
struct Binding
{
    const char* name;
    bool required;
};

// The list marks its entries with the letters R and O; these constants turn the letters into the
// value of Binding::required.
constexpr bool R = true;
constexpr bool O = false;

constexpr Binding kBinding[] = {
#define HMI_BINDING(name, kind) {"ld_" #name, kind},
    HMI_DRIVER_EXPORTS(HMI_BINDING)
#undef HMI_BINDING
};

// Exports after the first run are looked up only when the whole first run was found.
constexpr int kFirstAfterFirstRun = kSelectPLCModel;

constexpr std::uint16_t kInterfaceVersion = 4096;
// The capacity told to the driver, one less than the size of TextBuffer, so that the last byte is
// left for the terminator.
constexpr int kTextCapacity = 255;
constexpr unsigned kIdsPortNone = 3110;

// A text output of a driver: 255 characters and a terminator the driver cannot overwrite.
struct TextBuffer
{
    // Zeroed at the start, so a driver that reports success without writing yields an empty text.
    char data[kTextCapacity + 1] = {};
    char* Ptr() { return data; }
    std::string Str()
    {
        // If the driver fills all 255 characters without ending the text, this zero at index 255
        // still ends it.
        data[kTextCapacity] = '\0';
        return data;
    }
};

// Passes input without its station prefix to call, which writes one text; on success result is
// that text with the input's prefix in front.
template <typename Call>
bool Convert(const std::string& input, std::string& result, Call call)
{
    TextBuffer text;
    // The stripped text is copied into a temporary string to get a terminated one. The temporary
    // lives until the whole condition is evaluated, so the pointer holds while call runs. If call
    // fails, result keeps its old value.
    if (!call(std::string(StationPrefix::Strip(input)).c_str(), text.Ptr(), kTextCapacity))
        return false;
    result = StationPrefix::PutBack(input, text.Str());
    return true;
}

} // namespace

static_assert(std::size(kBinding) == kBindingCount);

// Gives the file name without folders and without its last extension: "drivers/abc.dll" gives
// "abc", and "drivers/abc.v2.dll" gives "abc.v2".
std::string DriverIdOfPath(const std::string& path)
{
    // Folder separators and the extension's dot are ASCII, so the 8-bit name splits as it stands.
    return std::filesystem::path(path).stem().string();
}

// Works in a fixed order: load the library, bind its exports, pass the flags, initialise. A
// missing required export or a zero handle is not thrown but leaves m_ok false, and the wrappers
// then give their fallback answers.
DriverDll::DriverDll(const std::string& path) : m_module(std::make_unique<DriverModule>(path)), m_path(path)
{
    if (!m_module->IsLoaded())
        return;
    Bind();
    // The flags go in before Init, so that the driver has them when it initialises. The call also
    // stands before the m_ok test, so a driver that lacks a required export still receives them if
    // it has this one.
    if (auto setAppFlags = Entry<ld_SetAppFlags_t>(kSetAppFlags))
        setAppFlags(DriverAppFlags());
    if (!m_ok)
        return;
    std::uint16_t word1 = 0;
    std::uint16_t word2 = 0;
    // Init is a required export, so with m_ok still true its entry is present and can be called
    // without a test. A zero handle means that the driver did not start, and Exit is then not
    // called for it.
    m_handle = Entry<ld_Init_t>(kInit)(kInterfaceVersion, &word1, &word2);
    if (m_handle == 0)
        m_ok = false;
}

// The body runs before the members are destroyed, so m_module still exists while the driver's Exit
// executes.
DriverDll::~DriverDll()
{
    if (m_handle != 0)
        if (auto exitDriver = Entry<ld_Exit_t>(kExit))
            exitDriver(m_handle);
}

// Fills m_entries in list order. The first run goes from Init at index 0 to FindPLCModelUI at 15;
// a required export missing there clears both flags, and everything from SelectPLCModel at 16 on
// is left out. A required export missing later clears m_ok alone: the remaining required ones are
// skipped, while optional ones such as ShowHelp are still looked up.
void DriverDll::Bind()
{
    // An export added to the list needs kExportCount changed too; otherwise the build stops here.
    static_assert(kBindingCount == kExportCount);
    m_ok = true;
    bool firstRunFound = true;
    for (int i = 0; i < kBindingCount; ++i) {
        const bool always = i == kSetAppFlags || i == kGetAppFlags;
        if (!always && ((i >= kFirstAfterFirstRun && !firstRunFound) || (kBinding[i].required && !m_ok)))
            continue;
        m_entries[i] = m_module->Resolve(kBinding[i].name);
        // A missing optional export just leaves a null entry, which Entry passes on and the
        // wrapper turns into its fallback.
        if (!m_entries[i] && kBinding[i].required) {
            m_ok = false;
            if (i < kFirstAfterFirstRun)
                firstRunFound = false;
        }
    }
}

// Turns the stored address into a function pointer of type F. Nothing checks that F fits index, so
// each caller has to pair the ld_ type with the matching enumerator; a mixed pair compiles and
// calls the driver with the wrong arguments. The three exports let through without a handle are
// the ones whose calls take none.
template <typename F>
F DriverDll::Entry(int index) const
{
    // A driver that did not initialise is never called, apart from the calls of binding itself.
    const bool usable = m_handle != 0 || index == kInit || index == kSetAppFlags || index == kShowHelp;
    return usable ? reinterpret_cast<F>(m_entries[index]) : nullptr;
}

std::string DriverDll::GetName() const
{
    return DriverIdOfPath(m_path);
}

// Takes the full export name, such as "ld_ShowHelp". It reads m_entries directly and not through
// Entry, so it also answers for a driver that did not initialise. A name outside the list gives
// false.
bool DriverDll::HasEntryPoint(std::string_view exportName) const
{
    for (int i = 0; i < kBindingCount; ++i)
        if (exportName == kBinding[i].name)
            return m_entries[i] != nullptr;
    return false;
}

// This export takes no handle and so works before initialisation, whereas GetAppFlags passes the
// handle and answers 0 until there is one.
void DriverDll::SetAppFlags(std::uint32_t flags)
{
    if (auto f = Entry<ld_SetAppFlags_t>(kSetAppFlags))
        f(flags);
}

std::uint32_t DriverDll::GetAppFlags()
{
    auto f = Entry<ld_GetAppFlags_t>(kGetAppFlags);
    return f ? f(m_handle) : 0;
}

// An empty text can mean that the driver could not be asked, that it refused or that it had
// nothing to say; the caller cannot tell these apart.
std::string DriverDll::GetLastErrorText()
{
    TextBuffer text;
    auto f = Entry<ld_GetLastErrorText_t>(kGetLastErrorText);
    return f && f(m_handle, text.Ptr(), kTextCapacity) ? text.Str() : std::string();
}

bool DriverDll::GetBrandName(std::string& name)
{
    // The text goes to a local buffer first and reaches name after success, so a refusal leaves
    // the caller's string as it was. The other wrappers with text outputs keep the same rule.
    TextBuffer text;
    auto f = Entry<ld_GetBrandName_t>(kGetBrandName);
    if (!f || !f(m_handle, text.Ptr(), kTextCapacity))
        return false;
    name = text.Str();
    return true;
}

// The driver writes the four numbers straight into the caller's variables, so they are to be used
// after true alone.
bool DriverDll::GetInterfaceVersions(std::uint16_t& v1, std::uint16_t& v2, std::uint16_t& v3, std::uint16_t& v4)
{
    auto f = Entry<ld_GetInterfaceVersions_t>(kGetInterfaceVersions);
    return f && f(m_handle, &v1, &v2, &v3, &v4);
}

// On failure text is unchanged, but version and code are written by the driver directly and may
// have been touched.
bool DriverDll::GetDriverInfo(std::string& text, std::uint32_t& version, std::uint32_t& code)
{
    TextBuffer buffer;
    auto f = Entry<ld_GetDriverInfo_t>(kGetDriverInfo);
    if (!f || !f(m_handle, buffer.Ptr(), kTextCapacity, &version, &code))
        return false;
    text = buffer.Str();
    return true;
}

// Passes no handle, so help can be asked for even when Init failed, provided that the export was
// bound. Without this optional export the answer is 0.
std::uint16_t DriverDll::ShowHelp(std::uint16_t command, std::uint16_t context)
{
    auto f = Entry<ld_ShowHelp_t>(kShowHelp);
    return f ? f(command, context) : 0;
}

// Gives 0 for a driver that cannot be asked, so a loop over its protocols simply does not run.
std::uint16_t DriverDll::GetNoOfProtocols()
{
    auto f = Entry<ld_GetNoOfProtocols_t>(kGetNoOfProtocols);
    return f ? f(m_handle) : 0;
}

bool DriverDll::GetProtocol(std::uint16_t index, std::string& display, std::string& name)
{
    TextBuffer displayText, nameText;
    auto f = Entry<ld_GetProtocol_t>(kGetProtocol);
    if (!f || !f(m_handle, index, displayText.Ptr(), kTextCapacity, nameText.Ptr(), kTextCapacity))
        return false;
    display = displayText.Str();
    name = nameText.Str();
    return true;
}

bool DriverDll::FindProtocol(const std::string& name, std::uint16_t& index)
{
    auto f = Entry<ld_FindProtocol_t>(kFindProtocol);
    return f && f(m_handle, name.c_str(), &index);
}

// Models are counted per protocol, so a model index has a meaning only together with the protocol
// index it was obtained for.
std::uint16_t DriverDll::GetNoOfPLCModels(std::uint16_t protocol)
{
    auto f = Entry<ld_GetNoOfPLCModels_t>(kGetNoOfPLCModels);
    return f ? f(m_handle, protocol) : 0;
}

bool DriverDll::GetPLCModel(std::uint16_t protocol, std::uint16_t model, std::string& display, std::string& name)
{
    TextBuffer displayText, nameText;
    auto f = Entry<ld_GetPLCModel_t>(kGetPLCModel);
    if (!f || !f(m_handle, protocol, model, displayText.Ptr(), kTextCapacity, nameText.Ptr(), kTextCapacity))
        return false;
    display = displayText.Str();
    name = nameText.Str();
    return true;
}

bool DriverDll::FindPLCModel(std::uint16_t protocol, const std::string& name, std::uint16_t& index)
{
    auto f = Entry<ld_FindPLCModel_t>(kFindPLCModel);
    return f && f(m_handle, protocol, name.c_str(), &index);
}

// Selects by the texts of protocol and model, not by the indexes that GetPLCModel takes.
bool DriverDll::SelectPLCModel(const std::string& protocol, const std::string& model)
{
    auto f = Entry<ld_SelectPLCModel_t>(kSelectPLCModel);
    return f && f(m_handle, protocol.c_str(), model.c_str());
}

bool DriverDll::GetSelectedPLCModel(std::string& protocol, std::string& model)
{
    TextBuffer protocolText, modelText;
    auto f = Entry<ld_GetSelectedPLCModel_t>(kGetSelectedPLCModel);
    if (!f || !f(m_handle, protocolText.Ptr(), kTextCapacity, modelText.Ptr(), kTextCapacity))
        return false;
    protocol = protocolText.Str();
    model = modelText.Str();
    return true;
}

std::uint16_t DriverDll::IsFunctionSupported(std::uint16_t function)
{
    auto f = Entry<ld_IsFunctionSupported_t>(kIsFunctionSupported);
    return f ? f(m_handle, function) : 0;
}

// Without this optional export the answer is 1, unlike the 0 of IsFunctionSupported, so a driver
// that cannot judge ports does not rule any out.
std::uint16_t DriverDll::IsFunctionValidOnPort(std::uint16_t function, std::uint16_t port)
{
    auto f = Entry<ld_IsFunctionValidOnPort_t>(kIsFunctionValidOnPort);
    return f ? f(m_handle, function, port) : 1;
}

bool DriverDll::CanRunWithResources(std::uint16_t count, const std::uint16_t* codes)
{
    auto f = Entry<ld_CanRunWithResources_t>(kCanRunWithResources);
    return f && f(m_handle, count, codes);
}

void DriverDll::BWC_TerminalSupportsPreset(std::uint16_t preset)
{
    if (auto f = Entry<ld_BWC_TerminalSupportsPreset_t>(kBWC_TerminalSupportsPreset))
        f(m_handle, preset);
}

// The -4 is given here when the driver lacks this optional export or is not initialised; otherwise
// the driver's own answer is passed on.
int DriverDll::GetDriverSupportsTerminal(const std::string& terminal)
{
    auto f = Entry<ld_GetDriverSupportsTerminal_t>(kGetDriverSupportsTerminal);
    return f ? f(m_handle, terminal.c_str()) : -4;
}

std::uint32_t DriverDll::GetDriverBinarySize()
{
    auto f = Entry<ld_GetDriverBinarySize_t>(kGetDriverBinarySize);
    return f ? f(m_handle) : 0;
}

// A null buffer is refused before the driver sees it. The room behind buffer cannot be checked
// here, so the caller has to provide at least size bytes.
bool DriverDll::GetDriverBinary(std::uint8_t* buffer, std::uint32_t offset, std::uint32_t size)
{
    auto f = Entry<ld_GetDriverBinary_t>(kGetDriverBinary);
    return f && buffer && f(m_handle, buffer, offset, size);
}

std::uint32_t DriverDll::GetDriverBinarySizeForTerminal(const std::string& terminal)
{
    auto f = Entry<ld_GetDriverBinarySizeForTerminal_t>(kGetDriverBinarySizeForTerminal);
    return f ? f(m_handle, terminal.c_str()) : 0;
}

bool DriverDll::GetDriverBinaryForTerminal(const std::string& terminal, std::uint8_t* buffer, std::uint32_t offset,
                                           std::uint32_t size)
{
    auto f = Entry<ld_GetDriverBinaryForTerminal_t>(kGetDriverBinaryForTerminal);
    return f && buffer && f(m_handle, terminal.c_str(), buffer, offset, size);
}

// An empty address is answered with 1 without asking the driver, even if there is no driver to
// ask. For other addresses 0 can come from the driver or from a missing function.
std::uint16_t DriverDll::ValidateIO(const std::string& address)
{
    if (address.empty())
        return 1;
    auto f = Entry<ld_ValidateIO_t>(kValidateIO);
    return f ? f(m_handle, std::string(StationPrefix::Strip(address)).c_str()) : 0;
}

// Convert takes the station prefix off, runs the lambda and puts the prefix in front of the text
// it wrote. Testing f first ensures that the lambda has a function to call. The next four wrappers
// are built in the same way.
bool DriverDll::IOToConvNotation(const std::string& address, std::string& result)
{
    auto f = Entry<ld_IOToConvNotation_t>(kIOToConvNotation);
    return f && Convert(address, result, [&](const char* in, char* out, int capacity) {
        return f(m_handle, in, out, capacity);
    });
}

bool DriverDll::IOFromConvNotation(const std::string& conventional, std::string& result)
{
    auto f = Entry<ld_IOFromConvNotation_t>(kIOFromConvNotation);
    return f && Convert(conventional, result, [&](const char* in, char* out, int capacity) {
        return f(m_handle, in, out, capacity);
    });
}

// offset is signed and goes to the driver unchanged. The prefix comes from address, so the result
// stays with the same station.
bool DriverDll::AddIO(const std::string& address, std::int32_t offset, std::string& result)
{
    auto f = Entry<ld_AddIO_t>(kAddIO);
    return f && Convert(address, result, [&](const char* in, char* out, int capacity) {
        return f(m_handle, in, offset, out, capacity);
    });
}

// A name goes through the same prefix handling as an address: the address found gets the prefix
// that stood in front of the name.
bool DriverDll::ION_NameToIO(const std::string& name, std::string& address)
{
    auto f = Entry<ld_ION_Lookup_t>(kION_NameToIO);
    return f && Convert(name, address, [&](const char* in, char* out, int capacity) {
        return f(m_handle, in, out, capacity);
    });
}

bool DriverDll::ION_IOToName(const std::string& address, std::string& name)
{
    auto f = Entry<ld_ION_Lookup_t>(kION_IOToName);
    return f && Convert(address, name, [&](const char* in, char* out, int capacity) {
        return f(m_handle, in, out, capacity);
    });
}

bool DriverDll::SplitIO(const std::string& address, std::string& base, std::uint32_t& dataType,
                        std::uint16_t& number)
{
    TextBuffer text;
    auto f = Entry<ld_SplitIO_t>(kSplitIO);
    if (!f || !f(m_handle, std::string(StationPrefix::Strip(address)).c_str(), text.Ptr(), kTextCapacity,
                 &dataType, &number))
        return false;
    // With an empty address there is no prefix to restore, so base is exactly the text the driver
    // wrote.
    base = address.empty() ? text.Str() : StationPrefix::PutBack(address, text.Str());
    return true;
}

bool DriverDll::BuildIO(const std::string& base, std::uint32_t dataType, std::uint16_t number, std::string& result)
{
    TextBuffer text;
    auto f = Entry<ld_BuildIO_t>(kBuildIO);
    if (!f || !f(m_handle, std::string(StationPrefix::Strip(base)).c_str(), dataType, number, text.Ptr(),
                 kTextCapacity))
        return false;
    result = text.Str();
    // An empty text stays empty and does not get the prefix of base.
    if (!result.empty())
        result = StationPrefix::PutBack(base, result);
    return true;
}

std::uint16_t DriverDll::AddressBase(const std::string& address)
{
    auto f = Entry<ld_AddressBase_t>(kAddressBase);
    return f ? f(m_handle, std::string(StationPrefix::Strip(address)).c_str()) : 0;
}

std::uint16_t DriverDll::MaxLenAddress()
{
    auto f = Entry<ld_MaxLenAddress_t>(kMaxLenAddress);
    return f ? f(m_handle) : 0;
}

bool DriverDll::IsDigital(const std::string& address)
{
    auto f = Entry<ld_IsDigital_t>(kIsDigital);
    return f && f(m_handle, std::string(StationPrefix::Strip(address)).c_str());
}

bool DriverDll::IsAnalog(const std::string& address)
{
    auto f = Entry<ld_IsAnalog_t>(kIsAnalog);
    return f && f(m_handle, std::string(StationPrefix::Strip(address)).c_str());
}

// True says that the driver was asked, not that it found a distance: its return value is not
// passed on. distance starts as 0xFFFFFFFF, and a driver that writes nothing leaves that value in
// place. Both prefixes are taken off and the stations are not compared.
bool DriverDll::SubtractIO(const std::string& address1, const std::string& address2, std::uint32_t& distance)
{
    distance = 0xFFFFFFFFu;
    auto f = Entry<ld_SubtractIO_t>(kSubtractIO);
    if (!f)
        return false;
    f(m_handle, std::string(StationPrefix::Strip(address1)).c_str(),
      std::string(StationPrefix::Strip(address2)).c_str(), &distance);
    return true;
}

// Orders by station first and by the driver's comparison of the bare addresses second. With
// stations 2 and 10 the result is -1 without a driver call, because the stations are compared as
// numbers; as text, 10 would come first. When both stations are equal, the driver decides.
bool DriverDll::CmpIO(const std::string& address1, const std::string& address2, std::int16_t& result)
{
    // A sort calls this for many pairs: the driver gets the texts after their prefixes in place,
    // which end where the addresses end, and the station numbers are read only where there are any.
    const std::string_view text1 = StationPrefix::Strip(address1);
    const std::string_view text2 = StationPrefix::Strip(address2);
    if (text1.size() != address1.size() || text2.size() != address2.size()) {
        const unsigned long station1 = StationPrefix::Number(address1);
        const unsigned long station2 = StationPrefix::Number(address2);
        if (station1 != station2) {
            result = station1 < station2 ? -1 : 1;
            return true;
        }
    }
    // The prefix is skipped by its length: an address of 7 characters whose stripped text has 5
    // gives a pointer 2 characters in. This needs the stripped text to be the tail of the address,
    // so that the address's own terminator ends it.
    auto f = Entry<ld_CmpIO_t>(kCmpIO);
    return f && f(m_handle, address1.c_str() + (address1.size() - text1.size()),
                  address2.c_str() + (address2.size() - text2.size()), &result);
}

std::uint16_t DriverDll::IsDatatypeSupported(const std::string& address, std::uint32_t dataType)
{
    auto f = Entry<ld_IsDatatypeSupported_t>(kIsDatatypeSupported);
    return f ? f(m_handle, std::string(StationPrefix::Strip(address)).c_str(), dataType) : 0;
}

bool DriverDll::GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& display,
                                  std::uint16_t& order)
{
    TextBuffer nameText, displayText;
    auto f = Entry<ld_GetDatatypeString_t>(kGetDatatypeString);
    if (!f || !f(m_handle, dataType, nameText.Ptr(), kTextCapacity, displayText.Ptr(), kTextCapacity, &order))
        return false;
    name = nameText.Str();
    display = displayText.Str();
    return true;
}

bool DriverDll::GetDefaultDatatype(const std::string& address, std::uint32_t& dataType)
{
    auto f = Entry<ld_GetDefaultDatatype_t>(kGetDefaultDatatype);
    return f && f(m_handle, std::string(StationPrefix::Strip(address)).c_str(), &dataType);
}

// The driver fills the fields of info through separate pointers, so after false some of them may
// have changed.
bool DriverDll::GetDatatypeInfo(std::uint32_t dataType, DatatypeInfo& info)
{
    auto f = Entry<ld_GetDatatypeInfo_t>(kGetDatatypeInfo);
    return f && f(m_handle, dataType, &info.kind, &info.bits, &info.rawMin, &info.rawMax, &info.low, &info.high,
                  &info.gain, &info.offset, &info.positions, &info.decimals);
}

bool DriverDll::ION_IsIONamingEnabled()
{
    auto f = Entry<ld_ION_IsIONamingEnabled_t>(kION_IsIONamingEnabled);
    return f && f(m_handle);
}

// The comment is returned without the station prefix, unlike the name from ION_IOToName.
bool DriverDll::ION_IOToComment(const std::string& address, std::string& comment)
{
    TextBuffer text;
    auto f = Entry<ld_ION_Lookup_t>(kION_IOToComment);
    if (!f || !f(m_handle, std::string(StationPrefix::Strip(address)).c_str(), text.Ptr(), kTextCapacity))
        return false;
    comment = text.Str();
    return true;
}

// Both texts found get the prefix of the address the search started from, so the results stay with
// its station.
bool DriverDll::ION_IOFindGE(const std::string& address, std::string& foundAddress, std::string& foundName)
{
    TextBuffer addressText, nameText;
    auto f = Entry<ld_ION_FindFrom_t>(kION_IOFindGE);
    if (!f || !f(m_handle, std::string(StationPrefix::Strip(address)).c_str(), addressText.Ptr(), kTextCapacity,
                 nameText.Ptr(), kTextCapacity))
        return false;
    foundAddress = StationPrefix::PutBack(address, addressText.Str());
    foundName = StationPrefix::PutBack(address, nameText.Str());
    return true;
}

// The name goes to the driver whole and both results come back as written; unlike in ION_IOFindGE,
// no prefix is taken off or put back.
bool DriverDll::ION_NameFindGE(const std::string& name, std::string& foundAddress, std::string& foundName)
{
    TextBuffer addressText, nameText;
    auto f = Entry<ld_ION_FindFrom_t>(kION_NameFindGE);
    if (!f || !f(m_handle, name.c_str(), addressText.Ptr(), kTextCapacity, nameText.Ptr(), kTextCapacity))
        return false;
    foundAddress = addressText.Str();
    foundName = nameText.Str();
    return true;
}

// Shared by the ten First, Next, Prev, Last and Curr wrappers below, which differ in the export
// index alone. No position is passed, so the place in the walk has to be remembered on the
// driver's side. The results carry no station prefix.
bool DriverDll::Walk(int exportIndex, std::string& address, std::string& name)
{
    TextBuffer addressText, nameText;
    auto f = Entry<ld_ION_Walk_t>(exportIndex);
    if (!f || !f(m_handle, addressText.Ptr(), kTextCapacity, nameText.Ptr(), kTextCapacity))
        return false;
    address = addressText.Str();
    name = nameText.Str();
    return true;
}

bool DriverDll::ION_IOFindFirst(std::string& address, std::string& name) { return Walk(kION_IOFindFirst, address, name); }
bool DriverDll::ION_IOFindNext(std::string& address, std::string& name) { return Walk(kION_IOFindNext, address, name); }
bool DriverDll::ION_IOFindPrev(std::string& address, std::string& name) { return Walk(kION_IOFindPrev, address, name); }
bool DriverDll::ION_IOFindLast(std::string& address, std::string& name) { return Walk(kION_IOFindLast, address, name); }
bool DriverDll::ION_IOFindCurr(std::string& address, std::string& name) { return Walk(kION_IOFindCurr, address, name); }
bool DriverDll::ION_NameFindFirst(std::string& address, std::string& name) { return Walk(kION_NameFindFirst, address, name); }
bool DriverDll::ION_NameFindNext(std::string& address, std::string& name) { return Walk(kION_NameFindNext, address, name); }
bool DriverDll::ION_NameFindPrev(std::string& address, std::string& name) { return Walk(kION_NameFindPrev, address, name); }
bool DriverDll::ION_NameFindLast(std::string& address, std::string& name) { return Walk(kION_NameFindLast, address, name); }
bool DriverDll::ION_NameFindCurr(std::string& address, std::string& name) { return Walk(kION_NameFindCurr, address, name); }

bool DriverDll::BWC_GetOrlanIONaming(std::string& text)
{
    TextBuffer buffer;
    auto f = Entry<ld_BWC_GetOrlanIONaming_t>(kBWC_GetOrlanIONaming);
    if (!f || !f(m_handle, buffer.Ptr(), kTextCapacity))
        return false;
    text = buffer.Str();
    return true;
}

bool DriverDll::BWC_SetOrlanIONaming(const std::string& text)
{
    auto f = Entry<ld_BWC_SetOrlanIONaming_t>(kBWC_SetOrlanIONaming);
    return f && f(m_handle, text.c_str());
}

// A driver without this optional export counts as not supporting the naming; the same holds for
// the next method.
bool DriverDll::SupportsOrlanIONaming()
{
    auto f = Entry<ld_Supports_t>(kSupportsOrlanIONaming);
    return f && f(m_handle);
}

bool DriverDll::SupportsTewIONaming()
{
    auto f = Entry<ld_Supports_t>(kSupportsTewIONaming);
    return f && f(m_handle);
}

bool DriverDll::NeedsCompoundValidate()
{
    auto f = Entry<ld_NeedsCompoundValidate_t>(kNeedsCompoundValidate);
    return f && f(m_handle);
}

// Nothing of a compound check is kept in this class; each step is just passed on. Callers
// therefore have to keep the order themselves: clear, add the addresses, validate, then fetch the
// errors by index.
void DriverDll::CompoundClear()
{
    if (auto f = Entry<ld_CompoundClear_t>(kCompoundClear))
        f(m_handle);
}

// entry and object are handed on without being read or freed here. GetCompoundValidationError
// gives back such a pair, so what they point to has to live as long as the caller means to use it.
void DriverDll::CompoundAddIO(const std::string& address, void* entry, void* object)
{
    if (auto f = Entry<ld_CompoundAddIO_t>(kCompoundAddIO))
        f(m_handle, std::string(StationPrefix::Strip(address)).c_str(), entry, object);
}

bool DriverDll::CompoundValidate()
{
    auto f = Entry<ld_CompoundValidate_t>(kCompoundValidate);
    return f && f(m_handle);
}

std::uint16_t DriverDll::GetNCompoundValidateErrors()
{
    auto f = Entry<ld_GetNCompoundValidateErrors_t>(kGetNCompoundValidateErrors);
    return f ? f(m_handle) : 0;
}

// address comes back as the driver wrote it, without the prefix that CompoundAddIO took off. The
// numbers and pointers are written directly and count after true alone.
bool DriverDll::GetCompoundValidationError(std::uint16_t index, std::uint16_t& code, std::string& message,
                                           std::string& address, void*& entry, void*& object)
{
    TextBuffer messageText, addressText;
    auto f = Entry<ld_GetCompoundValidationError_t>(kGetCompoundValidationError);
    if (!f || !f(m_handle, index, &code, messageText.Ptr(), kTextCapacity, addressText.Ptr(), kTextCapacity,
                 &entry, &object))
        return false;
    message = messageText.Str();
    address = addressText.Str();
    return true;
}

bool DriverDll::Configure()
{
    auto f = Entry<ld_Configure_t>(kConfigure);
    if (!f)
        return false;
    const std::uint16_t ids[] = {0, 1, 2};
    // Kept in a named variable because names holds a pointer into it until the driver call is
    // over. ids and names run in parallel: 0 goes with this text, 1 with RS232 and 2 with RS422.
    const std::string none = LoadResString(kIdsPortNone);
    const char* const names[] = {none.c_str(), "RS232", "RS422"};
    return f(m_handle, 3, ids, names);
}

void DriverDll::SetDefaultConfiguration()
{
    if (auto f = Entry<ld_SetDefaultConfiguration_t>(kSetDefaultConfiguration))
        f(m_handle);
}

// ConfigStringList::ReadFromDriver uses this as the bound for GetConfigurationString, whose
// indexes start at 0; the 0 for a driver that cannot be asked gives an empty list.
std::uint16_t DriverDll::GetNoOfConfigurationStrings()
{
    auto f = Entry<ld_GetNoOfConfigurationStrings_t>(kGetNoOfConfigurationStrings);
    return f ? f(m_handle) : 0;
}

bool DriverDll::GetConfigurationString(std::uint16_t index, std::string& name, std::string& value)
{
    TextBuffer nameText, valueText;
    auto f = Entry<ld_GetConfigurationString_t>(kGetConfigurationString);
    if (!f || !f(m_handle, index, nameText.Ptr(), kTextCapacity, valueText.Ptr(), kTextCapacity))
        return false;
    name = nameText.Str();
    value = valueText.Str();
    return true;
}

// Begins the transaction that SetConfigurationString fills and EndConfigurationStrings closes;
// ConfigStringList::ApplyToDriver calls them in this order. None of the three tells the caller
// about a failure.
void DriverDll::StartConfigurationStrings()
{
    if (auto f = Entry<ld_StartConfigurationStrings_t>(kStartConfigurationStrings))
        f(m_handle);
}

void DriverDll::SetConfigurationString(const std::string& name, const std::string& value)
{
    if (auto f = Entry<ld_SetConfigurationString_t>(kSetConfigurationString))
        f(m_handle, name.c_str(), value.c_str());
}

void DriverDll::EndConfigurationStrings()
{
    if (auto f = Entry<ld_EndConfigurationStrings_t>(kEndConfigurationStrings))
        f(m_handle);
}

// Asks for the length first, because this text is not bound to the 255 characters of TextBuffer.
// The length is a signed 16-bit number, so it reaches 32767 at most, and a negative one is taken
// as a refusal.
bool DriverDll::GetConfigurationTransactionString(std::string& text)
{
    auto length = Entry<ld_GetConfigurationTransactionStringLen_t>(kGetConfigurationTransactionStringLen);
    auto get = Entry<ld_GetConfigurationTransactionString_t>(kGetConfigurationTransactionString);
    if (!length || !get)
        return false;
    const std::int16_t size = length(m_handle);
    if (size < 0)
        return false;
    // Here the capacity passed includes the terminator: a length of 300 gives a buffer of 301
    // bytes and a capacity of 301.
    std::string buffer(std::size_t(size) + 1, '\0');
    if (!get(m_handle, buffer.data(), int(buffer.size())))
        return false;
    // The last byte is forced to zero, and assigning through c_str cuts the text at its first
    // zero, so a driver that wrote less than it announced leaves no padding.
    buffer.back() = '\0';
    text = buffer.c_str();
    return true;
}

bool DriverDll::SetConfigurationTransactionString(const std::string& text)
{
    auto f = Entry<ld_SetConfigurationTransactionString_t>(kSetConfigurationTransactionString);
    return f && f(m_handle, text.c_str());
}

// The driver writes the five settings straight into defaults, so they count after true alone.
bool DriverDll::GetDefaultSerialCommPar(SerialDefaults& defaults)
{
    auto f = Entry<ld_GetDefaultSerialCommPar_t>(kGetDefaultSerialCommPar);
    return f && f(m_handle, &defaults.interfaceCode, &defaults.baudrate, &defaults.dataBits, &defaults.stopBits,
                  &defaults.parity);
}

bool DriverDll::BWC_GetPLCPortParameters(std::uint32_t& station, std::uint32_t& thisNode)
{
    auto f = Entry<ld_BWC_GetPLCPortParameters_t>(kBWC_GetPLCPortParameters);
    return f && f(m_handle, &station, &thisNode);
}

bool DriverDll::BWC_SetPLCPortParameters(std::uint32_t station, std::uint32_t thisNode)
{
    auto f = Entry<ld_BWC_SetPLCPortParameters_t>(kBWC_SetPLCPortParameters);
    return f && f(m_handle, station, thisNode);
}

// Takes one byte for each part: 0x00020A03 gives "2.10.3", and 0x00020500 gives "2.05", since a
// zero revision is left out. The top byte is ignored, so 0x01020500 gives "2.05" as well.
std::string FormatDriverVersion(std::uint32_t version)
{
    const unsigned major = version >> 16 & 0xFF;
    const unsigned minor = version >> 8 & 0xFF;
    const unsigned revision = version & 0xFF;
    // The longest text, "255.255.255", has 11 characters and fits with its terminator.
    char text[32];
    if (revision)
        std::snprintf(text, sizeof text, "%u.%02u.%u", major, minor, revision);
    else
        std::snprintf(text, sizeof text, "%u.%02u", major, minor);
    return text;
}
