/*
 * Shows progress as a percentage and keeps the program responsive while a long operation runs on
 * the same thread. Position reports reach SetPos, which moves the bar and now and then dispatches
 * waiting events. A click on Cancel arrives during such a dispatch and sets a flag; StepOrAbort
 * turns that flag into a UserCancel exception at its next call. The constructor disables the owner
 * window and may register the dialog as current, and the destructor undoes both.
 */
#include "app/CDiaProgress.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinApp.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "uikit/CProgressBar.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDiaProgress::CDiaProgress(bool registerAsCurrent, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Progress dialog"));
    m_bar = new CProgressBar(this);
    m_bar->setMinimumWidth(260);
    m_cancel = new QPushButton(QApplication::translate("Progress", "Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &CDiaProgress::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    EnableCancel(false);

    // The window that was active (or the main window) takes no input while the progress shows.
    QWidget* owner = parent ? parent->window() : QApplication::activeWindow();
    if (!owner)
        owner = GetMainFrame();
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_owner = owner;
    }
    if (registerAsCurrent && !CurrentProgress()) {
        SetCurrentProgress(this);
        m_registered = true;
    }
    // A batch run reports through its log only.
    if (const COstWinApp* app = AfxGetApp(); !app || !app->IsBatchRun())
        show();
}

CDiaProgress::~CDiaProgress()
{
    if (m_registered && CurrentProgress() == this)
        SetCurrentProgress(nullptr);
    // Asked before the owner is enabled, and the owner is activated only if this window had the
    // focus, so another window isn't pushed back.
    const bool wasActive = isActiveWindow();
    if (m_owner) {
        m_owner->setEnabled(true);
        if (wasActive)
            m_owner->activateWindow();
    }
}

void CDiaProgress::EnableCancel(bool on)
{
    m_cancelEnabled = on;
    m_cancel->setEnabled(on);
}

void CDiaProgress::SetPos(std::uint32_t position)
{
    if (position == m_position)
        return;
    m_position = position;
    // A total of 0 counts as 1 to avoid dividing by zero. The product needs 64 bits: position
    // 50,000,000 times 100 is above the 32-bit limit of 4,294,967,295.
    const std::uint64_t total = m_total ? m_total : 1;
    m_bar->SetPos(std::uint32_t(std::uint64_t(position) * 100 / total));
    // Readers and writers report every object; the window is brought up to date and Cancel
    // looked at a few times a second, from the first report on.
    const std::uint32_t now = Clock::NowMs();
    // Unsigned subtraction survives the wrap of the clock: from 4,294,967,290 to 50 gives 56 ms,
    // still below 100.
    if (m_pumped && now - m_lastPump < kPumpIntervalMs)
        return;
    m_pumped = true;
    m_lastPump = now;
    PumpMessages(0);
}

void CDiaProgress::StepOrAbort(std::uint32_t position)
{
    if (m_cancelled)
        throw UserCancel();
    SetPos(position);
}

void CDiaProgress::PumpMessages(int count)
{
    // A handler run by processEvents may report progress itself; the flag keeps that from
    // dispatching events inside a dispatch.
    if (m_pumping)
        return;
    m_pumping = true;
    if (count <= 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else
        for (int i = 0; i < count; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    m_pumping = false;
}

void CDiaProgress::SetTitle(const std::string& title)
{
    setWindowTitle(ToQt(title));
}

void CDiaProgress::SetRange(int lower, int upper)
{
    m_total = std::uint32_t(std::max(upper - lower, 0));
}

void CDiaProgress::reject()
{
    // The base reject() is not called, so the window stays open until its owner destroys it.
    if (m_cancelEnabled)
        m_cancelled = true;
}
