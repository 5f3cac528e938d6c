/*
 * Answers the core's questions with Qt widgets. Each request is turned into Qt's terms by the
 * small converters below, run modally over the active window, and the user's answer is turned back
 * into a MessageResult. Message boxes, the yes/all/no question and the requested dialogs return
 * when the user has answered; a progress dialog is handed to the caller, who drives it and asks it
 * for cancellation.
 */
#include "app/QtUserInteraction.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CNewSystemLanguage.h"
#include "platform/TextConversion.h"
#include "uikit/CYesAllNoDlg.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include <array>
#include <utility>

namespace {

QString ToQt(const std::string& ansi)
{
    return QString::fromStdU16String(AnsiToUtf16(ansi));
}

// Read in both directions, by ToQt and by FromQt, so a button added here is known to both.
// MessageResult::All has no entry because QMessageBox has no such button; ShowMessage answers it
// from a separate dialog.
constexpr std::array<std::pair<MessageResult, QMessageBox::StandardButton>, 7> kButtons = {{
    {MessageResult::Ok, QMessageBox::Ok},       {MessageResult::Cancel, QMessageBox::Cancel},
    {MessageResult::Yes, QMessageBox::Yes},     {MessageResult::No, QMessageBox::No},
    {MessageResult::Retry, QMessageBox::Retry}, {MessageResult::Abort, QMessageBox::Abort},
    {MessageResult::Ignore, QMessageBox::Ignore},
}};

QMessageBox::StandardButton ToQt(MessageResult result)
{
    for (auto [ours, theirs] : kButtons)
        if (ours == result)
            return theirs;
    return QMessageBox::NoButton;
}

MessageResult FromQt(int button)
{
    for (auto [ours, theirs] : kButtons)
        if (theirs == button)
            return ours;
    // A button outside the table counts as Cancel, so an unexpected end of a box never passes for
    // consent.
    return MessageResult::Cancel;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    // ShowMessage takes this kind before it asks for buttons; the break only keeps the switch
    // complete and would end in a plain Ok box.
    case MessageButtons::YesAllNo: break;  // its own dialog
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Wraps a QProgressDialog whose life is that of this object: the dialog goes away when the caller
// drops the pointer from OpenProgress. The range is 0 to 100 until SetRange changes it.
class DialogProgress final : public Progress
{
public:
    explicit DialogProgress(const std::string& title)
        : m_dialog(ToQt(title), QApplication::translate("Progress", "Cancel"), 0, 100, QApplication::activeWindow())
    {
        m_dialog.setWindowModality(Qt::WindowModal);
        // Without this Qt holds the dialog back until it expects the work to take some seconds.
        m_dialog.setMinimumDuration(0);
    }

    // The title is the label inside the dialog, as in the constructor, not the window's caption.
    void SetTitle(const std::string& title) override { m_dialog.setLabelText(ToQt(title)); }
    void SetRange(int lower, int upper) override { m_dialog.setRange(lower, upper); }
    // For a modal dialog setValue also processes pending events. That is how a click on Cancel
    // reaches IsCancelled during a long run, and it means other handlers can run inside this call.
    void SetPosition(int position) override { m_dialog.setValue(position); }
    int Position() const override { return m_dialog.value(); }
    bool IsCancelled() const override { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
};

} // namespace

MessageResult QtUserInteraction::ShowMessage(const MessageRequest& request)
{
    QString caption = request.caption.empty() ? QApplication::applicationName() : ToQt(request.caption);
    // Must come before the QMessageBox path, which can't offer All. Only the caption and the text
    // are passed on, and any end other than Yes or All counts as No.
    if (request.buttons == MessageButtons::YesAllNo) {
        CYesAllNoDlg dialog(FromQt(caption), request.text, QApplication::activeWindow());
        switch (dialog.exec()) {
        case CYesAllNoDlg::IDYES: return MessageResult::Yes;
        case CYesAllNoDlg::IDALL: return MessageResult::All;
        default: return MessageResult::No;
        }
    }
    // The wide text wins when there is one, since it can hold characters that the ANSI text can't.
    const QString text = request.wideText.empty() ? ToQt(request.text) : QString::fromStdU16String(request.wideText);
    QMessageBox box(IconOf(request.icon), caption, text, ButtonsOf(request.buttons), QApplication::activeWindow());
    box.setDefaultButton(ToQt(request.defaultButton));
    return FromQt(box.exec());
}

std::unique_ptr<Progress> QtUserInteraction::OpenProgress(const std::string& title)
{
    return std::make_unique<DialogProgress>(title);
}

MessageResult QtUserInteraction::RunDialog(const DialogRequest& request)
{
    switch (request.kind) {
    case DialogKind::UserDefinedSystemLanguage: {
        CNewSystemLanguage dialog(request.userLanguage, QApplication::activeWindow());
        // Only an accepted dialog gives Ok, so the caller can treat every other end as no change.
        return dialog.exec() == QDialog::Accepted ? MessageResult::Ok : MessageResult::Cancel;
    }
    case DialogKind::UnicodeFont: {
        CMainFrame* frame = GetMainFrame();
        // Without a main frame there is nothing to choose the font in, and the answer is Cancel.
        return frame && frame->OnChooseUnicodeFont() ? MessageResult::Ok : MessageResult::Cancel;
    }
    }
    return MessageResult::Cancel;
}
