/*
 * Turns a table of rows into variables, and ties each variable to a field of the working copy and
 * to its control on the page. The constructor makes one Value per row, and row i and value i
 * belong together throughout. Bind is called with rising indexes until it returns false and
 * describes one row at a time to the binding. Exchange moves the same variables to the controls or
 * back, and Flag gives access to the variable of a check row.
 */
#include "dialogs/objects/SheetRows.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QLabel>

#include <cstring>

struct SheetRowValues::Value
{
    std::uint32_t number = 0;
    std::int32_t flag = 0;
    std::string text;
    DFColor color;
};

// The span does not copy the rows, so the table must outlive this object.
SheetRowValues::SheetRowValues(std::span<const SheetRow> rows) : m_rows(rows)
{
    // Each Value has its own allocation, so its address stays the same when the vector grows; Bind
    // and Flag hand out references and pointers into it.
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_values.push_back(std::make_unique<Value>());
}

// Defined here because deleting the values needs the complete Value type, which the header only
// declares.
SheetRowValues::~SheetRowValues() = default;


bool SheetRowValues::Bind(int index, DBase& copy, QWidget& page, ControlBinding& binding)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const SheetRow& row = m_rows[i];
        DDataField* field = FindFieldOfKey(copy, row.key, row.entry);
        // A row without a field is skipped before index is decremented, so it does not count. With
        // rows A, B, C and no field for B, index 1 passes A (1 becomes 0), skips B and binds C.
        if (!field || index-- != 0)
            continue;
        Value& value = *m_values[i];
        // The caller may pass the same binding again, so nothing of an earlier row may remain in
        // it.
        binding = ControlBinding();
        binding.SetControl(FindControl(page, row.controlId));
        if (QWidget* caption = FindControl(page, row.labelId))
            binding.AddGroupControl(caption);
        switch (row.kind) {
        case SheetRowKind::Number:
            // The typed setter is used when the field has the expected class; any other field is
            // bound through the general one.
            if (auto* whole = dynamic_cast<DUnsigned*>(field))
                binding.SetField3(*whole);
            else
                binding.SetField0(*field);
            binding.SetVariable4(value.number);
            break;
        case SheetRowKind::Check:
            if (auto* boolean = dynamic_cast<DBoolean*>(field))
                binding.SetField4(*boolean);
            else
                binding.SetField0(*field);
            binding.SetVariable3(value.flag);
            break;
        case SheetRowKind::Radio:
            if (auto* choice = dynamic_cast<DEnumerated*>(field))
                binding.SetField1(*choice);
            else
                binding.SetField0(*field);
            binding.SetVariable3(value.flag);
            binding.SetValueMap([](int radio) { return radio; });
            // A radio row has no single control: this takes back the one set above, and the radios
            // are added by id instead.
            binding.SetControl(nullptr);
            // An id of 0 marks an unused place, so a row with two radios leaves the third at 0.
            for (int id : row.radioIds)
                if (id)
                    binding.AddChoiceControlId(id);
            break;
        case SheetRowKind::Color:
            if (auto* color = dynamic_cast<DFColor*>(field))
                binding.SetField9(*color);
            binding.SetVariable9(value.color);
            break;
        case SheetRowKind::Text:
            if (auto* text = dynamic_cast<DString*>(field))
                binding.SetField6(*text);
            else
                binding.SetField0(*field);
            binding.SetVariable1(value.text);
            break;
        }
        if (row.limit)
            binding.SetTextLimit(row.limit);
        if (row.filter)
            binding.SetInputFilter(row.filter);
        return true;
    }
    return false;
}

void SheetRowValues::Exchange(DataExchange& dx, const QWidget& page)
{
    // Runs over the whole table, including rows that Bind skipped; their variables then still hold
    // the defaults, zero or empty, unless a control or a caller has changed them.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const SheetRow& row = m_rows[i];
        Value& value = *m_values[i];
        switch (row.kind) {
        case SheetRowKind::Number:
            if (QWidget* edit = FindControl(page, row.controlId))
                dx.Text(edit, value.number);
            break;
        case SheetRowKind::Check:
            if (auto* check = Control<QAbstractButton>(page, row.controlId))
                dx.Check(check, value.flag);
            break;
        case SheetRowKind::Radio: {
            // With no radio checked (a value outside the radios) the field keeps its value.
            const auto radio = [&page](int id) { return Control<QAbstractButton>(page, id); };
            // A copy takes the result, so that a negative answer never reaches the variable: a
            // flag of 5 in a row of three radios is still 5 afterwards if none gets checked.
            int checked = value.flag;
            dx.Radio({radio(row.radioIds[0]), radio(row.radioIds[1]), radio(row.radioIds[2])}, checked);
            if (checked >= 0)
                value.flag = checked;
            break;
        }
        case SheetRowKind::Color:
            if (auto* button = Control<CColorSelectButton>(page, row.controlId))
                DDX_ColorSelectButton(dx, button, value.color);
            break;
        case SheetRowKind::Text:
            if (QWidget* edit = FindControl(page, row.controlId))
                dx.Text(edit, value.text);
            break;
        }
    }
}

std::int32_t* SheetRowValues::Flag(const char* key)
{
    // Keys are compared by their text, not by pointer. The first check row with the key wins,
    // whatever its entry, and the pointer is valid as long as this object lives.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == SheetRowKind::Check && std::strcmp(m_rows[i].key, key) == 0)
            return &m_values[i]->flag;
    return nullptr;
}
