/*
 * Checks how a validation code turns into a pending message and how that message is shown.
 * GetValidationText stores the code and its text in state shared by the whole program and returns
 * whether the code counts as valid. ShowPendingMessage then hands the text to the user interaction
 * and clears the state. Because the state outlives a single test, the tests set what they rely on
 * first, and some clear it at the end.
 */
#include "core/Validation.h"
#include "platform/RecordingUserInteraction.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Pairs a code with the exact text expected for it. The view refers to string literals, so rows
// can be constexpr and own nothing.
struct CodeText
{
    int code;
    std::string_view message;
};

// Every code with the message the user sees, misspellings and double blanks included.
constexpr CodeText kMessages[] = {
    {2, "IO is blank"},
    {3, "All strings are blank"},
    {1002, "Value is too small or too large"},
    {1003, "Value is too small"},
    {1004, "Value is too large"},
    {1005, "Entry is not valid"},
    {1006, "Min value must be smaller than max value"},
    {1007, "From value must be smaller than To value"},
    {1008, "Syntax error"},
    {1009, "Invalid I/O"},
    {1010, "I/O must be of bit type"},
    {1011, "Must be M device"},
    {1012, "I/O must be of word type"},
    {1013, "Device needed"},
    {1014, "Must be D device"},
    {1015, "String is too long"},
    {1016, "String is too short"},
    {1017, "One option must be selected"},
    {1018, "Symbol not found"},
    {1019, "Symbol too big"},
    {1020, "Value must be positive or zero"},
    {1021, "Value must be positive"},
    {1022, "Value must be negative or zero"},
    {1023, "Value must be negative"},
    {1024, "Invalid date format"},
    {1025, "Invalid time format"},
    {1026, "Project size is too large"},
    {1027, "The block is too large"},
    {1028, "The object size is too large"},
    {1029, "The object is not inside the screen"},
    {1030, "The object size is too small"},
    {1031, "The object is not connected to an IO"},
    {1032, "The line width is not valid"},
    {1033, "The pattern is not valid"},
    {1034, "Illegal color"},
    {1035, "Illegal securitylevel"},
    {1036, "Illegal frametype"},
    {1037, "Illegal font"},
    {1038, "The combination of line width and pattern is not valid"},
    {1039, "Must not be blank"},
    {1040, "Field must not be blank"},
    {1041, "Absolute value too small"},
    {1042, "Absolute value too large"},
    {1043, "Invalid character in string"},
    {1044, "Too many rows"},
    {1045, "Too many columns"},
    {1046, "Invalid time"},
    {1047, "Time interval is not valid"},
    {1048, "Block number is not valid"},
    {1049, "Min value cannot be equal to max value"},
    {1050, "Scale division can not be greater than max minus min"},
    {1051, "Scale tic can not be greater than max minus min"},
    {1052, "The combination of max,min & scale division gives too many scale divisions"},
    {1053, "The combination og max,min & scale tic gives too many scale tics"},
    {1054, "Double word not supported"},
    {1055, "Device long word not supported"},
    {1056, "Reference to undefined alarmlistlineno"},
    {1057, "Reference to undefined block"},
    {1058, "Name is not unique"},
    {1059, "Can't be same as the other one"},
    {1060, "Too many choices"},
    {1061, "Too many trends in project"},
    {1062, "Reference to undefined message library"},
    {1063, "Different types of I/O in same data file"},
    {1064, "Scale ticks must not be greater than scale division"},
    {1065, "Reference to undefined alarm group"},
    {1066, "The choice is not valid"},
    {1067, "Cannot combine chosen Controller with VRC_50J"},
    {1068, "End IO exceeds upper bound"},
    {1069, "Illegal phone number character"},
    {1070, "May not be main block"},
    {1071, "Too many IOs used in block and alarmlist (%d IOs) Max is %d."},
    {1072, "Too many objects used in block  (%d objects) Max is %d."},
    {1073, "Positions must not be zero when library index (in System signals) is enabled"},
    {1075, "Reference to undefined email address"},
    {1076, "Analog event can not be used together with a Digital I/O"},
    {1077, "Digital event can not be used together with an Analog I/O"},
    {1078, "More than 8 function keys grouped together."},
    {1079, "QLNP Client must not use the terminals own TCP/IP address as server address"},
    {1080, "Baudrate setting to low"},
    {1081, "Language table too large"},
    {1082, "Driver for controller 1 must support dual drivers if driver for controller 2 is configured"},
    {1083, "Driver for controller 2 must support dual drivers"},
    {1084, "Invalid Background block, should be graphic"},
    {1085, "Invalid alignment value"},
};

// The state isn't cleared between rows, so each call must fully replace the message and code of
// the row before. Texts are compared as they stand: the %d in rows 1071 and 1072 must come out
// unfilled, since a bare code carries no numbers to put there.
TEST(Validation, EveryCodeSetsItsMessageAndIsInvalid)
{
    for (const CodeText& row : kMessages) {
        SCOPED_TRACE(row.code);
        EXPECT_FALSE(GetValidationText(row.code));
        EXPECT_EQ(GetPendingMessage(), row.message);
        EXPECT_EQ(GetLastValidationCode(), row.code);
    }
}

TEST(Validation, ValidCodesEmptyThePendingMessage)
{
    for (int code : {0, 1001}) {
        // A failing code is set first so that there is a message to remove. Without it the check
        // for an empty text could pass even if a valid code left the pending message alone.
        GetValidationText(1015);
        EXPECT_TRUE(GetValidationText(code));
        EXPECT_EQ(GetPendingMessage(), "");
        // The valid code is stored as given, so after 1001 the last code is 1001 and not 0. A last
        // code other than 0 therefore doesn't by itself mean failure.
        EXPECT_EQ(GetLastValidationCode(), code);
    }
}

TEST(Validation, CodesWithoutRowGetTheGenericMessage)
{
    // A code without a text still counts as invalid, and its number is put into the message, with
    // the sign for negative ones. A new code lacking a row thus shows up as something like
    // "Validation::1" and doesn't pass unnoticed.
    EXPECT_FALSE(GetValidationText(1));
    EXPECT_EQ(GetPendingMessage(), "Validation::1");
    EXPECT_FALSE(GetValidationText(-7));
    EXPECT_EQ(GetPendingMessage(), "Validation::-7");
}

TEST(Validation, ComposedMessageIsKept)
{
    // The order matters: the caller first stores the finished text, with its numbers already
    // filled in, and then reports kComposedMessage. For this code GetValidationText leaves the
    // text alone, whereas an ordinary code would replace it.
    SetPendingMessage("Too many IOs used in block and alarmlist (300 IOs) Max is 255.");
    EXPECT_FALSE(GetValidationText(kComposedMessage));
    EXPECT_EQ(GetPendingMessage(), "Too many IOs used in block and alarmlist (300 IOs) Max is 255.");
    EXPECT_EQ(GetLastValidationCode(), kComposedMessage);
}

TEST(Validation, PendingMessageIsShownOnceAndCleared)
{
    // The recorder has to exist before anything is shown, since the message is read back from it
    // below.
    RecordingUserInteraction user;
    GetValidationText(kErrStringTooLong);
    EXPECT_TRUE(ShowPendingMessage());
    // The first call empties the pending message, so the second finds nothing to show and returns
    // false. The recorder must therefore hold exactly one message.
    EXPECT_FALSE(ShowPendingMessage());
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "String is too long");
    // The caption is a fixed heading here and the specific reason is in the text. The caption's
    // wording is the same as the message of code 1005, so the two are easy to mix up.
    EXPECT_EQ(user.Messages()[0].caption, "Entry is not valid");
    EXPECT_EQ(user.Messages()[0].icon, MessageIcon::Exclamation);
    // Showing resets the code along with the text, so a later reader of the last code doesn't see
    // a failure that was already reported.
    EXPECT_EQ(GetLastValidationCode(), 0);
}

// Probing checks, passing or failing, leave the failure being reported as it was.
TEST(Validation, AKeptStateOutlivesTheChecksThatProbe)
{
    GetValidationText(kErrTooLarge);
    {
        // The object takes hold of the present message and code when it is built and puts them
        // back when the scope ends. It needs a name: an unnamed temporary would be destroyed at
        // the end of its own statement, before the probing checks run.
        const KeptValidationState kept;
        // Two kinds of damage are tried in turn: a valid code that empties the message and a
        // failing one that replaces it. After the scope both the text and the code must be those
        // of kErrTooLarge.
        GetValidationText(kValid);
        EXPECT_EQ(GetPendingMessage(), "");
        GetValidationText(kErrStringTooLong);
    }
    EXPECT_EQ(GetPendingMessage(), "Value is too large");
    EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);
    // Leaves no failure behind for tests that run later in the same process.
    ClearPendingMessage();
}

TEST(Validation, LoadPendingMessageTakesAStringTableText)
{
    // The argument is a string table number, not a validation code. Number 17410 gives the same
    // text as code 1015, so the two number ranges must be kept apart.
    LoadPendingMessage(17410);
    EXPECT_EQ(GetPendingMessage(), "String is too long");
    ClearPendingMessage();
    EXPECT_EQ(GetPendingMessage(), "");
}

} // namespace
