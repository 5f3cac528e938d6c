/*
 * Implements the touch key of a graphic block: which fields it has, how they are checked, stored
 * and adapted to another model, and which blocks it leads to. Availability and checks go through
 * TGrTouchKeyRules::Current(), looked up again at each call, so the answers follow the current
 * model and are negative while there are no rules. Serializing, copying, comparing and purging
 * walk the positions that EnumFields hands out. The positions behind the fixed ones depend on Type
 * and IOEvent, so those two must hold their values before the fields behind them are reached.
 */
#include "model/DGrTouchKey.h"

#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ProjectServices.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DFunc.h"
#include "model/DGrKeyBox.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "model/TGrTouchKeyRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The data type an analog property must have for its Length field to count as a text length in
// GetDynamicTextLength.
constexpr std::uint32_t kStringDataType = 0x20000;

// Block-diagram reference kinds of a touch key.
constexpr int kReferenceMacroJump = 2;
constexpr int kReferenceJump = 4;
// Recorded for a block whose display signal has the same text as the key's I/O address; the key
// does not jump there.
constexpr int kReferenceDisplaySignal = 5;

// The key's actions, offered in this order.
constexpr EnumEntry kTypes[] = {
    {1, "I/O", 24000},           {15, "RecRead", 24001},       {16, "RecWrite", 24002},
    {17, "RecDelete", 24003},    {31, "RecAppend", 24004},     {12, "Login", 24005},
    {13, "Logout", 24006},       {14, "LogSet", 24007},        {3, "PageUp", 24008},
    {4, "PageDown", 24009},      {18, "ZoomUp", 24010},        {19, "ZoomDown", 24011},
    {23, "RecToCard", 24012},    {24, "RecFromCard", 24013},   {25, "RecDeleteCard", 24014},
    {26, "ProjToCard", 24015},   {27, "ProjFromCard", 24016},  {28, "ProjDeleteCard", 24017},
    {5, "AlarmAck", 24018},      {6, "AlarmList", 24019},      {22, "AlarmInfo", 24020},
    {2, "Return", 24022},        {8, "Main", 24023},           {11, "BlockJump", 24024},
    {9, "Increment", 24025},     {10, "Decrement", 24026},     {7, "Info", 24029},
    {20, "Enter", 24030},        {21, "Diag", 24031},          {29, "Connect", 24032},
    {30, "Disconnect", 24033},   {32, "Macro", 24034},         {33, "RecCD", 24035},
    {34, "RecMD", 24036},        {35, "RecDD", 24037},
};

// What an I/O key does to its address. A value is written with the keyword of its first entry:
// "On" and "Off" are read as Set and Reset.
constexpr EnumEntry kIOEvents[] = {
    {1, "Momentary", 24040}, {2, "Toggle", 24041},    {3, "Set", 24042},       {4, "Reset", 24043},
    {5, "Grouped", 24044},   {6, "SetAnalog", 24045}, {7, "IncAnalog", 24046}, {8, "DecAnalog", 24047},
    {3, "On", 24042},        {4, "Off", 24043},       {9, "InpAnalog", 30200},
};

// The values must stay in step with kFaceCircular, kFaceRectangular and kFaceInvisible in the
// class.
constexpr EnumEntry kButtonFaces[] = {
    {1, "Circular", 30201},
    {2, "Rectangular", 30202},
    {3, "Invisible", 30203},
};

// The fields whose availability is the adapter's own query rather than its field-used answer.
constexpr std::array<std::string_view, 12> kOptionalKeys = {
    "MaxValue", "MinValue", "Gain", "Offset", "Adjust", "TextColor",
    "TextPosition", "Text", "SymbolPosition", "Symbol", "EventValue", "Value",
};

// Matches by the field's key, so renaming a field in its constructor without changing the list
// silently sends its availability query down the other path.
bool IsOptional(const DDataField& field)
{
    return std::find(kOptionalKeys.begin(), kOptionalKeys.end(), field.GetKeyView()) != kOptionalKeys.end();
}

} // namespace

// Without rules no field is available. With them, the keys listed above are answered by the rules
// object, and the others by the adapter registered for touch keys, whose absence also means no.
bool IsTouchKeyFieldAvailable(const DDataField& field)
{
    const TGrTouchKeyRules* rules = TGrTouchKeyRules::Current();
    if (!rules)
        return false;
    if (IsOptional(field))
        return rules->IsOptionalFieldUsed(field);
    ObjectAdapter* adapter = FindCurrentFieldAdapter(kTypeGrTouchKey);
    return adapter && adapter->IsFieldUsed(field);
}

// The field templates call this with a temporary copy that already holds the new value, so a
// rejected value never reaches the stored field.
bool IsTouchKeyValueAccepted(const DDataField& candidate)
{
    const TGrTouchKeyRules* rules = TGrTouchKeyRules::Current();
    return rules && GetValidationText(rules->ValidateField(candidate));
}

const RuntimeClass DGrTouchKey::kRuntimeClass = {"DGrTouchKey", 0, &DGrDynFreeSize::kRuntimeClass,
                                                  [] { return std::unique_ptr<DBase>(new DGrTouchKey); }};

DGrTouchKey::TypeField::TypeField() : TouchKeyChoice("Type", kTypes, kTypeIO) {}

DGrTouchKey::IOEventTypeField::IOEventTypeField() : TouchKeyChoice("IOEvent", kIOEvents, 1) {}

DGrTouchKey::ButtonTypeField::ButtonTypeField() : TouchKeyChoice("ButtonType", kButtonFaces, kFaceRectangular) {}

// Without current rules the key keeps what the field constructors gave it: an I/O key with a
// momentary event and a rectangular face.
DGrTouchKey::DGrTouchKey()
{
    if (const TGrTouchKeyRules* rules = TGrTouchKeyRules::Current())
        rules->SetDefaults(*this);
}

bool DGrTouchKey::EnumFields(DBase& object, int index, FieldRef& ref)
{
    // The cast is unchecked, so this enumerator may only be given a DGrTouchKey.
    auto& key = static_cast<DGrTouchKey&>(object);
    if (index >= 0 && index < kTextLines) {
        ref.field = &key.m_texts[index];
        ref.repeatIndex = index;
        return true;
    }
    // Type lands on position 5 and IOEvent on 10, ahead of the fields that depend on them from 17
    // on. A reader walking upwards has thus restored both before the choices below look at them.
    DDataField* const fixed[] = {&key.m_type,   &key.m_securityLevel,  &key.m_bgColor,      &key.m_buttonType,
                                 &key.m_securityLevel, &key.m_ioEvent, &key.m_symbol,       &key.m_symbolPosition,
                                 &key.m_textPosition,  &key.m_textColor, &key.m_adjust,     &key.m_font};
    if (ref.Select(fixed, index - kTextLines))
        return true;
    const std::uint32_t type = key.m_type.GetValue();
    // There are 5 texts and 12 fixed fields, so index 17 gives 0 here, the field of the Type, and
    // 18 to 21 give 1 to 4, the fields of the I/O event.
    const int last = index - kTextLines - int(std::size(fixed));
    if (last == 0) {
        // Only I/O, block jump and macro keys have a field here. For another type, such as Login,
        // the null field ends the enumeration at position 17.
        ref.field = type == kTypeIO ? static_cast<DDataField*>(&key.m_io)
                  : type == kTypeBlockJump ? static_cast<DDataField*>(&key.m_blockNo)
                  : type == kTypeMacro ? static_cast<DDataField*>(&key.m_value)
                                       : nullptr;
        return ref.field != nullptr;
    }
    if (type != kTypeIO)
        return false;
    if (key.IsEventValueUsed()) {
        // The single event value fills four positions, 18 to 21, the same number as the scaling
        // fields below take, so both kinds of event end at the same position.
        DDataField* const repeated[] = {&key.m_eventValue, &key.m_eventValue, &key.m_eventValue, &key.m_eventValue};
        return ref.Select(repeated, last - 1);
    }
    if (key.m_ioEvent.GetValue() == kEventInputAnalog) {
        DDataField* const scaling[] = {&key.m_minValue, &key.m_maxValue, &key.m_offset, &key.m_gain};
        return ref.Select(scaling, last - 1);
    }
    return false;
}

FieldEnumerator DGrTouchKey::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is this class and each higher level is passed on one lower, so level 1 here is level
    // 0 of DGrDynFreeSize.
    return level == 0 ? &EnumFields : DGrDynFreeSize::GetFieldEnumerator(level - 1);
}

void DGrTouchKey::Serialize(Archive& archive)
{
    DGrDynFreeSize::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrTouchKey::CopyFrom(const DBase& source)
{
    DGrDynFreeSize::CopyFrom(source);
    CopyFields(source, &EnumFields);
    // Comes last so that the size is worked out from the copied fields.
    RecalcSize();
}

bool DGrTouchKey::IsEquivalent(const DBase& other) const
{
    // IsSameType must stay ahead of CompareFields, because EnumFields casts the other object to
    // DGrTouchKey without a check.
    return DGrDynFreeSize::IsEquivalent(other) && IsSameType(other) && CompareFields(other, &EnumFields);
}

// Like the four queries below, asks the current model each time, so the answer can change when the
// project moves to another model.
bool DGrTouchKey::SupportsDigitalDynamics() const
{
    return CurrentModelHasKind(kTypeDigitalProperty);
}

bool DGrTouchKey::SupportsAnalogDynamics() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

bool DGrTouchKey::SupportsEvents() const
{
    return CurrentModelHasKind(kTypeEvent);
}

bool DGrTouchKey::SupportsSizeDynamics() const
{
    return CurrentModelHasKind(kTypeSizeFunc);
}

bool DGrTouchKey::SupportsMoveDynamics() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

bool DGrTouchKey::Verify(std::uint32_t)
{
    const TGrTouchKeyRules* rules = TGrTouchKeyRules::Current();
    const DDataField* badField = nullptr;
    return ReportCheckResult(rules && GetValidationText(rules->ValidateObject(*this, badField)));
}

bool DGrTouchKey::PurgeUnsupported(bool apply)
{
    // Does the purge proper, or with change false only finds out whether there is something to
    // purge.
    const auto adapt = [this](bool change) {
        const bool purged = DGrDynFreeSize::PurgeUnsupported(change);
        // The fields after Type and IOEvent follow them: a fresh key with the values this key keeps
        // names the same fields, so that those the model lacks are reset to a fresh key's values.
        DGrTouchKey fresh;
        // The fresh key must take over Type and IOEvent or its positions would not match. For
        // example, an input analog key lists MinValue at position 18, where a fresh key with a
        // momentary event lists nothing.
        if (m_type.IsAvailable())
            fresh.m_type.SetValue(m_type.GetValue());
        if (m_ioEvent.IsAvailable())
            fresh.m_ioEvent.SetValue(m_ioEvent.GetValue());
        // ApplyTerminalDefaults stands first so that it runs even when the base class has already
        // purged something.
        return ApplyTerminalDefaults(change, &EnumFields, fresh) || purged;
    };
    // A trial run ends here: neither the conversion to a key box nor the support test below takes
    // part in it.
    if (!apply)
        return adapt(false);
    // Converts only a key that has a parent, since the key box takes its place there. If the
    // replacement does not succeed, the key is still intact and goes on to the steps below.
    if (GetParent() && !CurrentModelHasKind(kTypeGrTouchKey) && CurrentModelHasKind(kTypeGrKeyBox)) {
        auto keyBox = std::make_unique<DGrKeyBox>();
        keyBox->SetWidth(GetWidth());
        keyBox->GetBgColorField().SetValue(m_bgColor.GetValue());
        keyBox->GetPositionsField().SetValue(1);
        // Deletes this key when it is placed: nothing of it may be used afterwards.
        if (DGrKeyBox::ReplaceObject(*this, std::move(keyBox)))
            return true;
    }
    // A key outside a graphic block that the terminal does not support is reported as changed,
    // with its fields left alone.
    if (!GetGraphicBlock() && !IsSupportedByTerminal())
        return true;
    return adapt(true);
}

// Adds one reference for each block the key can lead to, after those of the base class. Types
// without a target add nothing, and the result is false in every case.
bool DGrTouchKey::LinkMacroEvents(BlockReferenceSink& sink)
{
    DGrDynFreeSize::LinkMacroEvents(sink);
    const DBase* block = GetGraphicBlock();
    // A key outside a graphic block still reports its targets, with kNoBlock as the origin.
    const std::uint32_t from = block ? block->GetBlockNumber() : BlockReferenceSink::kNoBlock;
    const Terminal* terminal = GetCurrentTerminal();
    switch (m_type.GetValue()) {
    case kTypeBlockJump:
        sink.AddReference(from, m_blockNo.GetValue(), kReferenceJump, *this);
        break;
    case kTypeAlarmList:
        if (terminal)
            sink.AddReference(from, std::uint32_t(terminal->GetAlarmBlockNumber()), kReferenceJump, *this);
        break;
    case kTypeMain:
        if (terminal)
            sink.AddReference(from, std::uint32_t(terminal->GetMainBlockNumber()), kReferenceJump, *this);
        break;
    case kTypeMacro: {
        std::vector<std::uint32_t> targets;
        if (ProjectServices* services = GetProjectServices())
            services->GetMacroJumpTargets(m_value.GetValue(), targets);
        // One macro can jump to several blocks, and each gets its own reference. Without project
        // services the list stays empty.
        for (std::uint32_t target : targets)
            sink.AddReference(from, target, kReferenceMacroJump, *this);
        break;
    }
    case kTypeIO:
        // An empty address is left out because it would equal the empty display signal of every
        // block that has none.
        if (const DBlockContainer* blocks = GetBlockContainer(); blocks && !m_io.GetText().empty())
            for (const auto& child : blocks->Children())
                if (auto* target = dynamic_cast<DBlock*>(child.get());
                    target && target->GetHeaderField(DBlock::kIODisplay).GetText() == m_io.GetText())
                    sink.AddReference(from, target->GetBlockNumber(), kReferenceDisplaySignal, *this);
        break;
    default:
        break;
    }
    return false;
}

void DGrTouchKey::SetRect(const GrRect& rect)
{
    const TGrTouchKeyRules* rules = TGrTouchKeyRules::Current();
    // Stands in when the current model has no rules, so the rectangle still goes through FitRect.
    // It is built once, on the first call.
    static const TGrTouchKeyRules base;
    DGrDynFreeSize::SetRect((rules ? *rules : base).FitRect(*this, rect));
}

bool DGrTouchKey::GetBgColor(DFColor& colour) const
{
    colour.SetValue(m_bgColor.GetValue());
    return true;
}

bool DGrTouchKey::SetBgColor(const DFColor& colour)
{
    m_bgColor.SetValue(colour.GetValue());
    return true;
}

int DGrTouchKey::GetUsedTextCount() const
{
    for (int line = kTextLines; line > 0; --line)
        if (m_texts[line - 1].GetValue().GetTextLength() != 0)
            return line;
    return 0;
}

bool DGrTouchKey::IsEventValueUsed() const
{
    const std::uint32_t event = m_ioEvent.GetValue();
    // Relies on the events 5 to 8 being consecutive. Input analog, 9, is left out because it uses
    // the scaling fields instead.
    return m_type.GetValue() == kTypeIO && event >= kEventGrouped && event <= kEventDecAnalog;
}

// The key must have a function container; GetMaxTextLength checks that before it calls.
std::uint32_t DGrTouchKey::GetDynamicTextLength() const
{
    constexpr std::string_view kNames[] = {"TEXT0", "TEXT1", "TEXT2", "TEXT3", "TEXT4"};
    std::size_t longest = 0;
    for (const auto& child : GetFuncContainer()->Children()) {
        const auto* prop = dynamic_cast<const DProp*>(child.get());
        if (!prop || std::find(std::begin(kNames), std::end(kNames), prop->GetPropertyName().GetText()) == std::end(kNames))
            continue;
        if (child->GetType() == kTypeDigitalProperty) {
            // Either text may be shown, so the longer counts: "Off" and "Running" give 7.
            longest = std::max({longest, prop->GetOffValue().GetText().size(), prop->GetOnValue().GetText().size()});
        } else if (child->GetType() == kTypeAnalogProperty && !prop->GetIO().IsEmpty() && prop->GetIO().IsAnalog() &&
                   prop->GetIO().GetDataType() == kStringDataType) {
            // The text of a string address is not known here, so the length configured for the
            // property stands for it.
            longest = std::max<std::size_t>(longest, prop->GetLength().GetValue());
        }
    }
    return std::uint32_t(longest);
}

// The limit is applied last, to texts and dynamics together: a longest text of 25 with a limit of
// 20 gives 20. Without rules there is no limit.
std::uint32_t DGrTouchKey::GetMaxTextLength() const
{
    std::uint32_t length = GetFuncContainer() ? GetDynamicTextLength() : 0;
    for (const TextField& text : m_texts)
        length = std::max(length, std::uint32_t(text.GetValue().GetTextLength()));
    if (const TGrTouchKeyRules* rules = TGrTouchKeyRules::Current())
        length = std::min(length, rules->GetMaxTextLength());
    return length;
}
