#include "uikit/CZAVComboBox.h"

#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UnicodeFont.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr std::size_t kTextGrowth = 10;

} // namespace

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
    UpdateFont();
}

void CZAVComboBox::UpdateFont()
{
    const bool on = Host().UsesOemFont();
    if (on == m_oemFontActive)
        return;
    // The texts keep their letters: they are held as OEM bytes in one mode and as ANSI in the other.
    const auto convert = [on](const QString& text) {
        return on ? ToQt(Utf16ToOem(text.toStdU16String())) : QString::fromStdU16String(OemToUtf16(FromQt(text)));
    };
    const QSignalBlocker blocker(this);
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
    if (!DrawsInTerminalFont() || event->text().isEmpty() || !event->text().at(0).isPrint()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    QKeyEvent converted(QEvent::KeyPress, event->key(), event->modifiers(), TypedTextToOem(event->text()),
                        event->isAutoRepeat(), ushort(event->count()));
    QComboBox::keyPressEvent(&converted);
}

void CZAVComboBox::paintEvent(QPaintEvent* event)
{
    const CCachedFont* font = DrawsInTerminalFont() ? TerminalCharacterSetFont() : nullptr;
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

CUniComboBox::CUniComboBox(QWidget* parent) : CZAVComboBox(parent), m_ownFont(font())
{
    DProject* project = GetProject();
    EnableUnicode(project && project->IsMultiLanguageActive());
}

void CUniComboBox::EnableUnicode(bool enable)
{
    if (enable == m_unicodeEnabled)
        return;
    m_unicodeEnabled = enable;
    if (enable) {
        m_ownFont = font();
        setFont(MakeUnicodeFont());
    } else {
        setFont(m_ownFont);
    }
    update();
}

int CUniComboBox::AddString(const std::string& ansi)
{
    addItem(ToQt(ansi));
    return count() - 1;
}

int CUniComboBox::AddUnicodeString(const std::u16string& text)
{
    addItem(QString(qsizetype(text.size()), QLatin1Char('W')));
    const int index = count() - 1;
    if (m_texts.size() <= std::size_t(index))
        m_texts.resize(std::size_t(index) + kTextGrowth);
    m_texts[std::size_t(index)] = text;
    return index;
}

int CUniComboBox::FindStringExact(int start, const std::string& ansi) const
{
    for (int i = std::max(start, 0); i < count(); ++i)
        if (AnsiEqualsNoCase(FromQt(itemText(i)), ansi))
            return i;
    return -1;
}

int CUniComboBox::FindUnicodeStringExact(int start, const std::u16string& text) const
{
    const int end = std::min(int(m_texts.size()), count());
    for (int i = std::max(start, 0); i < end; ++i)
        if (m_texts[std::size_t(i)] == text)
            return i;
    return -1;
}

std::string CUniComboBox::GetLBText(int index) const
{
    return index >= 0 && index < count() ? FromQt(itemText(index)) : std::string();
}

std::u16string CUniComboBox::GetUnicodeText(int index) const
{
    return index >= 0 && std::size_t(index) < m_texts.size() ? m_texts[std::size_t(index)] : std::u16string();
}

QString CUniComboBox::ShownText(int index) const
{
    if (!m_unicodeEnabled)
        return CZAVComboBox::ShownText(index);
    return QString::fromStdU16String(GetUnicodeText(index));
}
