#pragma once

#include <memory>
#include <string>
#include <string_view>

// How code below the user interface asks the user: message boxes and progress with Cancel.
// The application implements it with dialogs; tests install a RecordingUserInteraction.

enum class MessageIcon { None, Information, Question, Exclamation, Stop };
// YesAllNo: a question about one of many items, whose answer All stands for the rest of them too.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, YesAllNo };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore, All };

struct MessageRequest
{
    std::string text;       // ANSI text as the string table gives it
    std::string caption;    // empty: the program's title
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageResult defaultButton = MessageResult::Ok;
    // When set, what the user reads instead of text: a message that names characters no 8-bit
    // code page holds (text is then its 8-bit form for records and logs).
    std::u16string wideText = {};
};

// A dialog of the user interface that code below it asks the user to complete, for the entries it
// names; the dialog itself makes what it was asked for.
enum class DialogKind {
    UserDefinedSystemLanguage,  // makes system language systemLanguage for user language userLanguage
    UnicodeFont,                // chooses the font of 16-bit texts into "General"/"UnicodeFontFaceName"
};

struct DialogRequest
{
    DialogKind kind = DialogKind::UserDefinedSystemLanguage;
    int userLanguage = -1;
    int systemLanguage = -1;
};

// A progress window: a title, a position and a Cancel button.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPosition(int position) = 0;
    virtual int Position() const = 0;
    virtual bool IsCancelled() const = 0;
};

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;
    virtual MessageResult ShowMessage(const MessageRequest& request) = 0;
    virtual std::unique_ptr<Progress> OpenProgress(const std::string& title) = 0;
    // Ok when the user completed the dialog; a program without it answers Cancel.
    virtual MessageResult RunDialog(const DialogRequest&) { return MessageResult::Cancel; }
};

// The installed interaction; without one, messages answer their default button and no progress opens.
UserInteraction& User();
// Installs interaction (borrowed; null restores the silent default) and returns the one it replaces.
UserInteraction* SetUserInteraction(UserInteraction* interaction);

MessageResult ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageResult defaultButton = MessageResult::Ok);
// The same for a text that quotes names in their own letters (a group name in a 16-bit language, a
// file name): the user reads the text as it is, records and logs its ANSI form.
MessageResult ShowMessage(std::u16string_view text, const std::string& caption, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageResult defaultButton = MessageResult::Ok);
// The ANSI text with its first marker ("%1", "%s") replaced by a name in the name's own letters;
// without the marker the name follows the text.
std::u16string TextNaming(std::string_view text, std::string_view marker, std::u16string_view name);

// An error message with the stop icon and an OK button.
void ShowErrorBox(const std::string& text, const std::string& caption);

// The progress window that long operations report to, if one is open (borrowed).
Progress* CurrentProgress();
void SetCurrentProgress(Progress* progress);

// Moves the current progress window to position; false when the user has cancelled. Throws
// UserCancel when the window had been cancelled before the call. True without a window.
bool ReportProgress(int position);
// Advances the current progress window by step; false when cancelled, true without a window.
bool ReportProgressStep(int step);
// Moves the current progress window to position and throws UserCancel once the user has cancelled.
void StepOrAbort(int position);
// Sets the title of the current progress window, if any.
void SetProgressTitle(const std::string& title);
