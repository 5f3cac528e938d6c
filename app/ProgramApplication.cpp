/*
 * Turns exceptions that escape Qt event handlers into an error message while the event loop keeps
 * running. The notify override wraps each delivery and passes a description of the event, with the
 * caught exception, to ReportInternalError. That function rethrows the exception to sort a user's
 * cancel, which is dropped, from a failure, which is shown. A static flag marks a report in
 * progress, so a failure raised meanwhile goes to stderr.
 */
#include "app/ProgramApplication.h"

#include "core/StringTable.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/ProgramStyle.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr unsigned kStringInternalError = 60950;
constexpr unsigned kStringKey = 60951;
constexpr unsigned kStringMouseClick = 60952;
constexpr unsigned kStringEvent = 60953;

// What the user did that reached the failing handler: a key, a click, else the kind of event.
std::u16string ActionOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        const QString keys = QKeySequence(key.keyCombination()).toString(QKeySequence::NativeText);
        return TextNaming(LoadResString(kStringKey), "%1", keys.toStdU16String());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return AnsiToUtf16(LoadResString(kStringMouseClick));
    default:
        // Other events are named by their Qt type number: a paint event reads as 12.
        return TextNaming(LoadResString(kStringEvent), "%1", AnsiToUtf16(std::to_string(int(event.type()))));
    }
}

bool& Reporting()
{
    static bool reporting = false;
    return reporting;
}

} // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application takes ownership of the style, so nothing here deletes it.
    setStyle(new ProgramStyle);
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportInternalError(ActionOf(*event), std::current_exception());
    }
    // Reached only after a caught exception; Qt is told the event was not handled.
    return false;
}

void ReportInternalError(std::u16string_view action, std::exception_ptr failure)
{
    // Stays "?" for a thrown value that does not derive from std::exception.
    std::u16string said = u"?";
    try {
        std::rethrow_exception(failure);
    } catch (const UserCancel&) {
        return;
    } catch (const std::exception& exception) {
        said = ErrorMessage(exception);
    } catch (...) {
    }
    // The message box of one report paints and handles events too: a failure there is written to
    // the error output instead of opening a box over the box.
    if (Reporting()) {
        std::fprintf(stderr, "%s: %s\n", Utf16ToAnsi(action).c_str(), Utf16ToAnsi(said).c_str());
        return;
    }
    struct ReportScope
    {
        ReportScope() { Reporting() = true; }
        // The destructor clears the flag even when ShowMessage throws; otherwise later failures
        // would reach only stderr.
        ~ReportScope() { Reporting() = false; }
    } scope;
    std::u16string text = TextNaming(LoadResString(kStringInternalError), "%1", action);
    if (const std::size_t marker = text.find(u"%2"); marker != std::u16string::npos)
        text.replace(marker, 2, said);
    ShowMessage(text, {}, MessageIcon::Stop);
}
