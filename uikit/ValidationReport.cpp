/*
 * Turns a refused input into a message that names the field, and leads the user back to it.
 * ReportValidationFailure takes the pending message, has DescribeFailure extend it with a caption,
 * a hint and a note on refused letters, shows it, and puts the focus on the control. Hint and
 * refused range travel as dynamic properties on the widget itself, so no separate table of
 * controls is kept. A format hint stays until it is set anew, whereas the range is cleared once
 * the failure is reported.
 */
#include "uikit/ValidationReport.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/EditFilter.h"
#include "uikit/QtText.h"
#include "uikit/UikitStrings.h"
#include "uikit/WidgetKinds.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <climits>

namespace {

constexpr const char* kFormatHintProperty = "hmiFormatHint";
constexpr const char* kRefusedRangeProperty = "hmiRefusedRange";

std::string TextProperty(const QWidget& control, const char* name)
{
    return FromQt(control.property(name).toString());
}

void SetTextProperty(QWidget& control, const char* name, const std::string& text)
{
    // An invalid QVariant removes the dynamic property, so an empty text and one never set read
    // back alike.
    control.setProperty(name, text.empty() ? QVariant() : QVariant(ToQt(text)));
}

QString WithoutMnemonicAndColon(QString text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        // The mark is skipped and the character after it kept: "&Width:" ends as "Width", "A && B"
        // as "A & B".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text[i]);
    }
    plain = plain.trimmed();
    while (plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
    // Trimmed again for a blank before the colon, as in "Width :".
    return plain.trimmed();
}

// A label of the control's parent whose row or column the control shares: the nearest one left of
// it on its row, else the nearest one above it over its columns.
const QLabel* NeighbourLabel(const QWidget& control)
{
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return nullptr;
    const QRect at = control.geometry();
    const QLabel* left = nullptr;
    const QLabel* above = nullptr;
    int leftDistance = INT_MAX;
    int aboveDistance = INT_MAX;
    for (QObject* child : parent->children()) {
        auto* label = qobject_cast<const QLabel*>(child);
        // A label with another control as its buddy names that one, however near it stands to this
        // one.
        if (!label || label->text().isEmpty() || (label->buddy() && label->buddy() != &control))
            continue;
        const QRect rect = label->geometry();
        // Only the label's middle has to fall within the control's height, so small differences in
        // alignment do not matter.
        const bool sameRow = rect.center().y() >= at.top() && rect.center().y() <= at.bottom();
        const bool sameColumn = rect.right() >= at.left() && rect.left() <= at.right();
        // A label ending at 90 beside a control starting at 100 has distance 10; on a tie the
        // earlier child stays.
        if (sameRow && rect.right() <= at.left() && at.left() - rect.right() < leftDistance) {
            left = label;
            leftDistance = at.left() - rect.right();
        } else if (sameColumn && rect.bottom() <= at.top() && at.top() - rect.bottom() < aboveDistance) {
            above = label;
            aboveDistance = at.top() - rect.bottom();
        }
    }
    // A label on the left wins even when one above is nearer.
    return left ? left : above;
}

// Whether control is the only control a user can enter in its frame.
bool IsAloneIn(const QGroupBox& frame, const QWidget& control)
{
    // The search goes through nested widgets too, so the control's own inner parts have to be
    // excepted.
    for (const QWidget* other : frame.findChildren<const QWidget*>())
        if (other != &control && !control.isAncestorOf(other) && !qobject_cast<const QLabel*>(other) &&
            other->focusPolicy() != Qt::NoFocus)
            return false;
    return true;
}

} // namespace

void SetFormatHint(QWidget& control, const std::string& hint)
{
    SetTextProperty(control, kFormatHintProperty, hint);
}

std::string GetFormatHint(const QWidget& control)
{
    return TextProperty(control, kFormatHintProperty);
}

void NoteRefusedRange(QWidget& control, const std::string& range)
{
    SetTextProperty(control, kRefusedRangeProperty, range);
}

std::string ControlCaption(const QWidget& control)
{
    // The sources go from the most explicit to a guess by position; a button or a buddy label ends
    // the search even when its text is empty.
    if (!control.accessibleName().isEmpty())
        return FromQt(control.accessibleName());
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return FromQt(WithoutMnemonicAndColon(button->text()));
    if (const QWidget* window = control.window())
        for (const QLabel* label : window->findChildren<const QLabel*>())
            if (label->buddy() == &control)
                return FromQt(WithoutMnemonicAndColon(label->text()));
    if (const QLabel* label = NeighbourLabel(control))
        return FromQt(WithoutMnemonicAndColon(label->text()));
    // A control alone in a frame is named by the frame's title.
    if (auto* frame = qobject_cast<const QGroupBox*>(control.parentWidget()); frame && IsAloneIn(*frame, control))
        return FromQt(WithoutMnemonicAndColon(frame->title()));
    return {};
}

std::string DescribeFailure(const std::string& message, const QWidget* control)
{
    if (!control)
        return message;
    std::string text = message;
    if (const std::string caption = ControlCaption(*control); !caption.empty()) {
        // "Enter an integer between 0 and 65535." reads on as "... 65535: Width".
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        text += ": " + caption;
    }
    // A hint set for the field takes precedence over the range of the refused number.
    std::string hint = GetFormatHint(*control);
    if (hint.empty())
        hint = TextProperty(*control, kRefusedRangeProperty);
    if (!hint.empty())
        text += " (" + hint + ")";
    // A field left blank because its filter refused what was typed says so.
    if (const std::u16string refused = RefusedLettersNote(*control); !refused.empty())
        text.append("\n").append(Utf16ToAnsiNamingCodePoints(refused));
    return text;
}

void ReportValidationFailure(QWidget* focus)
{
    // The control may be deleted while the message is open; the QPointer is then null and the
    // focus step is skipped.
    QPointer<QWidget> remembered(focus);
    const std::string pending = GetPendingMessage();
    if (pending.empty()) {
        ShowMessage(LoadResString(kStringUndefinedValidationError), LoadResString(kStringValidationError),
                    MessageIcon::Exclamation);
    } else {
        // The range the model set, which the field's own check did not know.
        if (const std::optional<NumberRange> range = GetPendingRange();
            range && focus && TextProperty(*focus, kRefusedRangeProperty).empty())
            NoteRefusedRange(*focus, FromQt(ToQt(LoadResString(kStringNumberRange))
                                                .arg(QString::number(range->lowest), QString::number(range->highest))));
        // The range has to be on the control by now, since DescribeFailure reads it there: the
        // text may end "65535: Width (0 to 65535)".
        SetPendingMessage(DescribeFailure(pending, focus));
        ShowPendingMessage();
    }
    if (remembered) {
        // The range belongs to this failure only: a later one on the control may have another cause.
        NoteRefusedRange(*remembered, {});
        remembered->setFocus();
        SelectAllText(remembered);
    }
}
