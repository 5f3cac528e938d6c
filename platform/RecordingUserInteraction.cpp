/*
 * Takes the place of the current user interaction for its lifetime, records each request and
 * answers from queues. With a queue empty, a message gets its default button and a dialog gets
 * Cancel. Progress objects write into records owned here.
 */
#include "platform/RecordingUserInteraction.h"

namespace {

class RecordedProgress final : public Progress
{
public:
    explicit RecordedProgress(RecordingUserInteraction::ProgressRecord& record) : m_record(record) {}
    ~RecordedProgress() override { m_record.closed = true; }

    void SetTitle(const std::string& title) override { m_record.title = title; }
    void SetRange(int, int) override {}
    void SetPosition(int position) override
    {
        m_position = position;
        m_record.positions.push_back(position);
    }
    int Position() const override { return m_position; }
    bool IsCancelled() const override
    {
        // With cancelAtPosition 5, position 3 goes on and 5 cancels; a negative value never
        // cancels.
        return m_record.cancelAtPosition >= 0 && m_position >= m_record.cancelAtPosition;
    }

private:
    RecordingUserInteraction::ProgressRecord& m_record;
    int m_position = 0;
};

} // namespace

RecordingUserInteraction::RecordingUserInteraction() : m_previous(SetUserInteraction(this))
{
}

RecordingUserInteraction::~RecordingUserInteraction()
{
    // Puts back the one found at construction, so nested recorders must end in reverse order.
    SetUserInteraction(m_previous);
}

MessageResult RecordingUserInteraction::ShowMessage(const MessageRequest& request)
{
    m_messages.push_back(request);
    if (m_answers.empty())
        return request.defaultButton;
    MessageResult answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

MessageResult RecordingUserInteraction::RunDialog(const DialogRequest& request)
{
    m_dialogs.push_back(request);
    if (m_dialogAnswers.empty())
        return MessageResult::Cancel;
    // The answer leaves the queue before onOk runs, so a dialog opened from within onOk takes the
    // next one.
    DialogAnswer next = std::move(m_dialogAnswers.front());
    m_dialogAnswers.pop_front();
    if (next.answer == MessageResult::Ok && next.onOk)
        next.onOk(request);
    return next.answer;
}

std::unique_ptr<Progress> RecordingUserInteraction::OpenProgress(const std::string& title)
{
    m_progress.push_back({title, {}, m_cancelAt, false});
    // The progress holds a reference to this record, so Clear must not run while it is open.
    return std::make_unique<RecordedProgress>(m_progress.back());
}

void RecordingUserInteraction::Clear()
{
    m_messages.clear();
    m_answers.clear();
    m_progress.clear();
}
