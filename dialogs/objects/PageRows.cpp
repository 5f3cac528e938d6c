/*
 * Turns a table of rows into the controls, field bindings and data exchange of a dialog page.
 * Build or Attach must run first, since they fill the control slots that the other steps read.
 * GetBinding then ties a row's field to its control and to its variable in m_values, and Exchange
 * moves data between that same variable and the control. Row i has index i in every array, so the
 * table order holds it all together. SignalSheetPage adds the checking of signal binders and the
 * focus after a refusal.
 */
#include "dialogs/objects/PageRows.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "model/DGrObject.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// Serves as map and as reverse alike where button i stands for value i.
int RadioIsValue(int value)
{
    return value;
}

// For fields that count from 1: the first button, index 0, stores 1.
int RadioPlusOne(int index)
{
    return index + 1;
}

// The reverse of RadioPlusOne; a value of 0 gives -1, which checks no radio.
int RadioMinusOne(int value)
{
    return value - 1;
}


// ---- the rows ----

PageRows::PageRows(std::span<const PageRow> rows)
    : m_rows(rows), m_values(rows.size()), m_controls(rows.size()), m_labels(rows.size()), m_radios(rows.size())
{
}

// The rows are a span over the caller's table, which must outlive this object. The controls are
// plain pointers and are not deleted here.
PageRows::~PageRows() = default;

void PageRows::Build(std::size_t index, QWidget& parent, QGridLayout& grid)
{
    const PageRow& row = m_rows[index];
    // Read once before anything is added: the row count grows with the label, and the control must
    // land beside it.
    const int at = grid.rowCount();
    // A control right of its caption's label.
    const auto addLabelled = [&](QWidget* control) {
        auto* label = DialogBuilder::Make<QLabel>(parent, row.labelId);
        label->setText(ToQt(row.caption));
        label->setBuddy(control);
        grid.addWidget(label, at, 0);
        grid.addWidget(control, at, 1);
        m_labels[index] = label;
        m_controls[index] = control;
    };
    switch (row.kind) {
    case PageRowKind::Text:
    case PageRowKind::Unsigned:
    case PageRowKind::Integer:
    case PageRowKind::Real:
        addLabelled(DialogBuilder::Make<QLineEdit>(parent, row.id));
        break;
    case PageRowKind::Check: {
        auto* check = DialogBuilder::Make<QCheckBox>(parent, row.id);
        check->setText(ToQt(row.caption));
        grid.addWidget(check, at, 0, 1, 2);
        m_controls[index] = check;
        break;
    }
    case PageRowKind::Radios: {
        auto* group = DialogBuilder::Make<QGroupBox>(parent, row.id);
        group->setTitle(ToQt(row.caption));
        // Exactly one of the two layouts is made, and the loop uses the one that is not null.
        QVBoxLayout* column = row.sideBySide ? nullptr : new QVBoxLayout(group);
        QGridLayout* line = row.sideBySide ? new QGridLayout(group) : nullptr;
        // The first id of 0 ends the buttons, so {196, 553, 554} makes three and leaves the fourth
        // slot null.
        for (std::size_t i = 0; i < row.radioIds.size() && row.radioIds[i]; ++i) {
            auto* radio = DialogBuilder::Make<QRadioButton>(*group, row.radioIds[i]);
            radio->setText(ToQt(row.radioCaptions[i] ? row.radioCaptions[i] : ""));
            if (line)
                line->addWidget(radio, 0, int(i));
            else
                column->addWidget(radio);
            m_radios[index][i] = radio;
        }
        grid.addWidget(group, at, 0, 1, 2);
        // For radios the label slot holds the group box and the control slot the first button;
        // GetBinding and Attach rely on the same arrangement.
        m_labels[index] = group;
        m_controls[index] = m_radios[index][0];
        break;
    }
    case PageRowKind::Color: {
        auto* button = new CColorSelectButton(ToQt(row.caption), &parent);
        SetControlId(button, row.id);
        grid.addWidget(button, at, 0, 1, 2);
        m_controls[index] = button;
        break;
    }
    case PageRowKind::Pattern:
        addLabelled(DialogBuilder::Make<QComboBox>(parent, row.id));
        break;
    case PageRowKind::Button:
        m_controls[index] = DialogBuilder::MakeButton(parent, row.id, row.caption);
        grid.addWidget(m_controls[index], at, 0, 1, 2);
        break;
    case PageRowKind::Group: {
        auto* group = DialogBuilder::Make<QGroupBox>(parent, row.id);
        group->setTitle(ToQt(row.caption));
        // The new grid becomes the group's layout at once, and BuildAll fetches it from there for
        // the rows that follow.
        new QGridLayout(group);
        grid.addWidget(group, at, 0, 1, 2);
        m_controls[index] = group;
        break;
    }
    case PageRowKind::EndGroup:
        break;
    }
}

void PageRows::BuildAll(QWidget& parent, QGridLayout& grid)
{
    QWidget* into = &parent;
    QGridLayout* intoGrid = &grid;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PageRowKind kind = m_rows[i].kind;
        // The end of a group leads straight back to the page's own grid, not to an enclosing
        // group, so groups are not meant to nest. This row builds nothing and its control slot
        // stays null.
        if (kind == PageRowKind::EndGroup) {
            into = &parent;
            intoGrid = &grid;
            continue;
        }
        Build(i, *into, *intoGrid);
        if (kind == PageRowKind::Group) {
            into = m_controls[i];
            // The cast holds because Build gives each group a QGridLayout.
            intoGrid = static_cast<QGridLayout*>(into->layout());
        }
    }
}

void PageRows::Attach(const QWidget& page)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PageRow& row = m_rows[i];
        if (row.kind != PageRowKind::Radios) {
            m_controls[i] = FindControl(page, row.id);
            m_labels[i] = FindControl(page, row.labelId);
            continue;
        }
        for (std::size_t r = 0; r < row.radioIds.size(); ++r)
            m_radios[i][r] = FindControl(page, row.radioIds[r]);
        // Fills the same slots as Build does, so the bindings and the exchange work alike for both
        // ways of making a page.
        m_labels[i] = FindControl(page, row.id);
        m_controls[i] = m_radios[i][0];
    }
}

void PageRows::FillPatternLists(const DBase& object)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        auto* list = qobject_cast<QComboBox*>(m_controls[i]);
        const DDataField* field =
            m_rows[i].kind == PageRowKind::Pattern ? FindFieldOfKey(object, m_rows[i].key, m_rows[i].entry) : nullptr;
        // Skips rows of other kinds, patterns whose control is not a combo box and fields the
        // object lacks.
        if (!list || !field)
            continue;
        // Emptied first, so that filling again for another object does not start from the old
        // choices.
        list->clear();
        FillChoiceListAndSelect(*field, *list);
    }
}

std::size_t PageRows::RowOf(int id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    // The row count stands for "not found"; callers must test for it before they use the result as
    // an index.
    return m_rows.size();
}

bool PageRows::GetBinding(const DBase& object, int index, ControlBinding& binding, std::uint64_t omitted)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PageRow& row = m_rows[i];
        // Bit i of the mask stands for row i, so a table must stay within the mask's 64 bits. A
        // mask of 5 leaves out rows 0 and 2.
        if ((omitted >> i & 1) || !row.key)
            continue;
        DDataField* field = FindFieldOfKey(object, row.key, row.entry);
        // Only rows with a key and an existing field use up the index. If row 1 of three keyed
        // rows has no field, index 0 gives row 0 and index 1 gives row 2.
        if (!field || index-- != 0)
            continue;
        // The caller may pass the same binding again and again, so settings from the previous row
        // must be wiped first.
        binding = ControlBinding();
        binding.SetFieldOfClass(*field);
        // The binding gets the very variable that Exchange uses for this row, and the variable
        // chosen below must match the one Exchange picks for the same kind.
        Value& value = m_values[i];
        switch (row.kind) {
        case PageRowKind::Pattern:
            binding.SetVariable1(value.text);
            break;
        case PageRowKind::Text:
            binding.SetVariable1(value.text);
            // The field's own maximum length applies only where the row sets no limit; a row's
            // limit is set further down.
            if (const auto* text = dynamic_cast<const DString*>(field); text && row.limit == 0)
                binding.SetTextLimit(int(text->GetMaxLength()));
            break;
        case PageRowKind::Unsigned:
            binding.SetVariable4(value.whole);
            break;
        case PageRowKind::Integer:
        case PageRowKind::Check:
        case PageRowKind::Radios:
            binding.SetVariable3(value.integer);
            break;
        case PageRowKind::Real:
            binding.SetVariable8(value.real);
            break;
        case PageRowKind::Color:
            binding.SetVariable9(value.color);
            break;
        case PageRowKind::Button:
        case PageRowKind::Group:
        case PageRowKind::EndGroup:
            break;
        }
        binding.SetControl(m_controls[i]);
        // A radio row's label slot is the group box rather than a caption, so it is not added
        // here; its buttons are named to the binding by id instead.
        if (m_labels[i] && row.kind != PageRowKind::Radios)
            binding.AddGroupControl(m_labels[i]);
        if (row.filter)
            binding.SetInputFilter(row.filter);
        if (row.limit)
            binding.SetTextLimit(row.limit);
        if (row.kind == PageRowKind::Radios) {
            // The variable of a radio row holds a button index, so the binding needs both maps to
            // get from index to field value and back.
            binding.SetValueMap(row.map);
            binding.SetExtraCallback(row.reverse);
            for (int id : row.radioIds)
                if (id)
                    binding.AddChoiceControlId(id);
        }
        return true;
    }
    // Reached when fewer bindings exist than the index asks for, which lets a caller count up from
    // 0 until false.
    return false;
}

void PageRows::Exchange(DataExchange& dx, std::uint64_t omitted)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The mask must be the one given to GetBinding, or a row would be bound without being
        // exchanged, or the reverse.
        if (omitted >> i & 1)
            continue;
        QWidget* control = m_controls[i];
        Value& value = m_values[i];
        switch (m_rows[i].kind) {
        case PageRowKind::Text:
        case PageRowKind::Pattern:
            dx.Text(control, value.text);
            break;
        case PageRowKind::Unsigned:
            dx.Text(control, value.whole);
            break;
        case PageRowKind::Integer:
            dx.Text(control, value.integer);
            break;
        case PageRowKind::Real:
            dx.Text(control, value.real);
            break;
        case PageRowKind::Check:
            dx.Check(qobject_cast<QCheckBox*>(control), value.integer);
            break;
        case PageRowKind::Radios: {
            // Here value.integer is the button index and not the field's value. With RadioPlusOne
            // as the map, checking the second button leaves 1 here and the field gets 2.
            const auto& radios = m_radios[i];
            if (dx.IsSaving()) {
                // With no radio checked (a value outside the radios) the field keeps its value.
                for (std::size_t r = 0; r < radios.size() && radios[r]; ++r)
                    if (static_cast<QRadioButton*>(radios[r])->isChecked())
                        value.integer = int(r);
                break;
            }
            // A value with no radio shows none checked.
            for (std::size_t r = 0; r < radios.size() && radios[r]; ++r) {
                auto* radio = static_cast<QRadioButton*>(radios[r]);
                // Qt keeps the checked button of an exclusive group checked when code tries to
                // uncheck it. Exclusiveness is lifted for the change, so that an index of -1 can
                // clear all the buttons.
                radio->setAutoExclusive(false);
                radio->setChecked(int(r) == value.integer);
                radio->setAutoExclusive(true);
            }
            break;
        }
        case PageRowKind::Color:
            DDX_ColorSelectButton(dx, static_cast<CColorSelectButton*>(control), value.color);
            break;
        case PageRowKind::Button:
        case PageRowKind::Group:
        case PageRowKind::EndGroup:
            break;
        }
    }
}

// ---- frames ----

QGroupBox* AddFrame(QWidget& page, const char* caption, int id, QGridLayout*& grid)
{
    auto* frame = DialogBuilder::Make<QGroupBox>(page, id);
    frame->setTitle(ToQt(caption));
    grid = new QGridLayout(frame);
    // The frame is placed only when the page's layout is a QVBoxLayout; otherwise it is merely a
    // child of the page, and the caller has to position it.
    if (auto* outer = qobject_cast<QVBoxLayout*>(page.layout()))
        outer->addWidget(frame);
    return frame;
}

QGridLayout& PageGrid(QWidget& page)
{
    // The page must already have a layout whose first item is itself a grid layout; neither the
    // item nor the cast is tested.
    return *qobject_cast<QGridLayout*>(page.layout()->itemAt(0)->layout());
}

// ---- pages with signals ----

bool SignalSheetPage::ValidateBinders(std::initializer_list<IOFieldBinder*> binders, PageValidationResult& result,
                                      bool report)
{
    // Forgets the last refusal, so that FocusResult cannot go to a binder that has since passed.
    m_failed = nullptr;
    // Everything is stored before anything is checked, so the size is recalculated and each binder
    // judged with all the new values in the working copy. Null binders are allowed and skipped.
    for (IOFieldBinder* binder : binders)
        if (binder)
            binder->UpdateData(true);
    Sheet().GetWorkingCopy().RecalcSize();
    for (IOFieldBinder* binder : binders)
        if (binder && !binder->ValidateEx(report)) {
            binder->UpdateData(true);
            // Remembered besides the result, because the address edit may still be null when the
            // page has not been shown yet; FocusResult then asks the binder again.
            m_failed = binder;
            result.control = binder->GetAddressEdit();
            return false;
        }
    return true;
}

void SignalSheetPage::FocusResult(const PageValidationResult& result)
{
    // The result is const, so the control that is found late goes into a copy. A control already
    // named in the result takes precedence over m_failed.
    PageValidationResult shown = result;
    // A page first shown for the failure has its address edit only now.
    if (!shown.control && m_failed)
        shown.control = m_failed->GetAddressEdit();
    GraphicSheetPage::FocusResult(shown);
}
