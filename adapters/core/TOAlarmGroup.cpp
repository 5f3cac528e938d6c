/*
 * Checks, defaults, sizes and transfers alarm groups, with the differences between families held
 * in constant rows. Writing sends the group's record and, once that is confirmed, lets each alarm
 * whose group text matches write itself. Reading first lays down the defaults, then overwrites
 * what the record fills in. The size count compares with the same defaults, so changing them also
 * changes the sizes. One answer, whether the display has colours, governs offering, checking,
 * writing, reading and counting them; writer and reader must keep using it alike or the fields
 * after the signals shift.
 */
#include "adapters/core/TOAlarmGroup.h"

#include "adapters/core/ItemAdapters.h"
#include "core/FieldChecks.h"
#include "core/LanguageText.h"
#include "core/Validation.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/ItemRecord.h"
#include "model/ProjectAccessors.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <string>
#include <vector>

namespace {

using V = TOAlarmGroup::Variant;

constexpr std::array<std::uint32_t, 8> kColors = DAlarmGroup::kDefaultColors;
// Pairs of background and foreground: 0 and 15 for active, 7 and 15 for acknowledged, 15 and 0 for
// inactive, 15 and 7 for normal.
constexpr std::array<std::uint32_t, 8> kTarvik41Colors{0, 15, 7, 15, 15, 0, 15, 7};

// An adapter keeps a reference to its row, so the rows must live as long as the adapters do.
constexpr V kGroup{16, kColors, 0};
constexpr V kGroupJ710{0, kColors, 0};
constexpr V kGroupTarvik41{0, kTarvik41Colors, 0};
// The last value, 32 + 44 = 76, makes MemorySize answer 76 for a group whatever its fields hold.
constexpr V kGroupJ300{4, kColors, 32 + 44};
constexpr V kGroupJ910{11, kColors, 0};

// The record's colour order (foreground first) as indexes of the group's colour fields.
constexpr std::size_t kRecordColors[] = {1, 0, 3, 2, 5, 4, 7, 6};

// Something must precede the suffix: the bare key "Color", 5 characters long, is no colour key.
bool IsColorKey(std::string_view key)
{
    return key.size() > 5 && key.substr(key.size() - 5) == "Color";
}

} // namespace

bool TOAlarmGroup::HasColors() const
{
    return GetTerminal().HasColors();
}

bool TOAlarmGroup::IsFieldUsed(const DDataField& field)
{
    return !IsColorKey(field.GetKeyName()) || HasColors();
}

int TOAlarmGroup::ValidateColor(std::int64_t color) const
{
    return HasColors() ? GetTerminal().ValidateColor(int(color)) : int(kValidNoMessage);
}

// A key that is neither a colour nor the name is taken for a signal and must be a bit, so a new
// field of another type needs its own branch here.
int TOAlarmGroup::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (IsColorKey(key))
        return ValidateColor(FieldValue(field));
    if (key == "GroupName")
        return ValidateGroupName(field.GetText());
    return CheckBitIO(field);
}

// Length is tested first, so a name of 9 characters with a "." reports the length. The cast to
// unsigned keeps bytes from 128 up valid: as a signed char, 228 would be -28 and fail as a control
// character.
int TOAlarmGroup::ValidateGroupName(std::string_view name)
{
    if (name.size() > kMaxNameLength)
        return kErrStringTooLong;
    if (name.empty())
        return kErrMustNotBeBlank;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '.' || c == '\\')
            return kErrInvalidCharacter;
    return kValid;
}

int TOAlarmGroup::ValidateGroup(DAlarmGroup& group, DDataField*& failing)
{
    failing = nullptr;
    for (DDataField* io : {static_cast<DDataField*>(&group.m_ioActive), static_cast<DDataField*>(&group.m_ioUnAck),
                           static_cast<DDataField*>(&group.m_ioGrpAck)})
        if (const int code = CheckBitIO(*io); FailsAt(code, *io, failing))
            return code;
    if (HasColors())
        for (auto& color : group.m_colors)
            if (const int code = ValidateColor(color.GetValue()); FailsAt(code, color, failing))
                return code;
    if (const int code = ValidateGroupName(group.m_groupName.GetText()); FailsAt(code, group.m_groupName, failing))
        return code;
    return kValid;
}

// ReadFields starts from these values, and MemorySize charges nothing for a field that equals
// them.
void TOAlarmGroup::SetDefaults(DAlarmGroup& group) const
{
    group.m_ioActive.SetText("");
    group.m_ioUnAck.SetText("");
    group.m_ioGrpAck.SetText("");
    const bool colors = HasColors();
    for (std::size_t i = 0; i < group.m_colors.size(); ++i)
        group.m_colors[i].SetValue(colors ? m_variant.colors[i] : DAlarmGroup::kNoColor);
    // A text of the group's own: a new group's name enters the project's languages only when the
    // group joins the project.
    group.m_groupName.AssignLocalText("DEFAULT");
}

int TOAlarmGroup::GetMaxGroups() const
{
    if (m_variant.groups > 0)
        return m_variant.groups;
    return GetTerminal().IsPortraitModel() ? 3 : 5;
}

// The colours go out by kRecordColors, so index 1 precedes index 0. The name goes as its index
// text, the form ReadFields assigns back. False means the record did not fit.
bool TOAlarmGroup::WriteFields(TransferMessage& message, const DAlarmGroup& group) const
{
    RecordWriter record(message, GetTerminal());
    record.IO(group.m_ioActive).IO(group.m_ioUnAck).IO(group.m_ioGrpAck);
    if (HasColors())
        for (const std::size_t index : kRecordColors)
            record.UShort(group.m_colors[index].GetValue());
    return record.Text(group.m_groupName.GetIndexText()).Fitted();
}

bool TOAlarmGroup::ReadFields(TransferMessage& message, DAlarmGroup& group) const
{
    // The defaults must come first: a field that arrives empty is skipped below and keeps its
    // default.
    SetDefaults(group);
    RecordReader record(message);
    record.IO(group.m_ioActive);
    record.IO(group.m_ioUnAck);
    record.IO(group.m_ioGrpAck);
    if (HasColors())
        for (const std::size_t index : kRecordColors) {
            std::uint32_t color = 0;
            if (message.GetUInt(color) && !message.WasFieldEmpty())
                group.m_colors[index].SetValue(color);
        }
    std::string name;
    bool empty = true;
    if (record.Raw(name, empty) && !empty)
        group.m_groupName.AssignIndexText(name);
    return true;
}

// The alarms follow their group's confirmed record, and the first alarm that fails ends the group.
// An alarm matching no group's text is sent by none of them, while two groups with the same text
// would each send it.
int TOAlarmGroup::WriteObject(TransferMessage& message, DBase& object)
{
    const auto& group = static_cast<const DAlarmGroup&>(object);
    message.BeginMessage(kCodeAlarmGroup);
    const std::string name = group.m_groupName.GetText();
    message.SetCurrentName(name);
    if (!WriteFields(message, group))
        return FailRecordTooLarge(message, "AG");
    if (!message.SendAndConfirm(MemorySize(&group), false))
        return 0;
    DAlarmContainer* alarms = GetAlarmContainer();
    if (!alarms)
        return 1;
    // An alarm belongs to the group whose name reads as its own in the current language, whichever
    // library entries the two texts are.
    const std::u16string groupText = LanguageText(group.m_groupName);
    std::vector<DBase*> members;
    alarms->AppendChildrenTo(members);
    for (DBase* member : members)
        if (auto* alarm = static_cast<DAlarm*>(member); LanguageText(alarm->m_groupName) == groupText) {
            if (!alarm->WriteToTerminal(message))
                return 0;
            message.AddBytesDone(alarm->GetSize());
        }
    return 1;
}

int TOAlarmGroup::ReadObject(TransferMessage& message, DBase& object)
{
    auto& group = static_cast<DAlarmGroup&>(object);
    message.SetState(kStateAlarmGroup);
    if (!ReadFields(message, group)) {
        message.SetState(kStateMemoryAllocFailed);
        return 0;
    }
    message.AddBytesDone(MemorySize(&group));
    return 1;
}

std::uint32_t TOAlarmGroup::GetMemorySize(const DBase& object)
{
    return MemorySize(static_cast<const DAlarmGroup*>(&object));
}

// Counts a base size plus the fields that differ from this variant's defaults; null gives the base
// alone. One changed signal and one changed colour add the signal reference size + 1 and the
// colour size + 1.
std::uint32_t TOAlarmGroup::MemorySize(const DAlarmGroup* group) const
{
    if (m_variant.fixedSize != 0)
        return m_variant.fixedSize;
    const Terminal& terminal = GetTerminal();
    std::uint32_t size = std::uint32_t(terminal.GetObjectHeaderSize3() + terminal.GetObjectHeaderSize2()
                                       + terminal.GetObjectHeaderSize1() + 1)
                         + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2() + 1);
    if (!group)
        return size;
    DAlarmGroup reference;
    SetDefaults(reference);
    // A changed name costs 8 + 2 = 10 bytes however short it is.
    if (group->m_groupName.GetText() != reference.m_groupName.GetText())
        size += std::uint32_t(GetMaxNameLength() + 2);
    const auto ioSize = std::uint32_t(terminal.GetIOReferenceSize() + 1);
    size += group->m_ioActive.GetText() != reference.m_ioActive.GetText() ? ioSize : 0;
    size += group->m_ioUnAck.GetText() != reference.m_ioUnAck.GetText() ? ioSize : 0;
    size += group->m_ioGrpAck.GetText() != reference.m_ioGrpAck.GetText() ? ioSize : 0;
    if (HasColors())
        for (std::size_t i = 0; i < group->m_colors.size(); ++i)
            if (group->m_colors[i].GetValue() != reference.m_colors[i].GetValue())
                size += std::uint32_t(terminal.GetColorSize() + 1);
    return size;
}

void AddAlarmGroupAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOAlarmGroup", &CreateVariantAdapter<TOAlarmGroup, kGroup>},
        {"TOAlarmGroup_J710", &CreateVariantAdapter<TOAlarmGroup, kGroupJ710>},
        {"TOAlarmGroup_TARVIK41_420", &CreateVariantAdapter<TOAlarmGroup, kGroupTarvik41>},
        {"TOAlarmGroup_J300", &CreateVariantAdapter<TOAlarmGroup, kGroupJ300>},
        {"TOAlarmGroup_J910", &CreateVariantAdapter<TOAlarmGroup, kGroupJ910>},
    };
    AddAdapterCreators(creators, rows);
}
