/*
 * Turns validation codes into user messages and holds one pending message, with its range and last
 * code, in a single state shared by all callers. A check returns a code, GetValidationText records
 * it and sets the message, and the message is then read, taken or shown. CheckNumberRange leaves
 * its range aside until the next GetValidationText call, so the code should be recorded before
 * another check refuses a number.
 */
#include "core/Validation.h"

#include "core/StringTable.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct CodeMessage
{
    int code;
    unsigned stringId;
};

// Each code with the string-table entry of its message.
constexpr std::array kCodeMessages = std::to_array<CodeMessage>({
    {2, 17443},
    {3, 17444},
    {1002, 17402},
    {1003, 17403},
    {1004, 17404},
    {1005, 17400},
    {1006, 17405},
    {1007, 894},
    {1008, 17406},
    {1009, 17407},
    {1010, 17408},
    {1011, 17450},
    {1012, 17409},
    {1013, 861},
    {1014, 17451},
    {1015, 17410},
    {1016, 17452},
    {1017, 17411},
    {1018, 17412},
    {1019, 992},
    {1020, 17413},
    {1021, 17414},
    {1022, 17415},
    {1023, 17416},
    {1024, 17417},
    {1025, 17418},
    {1026, 17419},
    {1027, 17420},
    {1028, 17421},
    {1029, 17422},
    {1030, 17423},
    {1031, 17424},
    {1032, 17425},
    {1033, 17426},
    {1034, 17465},
    {1035, 17466},
    {1036, 17467},
    {1037, 17468},
    {1038, 17427},
    {1039, 17428},
    {1040, 17429},
    {1041, 17430},
    {1042, 17464},
    {1043, 17431},
    {1044, 17432},
    {1045, 17433},
    {1046, 17434},
    {1047, 17435},
    {1048, 17436},
    {1049, 17437},
    {1050, 17438},
    {1051, 17439},
    {1052, 17440},
    {1053, 17441},
    {1054, 17445},
    {1055, 17446},
    {1056, 17447},
    {1057, 17448},
    {1058, 17449},
    {1059, 17453},
    {1060, 17454},
    {1061, 17455},
    {1062, 17458},
    {1063, 17459},
    {1064, 17460},
    {1065, 17462},
    {1066, 17461},
    {1067, 17463},
    {1068, 17469},
    {1069, 17470},
    {1070, 17471},
    {1071, 17473},
    {1072, 17474},
    {1073, 17475},
    {1075, 17476},
    {1076, 529},
    {1077, 530},
    {1078, 531},
    {1079, 532},
    {1080, 21088},
    {1081, 862},
    {1082, 872},
    {1083, 873},
    {1084, 902},
    {1085, 971},
});

// Used for a code without a row in the table, so that the number at least reaches the user.
constexpr unsigned kStringValidation = 17442;  // prefix of the generic "<text>::<code>" message
constexpr unsigned kStringEntryNotValid = 17400;

struct RefusalOfRange
{
    int code;
    NumberRange range;
};

struct ValidationState
{
    std::string pendingMessage;
    std::optional<NumberRange> pendingRange;
    std::optional<RefusalOfRange> refusedRange;  // the last range check's refusal, until its code is recorded
    std::string invalidIOText;
    int lastCode = 0;
};

// Built on first use, so it is ready even for a call made while other static objects are being set
// up.
ValidationState& State()
{
    static ValidationState state;
    return state;
}

} // namespace

bool GetValidationText(int code)
{
    ValidationState& state = State();
    // The code is recorded for valid results too, so GetLastValidationCode tells of the latest
    // judgement and not of the latest failure.
    state.lastCode = code;
    // The range goes with the message of the code its check refused with, and with no other.
    const std::optional<RefusalOfRange> refusal = std::exchange(state.refusedRange, std::nullopt);
    // Cleared before any return, so an old range never stays beside a new result.
    state.pendingRange.reset();
    if (code == kValid || code == kValidNoMessage) {
        state.pendingMessage.clear();
        return true;
    }
    if (refusal && refusal->code == code)
        state.pendingRange = refusal->range;
    // The caller has already stored its own text through SetPendingMessage, which a table lookup
    // would overwrite. This is why 1074 has no row.
    if (code == kComposedMessage)
        return false;
    auto row = std::find_if(kCodeMessages.begin(), kCodeMessages.end(),
                            [code](const CodeMessage& entry) { return entry.code == code; });
    state.pendingMessage = row != kCodeMessages.end()
        ? LoadResString(row->stringId)
        : LoadResString(kStringValidation) + "::" + std::to_string(code);
    // The driver's text is added but not used up; it stays until it is replaced or
    // ClearPendingMessage runs.
    if (code == kErrInvalidIO && !state.invalidIOText.empty())
        state.pendingMessage += " - " + state.invalidIOText;
    return false;
}

void SetInvalidIOText(std::string text)
{
    State().invalidIOText = std::move(text);
}

int CheckNumberRange(std::int64_t value, NumberRange range, int belowCode, int aboveCode)
{
    if (value >= range.lowest && value <= range.highest)
        return kValid;
    // With a range of 0 to 100, -1 gives belowCode and 150 gives aboveCode. The code is stored
    // with the range so that GetValidationText can tell whether the code it receives came from
    // this check.
    const int code = value < range.lowest ? belowCode : aboveCode;
    State().refusedRange = RefusalOfRange{code, range};
    return code;
}

std::optional<NumberRange> GetPendingRange()
{
    return State().pendingRange;
}

void SetPendingMessage(const std::string& text)
{
    State().pendingMessage = text;
    // A composed text did not come from a range check, so a range left by an earlier code must not
    // go with it.
    State().pendingRange.reset();
}

void LoadPendingMessage(unsigned stringId)
{
    SetPendingMessage(LoadResString(stringId));
}

std::string GetPendingMessage()
{
    return State().pendingMessage;
}

std::string TakePendingMessage()
{
    std::string& pending = State().pendingMessage;
    std::string message = pending.empty() ? LoadResString(kStringEntryNotValid) : std::move(pending);
    // A moved-from string has no guaranteed content, so it is emptied explicitly. The last code
    // stays, unlike in ClearPendingMessage.
    pending.clear();
    State().pendingRange.reset();
    return message;
}

int GetLastValidationCode()
{
    return State().lastCode;
}

void ClearPendingMessage()
{
    // Resets the whole state, including the driver's text and a refused range not yet recorded.
    State() = {};
}

KeptValidationState::KeptValidationState()
    : m_pendingMessage(State().pendingMessage), m_pendingRange(State().pendingRange), m_lastCode(State().lastCode)
{
}

KeptValidationState::~KeptValidationState()
{
    // The copy can be moved out as the object ends here. Nested objects end in reverse order, so
    // the outermost one's values are the ones that remain.
    State().pendingMessage = std::move(m_pendingMessage);
    State().pendingRange = m_pendingRange;
    State().lastCode = m_lastCode;
}

bool ShowPendingMessage()
{
    if (State().pendingMessage.empty())
        return false;
    ShowMessage(State().pendingMessage, LoadResString(kStringEntryNotValid), MessageIcon::Exclamation);
    // This also sets the last code to 0, so a caller that needs the code must read it before
    // showing the message.
    ClearPendingMessage();
    return true;
}
