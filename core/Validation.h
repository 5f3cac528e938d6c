#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Validation codes: fields, terminal models and adapters judge a value and answer a code; one
// function turns the code into the message the user sees and keeps it until it is shown.
enum ValidationCode : int {
    kValid = 0,
    kIoBlank = 2,
    kAllStringsBlank = 3,
    kValidNoMessage = 1001,
    kErrOutOfRange = 1002,
    kErrTooSmall = 1003,
    kErrTooLarge = 1004,
    kErrNotValid = 1005,
    kErrMinNotBelowMax = 1006,
    kErrFromNotBelowTo = 1007,
    kErrSyntax = 1008,
    kErrInvalidIO = 1009,
    kErrIONotBit = 1010,
    kErrNotMDevice = 1011,
    kErrIONotWord = 1012,
    kErrDeviceNeeded = 1013,
    kErrNotDDevice = 1014,
    kErrStringTooLong = 1015,
    kErrStringTooShort = 1016,
    kErrNoOptionSelected = 1017,
    kErrSymbolNotFound = 1018,
    kErrSymbolTooBig = 1019,
    kErrNotPositiveOrZero = 1020,
    kErrNotPositive = 1021,
    kErrNotNegativeOrZero = 1022,
    kErrNotNegative = 1023,
    kErrDateFormat = 1024,
    kErrTimeFormat = 1025,
    kErrProjectTooLarge = 1026,
    kErrBlockTooLarge = 1027,
    kErrObjectTooLarge = 1028,
    kErrObjectOutsideScreen = 1029,
    kErrObjectTooSmall = 1030,
    kErrObjectWithoutIO = 1031,
    kErrLineWidth = 1032,
    kErrPattern = 1033,
    kErrColor = 1034,
    kErrSecurityLevel = 1035,
    kErrFrameType = 1036,
    kErrFont = 1037,
    kErrLineWidthPattern = 1038,
    kErrMustNotBeBlank = 1039,
    kErrFieldBlank = 1040,
    kErrAbsTooSmall = 1041,
    kErrAbsTooLarge = 1042,
    kErrInvalidCharacter = 1043,
    kErrTooManyRows = 1044,
    kErrTooManyColumns = 1045,
    kErrInvalidTime = 1046,
    kErrTimeInterval = 1047,
    kErrBlockNumber = 1048,
    kErrMinEqualsMax = 1049,
    kErrScaleDivision = 1050,
    kErrScaleTic = 1051,
    kErrTooManyScaleDivisions = 1052,
    kErrTooManyScaleTics = 1053,
    kErrDoubleWord = 1054,
    kErrDeviceLongWord = 1055,
    kErrUndefinedAlarmListLine = 1056,
    kErrUndefinedBlock = 1057,
    kErrNameNotUnique = 1058,
    kErrSameAsOther = 1059,
    kErrTooManyChoices = 1060,
    kErrTooManyTrends = 1061,
    kErrUndefinedMessageLibrary = 1062,
    kErrMixedIOTypes = 1063,
    kErrScaleTicksAboveDivision = 1064,
    kErrUndefinedAlarmGroup = 1065,
    kErrChoiceNotValid = 1066,
    kErrControllerWithVrc50J = 1067,
    kErrEndIOAboveBound = 1068,
    kErrPhoneNumberCharacter = 1069,
    kErrMainBlock = 1070,
    kErrTooManyIOsInBlock = 1071,
    kErrTooManyObjectsInBlock = 1072,
    kErrZeroPositionsWithLibraryIndex = 1073,
    kComposedMessage = 1074,  // the caller has set the pending message itself
    kErrUndefinedEmail = 1075,
    kErrAnalogEventDigitalIO = 1076,
    kErrDigitalEventAnalogIO = 1077,
    kErrTooManyGroupedKeys = 1078,
    kErrQlnpOwnAddress = 1079,
    kErrBaudRateTooLow = 1080,
    kErrLanguageTableTooLarge = 1081,
    kErrDriver1NotDual = 1082,
    kErrDriver2NotDual = 1083,
    kErrBackgroundBlock = 1084,
    kErrAlignment = 1085,
};

// Records code as the last validation code and sets the pending message from it; true for the
// valid codes 0 and 1001 (the pending message is emptied), false for every other code.
bool GetValidationText(int code);

// The controller driver's text for the address it refused last; the message of 1009 carries it.
void SetInvalidIOText(std::string text);

// The ends of the numbers a check accepts.
struct NumberRange
{
    std::int64_t lowest;
    std::int64_t highest;
};
// A check of a number against the range a model sets: kValid inside it, else belowCode or
// aboveCode; the message the code leaves pending then names the range.
int CheckNumberRange(std::int64_t value, NumberRange range, int belowCode, int aboveCode);
inline int CheckNumberRange(std::int64_t value, NumberRange range, int code)
{
    return CheckNumberRange(value, range, code, code);
}
// The range the pending message names; none when its check named none.
std::optional<NumberRange> GetPendingRange();

void SetPendingMessage(const std::string& text);
void LoadPendingMessage(unsigned stringId);
std::string GetPendingMessage();
// The pending message for one reported failure, emptied so that no later failure repeats it;
// "Entry is not valid" when the failing check left none.
std::string TakePendingMessage();
int GetLastValidationCode();
// Empties the pending message and sets the last code to 0.
void ClearPendingMessage();
// Shows a pending message once ("Entry is not valid", exclamation icon) and clears it; false when
// nothing was pending.
bool ShowPendingMessage();

// Keeps the pending message and the last code over checks that only probe values, and puts them
// back when it goes out of scope.
class KeptValidationState
{
public:
    KeptValidationState();
    ~KeptValidationState();
    KeptValidationState(const KeptValidationState&) = delete;
    KeptValidationState& operator=(const KeptValidationState&) = delete;

private:
    std::string m_pendingMessage;
    std::optional<NumberRange> m_pendingRange;
    int m_lastCode;
};
