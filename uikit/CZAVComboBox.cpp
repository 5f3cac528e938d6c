/*
 * Keeps a combo box's items, edit and painting in step with the OEM font mode. UpdateFont converts
 * the stored texts when the host's mode changes; the delegate, keyPressEvent and paintEvent ask
 * DrawsInTerminalFont each time they run. Keys sent to the combo itself go through keyPressEvent,
 * while the event filter hands the line edit's events to OemFontEditing. UpdateFont must run after
 * a mode change, or the texts stay in the former encoding.
 */
#include "uikit/CZAVComboBox.h"

#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

// Draws the drop-down's items as the combo shows them: in the terminal's font or as 16-bit texts.
class CZAVComboBox::ItemDelegate final : public QStyledItemDelegate
{
public:
    explicit ItemDelegate(CZAVComboBox& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        item.text = m_combo.ShownText(index.row());
        const CCachedFont* font = m_combo.DrawsInTerminalFont() ? TerminalCharacterSetFont() : nullptr;
        if (!font) {
            item.font = m_combo.font();
            QStyledItemDelegate::paint(painter, item, index);
            return;
        }
        const QString text = item.text;
        item.text.clear();
        QStyledItemDelegate::paint(painter, item, index);
        const bool selected = item.state & QStyle::State_Selected;
        DrawOemText(*painter, *font, item.rect, item.rect.left() + 2, text,
                    item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A terminal cell can be taller than the style's row, so the row grows to the cell plus 2
        // pixels but never shrinks.
        if (m_combo.DrawsInTerminalFont())
            size.setHeight(std::max(size.height(), kOemCellHeight + 2));
        return size;
    }

private:
    CZAVComboBox& m_combo;
};

CZAVComboBox::CZAVComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ItemDelegate(*this));
    // A virtual call in a constructor runs this class's UpdateFont, not an override in a derived
    // class.
    UpdateFont();
}

void CZAVComboBox::UpdateFont()
{
    const bool on = Host().UsesOemFont();
    // Converting a text twice would garble it, so nothing happens unless the mode really changed.
    if (on == m_oemFontActive)
        return;
    // The texts keep their letters: they are held as OEM bytes in one mode and as ANSI in the other.
    const auto convert = [on](const QString& text) {
        return on ? ToQt(Utf16ToOem(text.toStdU16String())) : QString::fromStdU16String(OemToUtf16(FromQt(text)));
    };
    // The texts change only in encoding, so listeners to the combo's signals are not told of it.
    const QSignalBlocker blocker(this);
    // Changing the current item's text also overwrites the edit, so what the user typed is taken
    // first and put back after the loop.
    const QString editText = isEditable() ? convert(currentText()) : QString();
    for (int i = 0; i < count(); ++i)
        setItemText(i, convert(itemText(i)));
    if (isEditable())
        setEditText(editText);
    m_oemFontActive = on;
    setMinimumHeight(on ? std::max(sizeHint().height(), kOemCellHeight + 6) : 0);
    update();
    if (QLineEdit* edit = lineEdit())
        edit->update();
}

void CZAVComboBox::childEvent(QChildEvent* event)
{
    // The edit of an editable combo follows the same mode. It is not yet a line edit when it is
    // added, so every child is watched and the edit is recognised when its events come.
    if (event->added())
        event->child()->installEventFilter(this);
    QComboBox::childEvent(event);
}

bool CZAVComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (QLineEdit* edit = lineEdit(); edit && watched == edit)
        if (m_editing.Handle(*edit, event, DrawsInTerminalFont()))
            return true;
    return QComboBox::eventFilter(watched, event);
}

void CZAVComboBox::keyPressEvent(QKeyEvent* event)
{
    // Keys without a printable character, such as arrows and Enter, need no conversion.
    if (!DrawsInTerminalFont() || event->text().isEmpty() || !event->text().at(0).isPrint()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // The items hold OEM texts in this mode, so a letter typed to find an item must be OEM too to
    // match.
    QKeyEvent converted(QEvent::KeyPress, event->key(), event->modifiers(), TypedTextToOem(event->text()),
                        event->isAutoRepeat(), ushort(event->count()));
    QComboBox::keyPressEvent(&converted);
}

void CZAVComboBox::paintEvent(QPaintEvent* event)
{
    const CCachedFont* font = DrawsInTerminalFont() ? TerminalCharacterSetFont() : nullptr;
    // The base class paints the box unless the closed field needs the terminal's font or a text
    // other than currentText(), which an override of ShownText may give.
    if (isEditable() || (!font && ShownText(currentIndex()) == currentText())) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = currentIndex() >= 0 ? ShownText(currentIndex()) : QString();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    if (font) {
        DrawOemText(painter, *font, QRect(field.left(), 0, field.width(), height()), field.left() + 2, text, colour);
        return;
    }
    option.currentText = text;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
