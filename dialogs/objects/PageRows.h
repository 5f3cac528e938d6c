#pragma once

#include "core/CharClasses.h"
#include "core/DFColor.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/ObjectFields.h"
#include "uikit/SignalControls.h"
#include "uikit/ControlBinding.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

class DataExchange;
class DBase;
class DDataField;
class QGridLayout;
class QGroupBox;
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
    Pattern,   // a list of the field's choice texts, bound as text
    Button,    // a push button without a field
    Group,     // a framed group: BuildAll puts the following rows into it
    EndGroup,  // closes the group
};

// One bound control of a page: the field (key and entry of a repeated key), the control and its
// label, and what the binding adds. Radios name their buttons in ids and captions; their group
// takes the row's id. A row without a key has no binding.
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
    bool sideBySide = false;  // radios stand in a row rather than a column
};

// The radio maps the pages share.
int RadioIsValue(int value);
int RadioPlusOne(int index);
int RadioMinusOne(int value);

// The maps of radios whose button i stands for the value Values[i] (no button for another value).
template <const auto& Values>
struct RadioValues
{
    static int ToValue(int index) { return index >= 0 && index < int(std::size(Values)) ? Values[index] : -1; }
    static int ToRadio(int value)
    {
        for (int i = 0; i < int(std::size(Values)); ++i)
            if (Values[i] == value)
                return i;
        return -1;
    }
};

// The "&Border style" radios side by side, bound to "Frame": None, Raised, Sunken = 0, 1, 2.
inline constexpr int kBorderStyleValues[] = {0, 1, 2};
inline constexpr PageRow kBorderStyleRow = {PageRowKind::Radios, "Frame", 0, 404, "&Border style", 0, nullptr, 0,
                                            &RadioValues<kBorderStyleValues>::ToValue,
                                            &RadioValues<kBorderStyleValues>::ToRadio, {196, 553, 554},
                                            {"&None", "&Raised", "&Sunken"}, true};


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
    // Builds every row in order; the rows between a group and its end go into the group's grid.
    void BuildAll(QWidget& parent, QGridLayout& grid);
    // Takes the rows' controls from a page that made them itself: each by the row's id and the
    // label by its id; a radio row's group by the row's id and its buttons by theirs.
    void Attach(const QWidget& page);
    // Fills each pattern list with its field's choice texts and selects the field's text.
    void FillPatternLists(const DBase& object);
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
