#include "app/BatchUserInteraction.h"

#include <algorithm>
#include <ostream>

namespace {

const char* AnswerText(MessageResult answer)
{
    switch (answer) {
    case MessageResult::Yes: return "Yes";
    case MessageResult::No: return "No";
    case MessageResult::Cancel: return "Cancel";
    case MessageResult::Retry: return "Retry";
    case MessageResult::Abort: return "Abort";
    case MessageResult::Ignore: return "Ignore";
    case MessageResult::All: return "All";
    case MessageResult::Ok: break;
    }
    return "OK";
}

} // namespace

BatchUserInteraction::BatchUserInteraction(std::ostream& out) : m_out(out), m_previous(SetUserInteraction(this))
{
}

BatchUserInteraction::~BatchUserInteraction()
{
    SetUserInteraction(m_previous);
}

void BatchUserInteraction::WriteLine(const std::string& text)
{
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    m_out << m_file << ": " << line << '\n' << std::flush;
}

MessageResult BatchUserInteraction::ShowMessage(const MessageRequest& request)
{
    if (request.buttons == MessageButtons::Ok)
        WriteLine(request.text);
    else
        WriteLine(request.text + " " + AnswerText(request.defaultButton));
    return request.defaultButton;
}

std::unique_ptr<Progress> BatchUserInteraction::OpenProgress(const std::string&)
{
    return nullptr;
}
