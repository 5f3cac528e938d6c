/*
 * Turns the signals of one window's controls into calls of a single callback. Attach walks the
 * child widgets and routes clicks to OnButtonClicked and text changes to OnEditChanged, while a
 * combo box selection calls the callback directly. Focus changes arrive from the whole application
 * and are narrowed to this window. They record the check state against which a later radio button
 * click is judged, so the focus has to be noted before the click.
 */
#include "uikit/ModificationTracker.h"

#include "uikit/WidgetKinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

constexpr const char* kLeftToPage = "modificationLeftToPage";

// A control without the property yields an invalid QVariant, which reads as false.
bool IsLeftToPage(const QWidget& control)
{
    return control.property(kLeftToPage).toBool();
}

} // namespace

void ModificationTracker::LeaveToPage(QWidget& control)
{
    control.setProperty(kLeftToPage, true);
}

ModificationTracker::ModificationTracker(QWidget& window, std::function<void()> markModified)
    : QObject(&window), m_window(window), m_markModified(std::move(markModified))
{
    connect(qApp, &QApplication::focusChanged, this, &ModificationTracker::OnFocusChanged);
}

// Call it once, after the controls exist: a second call would connect them again and report the
// same edit twice.
void ModificationTracker::Attach()
{
    for (auto* button : m_window.findChildren<QAbstractButton*>()) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { OnButtonClicked(button); });
        // A press on a window that is not active moves no focus: the press stands for it.
        connect(button, &QAbstractButton::pressed, this, [this, button] {
            // The press comes before the click toggles the button, so the state recorded here is
            // still the old one.
            if (button != m_lastFocus)
                OnFocusChanged(nullptr, button);
        });
    }
    for (auto* edit : m_window.findChildren<QLineEdit*>()) {
        if (IsLeftToPage(*edit))
            continue;
        // The edit inside a combo box listens to textEdited, which text set by code or by a
        // selection does not emit; selections are reported through activated below. Other line
        // edits use textChanged, so filling a writable one from code after Attach also reports a
        // modification.
        if (qobject_cast<QComboBox*>(edit->parentWidget()))
            connect(edit, &QLineEdit::textEdited, this, [this, edit] { OnEditChanged(edit); });
        else
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnEditChanged(edit); });
    }
    for (auto* edit : m_window.findChildren<QPlainTextEdit*>())
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { OnEditChanged(edit); });
    for (auto* edit : m_window.findChildren<QTextEdit*>())
        connect(edit, &QTextEdit::textChanged, this, [this, edit] { OnEditChanged(edit); });
    for (auto* combo : m_window.findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, this, [this] { m_markModified(); });
}

void ModificationTracker::OnFocusChanged(QWidget*, QWidget* now)
{
    // A null widget means the application lost the focus. Returning to the same control keeps the
    // check state first recorded for it.
    if (!now || now == m_lastFocus || !m_window.isAncestorOf(now))
        return;
    m_previousFocus = m_lastFocus;
    m_lastFocus = now;
    if (auto* button = qobject_cast<QAbstractButton*>(now))
        m_focusCheckState = button->isChecked();
}

void ModificationTracker::OnButtonClicked(QAbstractButton* button)
{
    if (auto* check = qobject_cast<QCheckBox*>(button)) {
        if (!check->isTristate() || check->checkState() != Qt::PartiallyChecked)
            m_markModified();
    } else if (qobject_cast<QRadioButton*>(button)) {
        // An unchecked radio button records false and is true after the click, which counts; one
        // that was already checked stays true and does not.
        if (button->isChecked() != m_focusCheckState)
            m_markModified();
    }
}

void ModificationTracker::OnEditChanged(QWidget* edit)
{
    if (!IsReadOnlyEdit(edit))
        m_markModified();
}
