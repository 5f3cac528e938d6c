// The C interface of a table-driven driver plug-in: each export finds the instance of its handle
// and answers from the plug-in's table.

#include "driverlibs/ConfigureDialog.h"
#include "driverlibs/TableDriver.h"

#include "drivers/DriverInterface.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

using driverkit::NameDef;
using driverkit::TableDriver;

namespace {

// ld_Init accepts exactly this version, with no range or fallback, and reports the same number
// back to the caller.
constexpr std::uint16_t kInterfaceVersion = 4096;

// Owns the open driver instances by handle. ld_Init adds an entry and ld_Exit removes it; the
// other exports reach an instance through Find.
std::map<LdHandle, std::unique_ptr<TableDriver>>& Instances()
{
    // A function-local static is built on the first call, so it does not depend on the order in
    // which the library's globals are initialised.
    static std::map<LdHandle, std::unique_ptr<TableDriver>> instances;
    return instances;
}

// Gives a borrowed pointer that is good until ld_Exit is called for the handle. An unknown or
// closed handle gives null, which the exports turn into their failure answer.
TableDriver* Find(LdHandle handle)
{
    auto it = Instances().find(handle);
    return it == Instances().end() ? nullptr : it->second.get();
}

// Copies text into a caller's buffer of capacity characters, cut and always terminated.
LdStatus Put(std::string_view text, char* buffer, int capacity)
{
    // The capacity includes the terminator, so a capacity of 0 leaves no room even for an empty
    // text and counts as a failure.
    if (!buffer || capacity <= 0)
        return 0;
    // One character is kept back for the terminator: "FLOAT" with capacity 4 arrives as "FLO". The
    // status is still 1, so a caller cannot tell from it that the text was cut.
    const std::size_t length = std::min(text.size(), std::size_t(capacity - 1));
    text.copy(buffer, length);
    buffer[length] = '\0';
    return 1;
}

// A missing text answers 0 and leaves the caller's buffer as it was, unlike an empty text, which
// is written and answers 1.
LdStatus PutOptional(const std::optional<std::string>& text, char* buffer, int capacity)
{
    return text ? Put(*text, buffer, capacity) : 0;
}

// Shared end of the name searches: a null entry means nothing was found, and neither buffer is
// touched.
LdStatus PutName(const NameDef* entry, char* address, int addressCapacity, char* name, int nameCapacity)
{
    if (!entry)
        return 0;
    // The single & is deliberate in effect: both calls run, so the name is still filled in when
    // the address buffer is unusable. The result is 1 only when both succeed. Other exports that
    // return two texts join them the same way.
    return Put(entry->address, address, addressCapacity) & Put(entry->name, name, nameCapacity);
}

// Common body of the exports made by HMI_NAME_WALK. The handle is the only thing that ties one
// call to the next, so the position in the name list is the driver instance's business; byName
// picks the ordering and step the movement.
LdStatus Walk(LdHandle handle, bool byName, TableDriver::Step step, char* address, int addressCapacity,
              char* name, int nameCapacity)
{
    TableDriver* driver = Find(handle);
    return driver ? PutName(driver->Walk(byName, step), address, addressCapacity, name, nameCapacity) : 0;
}

// Finds a protocol's index by its stored name or, with byDisplay, by the text the user sees. The
// output is written only on success, so a caller's earlier value survives a failed search.
LdStatus FindProtocolBy(LdHandle handle, const char* text, uint16_t* protocol, bool byDisplay)
{
    TableDriver* driver = Find(handle);
    // The null tests stand in front of the call, so the driver is not asked when the handle, the
    // text or the output is missing; that case then looks like a name that was not found.
    std::optional<uint16_t> found = driver && text && protocol ? driver->FindProtocol(text, byDisplay) : std::nullopt;
    if (!found)
        return 0;
    *protocol = *found;
    return 1;
}

// The model counterpart of FindProtocolBy. A model index has meaning only within its protocol, so
// the protocol's index has to be given as well.
LdStatus FindModelBy(LdHandle handle, uint16_t protocol, const char* text, uint16_t* model, bool byDisplay)
{
    TableDriver* driver = Find(handle);
    std::optional<uint16_t> found = driver && text && model ? driver->FindModel(protocol, text, byDisplay)
                                                            : std::nullopt;
    if (!found)
        return 0;
    *model = *found;
    return 1;
}

// Copies one piece of a driver program, so that a caller can fetch it in chunks. A piece that
// reaches past the end is refused whole and not shortened: with a 1000-byte image, offset 768 and
// size 256 fail, because only 232 bytes are left.
LdStatus CopyImage(const std::vector<uint8_t>& image, uint8_t* buffer, uint32_t offset, uint32_t size)
{
    // The size is compared with the remaining bytes because offset + size could wrap in 32 bits:
    // 90 + 0xFFFFFFFF gives 89, which would pass for a 100-byte image. The offset must be tested
    // first, or the subtraction itself would wrap. An offset exactly at the end is accepted with
    // size 0.
    if (!buffer || offset > image.size() || size > image.size() - offset)
        return 0;
    std::copy_n(image.begin() + offset, size, buffer);
    return 1;
}

// Answers whether the address is of the wanted sort. An address that does not parse is neither
// digital nor analog, so both questions get 0 and one answer must not be derived by negating the
// other.
LdStatus Classify(LdHandle handle, const char* address, bool digital)
{
    TableDriver* driver = Find(handle);
    std::optional<driverkit::Address> parsed = driver && address ? driver->Parse(address) : std::nullopt;
    return parsed && driver->IsBitType(*parsed) == digital ? 1 : 0;
}

} // namespace

extern "C" {

LD_EXPORT LdHandle ld_Init(uint16_t interfaceVersion, uint16_t* word1, uint16_t* word2)
{
    // Counts up from 1 and is not wound back by ld_Exit, so a closed handle does not come to mean
    // a later instance, and 0 stays free as the failure answer.
    static LdHandle next = 1;
    const driverkit::DriverTable& table = driverkit::ThisDriverTable();
    // A driver without protocols cannot serve any controller.
    if (interfaceVersion != kInterfaceVersion || table.protocols.empty())
        return 0;
    const LdHandle handle = next++;
    // Each successful call makes a separate instance over the same table, so selection, language
    // and configuration set through one handle do not show through another.
    Instances().emplace(handle, std::make_unique<TableDriver>(table));
    if (word1)
        *word1 = kInterfaceVersion;
    // The count is taken after the insertion, so it includes the new instance: the first open
    // handle reports 1. Both output words may be null.
    if (word2)
        *word2 = uint16_t(Instances().size());
    return handle;
}

LD_EXPORT void ld_Exit(LdHandle handle)
{
    // Erasing the entry destroys the driver object with all its settings. An unknown handle, or a
    // second call for the same one, removes nothing.
    Instances().erase(handle);
}

// An unknown handle answers 0, which cannot be told apart from a table without any flags.
LD_EXPORT uint32_t ld_GetAppFlags(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? driver->Table().appFlags : 0;
}

LD_EXPORT LdStatus ld_GetLastError(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? driver->LastError() : 0;
}

// Reads the text from the instance, so it must be fetched before ld_Exit; a closed handle has no
// error text to give.
LD_EXPORT LdStatus ld_GetLastErrorText(LdHandle handle, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver ? Put(driver->LastErrorText(), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_GetVendor(LdHandle handle, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver ? Put(driver->Table().vendor, text, capacity) : 0;
}

LD_EXPORT LdStatus ld_GetBrandName(LdHandle handle, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver ? Put(driver->Table().brandName, text, capacity) : 0;
}

LD_EXPORT LdStatus ld_GetInterfaceVersions(LdHandle handle, uint16_t* v1, uint16_t* v2, uint16_t* v3,
                                           uint16_t* v4)
{
    TableDriver* driver = Find(handle);
    // All four outputs are required; if one is null, none is written.
    if (!driver || !v1 || !v2 || !v3 || !v4)
        return 0;
    const auto& ranges = driver->Table().interfaceRanges;
    *v1 = ranges[0];
    *v2 = ranges[1];
    *v3 = ranges[2];
    *v4 = ranges[3];
    return 1;
}

// The code comes from the selected protocol, so it can change after ld_SelectPLCModel, while
// version and description belong to the whole driver.
LD_EXPORT LdStatus ld_GetDriverInfo(LdHandle handle, char* text, int capacity, uint32_t* version, uint32_t* code)
{
    TableDriver* driver = Find(handle);
    // The two numbers are written before the text is copied, so they are filled in even when the
    // text buffer is missing and the status is 0.
    if (!driver || !version || !code)
        return 0;
    *version = driver->Table().version;
    *code = driver->SelectedProtocol().driverCode;
    return Put(driver->Table().description, text, capacity);
}

LD_EXPORT LdStatus ld_SetLanguage(LdHandle handle, uint16_t language)
{
    TableDriver* driver = Find(handle);
    if (!driver)
        return 0;
    // Stored as given, with no check against a list of languages; ld_GetLanguage returns it
    // unchanged.
    driver->language = language;
    return 1;
}

LD_EXPORT uint16_t ld_GetLanguage(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? driver->language : 0;
}

LD_EXPORT uint16_t ld_GetNoOfProtocols(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? uint16_t(driver->Table().protocols.size()) : 0;
}

LD_EXPORT LdStatus ld_GetProtocol(LdHandle handle, uint16_t protocol, char* display, int displayCapacity,
                                  char* name, int nameCapacity)
{
    TableDriver* driver = Find(handle);
    // Indexes run from 0 and are unsigned, so one comparison with the count covers the whole
    // range. With two protocols, 0 and 1 pass and 2 fails.
    if (!driver || protocol >= driver->Table().protocols.size())
        return 0;
    const driverkit::ProtocolDef& def = driver->Table().protocols[protocol];
    return Put(def.display, display, displayCapacity) & Put(def.name, name, nameCapacity);
}

LD_EXPORT LdStatus ld_FindProtocol(LdHandle handle, const char* name, uint16_t* protocol)
{
    return FindProtocolBy(handle, name, protocol, false);
}

LD_EXPORT LdStatus ld_FindProtocolUI(LdHandle handle, const char* display, uint16_t* protocol)
{
    return FindProtocolBy(handle, display, protocol, true);
}

// An unknown handle and a protocol index out of range both count as having no models.
// ld_GetPLCModel relies on that for its own checks.
LD_EXPORT uint16_t ld_GetNoOfPLCModels(LdHandle handle, uint16_t protocol)
{
    TableDriver* driver = Find(handle);
    if (!driver || protocol >= driver->Table().protocols.size())
        return 0;
    return uint16_t(driver->Table().protocols[protocol].models.size());
}

LD_EXPORT LdStatus ld_GetPLCModel(LdHandle handle, uint16_t protocol, uint16_t model, char* display,
                                  int displayCapacity, char* name, int nameCapacity)
{
    // This one comparison also covers a bad handle and a bad protocol, since the count is then 0
    // and no index is below 0. That is why the line below may use the result of Find and the
    // protocol index without testing them again.
    if (model >= ld_GetNoOfPLCModels(handle, protocol))
        return 0;
    const driverkit::ModelDef& def = Find(handle)->Table().protocols[protocol].models[model];
    return Put(def.display, display, displayCapacity) & Put(def.name, name, nameCapacity);
}

LD_EXPORT LdStatus ld_FindPLCModel(LdHandle handle, uint16_t protocol, const char* name, uint16_t* model)
{
    return FindModelBy(handle, protocol, name, model, false);
}

LD_EXPORT LdStatus ld_FindPLCModelUI(LdHandle handle, uint16_t protocol, const char* display, uint16_t* model)
{
    return FindModelBy(handle, protocol, display, model, true);
}

// Takes names, not the indexes of the get and find functions. The selection stays in the instance
// and decides what ld_GetDriverInfo, ld_GetSelectedPLCModel and ld_GetDefaultSerialCommPar answer
// afterwards.
LD_EXPORT LdStatus ld_SelectPLCModel(LdHandle handle, const char* protocol, const char* model)
{
    TableDriver* driver = Find(handle);
    return driver && protocol && model && driver->Select(protocol, model) ? 1 : 0;
}

LD_EXPORT LdStatus ld_GetSelectedPLCModel(LdHandle handle, char* protocol, int protocolCapacity, char* model,
                                          int modelCapacity)
{
    TableDriver* driver = Find(handle);
    if (!driver)
        return 0;
    return Put(driver->SelectedProtocol().name, protocol, protocolCapacity) &
           Put(driver->SelectedModel().name, model, modelCapacity);
}

LD_EXPORT LdStatus ld_IsFunctionSupported(LdHandle handle, uint16_t function)
{
    TableDriver* driver = Find(handle);
    return driver && driver->IsFunctionSupported(function) ? 1 : 0;
}

// A function the driver has works on every port role; so does the controller link itself (kind 5),
// which every driver has.
LD_EXPORT LdStatus ld_IsFunctionValidOnPort(LdHandle handle, uint16_t function, uint16_t /*port*/)
{
    constexpr uint16_t kControllerLink = 5;
    // The controller link is answered without looking at the function bits, but it still needs a
    // live handle. The port plays no part in either case.
    return function == kControllerLink ? (Find(handle) ? 1 : 0) : ld_IsFunctionSupported(handle, function);
}

// resource: the free ports as bits (bit n = port id n); data: null. The driver can run when the port
// its configuration names is free, or when it needs no port.
LD_EXPORT LdStatus ld_CanRunWithResources(LdHandle handle, uint16_t count, const void* data)
{
    TableDriver* driver = Find(handle);
    // A null list is accepted as long as the count is 0.
    if (!driver || (count && !data))
        return 0;
    const uint16_t port = driver->ConfiguredPort();
    const auto* codes = static_cast<const uint16_t*>(data);
    // The data is read as count 16-bit port ids and searched for the configured port. With port 2
    // configured, the list {1, 2} answers 1 and {1, 3} answers 0. Port 0 stands for no port and
    // passes with any list, even an empty one.
    return port == 0 || std::find(codes, codes + count, port) != codes + count ? 1 : 0;
}

LD_EXPORT LdStatus ld_IsResourceUsed(LdHandle handle, uint16_t resource)
{
    TableDriver* driver = Find(handle);
    // Resource 0 is excluded because a configured port of 0 means that no port is needed; without
    // the test such a driver would claim resource 0 as its own.
    return driver && resource != 0 && driver->ConfiguredPort() == resource ? 1 : 0;
}

// The shipped drivers behave the same for the oldest terminal models.
LD_EXPORT void ld_BWC_TerminalSupportsPreset(LdHandle /*handle*/, uint16_t /*preset*/)
{
}

// A 1 also proves that the handle is live and the terminal name is not null. The two ForTerminal
// exports build on this and use Find without a test of their own.
LD_EXPORT int16_t ld_GetDriverSupportsTerminal(LdHandle handle, const char* terminal)
{
    TableDriver* driver = Find(handle);
    return driver && terminal && driver->SupportsTerminal(terminal) ? 1 : 0;
}

LD_EXPORT uint32_t ld_GetDriverBinarySize(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? driver->Table().binarySize : 0;
}

// The image is requested again for each call and the wanted piece is cut from it, so no read
// position is kept: the caller moves the offset on, and pieces may be fetched in any order.
LD_EXPORT LdStatus ld_GetDriverBinary(LdHandle handle, uint8_t* buffer, uint32_t offset, uint32_t size)
{
    TableDriver* driver = Find(handle);
    return driver ? CopyImage(driverkit::DriverImage(driver->Table(), ""), buffer, offset, size) : 0;
}

LD_EXPORT uint32_t ld_GetDriverBinarySizeForTerminal(LdHandle handle, const char* terminal)
{
    // The size is the table's single value and does not vary by terminal; the name only decides
    // between that size and 0.
    return ld_GetDriverSupportsTerminal(handle, terminal) == 1 ? Find(handle)->Table().binarySize : 0;
}

LD_EXPORT LdStatus ld_GetDriverBinaryForTerminal(LdHandle handle, const char* terminal, uint8_t* buffer,
                                                 uint32_t offset, uint32_t size)
{
    // An unsupported terminal is refused before an image is requested for it.
    if (ld_GetDriverSupportsTerminal(handle, terminal) != 1)
        return 0;
    return CopyImage(driverkit::DriverImage(Find(handle)->Table(), terminal), buffer, offset, size);
}

// An address is valid exactly when Parse accepts it. The other exports that take an address apart
// use the same parser, so they agree with this answer.
LD_EXPORT LdStatus ld_ValidateIO(LdHandle handle, const char* address)
{
    TableDriver* driver = Find(handle);
    return driver && address && driver->Parse(address) ? 1 : 0;
}

// Answers 0 when the driver has no conventional form to offer, for example for a device whose
// table entry carries no class in that notation.
LD_EXPORT LdStatus ld_IOToConvNotation(LdHandle handle, const char* address, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver && address ? PutOptional(driver->ToConventional(address), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_IOFromConvNotation(LdHandle handle, const char* conventional, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver && conventional ? PutOptional(driver->FromConventional(conventional), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_SubtractIO(LdHandle handle, const char* address1, const char* address2, uint32_t* distance)
{
    TableDriver* driver = Find(handle);
    // Tested apart from the other arguments because the distance is written on failure too.
    if (!distance)
        return 0;
    // When the handle or an address is missing, or the driver finds no distance, the caller gets
    // 0xFFFFFFFF together with status 0. The status is what tells a failure.
    std::optional<uint32_t> result = driver && address1 && address2 ? driver->Subtract(address1, address2)
                                                                     : std::nullopt;
    *distance = result.value_or(0xFFFFFFFFu);
    return result ? 1 : 0;
}

// The offset is signed, so the same call steps forwards and backwards. A step for which the driver
// gives no address answers 0 and leaves the text buffer alone.
LD_EXPORT LdStatus ld_AddIO(LdHandle handle, const char* address, int32_t offset, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver && address ? PutOptional(driver->Add(address, offset), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_CmpIO(LdHandle handle, const char* address1, const char* address2, int16_t* result)
{
    TableDriver* driver = Find(handle);
    // The order itself may be 0 for equal addresses, so it travels in the output and the status
    // tells only whether the comparison was possible.
    std::optional<int> order = driver && address1 && address2 && result ? driver->Compare(address1, address2)
                                                                          : std::nullopt;
    if (!order)
        return 0;
    *result = int16_t(*order);
    return 1;
}

LD_EXPORT LdStatus ld_IsDatatypeSupported(LdHandle handle, const char* address, uint32_t dataType)
{
    TableDriver* driver = Find(handle);
    return driver && address && driver->IsTypeSupported(address, dataType) ? 1 : 0;
}

LD_EXPORT LdStatus ld_GetDatatypeString(LdHandle handle, uint32_t dataType, char* name, int nameCapacity,
                                        char* display, int displayCapacity, uint16_t* order)
{
    TableDriver* driver = Find(handle);
    const driverkit::DataTypeDef* type = driverkit::FindDataType(dataType);
    // Being in the common type table is not enough: the driver must also offer the type, so one
    // code can succeed in one plug-in and fail in another.
    if (!driver || !type || !driver->IsOffered(dataType))
        return 0;
    // The order is optional. It is the entry's index in the common table, got by pointer
    // subtraction, which works because FindDataType returns a pointer into the very array that
    // AllDataTypes exposes. INT16 is the second entry and gives 1, FLOAT gives 4.
    if (order) {
        auto types = driverkit::AllDataTypes();
        *order = uint16_t(type - types.data());
    }
    return Put(type->name, name, nameCapacity) & Put(type->display, display, displayCapacity);
}

LD_EXPORT LdStatus ld_GetDefaultDatatype(LdHandle handle, const char* address, uint32_t* dataType)
{
    TableDriver* driver = Find(handle);
    // The output pointer is part of the condition, so one test of the parsed address covers the
    // handle and both pointers as well.
    std::optional<driverkit::Address> parsed = driver && address && dataType ? driver->Parse(address)
                                                                             : std::nullopt;
    if (!parsed)
        return 0;
    *dataType = driver->DefaultType(*parsed);
    return 1;
}

// Describes a type with its raw range and a neutral scaling: gain 1 and offset 0, so low and high
// equal the raw limits. BCD16, for example, gives 16 bits, 0 to 9999, 4 positions and no decimals;
// a floating-point type gets 2 decimals.
LD_EXPORT LdStatus ld_GetDatatypeInfo(LdHandle handle, uint32_t dataType, uint16_t* kind, uint32_t* bits,
                                      double* rawMin, double* rawMax, double* low, double* high, double* gain,
                                      double* offset, uint16_t* positions, uint16_t* decimals)
{
    TableDriver* driver = Find(handle);
    const driverkit::DataTypeDef* type = driverkit::FindDataType(dataType);
    // All ten outputs are required, and they are checked before the first is written, so a refused
    // call leaves them untouched.
    if (!driver || !type || !driver->IsOffered(dataType) || !kind || !bits || !rawMin || !rawMax || !low ||
        !high || !gain || !offset || !positions || !decimals)
        return 0;
    *kind = type->kind;
    *bits = type->bits;
    *rawMin = *low = type->rawMin;
    *rawMax = *high = type->rawMax;
    *gain = 1.0;
    *offset = 0.0;
    *positions = type->positions;
    *decimals = type->kind == LD_KIND_FLOAT ? 2 : 0;
    return 1;
}

LD_EXPORT LdStatus ld_IsDigital(LdHandle handle, const char* address)
{
    return Classify(handle, address, true);
}

LD_EXPORT LdStatus ld_IsAnalog(LdHandle handle, const char* address)
{
    return Classify(handle, address, false);
}

// Gives the number base in which the device number is written, taken from the device entry the
// parser matched. 0 is not a possible base and so marks an address that does not parse.
LD_EXPORT uint16_t ld_AddressBase(LdHandle handle, const char* address)
{
    TableDriver* driver = Find(handle);
    std::optional<driverkit::Address> parsed = driver && address ? driver->Parse(address) : std::nullopt;
    return parsed ? driver->Table().devices[parsed->device].base : 0;
}

LD_EXPORT uint16_t ld_MaxLenAddress(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? driver->MaxAddressLength() : 0;
}

// Splits an address into base text, type and index, the three parts that ld_BuildIO takes to make
// an address again.
LD_EXPORT LdStatus ld_SplitIO(LdHandle handle, const char* address, char* base, int capacity, uint32_t* dataType,
                              uint16_t* index)
{
    TableDriver* driver = Find(handle);
    std::optional<driverkit::Address> parsed = driver && address && dataType && index ? driver->Parse(address)
                                                                                      : std::nullopt;
    if (!parsed)
        return 0;
    *dataType = driver->EffectiveType(*parsed);
    *index = parsed->index;
    // A copy is stripped of index and type so that the formatted text holds the base alone. The
    // type and index have already been handed over from the parsed address, which stays as it was.
    driverkit::Address plain = *parsed;
    plain.index = 0;
    plain.type = 0;
    return Put(driver->Format(plain), base, capacity);
}

LD_EXPORT LdStatus ld_BuildIO(LdHandle handle, const char* base, uint32_t dataType, uint16_t index, char* text,
                              int capacity)
{
    TableDriver* driver = Find(handle);
    // The base is given to Build as text, so it is the driver that decides whether base, type and
    // index fit together; a refusal comes back as 0 with the text buffer unchanged.
    return driver && base ? PutOptional(driver->Build(base, dataType, index), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_IOEntry(LdHandle handle, const char* address, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    std::optional<driverkit::Address> parsed = driver && address ? driver->Parse(address) : std::nullopt;
    // The description is made from the parsed address, not from the caller's text, so only an
    // address that parses can have one.
    return parsed ? Put(driver->Describe(*parsed), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_GetDefaultClockIO(LdHandle handle, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    // A null clock address in the table means that the driver has no default to offer, which
    // answers 0.
    return driver && driver->Table().clockAddress ? Put(driver->Table().clockAddress, text, capacity) : 0;
}

// Depends on whether the instance has names at the moment, unlike ld_SupportsOrlanIONaming, which
// reports a fixed property of the table.
LD_EXPORT LdStatus ld_ION_IsIONamingEnabled(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver && driver->HasNames() ? 1 : 0;
}

// Gives the address exactly as the name entry holds it; it is not parsed or reformatted on the
// way.
LD_EXPORT LdStatus ld_ION_NameToIO(LdHandle handle, const char* name, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    const NameDef* entry = driver && name ? driver->FindName(name) : nullptr;
    return entry ? Put(entry->address, text, capacity) : 0;
}

LD_EXPORT LdStatus ld_ION_IOToName(LdHandle handle, const char* address, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    const NameDef* entry = driver && address ? driver->FindAddress(address) : nullptr;
    return entry ? Put(entry->name, text, capacity) : 0;
}

// Searches by address as ld_ION_IOToName does, and differs only in the field of the entry it
// returns.
LD_EXPORT LdStatus ld_ION_IOToComment(LdHandle handle, const char* address, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    const NameDef* entry = driver && address ? driver->FindAddress(address) : nullptr;
    return entry ? Put(entry->comment, text, capacity) : 0;
}

LD_EXPORT LdStatus ld_ION_NameGetDatatype(LdHandle handle, const char* name, uint32_t* dataType)
{
    TableDriver* driver = Find(handle);
    const NameDef* entry = driver && name && dataType ? driver->FindName(name) : nullptr;
    // The name leads to an address and the address to its type. A known name whose address the
    // parser rejects therefore answers 0, just like an unknown name.
    std::optional<driverkit::Address> parsed = entry ? driver->Parse(entry->address) : std::nullopt;
    if (!parsed)
        return 0;
    *dataType = driver->EffectiveType(*parsed);
    return 1;
}

// Starts a search from a key in address order; ld_ION_NameFindGE is its twin in name order. Both
// return the address and the name of the entry found, whichever of them was searched.
LD_EXPORT LdStatus ld_ION_IOFindGE(LdHandle handle, const char* key, char* address, int addressCapacity,
                                   char* name, int nameCapacity)
{
    TableDriver* driver = Find(handle);
    return driver && key ? PutName(driver->FindFrom(false, key), address, addressCapacity, name, nameCapacity) : 0;
}

LD_EXPORT LdStatus ld_ION_NameFindGE(LdHandle handle, const char* key, char* address, int addressCapacity,
                                     char* name, int nameCapacity)
{
    TableDriver* driver = Find(handle);
    return driver && key ? PutName(driver->FindFrom(true, key), address, addressCapacity, name, nameCapacity) : 0;
}

// Makes one export per ordering and movement, so that their signatures cannot drift apart. The
// step argument is put in as the enumerator after TableDriver::Step::, so it must be spelled
// exactly like one, such as First or Current.
#define HMI_NAME_WALK(exportName, byName, step)                                                              \
    LD_EXPORT LdStatus exportName(LdHandle handle, char* address, int addressCapacity, char* name,         \
                                  int nameCapacity)                                                        \
    {                                                                                                      \
        return Walk(handle, byName, TableDriver::Step::step, address, addressCapacity, name, nameCapacity); \
    }
// Ten exports, the same five movements for each ordering: false walks by address and true by name.
HMI_NAME_WALK(ld_ION_IOFindFirst, false, First)
HMI_NAME_WALK(ld_ION_IOFindNext, false, Next)
HMI_NAME_WALK(ld_ION_IOFindPrev, false, Prev)
HMI_NAME_WALK(ld_ION_IOFindLast, false, Last)
HMI_NAME_WALK(ld_ION_IOFindCurr, false, Current)
HMI_NAME_WALK(ld_ION_NameFindFirst, true, First)
HMI_NAME_WALK(ld_ION_NameFindNext, true, Next)
HMI_NAME_WALK(ld_ION_NameFindPrev, true, Prev)
HMI_NAME_WALK(ld_ION_NameFindLast, true, Last)
HMI_NAME_WALK(ld_ION_NameFindCurr, true, Current)
#undef HMI_NAME_WALK

LD_EXPORT LdStatus ld_NeedsCompoundValidate(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver && driver->Table().compoundValidate ? 1 : 0;
}

// Begins a compound check. The expected order is clear, add the addresses one by one, validate,
// and then read the errors by index; the collected entries live in the instance between these
// calls.
LD_EXPORT void ld_CompoundClear(LdHandle handle)
{
    if (TableDriver* driver = Find(handle))
        driver->CompoundClear();
}

LD_EXPORT void ld_CompoundAddIO(LdHandle handle, const char* address, void* entry, void* object)
{
    // A null address is dropped without notice, as the function has no status. The entry and
    // object pointers are only passed on; they let the caller recognise its own item when an error
    // is reported for it.
    if (TableDriver* driver = Find(handle); driver && address)
        driver->CompoundAdd(address, entry, object);
}

LD_EXPORT LdStatus ld_CompoundValidate(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    // An unknown handle answers 1 here, unlike in most exports: without a driver there is nothing
    // to object to the addresses. A 0 therefore means that a live driver refused the set.
    return !driver || driver->CompoundValidate() ? 1 : 0;
}

// The upper limit for the index of ld_GetCompoundValidationError, whose errors count from 0.
LD_EXPORT uint16_t ld_GetNCompoundValidateErrors(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? uint16_t(driver->CompoundErrors().size()) : 0;
}

LD_EXPORT LdStatus ld_GetCompoundValidationError(LdHandle handle, uint16_t error, uint16_t* code, char* message,
                                                 int messageCapacity, char* address, int addressCapacity,
                                                 void** entry, void** object)
{
    TableDriver* driver = Find(handle);
    // The code and the two pointers must have somewhere to go, or nothing is written. The text
    // buffers are judged later by Put, so if one of those is unusable, the code and pointers are
    // still filled in.
    if (!driver || error >= driver->CompoundErrors().size() || !code || !entry || !object)
        return 0;
    const TableDriver::CompoundError& found = driver->CompoundErrors()[error];
    *code = found.code;
    *entry = found.entry;
    *object = found.object;
    return Put(found.message, message, messageCapacity) & Put(found.address, address, addressCapacity);
}

LD_EXPORT LdStatus ld_Configure(LdHandle handle, uint16_t portCount, const uint16_t* portIds,
                                const char* const* portNames)
{
    TableDriver* driver = Find(handle);
    // The two arrays may be null only when the port count is 0; otherwise both are read in step,
    // one id and one name per port.
    if (!driver || (portCount && (!portIds || !portNames)))
        return 0;
    // The ports are copied into strings of their own for the dialog. A null name becomes an empty
    // text, because a std::string cannot be built from a null pointer.
    std::vector<driverkit::PortChoice> ports;
    for (uint16_t i = 0; i < portCount; ++i)
        ports.push_back({portIds[i], portNames[i] ? portNames[i] : ""});
    // A 0 here can mean that the user cancelled or that the process has no QApplication; the
    // configuration is unchanged in both cases.
    return driverkit::RunConfigureDialog(*driver, ports) ? 1 : 0;
}

LD_EXPORT void ld_SetDefaultConfiguration(LdHandle handle)
{
    if (TableDriver* driver = Find(handle))
        driver->SetDefaultConfiguration();
}

LD_EXPORT uint16_t ld_GetNoOfConfigurationStrings(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver ? uint16_t(driver->ConfigCount()) : 0;
}

LD_EXPORT LdStatus ld_GetConfigurationString(LdHandle handle, uint16_t index, char* name, int nameCapacity,
                                             char* value, int valueCapacity)
{
    TableDriver* driver = Find(handle);
    // The index is checked against ConfigCount, and the name and the current value are then taken
    // from the same position.
    if (!driver || index >= driver->ConfigCount())
        return 0;
    return Put(driver->Table().configs[index].name, name, nameCapacity) &
           Put(driver->ConfigValue(index), value, valueCapacity);
}

// Opens a change of the configuration. The strings are then set by name, and
// ld_EndConfigurationStrings closes the change; the driver's own dialog goes through the same
// three steps.
LD_EXPORT void ld_StartConfigurationStrings(LdHandle handle)
{
    if (TableDriver* driver = Find(handle))
        driver->StartConfiguration();
}

// Values are addressed by name, so the caller need not follow the table's order. There is no
// status: a null argument or an unknown handle is passed over in silence.
LD_EXPORT void ld_SetConfigurationString(LdHandle handle, const char* name, const char* value)
{
    if (TableDriver* driver = Find(handle); driver && name && value)
        driver->SetConfiguration(name, value);
}

LD_EXPORT void ld_EndConfigurationStrings(LdHandle handle)
{
    if (TableDriver* driver = Find(handle))
        driver->EndConfiguration();
}

LD_EXPORT int16_t ld_GetConfigurationTransactionStringLen(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    // The result is a signed 16-bit number, so the length is capped at 32767; an uncapped 40000
    // would come out as -25536. The terminator is not counted, so the buffer for the string must
    // be one character larger.
    return driver ? int16_t(std::min<std::size_t>(driver->TransactionString().size(), 0x7FFF)) : 0;
}

// Gives the whole configuration as one string, the form that ld_SetConfigurationTransactionString
// takes back. A buffer that is too small cuts the string and still answers 1, so the length should
// be asked for first.
LD_EXPORT LdStatus ld_GetConfigurationTransactionString(LdHandle handle, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver ? Put(driver->TransactionString(), text, capacity) : 0;
}

LD_EXPORT LdStatus ld_SetConfigurationTransactionString(LdHandle handle, const char* text)
{
    TableDriver* driver = Find(handle);
    return driver && text && driver->SetTransactionString(text) ? 1 : 0;
}

// Reports the line settings of the selected protocol, not of the driver as a whole, so the answer
// can change with ld_SelectPLCModel.
LD_EXPORT LdStatus ld_GetDefaultSerialCommPar(LdHandle handle, uint16_t* interfaceCode, uint32_t* baudrate,
                                              uint16_t* dataBits, uint16_t* stopBits, char* parity)
{
    TableDriver* driver = Find(handle);
    // All five outputs are required; otherwise none is written.
    if (!driver || !interfaceCode || !baudrate || !dataBits || !stopBits || !parity)
        return 0;
    const driverkit::ProtocolDef& protocol = driver->SelectedProtocol();
    *interfaceCode = protocol.interfaceCode;
    *baudrate = protocol.baudrate;
    *dataBits = protocol.dataBits;
    *stopBits = protocol.stopBits;
    *parity = protocol.parity;
    return 1;
}

LD_EXPORT LdStatus ld_BWC_GetPLCPortParameters(LdHandle handle, uint32_t* station, uint32_t* thisNode)
{
    TableDriver* driver = Find(handle);
    if (!driver || !station || !thisNode)
        return 0;
    *station = driver->station;
    *thisNode = driver->thisNode;
    return 1;
}

// Stores both numbers in the instance without a range check. ld_BWC_GetPLCPortParameters hands
// back the same two values.
LD_EXPORT LdStatus ld_BWC_SetPLCPortParameters(LdHandle handle, uint32_t station, uint32_t thisNode)
{
    TableDriver* driver = Find(handle);
    if (!driver)
        return 0;
    driver->station = station;
    driver->thisNode = thisNode;
    return 1;
}

LD_EXPORT LdStatus ld_BWC_GetOrlanIONaming(LdHandle handle, char* text, int capacity)
{
    TableDriver* driver = Find(handle);
    return driver ? Put(driver->orlanNaming, text, capacity) : 0;
}

// Keeps the text in the instance as it is, whether or not the table says that the driver supports
// this naming; a caller that cares asks ld_SupportsOrlanIONaming first. A null text is refused and
// the earlier one stays.
LD_EXPORT LdStatus ld_BWC_SetOrlanIONaming(LdHandle handle, const char* text)
{
    TableDriver* driver = Find(handle);
    if (!driver || !text)
        return 0;
    driver->orlanNaming = text;
    return 1;
}

LD_EXPORT LdStatus ld_SupportsOrlanIONaming(LdHandle handle)
{
    TableDriver* driver = Find(handle);
    return driver && driver->Table().orlanNaming ? 1 : 0;
}

// A fixed answer for all table-driven drivers; the handle is not looked at.
LD_EXPORT LdStatus ld_SupportsTewIONaming(LdHandle)
{
    return 0;
}

LD_EXPORT LdStatus ld_SupportsTagBridge(LdHandle)
{
    return 0;
}

// Every shipped driver has a program the terminal can load.
LD_EXPORT LdStatus ld_TerminalSupportsLoadableDrivers(LdHandle handle)
{
    return Find(handle) ? 1 : 0;
}

// Takes no handle and reads the plug-in's table directly, so it can be called before ld_Init.
// Either output may be null and is then skipped.
LD_EXPORT void hmi_GetFileVersion(uint32_t* first, uint32_t* second)
{
    const driverkit::DriverTable& table = driverkit::ThisDriverTable();
    if (first)
        *first = table.fileVersionFirst;
    if (second)
        *second = table.fileVersionSecond;
}

} // extern "C"

// The exports must keep the signatures of the interface header.
#define HMI_CHECK_EXPORT(name) static_assert(std::is_same_v<decltype(&name), name##_t>)
// These checks run at compile time and cost nothing in the library. The comparison is exact, so a
// changed parameter or return type stops the build instead of failing in a host that calls through
// the old function type. A new export needs its own line here.
HMI_CHECK_EXPORT(ld_Init);
HMI_CHECK_EXPORT(ld_Exit);
HMI_CHECK_EXPORT(ld_GetAppFlags);
HMI_CHECK_EXPORT(ld_GetLastError);
HMI_CHECK_EXPORT(ld_GetLastErrorText);
HMI_CHECK_EXPORT(ld_GetVendor);
HMI_CHECK_EXPORT(ld_GetBrandName);
HMI_CHECK_EXPORT(ld_GetInterfaceVersions);
HMI_CHECK_EXPORT(ld_GetDriverInfo);
HMI_CHECK_EXPORT(ld_SetLanguage);
HMI_CHECK_EXPORT(ld_GetLanguage);
HMI_CHECK_EXPORT(ld_GetNoOfProtocols);
HMI_CHECK_EXPORT(ld_GetProtocol);
HMI_CHECK_EXPORT(ld_FindProtocol);
HMI_CHECK_EXPORT(ld_FindProtocolUI);
HMI_CHECK_EXPORT(ld_GetNoOfPLCModels);
HMI_CHECK_EXPORT(ld_GetPLCModel);
HMI_CHECK_EXPORT(ld_FindPLCModel);
HMI_CHECK_EXPORT(ld_FindPLCModelUI);
HMI_CHECK_EXPORT(ld_SelectPLCModel);
HMI_CHECK_EXPORT(ld_GetSelectedPLCModel);
HMI_CHECK_EXPORT(ld_IsFunctionSupported);
HMI_CHECK_EXPORT(ld_IsFunctionValidOnPort);
HMI_CHECK_EXPORT(ld_CanRunWithResources);
HMI_CHECK_EXPORT(ld_IsResourceUsed);
HMI_CHECK_EXPORT(ld_BWC_TerminalSupportsPreset);
HMI_CHECK_EXPORT(ld_GetDriverSupportsTerminal);
HMI_CHECK_EXPORT(ld_GetDriverBinarySize);
HMI_CHECK_EXPORT(ld_GetDriverBinary);
HMI_CHECK_EXPORT(ld_GetDriverBinarySizeForTerminal);
HMI_CHECK_EXPORT(ld_GetDriverBinaryForTerminal);
HMI_CHECK_EXPORT(ld_ValidateIO);
HMI_CHECK_EXPORT(ld_IOToConvNotation);
HMI_CHECK_EXPORT(ld_IOFromConvNotation);
HMI_CHECK_EXPORT(ld_SubtractIO);
HMI_CHECK_EXPORT(ld_AddIO);
HMI_CHECK_EXPORT(ld_CmpIO);
HMI_CHECK_EXPORT(ld_IsDatatypeSupported);
HMI_CHECK_EXPORT(ld_GetDatatypeString);
HMI_CHECK_EXPORT(ld_GetDefaultDatatype);
HMI_CHECK_EXPORT(ld_GetDatatypeInfo);
HMI_CHECK_EXPORT(ld_IsDigital);
HMI_CHECK_EXPORT(ld_IsAnalog);
HMI_CHECK_EXPORT(ld_AddressBase);
HMI_CHECK_EXPORT(ld_MaxLenAddress);
HMI_CHECK_EXPORT(ld_SplitIO);
HMI_CHECK_EXPORT(ld_BuildIO);
HMI_CHECK_EXPORT(ld_IOEntry);
HMI_CHECK_EXPORT(ld_GetDefaultClockIO);
HMI_CHECK_EXPORT(ld_ION_IsIONamingEnabled);
HMI_CHECK_EXPORT(ld_ION_NameGetDatatype);
HMI_CHECK_EXPORT(ld_NeedsCompoundValidate);
HMI_CHECK_EXPORT(ld_CompoundClear);
HMI_CHECK_EXPORT(ld_CompoundAddIO);
HMI_CHECK_EXPORT(ld_CompoundValidate);
HMI_CHECK_EXPORT(ld_GetNCompoundValidateErrors);
HMI_CHECK_EXPORT(ld_GetCompoundValidationError);
HMI_CHECK_EXPORT(ld_Configure);
HMI_CHECK_EXPORT(ld_SetDefaultConfiguration);
HMI_CHECK_EXPORT(ld_GetNoOfConfigurationStrings);
HMI_CHECK_EXPORT(ld_GetConfigurationString);
HMI_CHECK_EXPORT(ld_StartConfigurationStrings);
HMI_CHECK_EXPORT(ld_SetConfigurationString);
HMI_CHECK_EXPORT(ld_EndConfigurationStrings);
HMI_CHECK_EXPORT(ld_GetConfigurationTransactionStringLen);
HMI_CHECK_EXPORT(ld_GetConfigurationTransactionString);
HMI_CHECK_EXPORT(ld_SetConfigurationTransactionString);
HMI_CHECK_EXPORT(ld_GetDefaultSerialCommPar);
HMI_CHECK_EXPORT(ld_BWC_GetPLCPortParameters);
HMI_CHECK_EXPORT(ld_BWC_SetPLCPortParameters);
HMI_CHECK_EXPORT(ld_BWC_GetOrlanIONaming);
HMI_CHECK_EXPORT(ld_BWC_SetOrlanIONaming);
HMI_CHECK_EXPORT(hmi_GetFileVersion);
// Exports with the same signature share one function type in the interface header, so the name
// does not follow the name_t pattern and the macro cannot be used. One export is checked for each
// shared type.
static_assert(std::is_same_v<decltype(&ld_ION_NameToIO), ld_ION_Lookup_t>);
static_assert(std::is_same_v<decltype(&ld_ION_IOFindGE), ld_ION_FindFrom_t>);
// One walk export is enough, since HMI_NAME_WALK gives all ten the same parameters.
static_assert(std::is_same_v<decltype(&ld_ION_IOFindNext), ld_ION_Walk_t>);
static_assert(std::is_same_v<decltype(&ld_SupportsOrlanIONaming), ld_Supports_t>);
