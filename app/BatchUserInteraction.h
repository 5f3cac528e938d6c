#pragma once

#include "platform/UserInteraction.h"

#include <iosfwd>
#include <string>

// How the program asks while it works through a folder without a person (the command-line resave):
// each message becomes one line on the stream, the file being worked on and the text, and each
// question is answered with its default button at once. No progress window opens.
class BatchUserInteraction final : public UserInteraction
{
public:
    explicit BatchUserInteraction(std::ostream& out);
    ~BatchUserInteraction() override;
    BatchUserInteraction(const BatchUserInteraction&) = delete;
    BatchUserInteraction& operator=(const BatchUserInteraction&) = delete;

    // The file the next lines are about.
    void SetFile(const std::string& path) { m_file = path; }
    // One line: the file, then text with its line breaks made blanks.
    void WriteLine(const std::string& text);

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::unique_ptr<Progress> OpenProgress(const std::string& title) override;

private:
    std::ostream& m_out;
    std::string m_file;
    UserInteraction* m_previous;  // installed again when this one goes
};
