#pragma once

#include "platform/UserInteraction.h"

#include <iosfwd>
#include <string>

// text with every control character escaped as C writes it in a string, and a backslash doubled:
// a file name or an argument so told stays on its line and cannot send the terminal escape sequences.
std::string EscapedForLog(const std::string& text);

// How the program asks while it runs from the command line without a person (the resave of a
// folder, a print): each message becomes one line on the stream, the file being worked on (when
// there is one) and the text without a line that names that file again, and each question is
// answered with its default button at once. No progress window opens.
class BatchUserInteraction final : public UserInteraction
{
public:
    explicit BatchUserInteraction(std::ostream& out);
    ~BatchUserInteraction() override;
    BatchUserInteraction(const BatchUserInteraction&) = delete;
    BatchUserInteraction& operator=(const BatchUserInteraction&) = delete;

    // The file the next lines are about; empty for lines about the run itself.
    void SetFile(const std::string& path) { m_file = path; }
    // One line: the file with its control characters escaped, then text with its line breaks made
    // blanks and its other control characters escaped.
    void WriteLine(const std::string& text);
    // Whether a warning or an error was told: the run then ends with a non-zero status.
    bool MetError() const { return m_metError; }

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::unique_ptr<Progress> OpenProgress(const std::string& title) override;

private:
    std::ostream& m_out;
    std::string m_file;
    bool m_metError = false;
    UserInteraction* m_previous;  // installed again when this one goes
};
