#pragma once

#include "platform/UserInteraction.h"

#include <deque>
#include <functional>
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
    // Records the request; answers the next queued dialog answer, else Cancel.
    MessageResult RunDialog(const DialogRequest& request) override;

    // The next messages answer these, in order; afterwards each answers its default button.
    void QueueAnswer(MessageResult answer) { m_answers.push_back(answer); }
    // Progress windows opened from now on cancel when their position reaches this value.
    void CancelProgressAt(int position) { m_cancelAt = position; }
    // The next dialogs answer these, in order; what runs with the answer Ok before it is given.
    void QueueDialogAnswer(MessageResult answer, std::function<void(const DialogRequest&)> onOk = {})
    {
        m_dialogAnswers.push_back({answer, std::move(onOk)});
    }
    const std::vector<DialogRequest>& Dialogs() const { return m_dialogs; }

    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    const std::deque<ProgressRecord>& ProgressWindows() const { return m_progress; }
    void Clear();

private:
    std::vector<MessageRequest> m_messages;
    std::deque<MessageResult> m_answers;
    struct DialogAnswer
    {
        MessageResult answer;
        std::function<void(const DialogRequest&)> onOk;
    };
    std::deque<DialogAnswer> m_dialogAnswers;
    std::vector<DialogRequest> m_dialogs;
    std::deque<ProgressRecord> m_progress;  // deque: windows keep pointers to their records
    int m_cancelAt = -1;
    UserInteraction* m_previous = nullptr;
};
