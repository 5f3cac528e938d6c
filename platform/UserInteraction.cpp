#include "platform/UserInteraction.h"

#include "platform/Exceptions.h"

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
    if (!ReportProgress(position))
        throw UserCancel();
}

void SetProgressTitle(const std::string& title)
{
    if (Progress* progress = Current())
        progress->SetTitle(title);
}
