/*
 * Builds a property page from a table of rows and ties each row's control to a field of the
 * sheet's working copy. BuildControls walks the table once and stores the controls in m_values,
 * which runs parallel to m_rows. Bind and DoDataExchange then use the same RowValue member for a
 * given row kind, so the three switches over RowKind must change together. While rows are being
 * built, m_group and m_groupGrid say where the next control goes: both are set inside a group box
 * and both are null outside it.
 */
#include "dialogs/objects/BoundRowPage.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DNumericFields.h"
#include "model/graphics/DGrObject.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Size of RowValue::radios; DoDataExchange passes exactly this many slots, so the two have to
// agree.
constexpr std::size_t kMaxRadios = 4;

constexpr RadioChoice kBorderStyles[] = {{196, "&None"}, {553, "&Raised"}, {554, "&Sunken"}};
// Runs parallel to kBorderStyles by position, with three entries in each.
constexpr int kBorderStyleValues[] = {0, 1, 2};

} // namespace

const RadioGroup kBorderStyleGroup = {kBorderStyles, &RadioValues<kBorderStyleValues>::ToValue,
                                      &RadioValues<kBorderStyleValues>::ToRadio};

// What a row exchanges with its control, and the controls it made.
struct BoundRowPage::RowValue
{
    // Each row kind uses one of these members: Double the real, Unsigned the whole, Check and
    // Radios the integer, Pattern the text and Colour the colour.
    double real = 0;
    std::uint32_t whole = 0;
    std::int32_t integer = 0;
    std::string text;
    DFColor colour;
    // Stays null for Signal, Group and EndGroup rows, which makes DoDataExchange pass over them.
    QWidget* control = nullptr;
    // Filled only for Double, Unsigned and Pattern rows, whose label is a widget of its own; Bind
    // adds it to the binding next to the control.
    QWidget* caption = nullptr;
    // Slots past the last button stay null: the border style group has three buttons, so its
    // fourth slot is empty.
    QAbstractButton* radios[kMaxRadios] = {};
};

BoundRowPage::BoundRowPage(GraphicObjectSheet& sheet, unsigned captionId, std::span<const BoundRow> rows)
    : GraphicSheetPage(sheet, captionId), m_rows(rows)
{
    // Each RowValue has its own heap block, so its address stays the same while the vector grows.
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_values.push_back(std::make_unique<RowValue>());
}

BoundRowPage::~BoundRowPage() = default;


// Looks the field up anew on each call. Callers must test for null before using the result.
DDataField* BoundRowPage::CopyField(const char* key) const
{
    return FindFieldOfKey(Sheet().GetWorkingCopy(), key);
}

QWidget* BoundRowPage::RowControl(int id) const
{
    return FindControl(*this, id);
}

// The cast drops the const of this method, since new child widgets need a parent that is not
// const.
QWidget* BoundRowPage::Container() const
{
    return m_group ? static_cast<QWidget*>(m_group) : const_cast<BoundRowPage*>(this);
}

void BoundRowPage::AddSpanning(QWidget* control)
{
    QGridLayout& grid = m_group ? *m_groupGrid : *m_grid;
    // rowCount is the index just past the last line, so the control opens a new line and covers
    // both the label and the control column.
    grid.addWidget(control, grid.rowCount(), 0, 1, 2);
}

// Returns the label so that the caller can keep it or point its buddy elsewhere, as BuildSignal
// does.
QWidget* BoundRowPage::AddLabelled(QWidget* control, const BoundRow& row)
{
    QGridLayout& grid = m_group ? *m_groupGrid : *m_grid;
    const int line = grid.rowCount();
    auto* label = DialogBuilder::Make<QLabel>(*Container(), row.captionId);
    label->setText(ToQt(row.caption));
    label->setBuddy(control);
    grid.addWidget(label, line, 0);
    grid.addWidget(control, line, 1);
    return label;
}

void BoundRowPage::FillPatternLists()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Before BuildControls the control is null, the cast gives null too and the row is passed
        // over.
        auto* combo = qobject_cast<QComboBox*>(m_values[i]->control);
        const DDataField* field = m_rows[i].kind == RowKind::Pattern ? CopyField(m_rows[i].key) : nullptr;
        if (!combo || !field)
            continue;
        // Emptied first, so that filling the list a second time does not start from the old
        // entries.
        combo->clear();
        FillChoiceListAndSelect(*field, *combo);
    }
}

void BoundRowPage::BuildControls(DialogBuilder&)
{
    // The page lays its rows out itself, below what the builder placed (nothing).
    m_grid = new QGridLayout;
    // Relies on the page already having a box layout; the cast is not checked.
    auto* outer = static_cast<QBoxLayout*>(layout());
    outer->addLayout(m_grid);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        BuildRow(m_rows[i], *m_values[i]);
    // Ends a group the table left open, so no later call puts controls into it.
    m_group = nullptr;
    m_groupGrid = nullptr;
    // The stretch takes the spare height and keeps the rows at the top.
    outer->addStretch();
}

void BoundRowPage::BuildSignal(const BoundRow& row)
{
    auto* line = new QWidget(Container());
    auto* box = new QHBoxLayout(line);
    box->setContentsMargins(0, 0, 0, 0);
    QWidget& parent = *line;
    // These controls take fixed ids, not row.id, so a second Signal row in one table would repeat
    // them.
    auto* edit = DialogBuilder::Make<CIOEdit>(parent, kSignalEdit);
    auto* button = DialogBuilder::Make<CIOButton>(parent, kSignalButton);
    auto* index = DialogBuilder::Make<QComboBox>(parent, kSignalIndex);
    auto* type = DialogBuilder::Make<QComboBox>(parent, kSignalType);
    index->setEditable(true);
    type->setEditable(true);
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(button),
                             static_cast<QWidget*>(index), static_cast<QWidget*>(type)})
        box->addWidget(control);
    // AddLabelled made the whole line the label's buddy; the edit replaces it so that the
    // caption's shortcut leads to the field to type in.
    static_cast<QLabel*>(AddLabelled(line, row))->setBuddy(edit);
    auto* name = DialogBuilder::Make<QLineEdit>(*Container(), kSignalName);
    name->setReadOnly(true);
    AddSpanning(name);
}

void BoundRowPage::BuildRow(const BoundRow& row, RowValue& value)
{
    QWidget& parent = *Container();
    switch (row.kind) {
    case RowKind::Signal:
        BuildSignal(row);
        return;
    case RowKind::Double:
    case RowKind::Unsigned:
        value.control = DialogBuilder::Make<QLineEdit>(parent, row.id);
        value.caption = AddLabelled(value.control, row);
        return;
    case RowKind::Pattern:
        value.control = DialogBuilder::Make<QComboBox>(parent, row.id);
        value.caption = AddLabelled(value.control, row);
        return;
    case RowKind::Check: {
        auto* check = DialogBuilder::Make<QCheckBox>(parent, row.id);
        check->setText(ToQt(row.caption));
        value.control = check;
        AddSpanning(check);
        return;
    }
    case RowKind::Colour:
        // Made directly, not through DialogBuilder::Make, so the id has to be set by hand.
        value.control = new CColorSelectButton(ToQt(row.caption), &parent);
        SetControlId(value.control, row.id);
        AddSpanning(value.control);
        return;
    case RowKind::Button:
        value.control = DialogBuilder::MakeButton(parent, row.id, row.caption);
        AddSpanning(value.control);
        return;
    case RowKind::Radios: {
        // Reuses the Group case to open a box under captionId. It sets m_group and m_groupGrid,
        // which the loop below needs, and leaves value untouched.
        BuildRow({RowKind::Group, row.captionId, row.caption}, value);
        // The buttons of a group stand side by side.
        int column = 0;
        for (const RadioChoice& choice : row.radios->choices) {
            auto* radio = DialogBuilder::Make<QRadioButton>(*m_group, choice.id);
            radio->setText(ToQt(choice.caption));
            m_groupGrid->addWidget(radio, 0, column);
            if (std::size_t(column) < kMaxRadios)
                value.radios[column] = radio;
            ++column;
        }
        // The first button stands for the whole set in Bind and in the null test of
        // DoDataExchange.
        value.control = value.radios[0];
        // The radio box closes itself, so the table needs no EndGroup row after it, and the next
        // row goes to the page's grid.
        m_group = nullptr;
        m_groupGrid = nullptr;
        return;
    }
    case RowKind::Group:
        m_group = DialogBuilder::Make<QGroupBox>(*this, row.id);
        m_group->setTitle(ToQt(row.caption));
        // Boxes go on the page's own grid, never inside another box.
        m_grid->addWidget(m_group, m_grid->rowCount(), 0, 1, 2);
        m_groupGrid = new QGridLayout(m_group);
        return;
    case RowKind::EndGroup:
        m_group = nullptr;
        m_groupGrid = nullptr;
        return;
    }
}

// Fills the binding and returns true only if the row has a key, the working copy has that field
// and the field's type suits the row kind. After a false result the binding may already have been
// reset.
bool BoundRowPage::Bind(const BoundRow& row, RowValue& value, ControlBinding& binding) const
{
    DDataField* field = row.key ? CopyField(row.key) : nullptr;
    if (!field)
        return false;
    binding = ControlBinding();
    switch (row.kind) {
    case RowKind::Double: {
        auto* real = dynamic_cast<DDouble*>(field);
        if (!real)
            return false;
        binding.SetField8(*real);
        binding.SetVariable8(value.real);
        break;
    }
    case RowKind::Unsigned: {
        auto* whole = dynamic_cast<DUnsigned*>(field);
        if (!whole)
            return false;
        binding.SetField3(*whole);
        binding.SetVariable4(value.whole);
        break;
    }
    case RowKind::Check: {
        auto* boolean = dynamic_cast<DBoolean*>(field);
        if (!boolean)
            return false;
        binding.SetField4(*boolean);
        binding.SetVariable3(value.integer);
        break;
    }
    case RowKind::Pattern: {
        auto* choice = dynamic_cast<DEnumerated*>(field);
        if (!choice)
            return false;
        binding.SetField1(*choice);
        binding.SetVariable1(value.text);
        break;
    }
    case RowKind::Radios: {
        // An enumeration or a boolean may stand behind the buttons. The page holds an integer in
        // both cases, and the row's toValue and toRadio functions are handed over to convert.
        if (auto* choice = dynamic_cast<DEnumerated*>(field))
            binding.SetField1(*choice);
        else if (auto* boolean = dynamic_cast<DBoolean*>(field))
            binding.SetField4(*boolean);
        else
            return false;
        binding.SetVariable3(value.integer);
        binding.SetValueMap(row.radios->toValue);
        binding.SetExtraCallback(row.radios->toRadio);
        for (const RadioChoice& choice : row.radios->choices)
            binding.AddChoiceControlId(choice.id);
        break;
    }
    case RowKind::Colour: {
        auto* colour = dynamic_cast<DFColor*>(field);
        if (!colour)
            return false;
        binding.SetField9(*colour);
        binding.SetVariable9(value.colour);
        break;
    }
    default:
        return false;
    }
    binding.SetControl(value.control);
    if (value.caption && row.kind != RowKind::Radios)
        binding.AddGroupControl(value.caption);
    return true;
}

bool BoundRowPage::GetPageBinding(int index, ControlBinding& binding)
{
    // The index counts only rows that bind, as index-- is reached only after Bind succeeds. With
    // the rows Group, Double, Check and index 1, Group is passed over, Double lowers the index to
    // 0 and Check is returned.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (Bind(m_rows[i], *m_values[i], binding) && index-- == 0)
            return true;
    binding = ControlBinding();
    return false;
}

// The static casts below are valid because BuildRow made the matching control for the same row
// kind.
void BoundRowPage::DoDataExchange(DataExchange& dx)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        RowValue& value = *m_values[i];
        if (!value.control)
            continue;
        switch (m_rows[i].kind) {
        case RowKind::Double:
            dx.Text(value.control, value.real);
            break;
        case RowKind::Unsigned:
            dx.Text(value.control, value.whole);
            break;
        case RowKind::Check:
            dx.Check(static_cast<QAbstractButton*>(value.control), value.integer);
            break;
        case RowKind::Pattern:
            dx.Text(value.control, value.text);
            break;
        case RowKind::Radios:
            dx.Radio({value.radios[0], value.radios[1], value.radios[2], value.radios[3]}, value.integer);
            break;
        case RowKind::Colour:
            DDX_ColorSelectButton(dx, static_cast<CColorSelectButton*>(value.control), value.colour);
            break;
        default:
            break;
        }
    }
}
