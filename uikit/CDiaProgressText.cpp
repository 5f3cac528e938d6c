/*
 * Shows the status of a long operation in a window that has no event loop of its own. The pointer
 * behind Current() leads the free functions to the window created last. SetText only stores the
 * text under a lock; PumpMessages brings it to the label and dispatches events. The operation
 * therefore has to pump regularly, or neither new text nor a press of Cancel gets through.
 */
#include "uikit/CDiaProgressText.h"

#include "uikit/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CDiaProgressText*& Current()
{
    static CDiaProgressText* current = nullptr;
    return current;
}

// The window a modal dialog would disable: the parent's top-level window, or the main window.
QWidget* ModalOwner(QWidget* parent)
{
    if (parent)
        return parent->window();
    return QApplication::activeWindow();
}

} // namespace

CDiaProgressText::CDiaProgressText(const std::string& title, QWidget* parent)
    : QDialog(parent), m_title(title)
{
    setWindowTitle(ToQt(title));
    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setWordWrap(true);
    m_status->setMinimumSize(330, 105);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDiaProgressText::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    QWidget* owner = ModalOwner(parent);
    // An owner that is already disabled is not recorded, so the destructor does not enable a
    // window that something else disabled.
    if (owner && owner != this && owner->isEnabled()) {
        owner->setEnabled(false);
        m_disabledOwner = owner;
    }
    Current() = this;
    show();
    // Gives the window a chance to paint before the operation starts its work.
    PumpMessages(0);
}

CDiaProgressText::~CDiaProgressText()
{
    const bool wasActive = isActiveWindow();
    // Reads null if the owner was destroyed first.
    if (m_disabledOwner) {
        m_disabledOwner->setEnabled(true);
        if (wasActive)
            m_disabledOwner->activateWindow();
    }
    // A newer window may have taken over the pointer; it then stays current.
    if (Current() == this)
        Current() = nullptr;
}

void CDiaProgressText::SetText(const std::string& text)
{
    std::lock_guard lock(m_pendingLock);
    m_pendingText = text;
}

QString CDiaProgressText::ShownText() const
{
    return m_status->text();
}

void CDiaProgressText::PumpMessages(int count)
{
    if (m_pumping)
        return;
    m_pumping = true;
    std::string pending;
    {
        // The lock covers only the copy. Held during event dispatch, it would deadlock with a
        // handler that calls SetText, as the mutex is not recursive.
        std::lock_guard lock(m_pendingLock);
        pending = m_pendingText;
    }
    if (pending != m_shownText) {
        m_shownText = pending;
        m_status->setText(ToQt(m_shownText));
    }
    if (count <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        // A count of 3 gives up to three rounds, each limited to about 1 ms.
        for (int i = 0; i < count && QCoreApplication::instance(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    m_pumping = false;
}

void CDiaProgressText::reject()
{
    // Esc and the window's close button arrive here too. The window is only hidden; the owner
    // stays disabled until the destructor runs.
    m_cancelled = true;
    QDialog::reject();
}

void SetProgressCaption(const std::string& text)
{
    if (CDiaProgressText* dialog = Current()) {
        // Touches the window directly and pumps at once, so this belongs on the GUI thread.
        dialog->setWindowTitle(ToQt(text));
        dialog->PumpMessages(0);
    }
}

void SetProgressStatusText(const std::string& text)
{
    if (CDiaProgressText* dialog = Current())
        dialog->SetText(text);
}

bool IsProgressCancelled()
{
    CDiaProgressText* dialog = Current();
    return dialog ? dialog->IsCancelled() : true;
}

void PumpProgressMessages()
{
    if (CDiaProgressText* dialog = Current())
        dialog->PumpMessages(0);
}

CDiaProgressText* CurrentProgressTextDialog()
{
    return Current();
}
