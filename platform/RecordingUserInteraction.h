#pragma once

#include "platform/UserInteraction.h"

#include <deque>
#include <vector>

// A UserInteraction for tests: records every message and answers from a script, and its progress
// windows record their positions and cancel when told to. Installs itself while it lives.
class RecordingUserInteraction final : public UserInteraction
{
public:
    struct ProgressRecord
    {
        std::string title;
        std::vector<int> positions;
        int cancelAtPosition = -1;  // the window reports cancelled once it reaches this position
        bool closed = false;
    };

    RecordingUserInteraction();
    ~RecordingUserInteraction() override;

    MessageResult ShowMessage(const MessageRequest& request) override;
    std::unique_ptr<Progress> OpenProgress(const std::string& title) override;

    // The next messages answer these, in order; afterwards each answers its default button.
    void QueueAnswer(MessageResult answer) { m_answers.push_back(answer); }
    // Progress windows opened from now on cancel when their position reaches this value.
    void CancelProgressAt(int position) { m_cancelAt = position; }

    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    const std::deque<ProgressRecord>& ProgressWindows() const { return m_progress; }
    void Clear();

private:
    std::vector<MessageRequest> m_messages;
    std::deque<MessageResult> m_answers;
    std::deque<ProgressRecord> m_progress;  // deque: windows keep pointers to their records
    int m_cancelAt = -1;
    UserInteraction* m_previous = nullptr;
};
