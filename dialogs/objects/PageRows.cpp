#include "dialogs/objects/PageRows.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "model/graphics/DGrObject.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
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

int RadioIsValue(int value)
{
    return value;
}

int RadioPlusOne(int index)
{
    return index + 1;
}

int RadioMinusOne(int value)
{
    return value - 1;
}


// ---- the rows ----

PageRows::PageRows(std::span<const PageRow> rows)
    : m_rows(rows), m_values(rows.size()), m_controls(rows.size()), m_labels(rows.size()), m_radios(rows.size())
{
}

PageRows::~PageRows() = default;

void PageRows::Build(std::size_t index, QWidget& parent, QGridLayout& grid)
{
    const PageRow& row = m_rows[index];
    const int at = grid.rowCount();
    switch (row.kind) {
    case PageRowKind::Text:
    case PageRowKind::Unsigned:
    case PageRowKind::Integer:
    case PageRowKind::Real: {
        auto* label = DialogBuilder::Make<QLabel>(parent, row.labelId);
        label->setText(ToQt(row.caption));
        auto* edit = DialogBuilder::Make<QLineEdit>(parent, row.id);
        label->setBuddy(edit);
        grid.addWidget(label, at, 0);
        grid.addWidget(edit, at, 1);
        m_labels[index] = label;
        m_controls[index] = edit;
        break;
    }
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
        auto* layout = new QVBoxLayout(group);
        for (std::size_t i = 0; i < row.radioIds.size() && row.radioIds[i]; ++i) {
            auto* radio = DialogBuilder::Make<QRadioButton>(*group, row.radioIds[i]);
            radio->setText(ToQt(row.radioCaptions[i] ? row.radioCaptions[i] : ""));
            layout->addWidget(radio);
            m_radios[index][i] = radio;
        }
        grid.addWidget(group, at, 0, 1, 2);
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
    }
}

std::size_t PageRows::RowOf(int id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return m_rows.size();
}

bool PageRows::GetBinding(const DBase& object, int index, ControlBinding& binding, std::uint64_t omitted)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PageRow& row = m_rows[i];
        if (omitted >> i & 1)
            continue;
        DDataField* field = FindFieldOfKey(object, row.key, row.entry);
        if (!field || index-- != 0)
            continue;
        binding = ControlBinding();
        binding.SetFieldOfClass(*field);
        Value& value = m_values[i];
        switch (row.kind) {
        case PageRowKind::Text:
            binding.SetVariable1(value.text);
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
        }
        binding.SetControl(m_controls[i]);
        if (m_labels[i] && row.kind != PageRowKind::Radios)
            binding.AddGroupControl(m_labels[i]);
        if (row.filter)
            binding.SetInputFilter(row.filter);
        if (row.limit)
            binding.SetTextLimit(row.limit);
        if (row.kind == PageRowKind::Radios) {
            binding.SetValueMap(row.map);
            binding.SetExtraCallback(row.reverse);
            for (int id : row.radioIds)
                if (id)
                    binding.AddChoiceControlId(id);
        }
        return true;
    }
    return false;
}

void PageRows::Exchange(DataExchange& dx, std::uint64_t omitted)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (omitted >> i & 1)
            continue;
        QWidget* control = m_controls[i];
        Value& value = m_values[i];
        switch (m_rows[i].kind) {
        case PageRowKind::Text:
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
            const auto& radios = m_radios[i];
            if (dx.IsSaving()) {
                value.integer = -1;
                for (std::size_t r = 0; r < radios.size() && radios[r]; ++r)
                    if (static_cast<QRadioButton*>(radios[r])->isChecked())
                        value.integer = int(r);
                break;
            }
            // A value with no radio shows none checked.
            for (std::size_t r = 0; r < radios.size() && radios[r]; ++r) {
                auto* radio = static_cast<QRadioButton*>(radios[r]);
                radio->setAutoExclusive(false);
                radio->setChecked(int(r) == value.integer);
                radio->setAutoExclusive(true);
            }
            break;
        }
        case PageRowKind::Color:
            DDX_ColorSelectButton(dx, static_cast<CColorSelectButton*>(control), value.color);
            break;
        }
    }
}

// ---- signals and frames ----

SignalControls SignalControls::Make(QWidget& parent, QGridLayout& grid, const char* caption,
                                    const std::array<int, 6>& ids)
{
    SignalControls made;
    const int at = grid.rowCount();
    made.label = DialogBuilder::Make<QLabel>(parent, ids[0]);
    made.label->setText(ToQt(caption));
    made.address = DialogBuilder::Make<CIOEdit>(parent, ids[1]);
    made.label->setBuddy(made.address);
    made.browse = DialogBuilder::Make<CIOButton>(parent, ids[2]);
    made.browse->setText(QStringLiteral("I/O"));
    if (ids[3])
        made.index = DialogBuilder::Make<QComboBox>(parent, ids[3]);
    if (ids[4])
        made.dataType = DialogBuilder::Make<QComboBox>(parent, ids[4]);
    made.name = DialogBuilder::Make<QLineEdit>(parent, ids[5]);
    made.name->setReadOnly(true);
    grid.addWidget(made.label, at, 0);
    grid.addWidget(made.address, at, 1);
    grid.addWidget(made.browse, at, 2);
    int column = 3;
    for (QWidget* combo : {static_cast<QWidget*>(made.index), static_cast<QWidget*>(made.dataType)})
        if (combo)
            grid.addWidget(combo, at, column++);
    grid.addWidget(made.name, at, column);
    return made;
}

void SignalControls::Init(IOFieldBinder* binder, DIOValue* field) const
{
    if (binder && field)
        binder->Init(label, address, browse, index, dataType, name, field);
}

void SignalControls::Enable(bool enable) const
{
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(address),
                             static_cast<QWidget*>(browse), static_cast<QWidget*>(index),
                             static_cast<QWidget*>(dataType), static_cast<QWidget*>(name)})
        if (control)
            control->setEnabled(enable);
}

QGroupBox* AddFrame(QWidget& page, const char* caption, int id, QGridLayout*& grid)
{
    auto* frame = DialogBuilder::Make<QGroupBox>(page, id);
    frame->setTitle(ToQt(caption));
    grid = new QGridLayout(frame);
    if (auto* outer = qobject_cast<QVBoxLayout*>(page.layout()))
        outer->addWidget(frame);
    return frame;
}

QGridLayout& PageGrid(QWidget& page)
{
    return *qobject_cast<QGridLayout*>(page.layout()->itemAt(0)->layout());
}

// ---- pages with signals ----

bool SignalSheetPage::ValidateBinders(std::initializer_list<IOFieldBinder*> binders, PageValidationResult& result,
                                      bool report)
{
    m_failed = nullptr;
    for (IOFieldBinder* binder : binders)
        if (binder)
            binder->UpdateData(true);
    Sheet().GetWorkingCopy().RecalcSize();
    for (IOFieldBinder* binder : binders)
        if (binder && !binder->ValidateEx(report)) {
            binder->UpdateData(true);
            m_failed = binder;
            result.control = binder->GetAddressEdit();
            return false;
        }
    return true;
}

void SignalSheetPage::FocusResult(const PageValidationResult& result)
{
    PageValidationResult shown = result;
    // A page first shown for the failure has its address edit only now.
    if (!shown.control && m_failed)
        shown.control = m_failed->GetAddressEdit();
    GraphicSheetPage::FocusResult(shown);
}
