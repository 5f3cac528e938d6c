/*
 * Routes messages and progress reports from code below the user interface to whatever the
 * application has installed. Two process-wide pointers hold the state, one for the interaction and
 * one for the progress window. Both are borrowed, so whoever sets them must replace or clear them
 * before the object dies. The message functions build one request and hand it to User(); the
 * progress functions go on quietly when no window is set.
 */
#include "platform/UserInteraction.h"

#include "platform/Exceptions.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <utility>

namespace {

class SilentInteraction final : public UserInteraction
{
public:
    MessageResult ShowMessage(const MessageRequest& request) override { return request.defaultButton; }
    std::unique_ptr<Progress> OpenProgress(const std::string&) override { return nullptr; }
};

UserInteraction*& Installed()
{
    static UserInteraction* installed = nullptr;
    return installed;
}

Progress*& Current()
{
    static Progress* current = nullptr;
    return current;
}

} // namespace

UserInteraction& User()
{
    static SilentInteraction silent;
    return Installed() ? *Installed() : silent;
}

UserInteraction* SetUserInteraction(UserInteraction* interaction)
{
    return std::exchange(Installed(), interaction);
}

MessageResult ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                          MessageButtons buttons, MessageResult defaultButton)
{
    return User().ShowMessage({text, caption, icon, buttons, defaultButton});
}

MessageResult ShowMessage(std::u16string_view text, const std::string& caption, MessageIcon icon,
                          MessageButtons buttons, MessageResult defaultButton)
{
    return User().ShowMessage(
        {Utf16ToAnsi(text), caption, icon, buttons, defaultButton, std::u16string(text)});
}

std::u16string TextNaming(std::string_view text, std::string_view marker, std::u16string_view name)
{
    // Without the marker, find gives npos and min turns that into the end of the text. For "Group"
    // and "%1", at is 5 and the tail starts at min(7, 5) = 5, so substr gives an empty tail
    // instead of throwing.
    const std::size_t at = std::min(text.find(marker), text.size());
    return AnsiToUtf16(text.substr(0, at)) + std::u16string(name) +
           AnsiToUtf16(text.substr(std::min(at + marker.size(), text.size())));
}

void ShowErrorBox(const std::string& text, const std::string& caption)
{
    ShowMessage(text, caption, MessageIcon::Stop);
}

Progress* CurrentProgress()
{
    return Current();
}

void SetCurrentProgress(Progress* progress)
{
    Current() = progress;
}

bool ReportProgress(int position)
{
    Progress* progress = Current();
    if (!progress)
        return true;
    if (progress->IsCancelled())
        throw UserCancel();
    progress->SetPosition(position);
    // A cancel first seen after the move is only returned, not thrown, which leaves the caller one
    // chance to stop in its own way.
    return !progress->IsCancelled();
}

bool ReportProgressStep(int step)
{
    Progress* progress = Current();
    if (!progress)
        return true;
    progress->SetPosition(progress->Position() + step);
    return !progress->IsCancelled();
}

void StepOrAbort(int position)
{
    // Both ways of learning of a cancel end in UserCancel here: ReportProgress throws for an
    // earlier one, this line for one seen after the move.
    if (!ReportProgress(position))
        throw UserCancel();
}

void SetProgressTitle(const std::string& title)
{
    if (Progress* progress = Current())
        progress->SetTitle(title);
}
