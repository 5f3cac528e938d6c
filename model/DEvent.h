#pragma once

#include "model/DFunc.h"

#include <string>
#include <string_view>

// An event of an object's dynamics: when it occurs on the terminal (the input value meets the
// condition) a signal is set, digital or analog, or a macro runs. Position 3 of the field table is
// the signal for an I/O action and the parameter text otherwise.
class DEvent : public DFieldItem<DEvent, DFunc, kTypeEvent>
{
public:
    static const RuntimeClass kRuntimeClass;

    DString m_eventName{"EventName"};
    DString m_conditionValue{"ConditionValue"};  // an operator character, then the value
    DString m_action{"Action"};
    DIOValueAnaProp m_io{"IO"};
    DString m_parameter{"Parameter"};
    DString m_parameter2{"Parameter2"};  // "RUNMACRO": the macro's number in decimal

    bool IsSupportedByTerminal() const override;
    // "DIGIO" needs a bit address (1010), "ANAIO" a word address (1012).
    int Check(const DDataField*& badField) const override;
    // The signal of an I/O action; always true.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    bool GetRunMacroNumber(std::uint32_t& number) const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    // The action is "DIGIO" or "ANAIO" / "RUNMACRO".
    bool IsIOCondition() const;
    bool IsRunMacro() const;
    void SetRunMacroAction();

    // The lists of the event page: the display text of choice index; false past the end.
    static bool GetEventChoiceText(int index, std::string& text);
    static bool GetConditionChoiceText(int index, std::string& text);
    static bool GetActionChoiceText(int index, std::string& text);
    // Keyword to display text: false, text unchanged, for an unknown keyword.
    static bool EventKeywordToText(std::string_view keyword, std::string& text);
    static bool ActionKeywordToText(std::string_view keyword, std::string& text);
    // Display text to keyword; false when none matches.
    static bool EventTextToKeyword(std::string_view text, std::string& keyword);
    static bool ConditionTextToKeyword(std::string_view text, std::string& keyword);
    static bool ActionTextToKeyword(std::string_view text, std::string& keyword);
    // A condition text starting with an operator keyword gives its display text and the rest as
    // the value; otherwise the whole text is the operator text and the value is empty (false).
    static bool SplitCondition(std::string_view condition, std::string& operatorText, std::string& value);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
