#include "app/BatchUserInteraction.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <ostream>
#include <string_view>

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

bool IsControl(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

// A control character as C writes it in a string: a line of the log stays one line, and a file
// name cannot send the terminal escape sequences.
void AppendEscaped(std::string& out, char c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    const auto code = static_cast<unsigned char>(c);
    out.append("\\x").append(1, kHex[code >> 4]).append(1, kHex[code & 0xF]);
}

} // namespace

// A backslash is doubled so that an escape in the name cannot be mistaken for a control character.
std::string EscapedForLog(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            out += "\\\\";
        else if (IsControl(c))
            AppendEscaped(out, c);
        else
            out += c;
    }
    return out;
}

namespace {

// Messages break their lines for a box; on the log they are one line.
std::string OneLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n' || c == '\r')
            out += ' ';
        else if (IsControl(c) && c != '\t')
            AppendEscaped(out, c);
        else
            out += c;
    }
    return out;
}

// A box names the file on a line of its own; the log's line names it first already.
std::string WithoutLinesNaming(const std::string& text, const std::string& file)
{
    if (file.empty())
        return text;
    std::string out;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        if (line != file)
            out.append(out.empty() ? "" : "\n").append(line);
        start = end + 1;
    }
    return out;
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
    if (!m_file.empty())
        m_out << EscapedForLog(m_file) << ": ";
    m_out << OneLine(text) << '\n' << std::flush;
}

MessageResult BatchUserInteraction::ShowMessage(const MessageRequest& request)
{
    if (request.icon == MessageIcon::Exclamation || request.icon == MessageIcon::Stop)
        m_metError = true;
    // The log is the terminal's, in UTF-8 as the file names on it are: a name keeps its letters.
    const std::string text = WithoutLinesNaming(
        request.wideText.empty() ? AnsiToUtf8(request.text) : Utf16ToUtf8(request.wideText), m_file);
    if (request.buttons == MessageButtons::Ok)
        WriteLine(text);
    else
        WriteLine(text + " " + AnswerText(request.defaultButton));
    return request.defaultButton;
}

std::unique_ptr<Progress> BatchUserInteraction::OpenProgress(const std::string&)
{
    return nullptr;
}
