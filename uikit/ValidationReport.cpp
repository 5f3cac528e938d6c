#include "uikit/ValidationReport.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "platform/UserInteraction.h"
#include "uikit/QtText.h"
#include "uikit/UikitStrings.h"
#include "uikit/WidgetKinds.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <climits>

namespace {

constexpr const char* kFormatHintProperty = "hmiFormatHint";

QString WithoutMnemonicAndColon(QString text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text[i]);
    }
    plain = plain.trimmed();
    while (plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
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
        if (!label || label->text().isEmpty() || (label->buddy() && label->buddy() != &control))
            continue;
        const QRect rect = label->geometry();
        const bool sameRow = rect.center().y() >= at.top() && rect.center().y() <= at.bottom();
        const bool sameColumn = rect.right() >= at.left() && rect.left() <= at.right();
        if (sameRow && rect.right() <= at.left() && at.left() - rect.right() < leftDistance) {
            left = label;
            leftDistance = at.left() - rect.right();
        } else if (sameColumn && rect.bottom() <= at.top() && at.top() - rect.bottom() < aboveDistance) {
            above = label;
            aboveDistance = at.top() - rect.bottom();
        }
    }
    return left ? left : above;
}

} // namespace

void SetFormatHint(QWidget& control, const std::string& hint)
{
    control.setProperty(kFormatHintProperty, hint.empty() ? QVariant() : QVariant(ToQt(hint)));
}

std::string GetFormatHint(const QWidget& control)
{
    return FromQt(control.property(kFormatHintProperty).toString());
}

std::string ControlCaption(const QWidget& control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return FromQt(WithoutMnemonicAndColon(button->text()));
    if (const QWidget* window = control.window())
        for (const QLabel* label : window->findChildren<const QLabel*>())
            if (label->buddy() == &control)
                return FromQt(WithoutMnemonicAndColon(label->text()));
    const QLabel* label = NeighbourLabel(control);
    return label ? FromQt(WithoutMnemonicAndColon(label->text())) : std::string();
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
    if (const std::string hint = GetFormatHint(*control); !hint.empty())
        text += " (" + hint + ")";
    return text;
}

void ReportValidationFailure(QWidget* focus)
{
    QPointer<QWidget> remembered(focus);
    const std::string pending = GetPendingMessage();
    if (pending.empty()) {
        ShowMessage(LoadResString(kStringUndefinedValidationError), LoadResString(kStringValidationError),
                    MessageIcon::Exclamation);
    } else {
        SetPendingMessage(DescribeFailure(pending, focus));
        ShowPendingMessage();
    }
    if (remembered) {
        remembered->setFocus();
        SelectAllText(remembered);
    }
}
