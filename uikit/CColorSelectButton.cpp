/*
 * Shows a colour on a push button and runs the choice of a new one. The button owns a clone of the
 * caller's colour, and a child swatch, made at the first paint, borrows that clone. A click or the
 * Space key leads to OnClicked, which asks the program's one picker through Pick and then reports
 * a change to an enclosing window and by NotifyCommand. Mouse moves and a timer control the
 * balloon with the palette index. The exchange function at the end copies values between a button
 * and a dialog's field.
 */
#include "uikit/CColorSelectButton.h"

#include "core/DFColor.h"
#include "core/StringTable.h"
#include "uikit/CBubble.h"
#include "uikit/CColorField.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/QtText.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr unsigned kStringPaletteIndex = 21327;
constexpr int kMargin = 5;
constexpr int kCaptionRoom = 15;
constexpr int kPointerCheckMs = 100;
constexpr int kHalfCursorHeight = 16;

// Shared by all buttons and null until SetColorPicker installs one.
CColorSelectButton::ColorPicker g_picker = nullptr;

} // namespace

CColorSelectButton::CColorSelectButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), m_balloon(new CBubble), m_color(std::make_unique<DFColor>())
{
    setMouseTracking(true);
    m_pointerTimer.setInterval(kPointerCheckMs);
    // A pointer that leaves the button sends no further move events here, so the timer looks for
    // it. PointerAt then hides the tip and stops the timer.
    connect(&m_pointerTimer, &QTimer::timeout, this, [this] {
        if (!rect().contains(mapFromGlobal(QCursor::pos())))
            PointerAt(QCursor::pos());
    });
}

CColorSelectButton::~CColorSelectButton()
{
    // The balloon is made without a parent, so the button has to delete it.
    delete m_balloon;
}

CColorSelectButton::ColorPicker CColorSelectButton::SetColorPicker(ColorPicker picker)
{
    // Handing back the previous picker lets a caller put it back later.
    return std::exchange(g_picker, picker);
}

void CColorSelectButton::SetColor(const DFColor& color)
{
    const bool hadColor = m_color->GetValue() != kNoColor;
    const bool differs = m_color->GetValue() != color.GetValue();
    // Both comparisons and the clone are done before reset frees the old colour, so a caller may
    // even pass the button's own GetColor().
    std::unique_ptr<DDataField> copy = color.Clone();
    m_color.reset(static_cast<DFColor*>(copy.release()));
    // The swatch still points to the colour that was just freed and must get the new one before it
    // paints again.
    if (m_swatch)
        m_swatch->SetColorField(m_color.get());
    if (!hadColor || differs)
        RefreshSwatch();
}

QWidget* CColorSelectButton::GetNotifyWnd() const
{
    return parentWidget() ? parentWidget() : const_cast<CColorSelectButton*>(this);
}

void CColorSelectButton::RefreshSwatch()
{
    if (!m_swatch)
        return;
    ++m_refreshes;
    m_swatch->setVisible(isEnabled() && m_color->GetValue() != kNoColor);
    m_swatch->update();
    update();
}

// The swatch fills the button less 5-pixel margins, or a square at its right end when the button
// has a caption, which is padded with blanks to nearly the button's width.
void CColorSelectButton::CreateSwatch()
{
    QRect area = rect();
    if (text().isEmpty()) {
        area.setLeft(kMargin);
    } else {
        QString caption = text();
        const QFontMetrics metrics(font());
        // Push buttons centre their text by default, so the added blanks shift the visible caption
        // to the left, away from the swatch.
        while (metrics.horizontalAdvance(caption) < width() - kCaptionRoom)
            caption += u' ';
        setText(caption);
        // A captioned button of 100 x 24 gets a swatch from x = 100 - 24 + 5 = 81 to 94 and from y
        // = 5 to 18, a square of 14 pixels.
        area.setLeft(width() - height() + kMargin);
    }
    area.setTop(area.top() + kMargin);
    area.setRight(area.right() - kMargin);
    area.setBottom(area.bottom() - kMargin);
    m_swatch = new CColorField(this);
    // Mouse events pass through to the button itself, so pressing, releasing and tips work over
    // the swatch as well.
    m_swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_swatch->setGeometry(area);
    m_swatch->SetColorField(m_color.get());
    m_swatch->show();
}

void CColorSelectButton::paintEvent(QPaintEvent* event)
{
    if (!m_swatch)
        CreateSwatch();
    if (m_swatch) {
        const bool visible = isEnabled() && m_color->GetValue() != kNoColor;
        // RefreshSwatch asks for another paint, so it is called only when the visibility is out of
        // step; calling it on each paint would repaint without end.
        if (m_swatch->isVisible() != visible)
            RefreshSwatch();
    }
    QPushButton::paintEvent(event);
}

void CColorSelectButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        RefreshSwatch();
}

void CColorSelectButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        RefreshSwatch();
    }
    QPushButton::mousePressEvent(event);
}

void CColorSelectButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // The base class handles the release first, so the button is no longer held down when the
    // picker opens. A release outside the button opens nothing.
    QPushButton::mouseReleaseEvent(event);
    if (clicked && ClickOpens())
        OnClicked();
}

void CColorSelectButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        RefreshSwatch();
    QPushButton::keyPressEvent(event);
}

void CColorSelectButton::keyReleaseEvent(QKeyEvent* event)
{
    QPushButton::keyReleaseEvent(event);
    // A held key sends repeated releases; skipping those opens the picker once, when the key is
    // really let go.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && ClickOpens())
        OnClicked();
}

void CColorSelectButton::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        RefreshSwatch();
    else if (event->buttons() == Qt::NoButton)
        PointerAt(event->globalPosition().toPoint());
    QPushButton::mouseMoveEvent(event);
}

void CColorSelectButton::PointerAt(QPoint global)
{
    const bool inside = rect().contains(mapFromGlobal(global));
    if (inside == m_inside && global == m_lastPosition)
        return;
    // The timer is switched only when the pointer crosses the button's edge, so it keeps its
    // rhythm during moves inside.
    if (inside != m_inside) {
        if (inside)
            m_pointerTimer.start();
        else
            m_pointerTimer.stop();
    }
    m_inside = inside;
    m_lastPosition = global;
    if (inside)
        ShowTip();
    else
        HideTip();
}

void CColorSelectButton::ShowTip()
{
    HideTip();
    const QString text = ToQt(LoadResString(kStringPaletteIndex)) + u' ' + ToQt(m_color->GetText());
    if (!text.isEmpty()) {
        m_balloon->SetOwner(GetNotifyWnd());
        const QPoint at = QCursor::pos() + QPoint(0, kHalfCursorHeight);
        m_balloon->Show(at.x(), at.y(), text);
        m_tipShown = true;
    }
    m_tipText = text;
}

void CColorSelectButton::HideTip()
{
    m_tipShown = false;
    m_balloon->Hide();
    m_tipText.clear();
}

bool CColorSelectButton::Pick(bool& changed)
{
    changed = false;
    RefreshSwatch();
    if (!g_picker)
        return false;
    // The picker works on a copy, so a cancelled choice leaves the button's colour as it was.
    // Without a picker the result is false and changed stays false.
    DFColor chosen(*m_color);
    chosen.SetValue(m_color->GetValue());
    if (!g_picker(chosen, changed, this))
        return false;
    m_color->SetValue(chosen.GetValue());
    RefreshSwatch();
    return true;
}

// Walks up the parents and stops at the first dialog, property page or form view; containers
// further out are not marked.
void CColorSelectButton::MarkParentModified()
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* dialog = qobject_cast<CDiaGeneral*>(parent)) {
            dialog->SetModified(true);
            return;
        }
        if (auto* page = qobject_cast<CPropertyPageGeneral*>(parent)) {
            page->SetModified(true);
            return;
        }
        if (auto* view = qobject_cast<CFormViewGeneral*>(parent)) {
            view->SetModified(true);
            return;
        }
    }
}

bool CColorSelectButton::OnClicked()
{
    bool changed = false;
    const bool ok = Pick(changed);
    if (changed) {
        MarkParentModified();
        if (m_notifyCommandId)
            Q_EMIT NotifyCommand(m_notifyCommandId);
    }
    return ok;
}

// Works without OnClicked, so no NotifyCommand is sent. Only an enclosing dialog is marked
// modified here; pages and views are passed over.
bool CColorSelectButtonModeLess::PickColor()
{
    bool changed = false;
    const bool ok = Pick(changed);
    RefreshSwatch();
    if (ok && changed && m_markParentModified)
        for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
            if (auto* dialog = qobject_cast<CDiaGeneral*>(parent)) {
                dialog->SetModified(true);
                break;
            }
    return ok;
}

bool CColorSchemeSelectButton::OnClicked()
{
    // The base class stores the picked colour first, so the button already holds it when the
    // dialog applies it. A confirmed colour is passed on even if it equals the button's old one,
    // as other selected entries may differ from it.
    const bool ok = CColorSelectButton::OnClicked();
    if (ok && m_dialog)
        m_dialog->ApplyColorToSelection();
    return ok;
}

void DDX_ColorSelectButton(DataExchange& dx, CColorSelectButton* button, DFColor& field)
{
    if (!button)
        return;
    // Saving copies the value alone, while loading gives the button a clone of the whole field. A
    // null button is skipped both ways.
    if (dx.IsSaving())
        field.SetValue(button->GetColor().GetValue());
    else
        button->SetColor(field);
}
