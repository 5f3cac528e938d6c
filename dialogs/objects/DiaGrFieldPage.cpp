/*
 * Builds and runs eight property pages from tables, where a row gives a control's ids and caption
 * and the key of its field in the sheet's working copy. Register enters one factory per table, and
 * the constructor makes a Row of state for each table row. BuildControls creates the controls,
 * BindRow ties each to its field, and DoDataExchange moves values between the controls and the
 * variables of the Row. BindRow and DoDataExchange have to pick the same variable, which depends
 * on the row's kind and, for texts, on m_wide. Signal rows stand apart: the sheet's field binder
 * takes over their controls.
 */
#include "dialogs/objects/DiaGrFieldPage.h"

#include "core/CharClasses.h"
#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/NumberNameChooser.h"
#include "dialogs/objects/SignalControls.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/DGrStaticText.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/FillHelpers.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <span>
#include <string>

// The kind picks the control in BuildRow, the field type and variable in BindRow and the transfer
// in DoDataExchange, so a new kind with a field needs a case in each. Signal, Heading and
// CurrentBlock rows yield no page binding.
enum class RowKind { Signal, Heading, Text, Check, Number, Radios, Pattern, Color, Chooser, CurrentBlock };
// Selects the list OnPostInit loads into the chooser; a chooser row that isn't Blocks gets the
// message libraries.
enum class ChooserKind { None, Blocks, Libraries };

struct Choice
{
    int id;
    const char* caption;
};

// One row of a page: its controls (ids and captions as the page's template has them) and its field.
struct FieldRow
{
    RowKind kind;
    const char* key = nullptr;  // the field of the working copy
    int entry = 0;              // the entry of a repeated key
    int labelId = 0;            // the caption, or the group box of the radios
    const char* caption = "";
    int controlId = 0;          // the edit, combo box, check box or colour button
    int limit = 0;              // most characters of a number or chooser entry
    std::array<Choice, 3> radios{};
    // Turns the position of the checked radio into the stored value; toIndex goes the other way,
    // and -1 stands for no match in both.
    ControlBinding::ValueMap toValue = nullptr;
    ControlBinding::ValueMap toIndex = nullptr;
    int namesId = 0;            // the chooser's name list
    ChooserKind chooser = ChooserKind::None;
    bool dataType = false;      // the signal attaches the data-type combo where the model has data types
    bool fitsPositions = false; // leaving the text raises "Positions" to the text's length
};

// One page: pageClass is the name its factory is registered under, and rows is a view of a table.
// Pages keep references into that table, so it must outlive them, as the constants below do.
struct FieldPageLayout
{
    const char* pageClass;
    std::span<const FieldRow> rows;
};

namespace {

// BuildSignal creates the signal controls with these ids and AttachSignal finds them again by the
// same ids.
constexpr int kIdSignalLabel = 337;
constexpr int kIdAddress = 338;
constexpr int kIdBrowse = 339;
constexpr int kIdIndexRegister = 334;
constexpr int kIdDataType = 335;
constexpr int kIdSignalName = 340;

// Alignment radios Left, Center, Right store 2, 3, 1; other values check none.
int AdjustValue(int index)
{
    constexpr int values[] = {2, 3, 1};
    return index >= 0 && index < 3 ? values[index] : -1;
}
// Inverse of AdjustValue: Center is index 1 and stores 3, and 3 gives index 1 again. Change the
// two together, or a page would show another alignment than it stored.
int AdjustIndex(int value)
{
    return value == 2 ? 0 : value == 3 ? 1 : value == 1 ? 2 : -1;
}
// Border radios None, Raised, Sunken store 0, 1, 2.
int FrameValue(int index)
{
    // Index and stored value are equal from 0 to 2, which is why Frame can use this one function
    // for both directions.
    return index >= 0 && index < 3 ? index : -1;
}

constexpr FieldRow Signal(const char* caption, bool dataType = false)
{
    FieldRow row{RowKind::Signal, "IO", 0, kIdSignalLabel, caption, kIdAddress};
    row.dataType = dataType;
    return row;
}
constexpr FieldRow Text(int labelId, const char* caption, int editId, const char* key, int entry = 0)
{
    return {RowKind::Text, key, entry, labelId, caption, editId};
}
// Belongs to the "Text" row of the same entry: entry 3 of "Man" is the check box for text 3.
constexpr FieldRow Man(int checkId, int entry)
{
    return {RowKind::Check, "Man", entry, 0, "Operator selectable ", checkId};
}
constexpr FieldRow Number(int labelId, const char* caption, int editId, const char* key, int limit)
{
    FieldRow row{RowKind::Number, key, 0, labelId, caption, editId};
    row.limit = limit;
    return row;
}
constexpr FieldRow Adjust(const char* left = "Le&ft")
{
    FieldRow row{RowKind::Radios, "Adjust", 0, 410, "&Alignment"};
    row.radios = {{{411, left}, {412, "&Center"}, {566, "&Right"}}};
    row.toValue = &AdjustValue;
    row.toIndex = &AdjustIndex;
    return row;
}
constexpr FieldRow Frame(int groupId = 404, const char* none = "None")
{
    FieldRow row{RowKind::Radios, "Frame", 0, groupId, "&Border style"};
    row.radios = {{{196, none}, {553, "Raised"}, {554, "Sunken"}}};
    row.toValue = &FrameValue;
    row.toIndex = &FrameValue;
    return row;
}
constexpr FieldRow Color(int buttonId, const char* caption, const char* key)
{
    return {RowKind::Color, key, 0, 0, caption, buttonId};
}
constexpr FieldRow Chooser(ChooserKind kind, int labelId, const char* caption, int numbersId, int namesId,
                           const char* key)
{
    FieldRow row{RowKind::Chooser, key, 0, labelId, caption, numbersId};
    row.limit = 3;
    row.namesId = namesId;
    row.chooser = kind;
    return row;
}

// BuildRow runs through a table in order, so the order of the rows is the order of the controls on
// the page, apart from the signal row, which is moved to the top. It is also the order in which
// GetPageBinding counts.
const FieldRow kStaticText[] = {
    Text(304, "&Text:", 296, "Text"), Adjust("&Left"), Frame(404, "&None"), Color(572, "Text", "TextColor"),
    Color(570, "BG", "BgColor"),
};
const FieldRow kAscii[] = {
    Signal("Analog &signal:"), Number(151, "&Positions:", 222, "Positions", 5), Adjust(), Frame(404, "&None"),
    Color(572, "Text", "TextColor"), Color(570, "BG", "BgColor"),
};
const FieldRow kDigText[] = {
    Signal("Digital &signal:"), Text(341, "Text &Off:", 343, "TextOff"), Text(342, "Text O&n:", 344, "TextOn"),
    Adjust(), Frame(), Color(570, "BG", "BgColor"), Color(572, "Text", "TextColor"),
};
// Eight texts, entries 0 to 7, each followed by its check box. Id 404 is the edit of text 5 here,
// so the border group gets 416 in place of the default 404; two controls with one id could not be
// told apart.
const FieldRow kMultipleChoice[] = {
    Signal("Analog &signal:", true),
    {RowKind::Heading, nullptr, 0, 304, "Text:"},
    Text(341, "&0:", 343, "Text", 0), Man(395, 0), Text(342, "&1:", 344, "Text", 1), Man(397, 1),
    Text(345, "&2:", 398, "Text", 2), Man(399, 2), Text(346, "&3:", 400, "Text", 3), Man(401, 3),
    Text(347, "&4:", 402, "Text", 4), Man(403, 4), Text(348, "&5:", 404, "Text", 5), Man(405, 5),
    Text(349, "&6:", 406, "Text", 6), Man(407, 6), Text(350, "&7:", 408, "Text", 7), Man(409, 7),
    Adjust(), Frame(416), Color(572, "Text", "TextColor"), Color(570, "BG", "BgColor"),
};
const FieldRow kDigFill[] = {
    Signal("Digital &signal:"), {RowKind::Pattern, "Pattern", 0, 157, "&Pattern:", 415},
    Color(575, "On", "OnColor"), Color(574, "Off", "OffColor"),
};
const FieldRow kJump[] = {
    {RowKind::CurrentBlock, nullptr, 0, 344, "Current block:", 223},
    Chooser(ChooserKind::Blocks, 343, "&Jump to block:", 342, 312, "BlockNo"),
    [] {
        // Text has no parameter for this flag, so the row is finished in a lambda. The flag works
        // together with the "Positions" row below, which RaisePositions looks up by its key.
        FieldRow row = Text(304, "&Text:", 296, "Text");
        row.fitsPositions = true;
        return row;
    }(),
    Number(151, "&Positions:", 222, "Positions", 5), Adjust(), Frame(), Color(572, "Text", "TextColor"),
    Color(570, "BG", "BgColor"),
};
const FieldRow kKeyBox[] = {
    Number(626, "&No. of fields:", 625, "Positions", 5), Color(570, "BG", "BgColor"),
};
const FieldRow kLibText[] = {
    Signal("&Analog signal:", true), Chooser(ChooserKind::Libraries, 719, "&Library:", 721, 720, "No"),
    Number(151, "&Positions:", 222, "Positions", 3), Adjust(), Frame(), Color(572, "Text", "TextColor"),
    Color(570, "BG", "BgColor"),
};

// The position in this array is the template argument of MakePage. RegisterPages takes name and
// index from the same entry, so entries can be added or reordered without further changes.
const FieldPageLayout kLayouts[] = {
    {"DiaGrTextGeneral", kStaticText},     {"DiaGrASCIIGeneral", kAscii},
    {"DiaGrDigTextGeneral", kDigText},     {"DiaGrMultiChoiceGeneral", kMultipleChoice},
    {"DiaGrDigFillGeneral", kDigFill},     {"DiaGrJumpGeneral", kJump},
    {"DiaGrKeyBoxGeneral", kKeyBox},       {"DiaGrLibTextGeneral", kLibText},
};

// A factory receives just the sheet and the caption id, so the layout is fixed at compile time
// with one function per entry: MakePage<5> makes the jump's page.
template <int Index>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrFieldPage(sheet, captionId, kLayouts[Index]);
}

template <std::size_t... I>
void RegisterPages(std::index_sequence<I...>)
{
    (SetGraphicPageFactory(kLayouts[I].pageClass, &MakePage<int(I)>), ...);
}

// The jump's text is never wider than its "Positions": a longer text (in the current language) widens
// the field to the text's length.
void FitPositions(DGrObject& jump)
{
    // A jump without either field, or with fields of other types, is left as it is.
    auto* text = dynamic_cast<DMultiLangString*>(FindFieldOfKey(jump, "Text"));
    auto* positions = dynamic_cast<DUnsigned*>(FindFieldOfKey(jump, "Positions"));
    if (!text || !positions)
        return;
    const std::size_t length = text->GetValue().GetShownLength();
    // Raises and never lowers: a text of 12 makes 8 positions 12, while a text of 5 leaves them at
    // 8.
    if (length > positions->GetValue())
        positions->SetValue(std::uint32_t(length));
}

// The third step is the one the jump sets. It corrects the working copy itself and needs no page
// or control, whereas RaisePositions does the same for what is being typed.
const GraphicSheetSteps kJumpSteps{nullptr, nullptr, [](GraphicObjectSheet& sheet) {
                                       FitPositions(sheet.GetWorkingCopy());
                                   }};

} // namespace


// A row's controls and the page variables its binding exchanges.
struct DiaGrFieldPage::Row
{
    explicit Row(const FieldRow& spec) : spec(spec) {}

    // Refers to the constant table and is not a copy.
    const FieldRow& spec;
    QWidget* control = nullptr;
    QWidget* label = nullptr;
    std::array<QRadioButton*, 3> radios{};
    // Text rows use text or wide, as m_wide says; Pattern and Chooser rows use text in both cases.
    std::string text;
    std::u16string wide;
    // The state of a check box, or the position of the checked radio from 0 to 2.
    std::int32_t index = 0;
    std::uint32_t number = 0;
    DFColor color;
};

DiaGrFieldPage::DiaGrFieldPage(GraphicObjectSheet& sheet, unsigned captionId, const FieldPageLayout& layout)
    : GraphicSheetPage(sheet, captionId), m_layout(layout)
{
    DProject* project = GetProject();
    // Decided once for the life of the page. Binding and exchange both read it, and if it changed
    // in between, one would fill wide while the other read text. Without an open project the page
    // uses text.
    m_wide = project && project->IsMultiLanguageActive();
    for (const FieldRow& row : layout.rows)
        m_rows.push_back(std::make_unique<Row>(row));
}

// Defaulted here because Row is complete here: the unique_ptr elements of m_rows need the full
// type to delete it.
DiaGrFieldPage::~DiaGrFieldPage() = default;

void DiaGrFieldPage::Register()
{
    // The index sequence covers kLayouts from the first entry to the last, so a new layout is
    // registered by being added to the array.
    RegisterPages(std::make_index_sequence<std::size(kLayouts)>());
    SetGraphicSheetSteps(kTypeGrJump, &kJumpSteps);
}

void DiaGrFieldPage::BuildControls(DialogBuilder& builder)
{
    for (auto& row : m_rows)
        BuildRow(builder, *row);
    // The signal row stands above the rows the builder lays out.
    for (const auto& row : m_rows)
        if (row->spec.kind == RowKind::Signal)
            BuildSignal(row->spec);
}

void DiaGrFieldPage::BuildSignal(const FieldRow& spec)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    const SignalControls signal = SignalControls::Create(
        *line, spec.caption, {kIdSignalLabel, kIdAddress, kIdBrowse, kIdIndexRegister, kIdDataType, kIdSignalName});
    for (QWidget* control : {static_cast<QWidget*>(signal.label), static_cast<QWidget*>(signal.address),
                             static_cast<QWidget*>(signal.browse), static_cast<QWidget*>(signal.index),
                             static_cast<QWidget*>(signal.dataType), static_cast<QWidget*>(signal.name)})
        layout->addWidget(control);
    // Hidden in every template: the binder fills it without showing it.
    signal.dataType->setEnabled(false);
    signal.dataType->setVisible(false);
    // Position 0 puts the line above what BuildRow has already added, so this has to come after
    // the other rows. The cast requires the page's layout to be a box layout; the colour buttons
    // rely on that too.
    static_cast<QBoxLayout*>(this->layout())->insertWidget(0, line);
}

// Creates the controls of one row. Cases that return have set control and label themselves, or
// leave them null where there is none; cases that break share the label handling after the switch.
// A null control makes DoDataExchange pass the row over.
void DiaGrFieldPage::BuildRow(DialogBuilder& builder, Row& row)
{
    const FieldRow& spec = row.spec;
    QWidget* control = nullptr;
    switch (spec.kind) {
    case RowKind::Signal:
        return;
    case RowKind::Heading:
        row.label = builder.Label(spec.caption, spec.labelId);
        return;
    case RowKind::Text:
    case RowKind::Number:
        control = spec.kind == RowKind::Text ? builder.Labelled<CUniCodeEdit>(spec.controlId, spec.caption)
                                             : builder.Edit(spec.controlId, spec.caption);
        // The page puts its own event filter on no other control, and eventFilter doesn't ask
        // which object lost the focus. Watching a further control would run RaisePositions for it
        // as well.
        if (spec.fitsPositions)
            control->installEventFilter(this);
        break;
    case RowKind::CurrentBlock:
        control = builder.Edit(spec.controlId, spec.caption);
        control->setEnabled(false);
        // Also serves as the mark that the page has such a row: OnSetActive does nothing while it
        // is null.
        m_currentBlock = static_cast<QLineEdit*>(control);
        break;
    case RowKind::Check:
        row.control = builder.Check(spec.controlId, spec.caption);
        return;
    case RowKind::Radios:
        row.label = builder.Group(spec.caption, spec.labelId);
        for (std::size_t i = 0; i < spec.radios.size(); ++i)
            row.radios[i] = builder.Radio(spec.radios[i].id, spec.radios[i].caption);
        builder.EndGroup();
        // The first radio stands for the group, so that the row has a control to bind and
        // DoDataExchange doesn't skip it. The exchange itself uses all three from radios.
        row.control = row.radios[0];
        return;
    case RowKind::Pattern:
    case RowKind::Chooser:
        control = builder.Combo(spec.controlId, spec.caption, true);
        break;
    case RowKind::Color: {
        auto* button = new CColorSelectButton(ToQt(spec.caption), this);
        SetControlId(button, spec.controlId);
        static_cast<QBoxLayout*>(layout())->addWidget(button);
        row.control = button;
        return;
    }
    }
    row.control = control;
    row.label = TagLabelOf(*this, control, spec.labelId);
    if (spec.kind == RowKind::CurrentBlock && row.label)
        row.label->setEnabled(false);
    if (spec.kind == RowKind::Chooser) {
        // Only digits and blanks make a number; the framework filters no combo box for these.
        if (QLineEdit* edit = static_cast<QComboBox*>(control)->lineEdit())
            InstallEditFilter(*edit, &IsDigitOrBlank);
        QComboBox* names = builder.Labelled<CZAVComboBox>(spec.namesId);
        // The page has one m_chooser, so a layout can hold one chooser row; a second would replace
        // the pointer OnPostInit loads through.
        m_chooser = new NumberNameChooser(*static_cast<QComboBox*>(control), *names);
    }
}

// The index counts the rows that can be bound, not the rows of the table. With all fields present,
// index 0 on the multiple-choice page passes the signal and the heading and gives text 0, and
// index 1 gives its check box. False means the index is past the last binding, and the contents of
// binding are then of no use.
bool DiaGrFieldPage::GetPageBinding(int index, ControlBinding& binding)
{
    for (auto& row : m_rows) {
        // BindRow may set the control and its label before it finds the field to be of another
        // type, so each row starts from an empty binding.
        binding = ControlBinding();
        // The index goes down for a bound row alone, because && evaluates the right side after
        // BindRow has succeeded.
        if (BindRow(*row, binding) && index-- == 0)
            return true;
    }
    return false;
}

bool DiaGrFieldPage::BindRow(Row& row, ControlBinding& binding)
{
    const FieldRow& spec = row.spec;
    // Headings and the current block have no key. A signal has one, but AttachSignal hands its
    // field to the binder, and a page binding would tie it a second time.
    if (!spec.key || spec.kind == RowKind::Signal)
        return false;
    DGrObject& copy = Sheet().GetWorkingCopy();
    DDataField* field = FindFieldOfKey(copy, spec.key, spec.entry);
    // A row whose field the object lacks is left out, and later bindings move up by one.
    if (!field)
        return false;
    binding.SetControl(row.control);
    if (row.label)
        binding.AddGroupControl(row.label);
    switch (spec.kind) {
    case RowKind::Text: {
        auto* text = dynamic_cast<DMultiLangString*>(field);
        if (!text)
            return false;
        binding.SetField11(*text);
        if (m_wide)
            binding.SetVariable2(row.wide);
        else
            binding.SetVariable1(row.text);
        const auto* staticText = dynamic_cast<const DGrStaticText*>(&copy);
        // For a static text the object gives the limit, for others the text field. Limits from 1
        // to 32767 are passed on to the edit.
        const std::size_t limit = staticText ? staticText->GetMaxTextLength() : text->GetMaxLength();
        // A field without a limit of its own leaves the edit's.
        if (limit > 0 && limit < 32768)
            binding.SetTextLimit(int(limit));
        binding.SetInputFilter(&IsPrintable);
        return true;
    }
    case RowKind::Check:
        if (auto* boolean = dynamic_cast<DBoolean*>(field))
            binding.SetField4(*boolean);
        else
            return false;
        binding.SetVariable3(row.index);
        return true;
    case RowKind::Number:
        if (auto* number = dynamic_cast<DUnsigned*>(field))
            binding.SetField3(*number);
        else
            return false;
        binding.SetVariable4(row.number);
        // Counts characters and not the value: a limit of 5 lets numbers up to 99999 be typed,
        // whatever the field accepts.
        binding.SetTextLimit(spec.limit);
        binding.SetInputFilter(&IsDigitOrBlank);
        return true;
    case RowKind::Radios:
        if (auto* choice = dynamic_cast<DEnumerated*>(field))
            binding.SetField1(*choice);
        else
            return false;
        binding.SetVariable3(row.index);
        // The page variable holds the radio's position and the field its stored value, hence both
        // maps: Right is position 2 and is stored as 1.
        binding.SetValueMap(spec.toValue);
        binding.SetExtraCallback(spec.toIndex);
        // The ids of a group aren't consecutive, for instance 411, 412 and 566, so each is given
        // in the order of the positions.
        for (const Choice& radio : spec.radios)
            binding.AddChoiceControlId(radio.id);
        return true;
    case RowKind::Pattern:
        if (auto* choice = dynamic_cast<DEnumerated*>(field))
            binding.SetField1(*choice);
        else
            return false;
        // Exchanged as the text of the entry and not as its position, so OnPostInit can sort the
        // list without changing what an entry means.
        binding.SetVariable1(row.text);
        return true;
    case RowKind::Color:
        if (auto* color = dynamic_cast<DFColor*>(field))
            binding.SetField9(*color);
        else
            return false;
        binding.SetVariable9(row.color);
        return true;
    case RowKind::Chooser:
        // The number as typed; the field's own check decides whether the terminal takes it.
        binding.SetField0(*field);
        binding.SetVariable1(row.text);
        binding.SetTextLimit(spec.limit);
        binding.SetInputFilter(&IsDigitOrBlank);
        return true;
    default:
        return false;
    }
}

void DiaGrFieldPage::DoDataExchange(DataExchange& dx)
{
    for (auto& row : m_rows) {
        // Headings and signal rows have no control of their own in the Row.
        if (!row->control)
            continue;
        switch (row->spec.kind) {
        case RowKind::Text:
            if (m_wide)
                dx.Text(row->control, row->wide);
            else
                dx.Text(row->control, row->text);
            break;
        case RowKind::Check:
            dx.Check(static_cast<QCheckBox*>(row->control), row->index);
            break;
        case RowKind::Number:
            dx.Text(row->control, row->number);
            break;
        case RowKind::Radios:
            dx.Radio({row->radios[0], row->radios[1], row->radios[2]}, row->index);
            break;
        case RowKind::Pattern:
        case RowKind::Chooser:
            dx.Text(row->control, row->text);
            break;
        case RowKind::Color:
            DDX_ColorSelectButton(dx, static_cast<CColorSelectButton*>(row->control), row->color);
            break;
        // The current block ends up here: it is shown by OnSetActive and never read back.
        default:
            break;
        }
    }
}

void DiaGrFieldPage::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    // Text limits, input filters, and each control enabled as the terminal offers its field.
    LimitTexts(this);
    DGrObject& copy = Sheet().GetWorkingCopy();
    for (const auto& row : m_rows) {
        switch (row->spec.kind) {
        case RowKind::Signal:
            AttachSignal();
            break;
        case RowKind::Pattern:
            if (DDataField* field = FindFieldOfKey(copy, row->spec.key)) {
                auto& combo = *static_cast<QComboBox*>(row->control);
                // Emptied first, so that filling the list can't leave entries twice.
                combo.clear();
                FillChoiceList(*field, combo);
                combo.model()->sort(0);
                // Comes after the sort, which moves the entries; the match is by the field's text.
                SelectFieldTextInCombo(*field, combo);
            }
            break;
        case RowKind::Chooser:
            // BuildRow has created m_chooser for this same row, so the controls must be built
            // before this runs.
            if (row->spec.chooser == ChooserKind::Blocks)
                m_chooser->LoadBlocks();
            else
                m_chooser->LoadMessageLibraries();
            break;
        default:
            break;
        }
    }
}

void DiaGrFieldPage::AttachSignal()
{
    IOFieldBinder* binder = Sheet().GetIOFieldBinder();
    auto* field = dynamic_cast<DIOValue*>(FindFieldOfKey(Sheet().GetWorkingCopy(), "IO"));
    // Without a binder or an "IO" field of the expected type the signal controls stay unattached.
    if (!binder || !field)
        return;
    bool dataType = false;
    for (const auto& row : m_rows)
        if (row->spec.kind == RowKind::Signal)
            dataType = row->spec.dataType;
    const Terminal* terminal = GetCurrentTerminal();
    // The combo box is handed over when both the row asks for it and the current terminal supports
    // data types. The ASCII page's row doesn't ask, so its binder gets a null pointer on every
    // terminal.
    dataType = dataType && terminal && terminal->SupportsIODataTypes();
    binder->Init(FindControl(*this, kIdSignalLabel), Control<CIOEdit>(*this, kIdAddress),
                 Control<QPushButton>(*this, kIdBrowse), Control<QComboBox>(*this, kIdIndexRegister),
                 dataType ? Control<QComboBox>(*this, kIdDataType) : nullptr,
                 Control<QLineEdit>(*this, kIdSignalName), field);
}

void DiaGrFieldPage::OnSetActive()
{
    GraphicSheetPage::OnSetActive();
    if (!m_currentBlock)
        return;
    // Read anew at each activation, as the number isn't kept in the page. An object outside any
    // block shows an empty edit.
    const DGraphicBlock* block = Sheet().GetWorkingCopy().GetGraphicBlock();
    m_currentBlock->setText(block ? QString::number(block->GetNumber()) : QString());
}

bool DiaGrFieldPage::eventFilter(QObject* watched, QEvent* event)
{
    // The positions are raised before the event goes on to the base class, which still decides
    // whether it is consumed.
    if (event->type() == QEvent::FocusOut)
        RaisePositions();
    return GraphicSheetPage::eventFilter(watched, event);
}

void DiaGrFieldPage::RaisePositions()
{
    // Brings the typed text and number into the rows first; if that fails, the variables can't be
    // relied on and nothing is raised.
    if (!UpdateData(true))
        return;
    for (const auto& text : m_rows) {
        if (!text->spec.fitsPositions)
            continue;
        // Must read the variable DoDataExchange has just filled, hence the same test of m_wide.
        const std::size_t length = m_wide ? text->wide.size() : text->text.size();
        // The kind is tested before the key because headings and the current block have a null
        // key, from which no string_view may be made.
        for (auto& positions : m_rows)
            if (positions->spec.kind == RowKind::Number && std::string_view(positions->spec.key) == "Positions" &&
                length > positions->number) {
                positions->number = std::uint32_t(length);
                // Shows the raised number in its edit. This method doesn't write the field in the
                // working copy itself.
                UpdateData(false);
            }
    }
}
