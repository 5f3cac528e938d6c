/*
 * Keeps a controller address, its symbolic name and a controller number together, and leaves the
 * meaning of the address to the driver of the resolved controller. New text goes through SetText,
 * which splits off a controller suffix, stores the address and has the name looked up. Changes to
 * one part of an address take it apart with SplitAddress and put it together with Rebuild, which
 * ends in the same look-up. GetController lies beneath nearly all of this and may rewrite the
 * stored controller number even when called from a const method.
 */
#include "core/DIOValue.h"

#include "core/Archive.h"
#include "core/ControllerAddressing.h"
#include "core/ModelQueries.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <optional>

namespace {

constexpr unsigned kIdController = 652;
constexpr unsigned kIdInternalVariables = 990;
constexpr unsigned kIdIO = 11250;
constexpr std::size_t kMaxNameLength = 255;  // the naming's name buffer
constexpr std::uint32_t kCannotTell = 0xFFFFFFFF;
constexpr std::uint32_t kLargestPlainDataType = 256;  // larger types need a driver in the terminal
constexpr std::uint32_t kBitDataTypes = 0x0E;

// GetRefusedDataTypes and its overrides return spans over these arrays; their static storage keeps
// the spans good after the call.
constexpr std::uint32_t kRefusedByKind[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000};
constexpr std::uint32_t kRefusedByAnaNum[] = {0x10000, 0x20000, 0x40000};
constexpr std::uint32_t kRefusedByAnaProp[] = {0x40000, 0x80000, 0x100000};
constexpr std::uint32_t kRefusedByNumTable[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 16, 32, 64,
                                                128,     256,     512,     2048,    8192,     16384};

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// A text that may end in "@<controller>": the address, and the controller the suffix chooses
// ("2", "8", any other character 1; none without a suffix).
struct AddressText
{
    // A view into the text that was split, good only while that text lives.
    std::string_view address;
    std::optional<std::uint32_t> controller;
};

AddressText SplitControllerSuffix(std::string_view text)
{
    // Only the first '@' and the one character after it count: "M100@2" gives "M100" and
    // controller 2. With nothing before or nothing after the '@', as in "@2" or "M100@", the whole
    // text stays the address and no controller is chosen.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= text.size())
        return {text, std::nullopt};
    const char choice = text[at + 1];
    return {text.substr(0, at), choice == '2' ? 2 : choice == '8' ? DIOValue::kInternalController : 1};
}

} // namespace

DIOValue& DIOValue::operator=(const DIOValue& other)
{
    // Going through Assign leaves the DDataField part alone, so the field keeps its own key when
    // it takes another's value.
    Assign(other);
    return *this;
}

void DIOValue::Assign(const DIOValue& other)
{
    m_address = other.m_address;
    m_name = other.m_name;
    m_controller = other.m_controller;
}

std::uint32_t DIOValue::GetController(bool raw) const
{
    if (m_controller != kDefaultController) {
        // Controller 1 is answered without asking for its driver, so GetDriver can still return
        // null and its callers must check.
        if (m_controller != 1 && !GetControllerDriver(m_controller))
            m_controller = 1;
        return m_controller;
    }
    if (raw)
        return kDefaultController;
    // Unlike the case above, a fallback to 1 is not stored here: the field stays at 0 and follows
    // the project's default at the next call.
    const unsigned controller = GetDefaultController();
    return controller == 1 || GetControllerDriver(controller) ? controller : 1;
}

ControllerAddressing* DIOValue::GetDriver() const
{
    return GetControllerDriver(GetController());
}

std::string DIOValue::FormatAddress(bool shortForm) const
{
    if (m_address.empty())
        return {};
    const std::uint32_t controller = GetController();
    // The number is the resolved one: a stored 0 with default controller 2 is written as "M100@2"
    // and, read back, is a fixed 2 and no longer the default.
    if (shortForm)
        return controller < 2 ? m_address : m_address + '@' + std::to_string(controller);
    if (controller == kInternalController)
        return LoadResString(kIdInternalVariables) + ": " + m_address;
    if (controller == 1 && !GetControllerDriver(2))
        return m_address;
    return LoadResString(kIdController) + std::to_string(controller) + ": " + m_address;
}

std::string DIOValue::GetListingText()
{
    const std::string longForm = FormatAddress(false);
    if (longForm.empty())
        return {};
    // Refreshes the name before it is listed, which is why this method is not const.
    LookUpName();
    std::string text = " (" + LoadResString(kIdIO) + ": " + longForm;
    if (!m_name.empty())
        text += ", " + m_name;
    return text + ")";
}

void DIOValue::LookUpName()
{
    const std::uint32_t controller = GetController();
    IONaming* naming = GetIONaming(controller);
    ControllerAddressing* driver = GetControllerDriver(controller);
    // With no naming or no driver to ask, the name stays as it was.
    if (!naming || !driver)
        return;
    // An empty address names nothing: new objects set their empty defaults without asking the driver.
    if (m_address.empty()) {
        m_name.clear();
        return;
    }
    std::string base;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    std::string name;
    // The split is made only for its verdict and its parts go unused. An address that the driver
    // cannot split, or that the naming does not know, loses its old name.
    if (driver->SplitIO(m_address, base, dataType, indexRegister) && naming->IOToName(m_address, name))
        m_name = name.substr(0, kMaxNameLength);
    else
        m_name.clear();
}

void DIOValue::SetAddressAndName(const std::string& address)
{
    m_address = address;
    // During a transfer the name is left alone, so it can still be that of the previous address.
    if (!IsTransferInProgress())
        LookUpName();
}

void DIOValue::SetText(std::string_view text)
{
    // Emptying an empty signal has nothing to look up: only a controller whose driver went away
    // settles on 1, as the look-up leaves it. New objects set their empty defaults by the thousand.
    if (text.empty() && m_address.empty() && m_name.empty()) {
        if (m_controller != kDefaultController && !IsTransferInProgress())
            GetController();
        return;
    }
    const AddressText parts = SplitControllerSuffix(text);
    // The controller has to change before the address is stored, because the look-up asks the
    // naming and driver of the controller set here. Without a suffix the controller stays.
    if (parts.controller)
        m_controller = *parts.controller;
    SetAddressAndName(std::string(parts.address));
}

bool DIOValue::SetFromTextFormValue(std::string_view value)
{
    if (value.empty())
        return true;
    // The reset must come before SetText, which changes the controller only for a suffix: over a
    // field on controller 2, "M100" ends on 1 and "M100@2" on 2.
    m_controller = 1;
    SetText(value);
    return true;
}

namespace {

// Calls use with the key of a signal's name: the field's key and the suffix, put together on the
// stack, as every signal field of every object writes and reads it.
template <typename Use>
bool WithNameKey(std::string_view key, const Use& use)
{
    constexpr std::string_view suffix = DIOValue::kNameKeySuffix;
    char chars[64];
    // The suffix has 5 characters, so keys of up to 64 - 5 = 59 fit the buffer and longer ones
    // take a heap string. Either way the key is good only during the call, and use must not keep
    // it.
    if (key.size() + suffix.size() > sizeof chars)
        return use(std::string(key).append(suffix));
    std::copy(key.begin(), key.end(), chars);
    std::copy(suffix.begin(), suffix.end(), chars + key.size());
    return use(std::string_view(chars, key.size() + suffix.size()));
}

} // namespace

bool DIOValue::WriteText(TextFormFile& file, int repeatIndex) const
{
    if (!DDataField::WriteText(file, repeatIndex))
        return false;
    return WithNameKey(GetKeyView(), [&](std::string_view key) { return file.WriteEntry(key, m_name, repeatIndex); });
}

bool DIOValue::ReadText(const TextFormFile& file, int repeatIndex)
{
    if (DDataField::ReadText(file, repeatIndex))
        return true;
    // The name's key starts with the field's key: most lines are told apart without making it.
    if (!file.GetKeyView().starts_with(GetKeyView()))
        return false;
    if (!WithNameKey(GetKeyView(), [&](std::string_view key) { return file.MatchKey(key, repeatIndex); }))
        return false;
    // The name is taken as written, without a look-up; a line without a value clears it.
    m_name.assign(file.GetValueView().value_or(std::string_view()));
    return true;
}

void DIOValue::Serialize(Archive& archive)
{
    // Reading must follow the order of writing: address, name, controller. The members are filled
    // directly, so loading starts no look-up, and a stored 0 is kept as 0.
    if (archive.IsStoring()) {
        archive.WriteString(m_address);
        archive.WriteString(m_name);
        archive.WriteDWord(m_controller);
    } else {
        m_address = archive.ReadString();
        m_name = archive.ReadString();
        m_controller = archive.ReadDWord();
    }
}

bool DIOValue::IsEqual(const DDataField& other) const
{
    // The cast is unchecked, here and in CopyFrom: the caller must pass a DIOValue. The name takes
    // no part in the comparison.
    return Compare(static_cast<const DIOValue&>(other)) == 0;
}

void DIOValue::CopyFrom(const DDataField& other)
{
    Assign(static_cast<const DIOValue&>(other));
}

bool DIOValue::IsValidText(std::string_view text) const
{
    // The candidate lets SetText strip a suffix without touching this field. The check then runs
    // through the virtual IsAddressAccepted, so that the narrower rules of derived fields apply.
    DIOValue candidate;
    candidate.m_controller = m_controller;
    candidate.SetText(text);
    return candidate.IsEmpty() || IsAddressAccepted(candidate);
}

bool DIOValue::IsValidDriverText(std::string_view text) const
{
    // Only the answer is wanted: the driver's reason for a refusal is not fetched.
    const std::string address(SplitControllerSuffix(text).address);
    if (address.empty())
        return true;
    ControllerAddressing* driver = GetDriver();
    return driver && driver->ValidateIO(address) != 0;
}

bool DIOValue::IsAddressAccepted(const DIOValue& other) const
{
    return other.IsEmpty() || IsAcceptedByDriver(other.m_address);
}

bool DIOValue::IsAcceptedByDriver(const std::string& address) const
{
    ControllerAddressing* driver = GetDriver();
    if (driver && driver->ValidateIO(address) != 0)
        return true;
    // Without a driver the address is refused too, and the pending message is set to an empty
    // text.
    SetInvalidIOText(driver ? driver->GetLastErrorText() : std::string());
    return false;
}

std::span<const std::uint32_t> DIOValue::GetRefusedDataTypes() const
{
    return kRefusedByKind;
}

bool DIOValue::IsDataTypeAllowed(std::uint32_t dataType) const
{
    ControllerAddressing* driver = GetDriver();
    const ModelQueries* model = GetCurrentModel();
    if (!driver || !model)
        return false;
    // The driver's answer and the model's flag are combined bit by bit.
    const unsigned modelAnswer = model->IsIODataTypeAllowed(dataType) ? 1u : 0u;
    // The model's answer is 1 or 0, so only the lowest bit of the driver's answer counts: 1 & 1
    // passes, while 2 & 1 gives 0 and refuses.
    if ((driver->IsDatatypeSupported(m_address, dataType) & modelAnswer) == 0)
        return false;
    if (std::ranges::find(GetRefusedDataTypes(), dataType) != GetRefusedDataTypes().end())
        return false;
    return model->SupportsDriverDownload() || dataType <= kLargestPlainDataType;
}

bool DIOValue::CheckIO()
{
    if (IsEmpty())
        return true;
    ControllerAddressing* previous = GetPreviousDriver();
    if (!previous)
        return false;
    // Replaces a stored 0 by the resolved number, and this stays even if the conversion below
    // fails.
    m_controller = GetController();
    // Only the changed controller's addresses are in the previous driver's notation.
    if (const unsigned changed = GetPreviousDriverController(); changed != 0 && m_controller != changed)
        return true;
    std::string common;
    if (!previous->IOToConvNotation(m_address, common))
        return false;
    ControllerAddressing* current = GetDriver();
    std::string converted;
    if (!current || !current->IOFromConvNotation(common, converted))
        return false;
    // Reached only after both conversions succeeded, so a failure cannot leave a half-converted
    // address. The name is not looked up again.
    m_address = converted;
    return true;
}

int DIOValue::Compare(const DIOValue& other) const
{
    const std::uint32_t controller = GetController();
    const std::uint32_t otherController = other.GetController();
    // Resolved numbers are compared, so a stored 0 and a stored 1 count as the same controller
    // when the default is 1.
    if (controller != otherController)
        return controller > otherController ? 1 : -1;
    // Equal addresses are settled before the driver is used, so its look-up is spared for them.
    return CompareAddresses(m_address == other.m_address ? nullptr : GetDriver(), m_address, other.m_address);
}

int DIOValue::CompareAddresses(ControllerAddressing* driver, const std::string& address, const std::string& other)
{
    // The same address is equal whatever the driver makes of it: a driver that cannot order two
    // addresses but validates them would otherwise put each before the other.
    if (address == other)
        return 0;
    if (driver) {
        std::int16_t order = 0;
        if (driver->CmpIO(address, other, order))
            return Sign(order);
        if (driver->ValidateIO(address))
            return -1;
        if (driver->ValidateIO(other))
            return 1;
    }
    // Reached without a driver, or when it can neither order the two nor validate either. This is
    // plain text order without case: "m10" equals "M10", and "M9" comes after "M10".
    return Sign(AnsiToLower(address).compare(AnsiToLower(other)));
}

DIOValue DIOValue::Increment()
{
    std::string result;
    ControllerAddressing* driver = GetDriver();
    // AddIO fills a separate string, so a failed step leaves address and name intact; the caller
    // can tell only from the unchanged address.
    if (driver && driver->AddIO(m_address, 1, result))
        SetAddressAndName(result);
    return *this;
}

DIOValue DIOValue::Offset(std::int32_t n) const
{
    DIOValue copy(*this);
    std::string result;
    ControllerAddressing* driver = GetDriver();
    if (driver && driver->AddIO(m_address, n, result))
        copy.SetAddressAndName(result);
    return copy;
}

std::uint32_t DIOValue::GetDistance(const DIOValue& other) const
{
    if (IsEmpty() || Compare(other) == 0)
        return 0;
    ControllerAddressing* driver = GetDriver();
    if (!driver)
        return 0;
    std::uint32_t distance = 0;
    // The distance is unsigned, so the addresses are tried in both orders and the first usable
    // answer is taken. An answer of kCannotTell counts as a failure even when the call itself
    // succeeds.
    if (driver->SubtractIO(m_address, other.m_address, distance) && distance != kCannotTell)
        return distance;
    if (driver->SubtractIO(other.m_address, m_address, distance) && distance != kCannotTell)
        return distance;
    return 0;
}

bool DIOValue::IsDigital() const
{
    ControllerAddressing* driver = GetDriver();
    return driver && driver->IsDigital(m_address);
}

bool DIOValue::IsAnalog() const
{
    ControllerAddressing* driver = GetDriver();
    return driver && driver->IsAnalog(m_address);
}

std::uint16_t DIOValue::GetAddressBase() const
{
    ControllerAddressing* driver = GetDriver();
    if (!driver)
        driver = GetControllerDriver(1);
    return driver ? driver->AddressBase(m_address) : 0;
}

bool DIOValue::GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& description) const
{
    // Cleared first, so that without a driver the caller gets empty texts and not what the strings
    // held before.
    name.clear();
    description.clear();
    ControllerAddressing* driver = GetDriver();
    std::uint16_t order = 0;
    return driver && driver->GetDatatypeString(dataType, name, description, order);
}

bool DIOValue::SplitAddress(std::string& base, std::uint32_t& dataType, std::uint16_t& indexRegister,
                            std::string& name) const
{
    ControllerAddressing* driver = GetDriver();
    if (driver && driver->SplitIO(m_address, base, dataType, indexRegister)) {
        name = m_name;
        return true;
    }
    // Every output is set again on failure, which lets GetDataType and GetIndexRegister ignore the
    // result and still answer 0.
    base = m_address;
    dataType = 0;
    indexRegister = 0;
    name.clear();
    return false;
}

std::uint32_t DIOValue::GetDataType() const
{
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    SplitAddress(base, dataType, indexRegister, name);
    return dataType;
}

std::uint16_t DIOValue::GetIndexRegister() const
{
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    SplitAddress(base, dataType, indexRegister, name);
    return indexRegister;
}

bool DIOValue::HasBitDataType() const
{
    // 0x0E has the bits 2, 4 and 8: type 2 gives 2 & 14 = 2, so true; type 1024 gives 0, so false.
    return (GetDataType() & kBitDataTypes) != 0;
}

bool DIOValue::Rebuild(const std::string& base, std::uint32_t dataType, std::uint16_t indexRegister)
{
    ControllerAddressing* driver = GetDriver();
    std::string built;
    if (!driver || !driver->BuildIO(base, dataType, indexRegister, built))
        return false;
    // Stored only once the driver has built the whole address; until then the old address and name
    // stand.
    SetAddressAndName(built);
    return true;
}

bool DIOValue::SetDataType(std::uint32_t dataType)
{
    std::string base, name;
    std::uint32_t oldType = 0;
    std::uint16_t indexRegister = 0;
    // The split must run first, as it supplies the base and index register that the rebuild keeps;
    // && also stops the rebuild when it fails.
    return SplitAddress(base, oldType, indexRegister, name) && Rebuild(base, dataType, indexRegister);
}

bool DIOValue::SetIndexRegister(std::uint16_t indexRegister)
{
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t oldIndex = 0;
    return SplitAddress(base, dataType, oldIndex, name) && Rebuild(base, dataType, indexRegister);
}

bool DIOValue::SetFromParts(const std::string& base, std::uint32_t dataType, std::uint16_t indexRegister)
{
    return Rebuild(base, dataType, indexRegister);
}

bool DIOValue::ResolveNameOrAddress(const std::string& text)
{
    m_address = text;
    bool isName = false;
    if (IONaming* naming = GetIONaming(GetController())) {
        std::string address;
        // A name known to the naming wins over reading the text as an address.
        if (naming->NameToIO(text, address)) {
            m_address = address;
            m_name = text;
            isName = true;
        }
    }
    std::string base, built;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    ControllerAddressing* driver = GetDriver();
    // Splitting and building again gives the driver's own spelling of the address. On failure the
    // members set above are not restored, so a false result can still leave a changed address and
    // name.
    if (!driver || !driver->SplitIO(m_address, base, dataType, indexRegister)
        || !driver->BuildIO(base, dataType, indexRegister, built))
        return false;
    m_address = built;
    // A name that was typed in is kept as given. LookUpName is called directly here, so a running
    // transfer does not hold it back.
    if (!isName)
        LookUpName();
    return true;
}

std::span<const std::uint32_t> DIOValueAnaProp::GetRefusedDataTypes() const
{
    return kRefusedByAnaProp;
}

std::span<const std::uint32_t> DIOValueAnaNum::GetRefusedDataTypes() const
{
    return kRefusedByAnaNum;
}

std::span<const std::uint32_t> DIOValueNumTable::GetRefusedDataTypes() const
{
    return kRefusedByNumTable;
}

bool DIOValueSystem::IsDataTypeAllowed(std::uint32_t dataType) const
{
    // Both types must still pass the general check: 2 is within the limit of 256, but 1024 is
    // above it and needs a terminal that supports driver download.
    return (dataType == 2 || dataType == 1024) && DIOValue::IsDataTypeAllowed(dataType);
}
