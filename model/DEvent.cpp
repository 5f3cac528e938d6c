/*
 * Ties an input condition to an action, storing both as short keywords and translating these to
 * and from texts of the string table. The keyword tables below serve the choice lists, the
 * conversions and SplitCondition alike. The action keyword steers the rest: it decides which
 * member stands at position 3 of the field table, whether Check and CollectIOReferences look at
 * m_io, whether a macro number can be read, and what PrintBody shows. Changing m_action therefore
 * also changes what the enumerated fields refer to.
 */
#include "model/DEvent.h"

#include "core/IOReferenceCollector.h"
#include "core/ModelQueries.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"

#include <charconv>
#include <span>
#include <utility>

const RuntimeClass DEvent::kRuntimeClass = {"DEvent", 0, &DFunc::kRuntimeClass, &DEvent::Create};

namespace {

struct Keyword
{
    std::string_view keyword;
    unsigned textId;
};

// The order of the entries is the order of the choices, because ChoiceText uses the index
// directly: condition 2 is ">".
constexpr Keyword kEvents[] = {{"INPVAL", 29610}};
constexpr Keyword kConditions[] = {{"=", 24050}, {"!", 24051}, {">", 24053}, {"<", 24052}};
constexpr Keyword kActions[] = {{"DIGIO", 29611}, {"ANAIO", 29612}, {"RUNMACRO", 24034}};

constexpr unsigned kIdsEvent = 534;
constexpr unsigned kIdsCondition = 29613;
constexpr unsigned kIdsObjectId = 28695;
constexpr unsigned kIdsAction = 29614;
constexpr unsigned kIdsParameter = 29615;

bool ChoiceText(std::span<const Keyword> table, int index, std::string& text)
{
    // An index outside the table leaves text untouched, so a caller can count up from 0 until the
    // answer is false; kActions answers 0 to 2 and refuses 3.
    if (index < 0 || index >= int(table.size()))
        return false;
    text = LoadResString(table[std::size_t(index)].textId);
    return true;
}

bool KeywordToText(std::span<const Keyword> table, std::string_view keyword, std::string& text)
{
    for (const Keyword& entry : table)
        if (entry.keyword == keyword) {
            text = LoadResString(entry.textId);
            return true;
        }
    // An unknown keyword is shown as it stands, so text is set even though the result is false.
    text = keyword;
    return false;
}

bool TextToKeyword(std::span<const Keyword> table, std::string_view text, std::string& keyword)
{
    for (const Keyword& entry : table)
        if (LoadResString(entry.textId) == text) {
            keyword = entry.keyword;
            return true;
        }
    return false;
}

} // namespace

bool DEvent::GetEventChoiceText(int index, std::string& text)
{
    return ChoiceText(kEvents, index, text);
}

bool DEvent::GetConditionChoiceText(int index, std::string& text)
{
    return ChoiceText(kConditions, index, text);
}

bool DEvent::GetActionChoiceText(int index, std::string& text)
{
    return ChoiceText(kActions, index, text);
}

bool DEvent::EventKeywordToText(std::string_view keyword, std::string& text)
{
    return KeywordToText(kEvents, keyword, text);
}

bool DEvent::ActionKeywordToText(std::string_view keyword, std::string& text)
{
    return KeywordToText(kActions, keyword, text);
}

bool DEvent::EventTextToKeyword(std::string_view text, std::string& keyword)
{
    return TextToKeyword(kEvents, text, keyword);
}

bool DEvent::ConditionTextToKeyword(std::string_view text, std::string& keyword)
{
    return TextToKeyword(kConditions, text, keyword);
}

bool DEvent::ActionTextToKeyword(std::string_view text, std::string& keyword)
{
    return TextToKeyword(kActions, text, keyword);
}

bool DEvent::SplitCondition(std::string_view condition, std::string& operatorText, std::string& value)
{
    // Comparing one character is enough because each condition keyword is one character long.
    // ">15" gives the text of string 24053 and the value "15"; a plain "15" matches nothing and
    // comes back whole as the operator text.
    if (!condition.empty())
        for (const Keyword& entry : kConditions)
            if (entry.keyword.front() == condition.front()) {
                operatorText = LoadResString(entry.textId);
                value = condition.substr(1);
                return true;
            }
    operatorText = condition;
    value.clear();
    return false;
}

bool DEvent::IsIOCondition() const
{
    const std::string& action = m_action.GetString();
    return action == "DIGIO" || action == "ANAIO";
}

bool DEvent::IsRunMacro() const
{
    return m_action.GetString() == "RUNMACRO";
}

void DEvent::SetRunMacroAction()
{
    m_action.SetText("RUNMACRO");
}

bool DEvent::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& event = static_cast<DEvent&>(object);
    // Chosen anew on each call from m_action, which stands before it at position 2, so a reader
    // going in order has set the action by the time position 3 is resolved. The cast gives both
    // branches a common base type.
    DDataField& third = event.IsIOCondition() ? static_cast<DDataField&>(event.m_io) : event.m_parameter;
    return FieldTable()
        .Add(event.m_eventName)
        .Add(event.m_conditionValue)
        .Add(event.m_action)
        .Add(third)
        .Add(event.m_parameter2)
        .Select(index, ref);
}

bool DEvent::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeEvent);
}

int DEvent::Check(const DDataField*& badField) const
{
    const std::string& action = m_action.GetString();
    int code = ::kValid;
    // An empty signal fails just like one of the wrong kind; for other actions m_io is not looked
    // at.
    if (action == "DIGIO" && (m_io.IsEmpty() || !m_io.IsDigital()))
        code = kErrIONotBit;
    else if (action == "ANAIO" && (m_io.IsEmpty() || !m_io.IsAnalog()))
        code = kErrIONotWord;
    // Written only on failure, so badField tells the caller nothing when the result is ::kValid.
    if (code != ::kValid)
        badField = &m_io;
    return code;
}

bool DEvent::CollectIOReferences(IOReferenceCollector& collector)
{
    if (IsIOCondition())
        collector.AddReference(*this, m_io);
    return true;
}

bool DEvent::GetRunMacroNumber(std::uint32_t& number) const
{
    if (!IsRunMacro())
        return false;
    const std::string& text = m_parameter2.GetString();
    // Parsing stops at the first character that is no digit, so "12 x" gives 12. Empty text, a
    // leading sign or a value beyond 32 bits such as "4294967296" gives false and leaves number
    // unchanged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end != text.data();
}

bool DEvent::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const bool io = IsIOCondition();
    // Follows the same choice as position 3 in EnumFields.
    const std::string parameter = io ? m_io.FormatAddress(false) : m_parameter.GetText();
    if (selection.compact) {
        const std::string text = m_eventName.GetText() + " " + m_conditionValue.GetText() + " "
                                 + GetObjectId().GetText() + " - " + m_action.GetText() + " " + parameter + " "
                                 + m_parameter2.GetText();
        return PrintLineById(context, kIdsEvent, text, {}, {});
    }
    if (!PrintTitleById(context, kIdsEvent))
        return false;
    const std::pair<unsigned, std::string> lines[] = {
        {kIdsEvent, m_eventName.GetText()}, {kIdsCondition, m_conditionValue.GetText()},
        {kIdsObjectId, GetObjectId().GetText()}, {kIdsAction, m_action.GetText()}, {kIdsParameter, parameter},
    };
    for (const auto& [label, value] : lines)
        if (!context.PrintLabelValueById(label, value))
            return false;
    // The long form leaves m_parameter2 out for an I/O action, though the compact line includes it
    // for both kinds. For other actions the parameter label appears twice, first with m_parameter,
    // then with m_parameter2.
    return io || context.PrintLabelValueById(kIdsParameter, m_parameter2.GetText());
}
