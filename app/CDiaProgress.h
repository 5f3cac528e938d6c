#pragma once

#include "platform/UserInteraction.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>

class CProgressBar;
class QPushButton;

// The modeless progress window of a project read or write: a bar and Cancel. A registered window
// becomes the current progress window (when none is current), so the core's readers and writers
// report to it; Cancel only marks it, and the next report of the running operation throws.
// The window that was active stays disabled while it exists.
class CDiaProgress final : public QDialog, public Progress
{
public:
    explicit CDiaProgress(bool registerAsCurrent, QWidget* parent = nullptr);
    ~CDiaProgress() override;

    void EnableCancel(bool on);
    // The 100 % value; must be above 0 before the first position change.
    void SetTotal(std::uint32_t total) { m_total = total; }
    std::uint32_t GetTotal() const { return m_total; }

    // Moves the bar when the position changes; dispatches waiting events at the first change and
    // then at most every kPumpIntervalMs.
    void SetPos(std::uint32_t position);
    void StepBy(std::int32_t delta) { SetPos(m_position + std::uint32_t(delta)); }
    // Throws UserCancel when cancelled, else SetPos.
    void StepOrAbort(std::uint32_t position);
    // Dispatches waiting events (count 0: all); not re-entered.
    void PumpMessages(int count = 0);

    bool IsCancelled() const override { return m_cancelled; }
    CProgressBar& Bar() const { return *m_bar; }
    QPushButton& CancelButton() const { return *m_cancel; }

    // Progress: how the core reports.
    void SetTitle(const std::string& title) override;
    void SetRange(int lower, int upper) override;
    void SetPosition(int position) override { SetPos(std::uint32_t(position)); }
    int Position() const override { return int(m_position); }

    void reject() override;

    static constexpr std::uint32_t kPumpIntervalMs = 100;

private:
    CProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<QWidget> m_owner;
    bool m_registered = false;
    bool m_cancelEnabled = false;
    bool m_cancelled = false;
    bool m_pumping = false;
    std::uint32_t m_total = 0;
    std::uint32_t m_position = 0;
    bool m_pumped = false;
    std::uint32_t m_lastPump = 0;
};
