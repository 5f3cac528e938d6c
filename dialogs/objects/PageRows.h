#pragma once

#include "dialogs/objects/ObjectFields.h"
#include "core/CharClasses.h"
#include "core/DFColor.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "uikit/ControlBinding.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <initializer_list>

class CColorSelectButton;
class CIOEdit;
class DataExchange;
class DBase;
class DDataField;
class DIOValue;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What a row of a page edits and with which control.
enum class PageRowKind : std::uint8_t {
    Text,      // an edit bound to a text field
    Unsigned,  // an edit of an unsigned number
    Integer,   // an edit of a signed number
    Real,      // an edit of a double
    Check,     // a check box
    Radios,    // a group box of radio buttons: index to field value by the row's maps
    Color,     // a colour button
};

// One bound control of a page: the field (key and entry of a repeated key), the control and its
// label, and what the binding adds. Radios name their buttons in ids and captions.
struct PageRow
{
    PageRowKind kind;
    const char* key;
    int entry;
    int id;
    const char* caption;
    int labelId = 0;
    CharClass filter = nullptr;
    int limit = 0;
    ControlBinding::ValueMap map = nullptr;      // radio index to value
    ControlBinding::ValueMap reverse = nullptr;  // value to radio index (-1: none)
    std::array<int, 4> radioIds{};
    std::array<const char*, 4> radioCaptions{};
};

// The radio maps the pages share.
int RadioIsValue(int value);
int RadioPlusOne(int index);
int RadioMinusOne(int value);


// The variables and controls of a table of rows, and the bindings, exchange and controls built
// from it. A row whose field the object lacks has no binding; the rows whose bits are set in
// `omitted` take no part (the curves a model lacks, the editors a model does not show).
class PageRows
{
public:
    explicit PageRows(std::span<const PageRow> rows);
    ~PageRows();

    // Builds the row's controls into a grid (radios into a group box of their own).
    void Build(std::size_t row, QWidget& parent, QGridLayout& grid);
    // Fills binding number index of the rows (from 0) for the object; false past the last.
    bool GetBinding(const DBase& object, int index, ControlBinding& binding, std::uint64_t omitted = 0);
    void Exchange(DataExchange& dx, std::uint64_t omitted = 0);

    QWidget* Control(std::size_t row) const { return m_controls[row]; }
    QWidget* Label(std::size_t row) const { return m_labels[row]; }
    std::size_t RowOf(int id) const;
    double& Real(std::size_t row) { return m_values[row].real; }
    std::int32_t& Integer(std::size_t row) { return m_values[row].integer; }

private:
    struct Value
    {
        std::string text;
        std::int32_t integer = 0;
        std::uint32_t whole = 0;
        double real = 0.0;
        DFColor color;
    };

    std::span<const PageRow> m_rows;
    std::vector<Value> m_values;
    std::vector<QWidget*> m_controls;
    std::vector<QWidget*> m_labels;
    std::vector<std::array<QWidget*, 4>> m_radios;
};

// The controls of one signal: label, address edit, browse button, the index and data-type combos
// (either may be missing) and the edit that shows the signal's name.
struct SignalControls
{
    QLabel* label = nullptr;
    CIOEdit* address = nullptr;
    QPushButton* browse = nullptr;
    QComboBox* index = nullptr;
    QComboBox* dataType = nullptr;
    QLineEdit* name = nullptr;

    // Makes them into a grid row with their ids (0: the control is left out) and the caption.
    static SignalControls Make(QWidget& parent, QGridLayout& grid, const char* caption,
                               const std::array<int, 6>& ids);
    // Attaches the binder to them and the field, and fills them from it.
    void Init(IOFieldBinder* binder, DIOValue* field) const;
    void Enable(bool enable) const;
};

// A framed group with a grid of its own, in the page's outer layout.
QGroupBox* AddFrame(QWidget& page, const char* caption, int id, QGridLayout*& grid);
// The grid below the groups of a page that a DialogBuilder laid out.
QGridLayout& PageGrid(QWidget& page);

// A page that shows signals of its sheet: it checks their binders in order and focuses the failing
// one's address edit, also when the page is first shown for the failure.
class SignalSheetPage : public GraphicSheetPage
{
public:
    using GraphicSheetPage::GraphicSheetPage;
    void FocusResult(const PageValidationResult& result) override;

protected:
    // Stores every binder, then checks them in order (report: the binder shows its own focus); the
    // first refusal is stored again and named in the result.
    bool ValidateBinders(std::initializer_list<IOFieldBinder*> binders, PageValidationResult& result,
                         bool report = true);

private:
    IOFieldBinder* m_failed = nullptr;
};
