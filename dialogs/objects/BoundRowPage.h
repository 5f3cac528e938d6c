#pragma once

#include "dialogs/objects/ObjectFields.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "uikit/ControlBinding.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DBase;
class DDataField;
class QAbstractButton;
class QGridLayout;
class QGroupBox;

// One radio button of a choice group.
struct RadioChoice
{
    int id;
    const char* caption;
};

// A choice group bound to one field: its buttons in order and the maps between the index of the
// checked button and the field's value (no button for any other value).
struct RadioGroup
{
    std::span<const RadioChoice> choices;
    ControlBinding::ValueMap toValue;
    ControlBinding::ValueMap toRadio;
};


// The maps of a choice group whose button i stands for the value Values[i].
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

// The "&Border style" group bound to "Frame": None, Raised, Sunken = 0, 1, 2.
extern const RadioGroup kBorderStyleGroup;

// The controls of the signal row: label, address edit, browse button, index-register and data-type
// lists, and the read-only name.
enum SignalControlId : int {
    kSignalLabel = 337, kSignalEdit = 338, kSignalButton = 339, kSignalIndex = 334, kSignalType = 335,
    kSignalName = 340,
};

enum class RowKind {
    Signal,   // the controller signal controls (captionId: the label's), served by the sheet's binder
    Double,   // a number edit with its label
    Unsigned, // a whole-number edit with its label
    Check,    // a check box
    Pattern,  // a list of the field's choice texts with its label
    Radios,   // a framed choice group
    Colour,   // a colour button
    Button,   // a push button without a field
    Group,    // the following rows go into a framed group
    EndGroup,
};

// One row of a page table: the control, its caption, the bound field's key and the label's (or
// group's) control id.
struct BoundRow
{
    RowKind kind;
    int id;
    const char* caption = nullptr;
    const char* key = nullptr;
    int captionId = 0;
    const RadioGroup* radios = nullptr;
};

// A General page whose controls and bindings come from a table of rows: each bound row ties its
// control to the working copy's field of its key through the sheet's binding sequence, with its
// label (or the radio buttons of its group) enabled as the field is offered on the current terminal.
// Rows whose field the copy lacks are left out of the bindings.
class BoundRowPage : public GraphicSheetPage
{
    Q_OBJECT
public:
    BoundRowPage(GraphicObjectSheet& sheet, unsigned captionId, std::span<const BoundRow> rows);
    ~BoundRowPage() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;
    // The working copy's field of the key; null when it has none.
    DDataField* CopyField(const char* key) const;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    // Text limits and the enabling of every binding of the page.
    void SetupControls() { LimitTexts(this); }
    // Fills each pattern list with its field's choices and selects the field's text.
    void FillPatternLists();
    // The page's control of the id; null before the page is built.
    QWidget* RowControl(int id) const;

private:
    struct RowValue;

    void BuildRow(const BoundRow& row, RowValue& value);
    void BuildSignal(const BoundRow& row);
    QWidget* AddLabelled(QWidget* control, const BoundRow& row);
    void AddSpanning(QWidget* control);
    bool Bind(const BoundRow& row, RowValue& value, ControlBinding& binding) const;
    QWidget* Container() const;

    std::span<const BoundRow> m_rows;
    std::vector<std::unique_ptr<RowValue>> m_values;
    QGridLayout* m_grid = nullptr;
    QGroupBox* m_group = nullptr;
    QGridLayout* m_groupGrid = nullptr;
};
