/*
 * Fills a window row by row as its methods are called, and keeps numeric ids on the widgets so
 * that they can be looked up later. While a group is open, new controls go into the group box and
 * its own grid; otherwise they go into the window and the grid of the current column. Captions
 * take grid column 0, their controls column 1, and a suffix column 2. Starting a group, a new
 * column or the button row closes the open group first.
 */
#include "uikit/DialogBuilder.h"

#include "core/StringTable.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/UikitStrings.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kControlIdProperty = "hmiControlId";

} // namespace

void SetControlId(QWidget* control, int id)
{
    // Id 0 means no id, and the property is then left unset.
    if (id != 0)
        control->setProperty(kControlIdProperty, id);
}

QLabel* TagLabelOf(const QWidget& window, const QWidget* control, int id)
{
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control) {
            // The buddy link made in AddLabelled is what ties a caption to its control. With id 0
            // the label is still returned, but gets no id.
            SetControlId(label, id);
            return label;
        }
    return nullptr;
}

int GetControlId(const QWidget* control)
{
    return control ? control->property(kControlIdProperty).toInt() : 0;
}

QWidget* FindControl(const QWidget& window, int id)
{
    // A widget without the property reads as id 0, so searching for 0 would return some arbitrary
    // untagged child.
    if (id == 0)
        return nullptr;
    // The search goes through nested children too, so controls inside group boxes are found. When
    // ids repeat, the first match wins.
    for (QWidget* child : window.findChildren<QWidget*>())
        if (GetControlId(child) == id)
            return child;
    return nullptr;
}

DialogBuilder::DialogBuilder(QWidget& window)
    : m_window(window), m_outer(new QVBoxLayout(&window)), m_columns(nullptr), m_grid(new QGridLayout)
{
    m_outer->addLayout(m_grid);
}

QWidget& DialogBuilder::Parent()
{
    return m_group ? static_cast<QWidget&>(*m_group) : m_window;
}

QGridLayout& DialogBuilder::Grid()
{
    return m_group ? *m_groupGrid : *m_grid;
}

void DialogBuilder::AddLabelled(QWidget* control, std::string_view label)
{
    QGridLayout& grid = Grid();
    // rowCount is the index just past the last row, so each control opens a new row. An unlabelled
    // control still goes to column 1 and lines up with the labelled ones.
    const int row = grid.rowCount();
    if (!label.empty()) {
        auto* caption = new QLabel(ToQt(label), &Parent());
        caption->setBuddy(control);
        grid.addWidget(caption, row, 0);
    }
    grid.addWidget(control, row, 1);
    m_lastLabelledRow = row;
}

void DialogBuilder::AddSpanning(QWidget* control)
{
    QGridLayout& grid = Grid();
    grid.addWidget(control, grid.rowCount(), 0, 1, 2);
}

QLineEdit* DialogBuilder::Edit(int id, std::string_view label)
{
    auto* edit = Make<QLineEdit>(Parent(), id);
    AddLabelled(edit, label);
    return edit;
}

QComboBox* DialogBuilder::Combo(int id, std::string_view label, bool editable)
{
    auto* combo = Make<QComboBox>(Parent(), id);
    combo->setEditable(editable);
    AddLabelled(combo, label);
    return combo;
}

QCheckBox* DialogBuilder::Check(int id, std::string_view caption)
{
    auto* check = Make<QCheckBox>(Parent(), id);
    check->setText(ToQt(caption));
    AddSpanning(check);
    return check;
}

QRadioButton* DialogBuilder::Radio(int id, std::string_view caption)
{
    auto* radio = Make<QRadioButton>(Parent(), id);
    radio->setText(ToQt(caption));
    AddSpanning(radio);
    return radio;
}

QLabel* DialogBuilder::Label(std::string_view text, int id)
{
    auto* label = Make<QLabel>(Parent(), id);
    label->setText(ToQt(text));
    AddSpanning(label);
    return label;
}

QLabel* DialogBuilder::Suffix(std::string_view text, int id)
{
    auto* label = Make<QLabel>(Parent(), id);
    label->setText(ToQt(text));
    // Uses the row remembered by the last Edit or Combo. That number belongs to the grid which
    // took the control, so call this before a group is opened or closed.
    Grid().addWidget(label, m_lastLabelledRow, 2);
    return label;
}

QPushButton* DialogBuilder::MakeButton(QWidget& parent, int id, std::string_view caption)
{
    auto* button = Make<QPushButton>(parent, id);
    button->setText(ToQt(caption));
    // Otherwise a focused push button in a dialog would take the Enter key; this leaves Enter to
    // the default button, which OkCancel makes OK.
    button->setAutoDefault(false);
    return button;
}

QPushButton* DialogBuilder::Button(int id, std::string_view caption)
{
    QPushButton* button = MakeButton(Parent(), id, caption);
    AddSpanning(button);
    return button;
}

CQMListCtrl* DialogBuilder::List(int id)
{
    auto* list = Make<CQMListCtrl>(Parent(), id);
    AddSpanning(list);
    return list;
}

QGroupBox* DialogBuilder::Group(std::string_view caption, int id)
{
    // Closing the previous group makes the new box a row of the window's current grid, so groups
    // never nest.
    EndGroup();
    auto* group = Make<QGroupBox>(m_window, id);
    group->setTitle(ToQt(caption));
    AddSpanning(group);  // into the dialog's grid, before the group's own grid takes new controls
    m_group = group;
    m_groupGrid = new QGridLayout(m_group);
    return m_group;
}

void DialogBuilder::EndGroup()
{
    // Only the insertion point changes; the finished box stays in the layout with its controls.
    m_group = nullptr;
    m_groupGrid = nullptr;
}

void DialogBuilder::NextColumn()
{
    EndGroup();
    // The first column stays where it was until a second one needs a row of columns around it.
    if (!m_columns) {
        m_columns = new QHBoxLayout;
        // The position is read before the grid is removed, so that the row of columns takes
        // exactly its place. The grid must leave the outer layout first because a layout can have
        // only one parent.
        const int at = m_outer->indexOf(m_grid);
        m_outer->removeItem(m_grid);
        m_outer->insertLayout(at, m_columns);
        m_columns->addLayout(m_grid);
    }
    // Each column keeps its rows at the top, whatever the height of the other.
    m_grid->setRowStretch(m_grid->rowCount(), 1);
    m_grid = new QGridLayout;
    m_columns->addLayout(m_grid);
    m_lastLabelledRow = 0;
}

void DialogBuilder::OkCancel()
{
    EndGroup();
    // The last column has had no NextColumn call to add its stretch row, so it gets one here.
    if (m_columns)
        m_grid->setRowStretch(m_grid->rowCount(), 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = MakeButton(m_window, IDOK, LoadResString(kStringOk));
    QPushButton* cancel = MakeButton(m_window, IDCANCEL, LoadResString(kStringCancel));
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    m_outer->addLayout(row);
    // In a window that is not a QDialog, the two buttons are created but get no connection here.
    if (auto* dialog = qobject_cast<QDialog*>(&m_window)) {
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
}
