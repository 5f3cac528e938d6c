#pragma once

#include "dialogs/objects/ObjectFields.h"
#include "core/CharClasses.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ControlBinding;
class DataExchange;
class DBase;
class DDataField;
class DFColor;
class QWidget;

// How the control of one bound row shows its field.
enum class SheetRowKind : std::uint8_t {
    Number,  // an unsigned edit
    Check,   // a check box
    Radio,   // a group of radio buttons, radio index = field value
    Color,   // a colour button
    Text,    // a text edit
};

// One row of a page's binding table: the field (key, entry of a repeated key), the control and the
// controls enabled with it.
struct SheetRow
{
    SheetRowKind kind;
    const char* key;
    int entry = 0;
    int controlId = 0;      // the first radio of a radio row
    int labelId = 0;        // the caption's id; the caption goes with the control
    int limit = 0;          // text limit of an edit; 0 leaves the variable's own
    CharClass filter = nullptr;
    int radioIds[3] = {};   // the radios of a radio row, in value order
};

// The variables of a page's rows and the bindings that tie them to the working copy's fields.
class SheetRowValues
{
public:
    explicit SheetRowValues(std::span<const SheetRow> rows);
    ~SheetRowValues();

    // Binding index of the page's rows that exist on the copy; false past the last one.
    bool Bind(int index, DBase& copy, QWidget& page, ControlBinding& binding);
    // The rows' variables to their controls or back.
    void Exchange(DataExchange& dx, const QWidget& page);
    // The variable of a check row; null for another row.
    std::int32_t* Flag(const char* key);

private:
    struct Value;

    std::span<const SheetRow> m_rows;
    std::vector<std::unique_ptr<Value>> m_values;
};

