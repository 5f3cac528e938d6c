/*
 * Turns the list into a grid whose cells are edited in place, one language per column. A double
 * click or a typed letter reaches StartEdit, then BeginEdit, which fetches the text from m_source
 * into the grid's buffers and lays a CEditItemUni over the cell. The editor writes back into those
 * buffers once, in Finish, and its handler calls EndEdit, which stores the text, updates the cell
 * and tells the document's views. Edits can end by key, focus loss, mouse press or a change of
 * text kind, so Finish and EndEdit both tolerate being reached twice.
 */
#include "uikit/CQMListCtrlUniCell.h"

#include "platform/TextConversion.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Added to the measured text width when the editor grows: a text 80 wide asks for 85.
constexpr int kWidthMargin = 5;

} // namespace

// ---- the cell editor

CEditItemUni::CEditItemUni(QWidget* parent, int item, int column, std::string* oem, std::u16string* wide,
                           bool unicode, EndHandler ended)
    : CUniCodeEdit(parent), m_item(item), m_column(column), m_oem(oem), m_wide(wide),
      m_endHandler(std::move(ended))
{
    // The editor keeps the pointers to both strings and writes through them later, so they must
    // outlive the edit. The mode is set first because Finish uses it to choose which string to
    // write.
    EnableUnicode(unicode);
    if (unicode)
        setText(QString::fromStdU16String(*wide));
    else
        setText(ToQt(IsAnsiTextControl(this) ? OemToAnsi(*oem) : *oem));
    setCursorPosition(0);
}

void CEditItemUni::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Set before the focus moves: setFocus runs focusOutEvent at once, and that passes
        // m_cancelled on. The parent is the grid's viewport, hence the grid is two levels up.
        m_cancelled = event->key() == Qt::Key_Escape;
        if (QWidget* grid = parentWidget() ? parentWidget()->parentWidget() : nullptr)
            grid->setFocus();
        // Without a focus change (an inactive window) the edit ends here.
        if (Finish() && m_endHandler)
            m_endHandler(m_cancelled);
        return;
    }
    CUniCodeEdit::keyPressEvent(event);
    // Called after the base class has handled the key, so the new text is measured.
    FitWidth();
}

void CEditItemUni::FitWidth()
{
    const QWidget* area = parentWidget();
    if (!area)
        return;
    // The editor grows but does not shrink, and stops at the viewport's right edge: at x 300 in a
    // viewport 400 wide, a wanted width of 150 becomes 100.
    const int wanted = QFontMetrics(font()).horizontalAdvance(text()) + kWidthMargin;
    if (wanted > width())
        resize(std::min(wanted, area->width() - x()), height());
}

bool CEditItemUni::Finish()
{
    // True for the first call alone, so whichever of the key and focus paths comes first reports
    // the end and the other stays silent. A cancelled edit leaves both strings untouched.
    if (m_finished)
        return false;
    m_finished = true;
    if (!m_cancelled) {
        if (IsUnicodeEnabled())
            *m_wide = GetUnicodeText();
        else
            *m_oem = IsAnsiTextControl(this) ? AnsiToOem(FromQt(text())) : FromQt(text());
    }
    return true;
}

void CEditItemUni::focusOutEvent(QFocusEvent* event)
{
    CUniCodeEdit::focusOutEvent(event);
    if (Finish() && m_endHandler)
        m_endHandler(m_cancelled);
}

// ---- the grid

// A grid without row highlight: the current cell of the focused row framed, the others ruled,
// column 0 drawn as a raised row header.
class CQMListCtrlUniCell::GridDelegate final : public QStyledItemDelegate
{
public:
    explicit GridDelegate(CQMListCtrlUniCell& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& palette = option.palette;
        const QRect cell = option.rect;
        const int column = index.column();
        painter->save();
        if (column == 0) {
            painter->fillRect(cell, palette.color(QPalette::Button));
            painter->setPen(palette.color(QPalette::ButtonText));
            DrawText(*painter, cell.adjusted(1, 1, -1, -1), index, false);
            // Light lines at the top and left, then dark ones at the bottom and right, give the
            // raised look.
            painter->setPen(palette.color(QPalette::Light));
            painter->drawLine(cell.topLeft(), cell.topRight());
            painter->drawLine(cell.topLeft(), cell.bottomLeft());
            painter->setPen(palette.color(QPalette::Dark));
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            painter->drawLine(cell.topRight(), cell.bottomRight());
            painter->restore();
            return;
        }
        const bool current = column == m_grid.GetCurrentColumn();
        painter->fillRect(cell, palette.color(current ? QPalette::Midlight : QPalette::Base));
        painter->setPen(palette.color(QPalette::Text));
        DrawText(*painter, cell, index, m_grid.IsUnicodeColumn(column));
        if (current && index.row() == m_grid.GetFocusedItem()) {
            painter->setPen(QPen(palette.color(QPalette::Text), 2));
            painter->drawRect(cell.adjusted(1, 1, -1, -1));
        } else {
            painter->setPen(palette.color(QPalette::Midlight));
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            painter->drawLine(cell.topRight(), cell.bottomRight());
        }
        painter->restore();
    }

private:
    void DrawText(QPainter& painter, const QRect& area, const QModelIndex& index, bool unicode) const
    {
        // Leaves 2 pixels at the left and 1 at the top, the same offset the 16-bit columns have in
        // the plain list.
        const QRect inner = area.adjusted(2, 1, 0, 0);
        if (unicode) {
            painter.setFont(m_grid.GetUnicodeFont());
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdU16String(m_grid.GetCellUnicodeText(index.row(), index.column())));
            return;
        }
        // FitText takes 4 off the width itself, so it is given the whole cell: one 100 wide holds
        // text up to 96.
        const QFontMetrics metrics(painter.font());
        const std::string fitted =
            FitText(m_grid.GetItemText(index.row(), index.column()), area.width(),
                    [&](std::string_view text) { return metrics.horizontalAdvance(ToQt(text)); });
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(fitted));
    }

    CQMListCtrlUniCell& m_grid;
};

CQMListCtrlUniCell::CQMListCtrlUniCell(QWidget* parent) : CQMListCtrlUni(parent)
{
    // Replaces the delegate the base constructor set, so this grid draws its 16-bit cells itself.
    setItemDelegate(new GridDelegate(*this));
    setSelectionMode(SingleSelection);
    SetSortColumn(1);
}

// Finish runs while the buffers still exist, and marks the editor as ended, so losing focus during
// destruction cannot call EndEdit on a half-destroyed grid.
CQMListCtrlUniCell::~CQMListCtrlUniCell()
{
    // The editor goes with the grid and reports nothing any more.
    if (m_editor)
        m_editor->Finish();
}

int CQMListCtrlUniCell::InsertLanguageColumn(int language, int column, std::string_view heading,
                                             Qt::Alignment alignment, int width)
{
    const int inserted = InsertColumn(column, heading, width);
    if (inserted < 0)
        return inserted;
    // Column 0 and columns past kMaxColumns have no entry, so their language is not kept and
    // GetColumnLanguage answers -1.
    if (ColumnEntry* entry = Entry(inserted))
        entry->language = language;
    // BeginEdit reads this alignment back to line the editor up with its column.
    model()->setHeaderData(inserted, Qt::Horizontal, int(alignment), Qt::TextAlignmentRole);
    return inserted;
}

int CQMListCtrlUniCell::GetColumnLanguage(int column) const
{
    const ColumnEntry* entry = Entry(column);
    return entry ? entry->language : -1;
}

int CQMListCtrlUniCell::SetCurrentColumn(int column)
{
    // Column 0, a hidden column, one out of range or the current one changes nothing and sends no
    // hint; the answer is the column that stays current.
    if (column < 1 || column >= GetColumnCount() || column == GetCurrentColumn() || header()->isSectionHidden(column))
        return GetCurrentColumn();
    SetSortColumn(column);
    viewport()->update();
    Host().UpdateActiveDocumentViews(this, kHintLanguageColumnChanged, nullptr);
    return GetCurrentColumn();
}

int CQMListCtrlUniCell::SelectCell(int item, int column)
{
    // The column changes even when the item turns out to be out of range and the answer is 0; -1
    // keeps the column.
    if (column != -1)
        SetCurrentColumn(column);
    if (item < 0 || item >= GetItemCount())
        return 0;
    SelectItem(item);
    EnsureVisible(item);
    return 1;
}

int CQMListCtrlUniCell::GetFocusedItem() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CQMListCtrlUniCell::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus normally ends an open edit through its focusOutEvent. The check below
    // catches an editor that had no focus to lose, so its text is saved before the selection
    // moves.
    setFocus(Qt::MouseFocusReason);
    if (m_editor)
        EndEdit(true);
    CQMListCtrlUni::mousePressEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid())
        SelectCell(hit.row(), hit.column());
}

void CQMListCtrlUniCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (indexAt(event->position().toPoint()).isValid())
        StartEdit(0);
}

void CQMListCtrlUniCell::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Control characters such as Backspace or Enter are not printable and go on to the list, as
    // does anything typed with Ctrl.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        StartEdit(typed.at(0).unicode());
        return;
    }
    CQMListCtrlUni::keyPressEvent(event);
}

void CQMListCtrlUniCell::StartEdit(char16_t first)
{
    const int item = GetSingleSelection();
    if (item < 0)
        return;
    const int column = GetCurrentColumn();
    // The open edit is saved in either case. Starting again on its own cell just closes it; on
    // another cell a new editor opens.
    if (m_editor) {
        const bool sameCell = m_editor->GetItem() == item && m_editor->GetColumn() == column;
        EndEdit(true);
        if (sameCell)
            return;
    }
    BeginEdit(item, column, kTextLimit, first);
}

void CQMListCtrlUniCell::BeginEdit(int item, int column, int limit, char16_t first)
{
    if (item < 0 || item >= GetItemCount() || column < 1 || column >= GetColumnCount())
        return;
    // Scrolling moves the cell, so its rectangle is read after this, and again after the sideways
    // scroll. A cell at -30 with the scroll bar at 130 sets it to 100, which brings the cell's
    // left edge into view.
    EnsureVisible(item);
    QRect cell = visualRect(model()->index(item, column));
    if (cell.left() < 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left());
        cell = visualRect(model()->index(item, column));
    }
    // QRect's right edge is inclusive, hence the -1: left 50 and width 100 give 149, or 119 when
    // the viewport is just 120 wide.
    cell.setRight(std::min(cell.left() + GetColumnWidth(column), viewport()->width()) - 1);

    m_editOem.clear();
    m_editWide.clear();
    m_textTableUnicode = false;
    if (!m_source
        || !m_source->Fetch(GetItemData(item), GetColumnLanguage(column), m_editOem, m_editWide, m_textTableUnicode)) {
        m_editOem.clear();
        m_editWide.clear();
    }
    // The typed letter replaces the fetched text in both forms, as the editor reads one or the
    // other depending on m_textTableUnicode.
    if (first) {
        m_editWide = std::u16string(1, first);
        m_editOem = Utf16ToOem(m_editWide);
    }
    m_editor = new CEditItemUni(viewport(), item, column, &m_editOem, &m_editWide, m_textTableUnicode,
                                [this](bool cancelled) { EndEdit(!cancelled); });
    SetControlId(m_editor, kEditorId);
    const Qt::Alignment alignment(model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    // A header without a horizontal alignment falls back to left.
    m_editor->setAlignment(alignment & Qt::AlignHorizontal_Mask ? alignment : Qt::AlignLeft);
    m_editor->setMaxLength(limit);
    // Both bars stay off while the editor lies over the cell; EndEdit turns them on again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setGeometry(cell);
    m_editor->show();
    m_editor->setFocus();
    // After a typed letter the cursor follows it so typing goes on; otherwise the whole text is
    // selected and the next letter replaces it.
    if (first)
        m_editor->setCursorPosition(1);
    else
        m_editor->selectAll();
}

void CQMListCtrlUniCell::EndEdit(bool save)
{
    CEditItemUni* editor = m_editor;
    if (!editor)
        return;
    // Cleared first, so a nested call caused by the focus moving below finds no editor and
    // returns.
    m_editor = nullptr;
    const int item = editor->GetItem();
    const int column = editor->GetColumn();
    // Fills the buffers unless the editor has already done so. The letter check that follows reads
    // the editor's own text, because m_editOem holds it already converted to 8 bits.
    editor->Finish();
    // An 8-bit language cannot hold every letter an edit takes: such a text leaves the cell as it was.
    if (save && !editor->IsCancelled() && !m_textTableUnicode
        && RefuseLettersOutside(this, editor->text().toStdU16String(), StoredCodePage(editor)))
        save = false;
    // The cell changes only after the source has accepted the text, so a failed Store leaves the
    // old text showing and the document unmarked. An edit ended by Escape is never stored, even
    // when save is true.
    if (save && !editor->IsCancelled()) {
        if (m_source
            && m_source->Store(GetItemData(item), GetColumnLanguage(column), m_editOem, m_editWide,
                               m_textTableUnicode)) {
            if (m_textTableUnicode)
                SetItemUnicodeText(item, column, m_editWide);
            else
                SetItemText(item, column, OemToAnsi(m_editOem));
            FrameworkHost& host = Host();
            host.UpdateActiveDocumentViews(parentWidget(), kHintProjectChanged, nullptr);
            host.UpdateActiveDocumentViews(parentWidget(), kHintAlarmGroupsChanged, nullptr);
            host.UpdateActiveDocumentViews(parentWidget(), kHintMultiLanguageSaved, nullptr);
            host.SetActiveDocumentModified(true);
        }
    }
    // Read before hiding, which takes the focus away. The grid takes it back just when the editor
    // still had it, so a click into another window keeps its focus.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    // Deletion waits for the event loop because this can run inside the editor's own key or focus
    // handler.
    editor->deleteLater();
    if (hadFocus)
        setFocus();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CQMListCtrlUniCell::SetTextKind(bool userTexts)
{
    // An open edit is stored before the source switches, so its text goes to the kind it was
    // fetched from.
    EndEdit(true);
    if (m_source)
        m_source->SetUserTexts(userTexts);
}
