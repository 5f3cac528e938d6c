#pragma once

#include <QDialog>
#include <QPointer>

#include <mutex>
#include <string>

class QLabel;

// A modeless window with a changing status text and a Cancel button, for long operations without a
// bar (driver list and driver downloads). The operation reports through the process-wide functions
// below, so code far from the window (a status callback) reports without holding a pointer.
// The window that owned it stays disabled while it exists.
class CDiaProgressText final : public QDialog
{
public:
    // Creates and shows the window at once and makes it the current one.
    explicit CDiaProgressText(const std::string& title, QWidget* parent = nullptr);
    ~CDiaProgressText() override;

    // Replaces the pending status text; it reaches the window at the next pump. Any thread.
    void SetText(const std::string& text);
    // Shows the pending text when it changed, then dispatches waiting events (count 0: all of them).
    // A nested call while events are dispatched returns at once.
    void PumpMessages(int count = 0);

    bool IsCancelled() const { return m_cancelled; }
    QString ShownText() const;

    void reject() override;

private:
    QLabel* m_status = nullptr;
    bool m_cancelled = false;
    bool m_pumping = false;
    std::string m_title;
    std::string m_shownText;
    mutable std::mutex m_pendingLock;  // the pending text may come from another thread
    std::string m_pendingText;
    QPointer<QWidget> m_disabledOwner;
};

// Act on the current progress text window; nothing happens without one.
void SetProgressCaption(const std::string& text);
void SetProgressStatusText(const std::string& text);
// The current window's cancelled flag; true without a window, so that a waiting loop stops.
bool IsProgressCancelled();
void PumpProgressMessages();
CDiaProgressText* CurrentProgressTextDialog();
