/*
 * Handles the data side of one alarm: defaults, copying, checking, text-form and older text input,
 * ordering and printing. The model's alarm adapter supplies the defaults, the longest text and the
 * validity checks; without one the longest text is 0 and texts are refused. The alarm line exists
 * twice, as embedded text objects and as the composed text in m_text, so copying and reading end
 * by bringing the two into step. Alarms without a group get theirs through JoinedAlarmGroupScope,
 * which remembers its look-up for as long as it lives.
 */
#include "model/DAlarm.h"

#include "core/LanguageText.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/JoinedAlarmGroup.h"
#include "model/LegacySection.h"
#include "model/ProjectAccessors.h"
#include "model/TAlarmRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentAdapterRules.h"
#include "terminals/CurrentTerminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const RuntimeClass DAlarm::kRuntimeClass = {"DAlarm", 0, &DContainer::kRuntimeClass, &DAlarm::Create};

namespace {

// The values start at 1 because 0 stands for no condition; ConditionKeyword finds no entry for 0
// and gives an empty string.
constexpr EnumEntry kConditions[] = {
    {1, "=", 24050},
    {2, "!", 24051},
    {3, "<", 24052},
    {4, ">", 24053},
};

constexpr unsigned kIdsAlarmText = 29400;
constexpr unsigned kIdsGroupName = 29401;
constexpr unsigned kIdsSignal = 29402;
constexpr unsigned kIdsAlarmWhen = 29403;
constexpr unsigned kIdsAckNotify = 29404;
constexpr unsigned kIdsRemoteAck = 29405;
constexpr unsigned kIdsToPrinter = 29406;
constexpr unsigned kIdsHistory = 29407;
constexpr unsigned kIdsAckRequired = 29408;
constexpr unsigned kIdsRepeatCount = 29409;
constexpr unsigned kIdsJump = 15381;
constexpr unsigned kIdsOn = 11504;
constexpr unsigned kIdsOff = 11505;

constexpr std::uint32_t kNoBlock = 0xFFFF;

std::string ConditionKeyword(std::uint32_t condition)
{
    for (const EnumEntry& entry : kConditions)
        if (entry.value == condition)
            return entry.keyword;
    return {};
}

bool HasAlarmGroups()
{
    return HasCurrentAdapter(kTypeAlarmGroup);
}

JoinedAlarmGroupScope* g_joinedGroupScope = nullptr;  // the innermost living scope

// Asks for the default group to be created before searching by its name, and falls back to
// FindGroup(0) when the name is not found. Null when there is no group container.
DAlarmGroup* LookUpJoinedGroup()
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!groups)
        return nullptr;
    groups->CreateDefaultGroup();
    DAlarmGroup* group = groups->FindGroupByName(DAlarmGroupContainer::kDefaultName);
    return group ? group : groups->FindGroup(0);
}

} // namespace

DAlarm::ConditionField::ConditionField() : Field<DEnumerated>("Condition", kConditions)
{
}

bool DAlarm::ConditionField::SetFromTextFormValue(std::string_view value)
{
    // "<" stores 3, while "<=" matches no whole keyword and stores 0. The answer is true either
    // way, so an unknown keyword does not count as a failed read.
    auto match = std::find_if(std::begin(kConditions), std::end(kConditions),
                              [value](const EnumEntry& entry) { return AnsiEqualsNoCase(entry.keyword, value); });
    SetValue(match != std::end(kConditions) ? match->value : 0);
    return true;
}

bool DAlarm::GroupNameField::SetFromTextFormValue(std::string_view value)
{
    return value.empty() || DFGroupName::SetFromTextFormValue(value);
}

std::size_t DAlarm::TextField::GetMaxLength() const
{
    const TAlarmRules* adapter = GetAlarmAdapter();
    return adapter ? adapter->GetMaxTextLength() : 0;
}

bool DAlarm::TextField::IsValidText(std::string_view text) const
{
    TAlarmRules* adapter = GetAlarmAdapter();
    return adapter && GetValidationText(adapter->ValidateText(text));
}

DAlarm::DAlarm()
{
    // One look-up for both: a project reads its alarms by the thousand.
    const TAlarmRules* adapter = GetAlarmAdapter();
    if (adapter)
        adapter->SetDefaults(*this);
    ResetEditState(adapter);
}

DAlarm::~DAlarm() = default;

TAlarmRules* DAlarm::GetAlarmAdapter()
{
    return CurrentAdapterRules<TAlarmRules>(AdapterKind::Alarm);
}

void DAlarm::ResetEditState()
{
    ResetEditState(GetAlarmAdapter());
}

// Takes the adapter as a parameter so that the constructor can reuse the one it has already looked
// up. The longest text is kept as a copy, so a change of model calls for another reset.
void DAlarm::ResetEditState(const TAlarmRules* adapter)
{
    m_maxLength = adapter ? adapter->GetMaxTextLength() : 0;
    // The test for 0 keeps the unsigned subtraction from wrapping round to a huge column. A
    // longest text of 40 gives last column 39.
    m_lastColumn = m_maxLength > 0 ? m_maxLength - 1 : 0;
    m_endColumn = m_cursor = m_selStart = m_selEnd = 0;
    m_insertMode = m_editEnabled = m_dragging = m_anchor = m_hasSelection = false;
}

void DAlarm::Initialize()
{
    DFieldItem::Initialize();
    if (const TAlarmRules* adapter = GetAlarmAdapter())
        adapter->SetDefaults(*this);
}

void DAlarm::CopyFrom(const DBase& source)
{
    // The objects must be in place before the line is composed below, since FillTextLine builds it
    // from this alarm's own objects and to this alarm's longest text, not the source's.
    DFieldItem::CopyFrom(source);
    if (const auto* alarm = dynamic_cast<const DAlarm*>(&source))
        m_endColumn = alarm->m_endColumn;
    // An alarm without objects, or without a model to lay its line out, keeps its text.
    if (GetCount() > 0 && m_maxLength > 0)
        m_text.SetText(FillTextLine(m_maxLength));
}

void DAlarm::CopyKeepingObjects(const DAlarm& source)
{
    const std::uint32_t before = GetSize();
    // Copies the base part and the fields one by one instead of calling CopyFrom, which would
    // bring the source's objects along.
    DBase::CopyFromBody(source);
    CopyFields(source, &EnumFields);
    // The text follows the objects kept; without objects (or a model) the copied text stays.
    if (GetCount() > 0 && m_maxLength > 0)
        m_text.SetText(FillTextLine(m_maxLength));
    // The size is worked out again only after the fields and the text have changed, and the parent
    // then gets just the difference. A shrink from 120 to 100 wraps in unsigned arithmetic, and
    // the cast to int turns it back into -20.
    RecalcSize();
    if (DBase* parent = GetParent())
        parent->AdjustChildrenSize(int(GetSize() - before));
}

bool DAlarm::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& a = static_cast<DAlarm&>(object);
    FieldTable table;
    table.Fixed().Add(a.m_ioActive).Add(a.m_ioAck).Add(a.m_ioRemoteAck).Add(a.m_toPrinter).Add(a.m_acknowledge);
    table.Add(a.m_history).Add(a.m_ackIOReset).Add(a.m_groupName).Add(a.m_blockNo).Add(a.m_alarmOnFalling);
    table.Add(a.m_mailTo).Add(a.m_tagID).Add(a.m_repeat).Add(a.m_condition).Add(a.m_conditionValue);
    // The text is added last, so leaving it out in verify mode shifts no other field's index.
    if (!GetVerifyMode())
        table.Add(a.m_text);
    return table.Select(index, ref);
}

bool DAlarm::Verify(DDataField*& failing)
{
    // Cleared first, so a caller finds null unless the adapter names a field.
    failing = nullptr;
    TAlarmRules* adapter = GetAlarmAdapter();
    return ReportCheckResult(adapter && GetValidationText(adapter->ValidateAlarm(*this, failing)));
}

bool DAlarm::Verify(std::uint32_t context)
{
    DDataField* failing = nullptr;
    // The three checks run one after the other before their results are combined. Joined directly
    // with &&, the first failure would keep the later checks from running.
    const bool checked = Verify(failing);
    const bool connected = CheckFieldNotEmpty(m_ioActive);
    const bool objects = DContainer::Verify(context);
    return checked && connected && objects;
}

bool DAlarm::ReadText(TextFormFile& file)
{
    const bool result = DContainer::ReadText(file);
    const std::string text = m_text.GetString();
    // Only an alarm that read no objects gets the string; otherwise the text would stand in the
    // line twice. The end column is then the text's length in either case: a text of 14 characters
    // gives 14.
    if (GetCount() == 0 && !text.empty())
        AddStaticText(text, 0, 0);
    m_endColumn = std::uint32_t(text.size());
    return result;
}

bool DAlarm::PurgeUnsupported(bool apply)
{
    const bool changed = DFieldItem::PurgeUnsupported(apply);
    if (!HasAlarmGroups() || !m_groupName.GetValue().IsTextEmpty())
        return changed;
    // With apply false this is only a question: true says that the alarm would change, and the
    // group name stays empty.
    if (!apply)
        return true;
    if (DAlarmGroup* group = JoinedAlarmGroupScope::Group())
        m_groupName.Assign(group->m_groupName);
    return true;
}

JoinedAlarmGroupScope::JoinedAlarmGroupScope() : m_outer(g_joinedGroupScope)
{
    // Scopes form a stack through m_outer. They must end in the reverse order of their creation,
    // as local variables do, or the destructor would put back a scope that is already gone.
    g_joinedGroupScope = this;
}

JoinedAlarmGroupScope::~JoinedAlarmGroupScope()
{
    g_joinedGroupScope = m_outer;
}

// Without a living scope each call searches the container again; inside one, the first call
// searches and later calls reuse its answer. The pointer is not refreshed, so the group must not
// be deleted while the scope lives.
DAlarmGroup* JoinedAlarmGroupScope::Group()
{
    JoinedAlarmGroupScope* scope = g_joinedGroupScope;
    if (!scope)
        return LookUpJoinedGroup();
    // A separate flag, because null is a valid answer too: testing m_group instead would repeat a
    // fruitless search for every alarm.
    if (!scope->m_lookedUp) {
        scope->m_group = LookUpJoinedGroup();
        scope->m_lookedUp = true;
    }
    return scope->m_group;
}

bool DAlarm::AcceptsChildType(std::uint32_t type) const
{
    if (type == kTypeTxStaticChar || type == kTypeTxStaticString)
        return true;
    const TAlarmRules* adapter = GetAlarmAdapter();
    return adapter && adapter->SupportsEmbeddedObjects() && adapter->AcceptsEmbeddedType(type);
}

bool DAlarm::HoldsChildType(std::uint32_t type) const
{
    return type == kTypeTxStaticChar || type == kTypeTxStaticString || type == kTypeTxAnaNumeric
           || type == kTypeTxDigText;
}

std::string DAlarm::GetTypeDisplayName() const
{
    return Utf16ToOem(GetShownName());
}

std::u16string DAlarm::GetShownName() const
{
    // The base class's name is called explicitly. The alarm's own GetTypeDisplayName calls this
    // method, so an unqualified call would never end.
    return OemToUtf16(DBase::GetTypeDisplayName() + " ") + GetLanguageLine();
}

// The first difference decides. Equal alarms must give false both ways round, as sorting requires;
// the last comparison sees to that with a plain less-than.
bool DAlarm::IsLess(const DAlarm& other) const
{
    if (const int order = m_ioActive.Compare(other.m_ioActive); order != 0)
        return order < 0;
    if (const int order = m_ioAck.Compare(other.m_ioAck); order != 0)
        return order < 0;
    if (m_text.GetString() != other.m_text.GetString())
        return m_text.GetString() < other.m_text.GetString();
    // Both arrays must name the same switches in the same order, because the loop pairs them by
    // index.
    const DBoolean* const mine[] = {&m_toPrinter, &m_acknowledge, &m_history, &m_ackIOReset};
    const DBoolean* const theirs[] = {&other.m_toPrinter, &other.m_acknowledge, &other.m_history,
                                      &other.m_ackIOReset};
    // An alarm with the switch off comes before one with it on: where the two differ, this alarm
    // is less exactly when its own value is false.
    for (std::size_t i = 0; i < std::size(mine); ++i)
        if (mine[i]->GetValue() != theirs[i]->GetValue())
            return !mine[i]->GetValue();
    return m_groupName.GetText() < other.m_groupName.GetText();
}

bool DAlarm::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const DContainer* list = dynamic_cast<const DContainer*>(GetParent());
    // Counted from 1 for the reader; an alarm whose parent is not a container prints as 1.
    const int position = (list ? list->IndexOf(this) : 0) + 1;
    char number[16];
    // The compact form is a single line with tabs between its columns; the full form further down
    // prints labelled lines.
    if (selection.compact != 0) {
        std::snprintf(number, sizeof number, "%4d", position);
        // The tab is added even when the mark is missing, which keeps the later columns in place.
        const auto mark = [](const DBoolean& flag, const char* text) {
            return std::string(flag.IsAvailable() && flag.GetValue() ? text : "") + "\t";
        };
        const std::string signal = "\t" + FormatFieldListing(context, m_ioActive, {}, 0) + "\t";
        std::string tail = "\t" + mark(m_toPrinter, " X") + mark(m_history, " X") + mark(m_acknowledge, " X");
        tail += FormatFieldListing(context, m_ioAck, {}, 0) + "\t";
        tail += std::string(m_ackIOReset.GetValue() ? " R" : "") + "\t";
        // The text and the group name in the current language's letters, 8-bit or 16-bit.
        return context.PrintWideText(AnsiToUtf16(std::string(number) + "\t") + GetLanguageLine() +
                                         AnsiToUtf16(signal) + LanguageText(m_groupName) + AnsiToUtf16(tail),
                                     PrintContext::kWrap);
    }
    // The blank in the format puts a space before a positive number even when it fills the width:
    // 1234 prints as " 1234", where the compact form gives "1234".
    std::snprintf(number, sizeof number, "% 4d", position);
    std::string alarmWhen;
    // An analog signal with condition 4 and value 50 prints ">50". A digital or missing signal
    // prints the on or off word instead, and the entry stays empty where the model has no
    // condition value.
    if (m_conditionValue.IsAvailable()) {
        if (!m_ioActive.IsEmpty() && m_ioActive.IsAnalog())
            alarmWhen = ConditionKeyword(m_condition.GetValue()) + OemToAnsi(m_conditionValue.GetString());
        else
            alarmWhen = LoadResString(m_alarmOnFalling.GetValue() ? kIdsOff : kIdsOn);
    }
    std::string jump;
    if (m_blockNo.IsAvailable()) {
        const std::uint32_t blockNo = m_blockNo.GetValue();
        // Block 5 named "Main" prints as "5 Main", a number without a block as the number alone,
        // and kNoBlock leaves the number out.
        jump = (blockNo == kNoBlock ? std::string() : std::to_string(blockNo)) + " ";
        const DBlockContainer* blocks = GetBlockContainer();
        if (DBlock* block = blocks ? blocks->FindBlock(blockNo) : nullptr)
            jump += block->GetNameField().GetText();
    }
    std::string flags = "\t";
    const std::pair<const DBoolean*, unsigned> marks[] = {
        {&m_toPrinter, kIdsToPrinter}, {&m_history, kIdsHistory}, {&m_acknowledge, kIdsAckRequired},
        {&m_repeat, kIdsRepeatCount}};
    for (const auto& [flag, label] : marks)
        if (flag->IsAvailable() && flag->GetValue())
            flags += LoadResString(label) + "   ";
    // The order of the operands is the order on paper, and the first call that fails ends the
    // printing. An unavailable text skips its line without counting as a failure.
    return context.PrintRule(false)
           && (!m_text.IsAvailable()
               || context.PrintLabelLanguageText(LoadResString(kIdsAlarmText) + number, GetLanguageLine()))
           && context.PrintFieldById(kIdsGroupName, m_groupName) && context.PrintFieldById(kIdsSignal, m_ioActive)
           && context.PrintLabelText(LoadResString(kIdsAlarmWhen), alarmWhen)
           && context.PrintLabelValueById(kIdsAckNotify, m_ioAck.GetText() + (m_ackIOReset.GetValue() ? " R" : ""))
           && context.PrintFieldById(kIdsRemoteAck, m_ioRemoteAck) && context.PrintLabelValueById(kIdsJump, jump)
           && context.PrintText(flags);
}

bool DAlarm::ReadLegacyText(TextFormFile& file)
{
    // Any nonzero number means on; "0" and words that do not begin with a number mean off. Only
    // the printer and history switches are read this way, the other keys pass their text to the
    // field.
    const auto number = [](const std::string& value) { return std::atoi(value.c_str()) != 0; };
    // Keys are compared whole, so "Ack" does not catch "AckIO" or "AckIOReset", and keys not
    // listed here are passed over.
    return ReadLegacySection(file, "Alarm", [&](std::string_view key, const std::string& value) {
               if (AnsiEqualsNoCase(key, "No") || AnsiEqualsNoCase(key, "IO")) {
                   m_ioActive.SetText(value);
               } else if (AnsiEqualsNoCase(key, "Printer")) {
                   m_toPrinter.SetValue(number(value));
               } else if (AnsiEqualsNoCase(key, "AckIOReset")) {
                   m_ackIOReset.SetText(value);
               } else if (AnsiEqualsNoCase(key, "Text")) {
                   m_text.SetText(value);
                   // The older format has no embedded objects, so the text also becomes a static
                   // string at column 0; later composing of the line starts from the objects.
                   AddStaticText(value, 0, 0);
               } else if (AnsiEqualsNoCase(key, "AckIO")) {
                   m_ioAck.SetText(value);
               } else if (AnsiEqualsNoCase(key, "History")) {
                   m_history.SetValue(number(value));
               } else if (AnsiEqualsNoCase(key, "Ack")) {
                   m_acknowledge.SetText(value);
               }
           })
           != 0;
}
