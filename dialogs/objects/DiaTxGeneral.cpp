/*
 * Builds the General pages of the text-screen objects from constant row tables, so that a page
 * differs from another by its table alone. The constructor turns each row with a binding order
 * into a slot and sorts the slots; BuildControls walks the rows in screen order and enters the
 * controls in the slots. GetPageBinding then joins a slot to its field in the sheet's working
 * copy, and DoDataExchange moves values between slots and controls. The signal group bypasses the
 * slots and goes to the sheet's "IO" binder once the page is initialised, and the calculator works
 * on the offset and gain edits.
 */
#include "dialogs/objects/DiaTxGeneral.h"

#include "core/CharClasses.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/NumberNameChooser.h"
#include "model/DTxDynamicKinds.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <span>
#include <utility>

namespace {

// What a row of a page's layout makes.
enum class TxControl : std::uint8_t {
    Edit,     // an edit after its caption
    OemEdit,      // an edit of OEM text
    UnicodeEdit,  // an edit of OEM text, or of 16-bit text in multi-language projects
    Check,    // a check box
    Radios,   // the "&Direction" group with "&Left" and "&Right"
    Group,    // a framed group holding the rows up to EndGroup
    EndGroup,
    Calc,     // "Calc...", the offset/gain calculator
    Heading,  // a caption over the rows below
    Shown,    // an edit that only shows a number (disabled)
    Blocks,   // the target block: number combo and block name combo
    Library,  // the message library: number combo and table name combo
};

// The kind of member variable a bound row exchanges.
enum class TxVar : std::uint8_t { None, Real, Count, Integer, Flag, Text, WideOrText, Radio };

// Whether and how the signal group shows its data-type combo.
enum class TxDataType : std::uint8_t {
    Shown,           // shown and attached to the binder
    None,            // the group has no data-type combo
    HiddenDetached,  // in the template, hidden and disabled, never attached
    HiddenOffered,   // hidden; attached only when the terminal lets a signal's data type be chosen
};

// The special limits are negative so that they cannot clash with a real length. GetPageBinding
// looks them up when it binds, uses positive limits as they stand, and sets nothing for the
// default 0.
constexpr int kFieldLength = -1;  // text limit: the field's own maximum length
constexpr int kBlockNoLength = -2;  // text limit: the current model's for a block number

// The tables fill these members by position, so a member inserted in the middle shifts the values
// after it; those left out at the end take the defaults.
struct TxRow
{
    TxControl control;
    int id = 0;
    const char* caption = nullptr;
    int labelId = 0;              // the id its caption label takes
    const char* key = nullptr;    // the bound field; null when the row binds nothing
    int entry = 0;                // entry of a repeated key
    TxVar var = TxVar::None;
    // At 0 the row gets no slot, so it is neither bound nor exchanged; headings, groups and the
    // calculator button are such rows.
    int order = 0;                // 1-based place in the sheet's binding sequence
    int limit = 0;
    CharClass filter = nullptr;
    int secondId = 0;             // the name combo of a number/name pair
};

} // namespace

struct TxGeneralLayout
{
    const char* pageClass;
    const char* signalCaption;  // null: no signal
    TxDataType dataType;
    int dataTypeId;
    bool calcOnAccess;          // "Calc..." works on the Access page's limits
    // The slots point into these rows and BuildControls compares their addresses, so the span must
    // refer to arrays that live as long as the pages.
    std::span<const TxRow> rows;
};

namespace {

using C = TxControl;
using V = TxVar;

constexpr int kIdSignalLabel = 337;
constexpr int kIdSignalEdit = 338;
constexpr int kIdSignalButton = 339;
constexpr int kIdSignalIndex = 334;
constexpr int kIdSignalName = 340;
constexpr int kIdCalc = 341;
constexpr int kIdOffset = 226;
constexpr int kIdGain = 227;
constexpr int kIdMinimum = 224;
constexpr int kIdMaximum = 225;
// Ids repeat between layouts: 349 and 350 are the direction radios on the bar graph's page but the
// captions of texts 6 and 7 on the multiple choice's. They have to be distinct only within one
// page, where ControlOf searches.
constexpr int kIdLeft = 349;
constexpr int kIdRight = 350;

// Leaves limit and filter at their defaults, so a row that needs either is written out in full, as
// the positions in kLibTextRows are.
constexpr TxRow Edit(int id, const char* caption, const char* key, V var, int order, int labelId = 0)
{
    return {C::Edit, id, caption, labelId, key, 0, var, order};
}

// The entry tells apart the flags of a key that occurs several times, such as the eight "Man"
// fields of the multiple choice.
constexpr TxRow Check(int id, const char* caption, const char* key, int order, int entry = 0)
{
    return {C::Check, id, caption, 0, key, entry, V::Flag, order};
}

// Opens a frame that takes in the rows after it, so each table using it needs an EndGroup row
// further down.
constexpr TxRow kScaling{C::Group, 0, "&Engineering units scaling"};

// Rows stand in screen order, while the order number alone decides the binding sequence: here
// index 0 binds "Gain", index 1 "MaxValue" and index 5 "Direction".
constexpr TxRow kAnaBarRows[] = {
    Edit(222, "&Positions:", "Positions", V::Count, 5),
    Edit(kIdMinimum, "M&inimum value:", "MinValue", V::Real, 3),
    Edit(kIdMaximum, "M&aximum value:", "MaxValue", V::Real, 2),
    {C::Radios, 348, "&Direction", 0, "Direction", 0, V::Radio, 6},
    kScaling,
    Edit(kIdOffset, "&Offset:", "Offset", V::Real, 4),
    Edit(kIdGain, "&Gain:", "Gain", V::Real, 1),
    {C::Calc, kIdCalc, "Calc..."},
    {C::EndGroup},
};

constexpr TxRow kAnaNumericRows[] = {
    Edit(222, "&Positions:", "Positions", V::Count, 4),
    Check(21073, "&Zero fill", "ZeroFill", 5),
    Edit(223, "&Decimals:", "Decimals", V::Count, 1),
    kScaling,
    Edit(kIdOffset, "&Offset:", "Offset", V::Real, 3),
    Edit(kIdGain, "&Gain:", "Gain", V::Real, 2),
    {C::Calc, kIdCalc, "Calc..."},
    {C::EndGroup},
};

constexpr TxRow kDateTimeRows[] = {
    Check(345, "Day of the &week", "Weekday", 3),
    Check(347, "&Date", "Date", 1),
    Check(346, "&Time", "Time", 2),
};

constexpr TxRow kDigTextRows[] = {
    {C::UnicodeEdit, 343, "Text &Off:", 341, "TextOff", 0, V::WideOrText, 1, kFieldLength, &IsPrintable},
    {C::UnicodeEdit, 344, "Text O&n:", 342, "TextOn", 0, V::WideOrText, 2, kFieldLength, &IsPrintable},
};

// The first row has no order and no key: it shows the current block and is never bound. The second
// joins the number combo 342 with the name combo 312.
constexpr TxRow kJumpRows[] = {
    {C::Shown, 223, "Current block:", 344},
    {C::Blocks, 342, "&Jump to block:", 343, "BlockNo", 0, V::Text, 1, kBlockNoLength, &IsDigitOrBlank, 312},
};

// Texts take the odd places in the binding sequence and leave the even ones to the check boxes:
// text 3 gets 2 * 3 + 1 = 7, and its check box is entered with 8.
constexpr TxRow ChoiceText(int i, int id, int labelId)
{
    constexpr const char* kCaptions[] = {"&0:", "&1:", "&2:", "&3:", "&4:", "&5:", "&6:", "&7:"};
    return {C::OemEdit, id, kCaptions[i], labelId, "Text", i, V::Text, 2 * i + 1, kFieldLength, &IsPrintable};
}

// The last argument of each Check has to match the index of the text beside it, since both select
// the entry of their repeated key. Together the orders run from 1 to 16 without a gap.
constexpr TxRow kMultipleChoiceRows[] = {
    {C::Heading, 304, "Text:"},
    ChoiceText(0, 343, 341), Check(395, "Operator selectable ", "Man", 2, 0),
    ChoiceText(1, 344, 342), Check(397, "Operator selectable ", "Man", 4, 1),
    ChoiceText(2, 398, 345), Check(399, "Operator selectable ", "Man", 6, 2),
    ChoiceText(3, 400, 346), Check(401, "Operator selectable ", "Man", 8, 3),
    ChoiceText(4, 402, 347), Check(403, "Operator selectable ", "Man", 10, 4),
    ChoiceText(5, 404, 348), Check(405, "Operator selectable ", "Man", 12, 5),
    ChoiceText(6, 406, 349), Check(407, "Operator selectable ", "Man", 14, 6),
    ChoiceText(7, 408, 350), Check(409, "Operator selectable ", "Man", 16, 7),
};

// "Positions" is exchanged as text here, as a count on the bar graph and numeric pages and as an
// integer on the library text page.
constexpr TxRow kTextRows[] = {
    Edit(222, "&Positions:", "Positions", V::Text, 1),
};

// Library numbers and positions take three digits, typed with digits and blanks.
constexpr int kLibraryLength = 3;

constexpr TxRow kLibTextRows[] = {
    {C::Library, 721, "&Library:", 719, "No", 0, V::Text, 1, kLibraryLength, &IsDigitOrBlank, 720},
    {C::Edit, 222, "&Positions:", 0, "Positions", 0, V::Integer, 2, kLibraryLength, &IsDigitOrBlank},
};

const TxGeneralLayout kLayouts[] = {
    {"DiaTxAnaBarGraphGeneral", "Analog &signal:", TxDataType::Shown, 335, false, kAnaBarRows},
    {"DiaTxAnaNumericGeneral", "Analog &signal:", TxDataType::Shown, 335, true, kAnaNumericRows},
    {"DiaTxDateTimeGeneral", nullptr, TxDataType::None, 0, false, kDateTimeRows},
    {"DiaTxDigTextGeneral", "Digital &signal:", TxDataType::HiddenDetached, 335, false, kDigTextRows},
    {"DiaTxJumpGeneral", nullptr, TxDataType::None, 0, false, kJumpRows},
    {"DiaTxMultipleChoiceAnaIOGeneral", "&Analog signal:", TxDataType::HiddenOffered, 335, false,
     kMultipleChoiceRows},
    {"DiaTxTextGeneral", "&Analog signal:", TxDataType::None, 0, false, kTextRows},
    {"DiaTxLibTextGeneral", "&Analog signal:", TxDataType::HiddenOffered, 1059, false, kLibTextRows},
};

// The factory is a plain function address without data, so the layout's index has to be part of
// its type.
template <int Index>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaTxGeneral(sheet, captionId, kLayouts[Index]);
}

// Expands to one registration per index, so a layout added to kLayouts is registered without a
// further change here.
template <int... Index>
void RegisterAll(std::integer_sequence<int, Index...>)
{
    (SetGraphicPageFactory(kLayouts[Index].pageClass, &MakePage<Index>), ...);
}

// "Direction": radio "&Left" is 1, "&Right" 2; a value without radio shows none and stays unless the
// user picks one (the check of an unpicked group sees a valid value, and nothing is stored).
int DirectionOfRadio(int index)
{
    return index == 1 ? 2 : 1;
}

int RadioOfDirection(int value)
{
    return value == 1 ? 0 : value == 2 ? 1 : -1;
}

// Tries the multi-language string first, because it has a setter of its own; any other field is
// bound through the general one.
void SetTextField(ControlBinding& binding, DDataField& field)
{
    if (auto* texts = dynamic_cast<DMultiLangString*>(&field))
        binding.SetField11(*texts);
    else
        binding.SetField0(field);
}

} // namespace

// One bound row with its controls and value. The row's TxVar decides which value member is in use;
// Integer, Flag and Radio share integer. RealOf returns addresses inside slots, so m_slots must
// not grow or be reordered after the constructor.
struct DiaTxGeneral::Slot
{
    const TxRow* row = nullptr;
    QWidget* control = nullptr;
    QWidget* label = nullptr;
    QWidget* second = nullptr;  // the name combo of a pair; the radios' second button
    QWidget* first = nullptr;   // the radios' first button
    double real = 0;
    std::uint32_t count = 0;
    // For the radios this is the button's index, 0 for left and 1 for right or -1 for none, not
    // the field's value of 1 or 2.
    std::int32_t integer = 0;
    std::string text;
    std::u16string wide;
};

DiaTxGeneral::DiaTxGeneral(GraphicObjectSheet& sheet, unsigned captionId, const TxGeneralLayout& layout)
    : GraphicSheetPage(sheet, captionId), m_layout(layout)
{
    for (const TxRow& row : layout.rows)
        if (row.order > 0)
            m_slots.emplace_back().row = &row;
    // Puts the slots in binding sequence, so that GetPageBinding can use its index directly.
    // Orders are unique within each table, so the result does not depend on how the sort treats
    // equals.
    std::sort(m_slots.begin(), m_slots.end(), [](const Slot& a, const Slot& b) { return a.row->order < b.row->order; });
    DProject* project = GetProject();
    // Decided once, so that GetPageBinding and DoDataExchange agree on whether wide or text holds
    // the value. Without a project the page uses text.
    m_wideTexts = project && project->IsMultiLanguageActive();
}

DiaTxGeneral::~DiaTxGeneral() = default;

void DiaTxGeneral::Register()
{
    RegisterAll(std::make_integer_sequence<int, int(std::size(kLayouts))>());
}

QWidget* DiaTxGeneral::ControlOf(int id) const
{
    return FindControl(*this, id);
}

// Gives the stored value of a real-number row, or null when the layout has none with that id: the
// bar graph page has a minimum, the numeric page does not.
double* DiaTxGeneral::RealOf(int controlId)
{
    for (Slot& slot : m_slots)
        if (slot.row->id == controlId && slot.row->var == V::Real)
            return &slot.real;
    return nullptr;
}

void DiaTxGeneral::BuildSignal(DialogBuilder&)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const bool dataType = m_layout.dataType != TxDataType::None;
    // The group gets a data-type id of 0 when the layout has no such combo.
    m_signal = SignalControls::Create(*row, m_layout.signalCaption,
                                      {kIdSignalLabel, kIdSignalEdit, kIdSignalButton, kIdSignalIndex,
                                       dataType ? m_layout.dataTypeId : 0, kIdSignalName});
    // Both hidden kinds look alike at this point; AttachSignal decides later whether the combo is
    // given to the binder.
    if (dataType && m_layout.dataType != TxDataType::Shown) {
        m_signal.dataType->hide();
        m_signal.dataType->setEnabled(false);
    }
    // The order of this list is the order from left to right. Parts that were not created are null
    // and skipped.
    for (QWidget* control : {static_cast<QWidget*>(m_signal.label), static_cast<QWidget*>(m_signal.address),
                             static_cast<QWidget*>(m_signal.browse), static_cast<QWidget*>(m_signal.index),
                             static_cast<QWidget*>(m_signal.dataType), static_cast<QWidget*>(m_signal.name)})
        if (control)
            line->addWidget(control);
    // Above the rows the builder lays out.
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->insertWidget(0, row);
}

void DiaTxGeneral::BuildControls(DialogBuilder& builder)
{
    if (m_layout.signalCaption)
        BuildSignal(builder);
    for (const TxRow& row : m_layout.rows) {
        QWidget* control = nullptr;
        QWidget* label = nullptr;
        QWidget* first = nullptr;
        QWidget* second = nullptr;
        switch (row.control) {
        case C::Edit:
        case C::OemEdit:
        case C::UnicodeEdit:
        case C::Shown:
            if (row.control == C::OemEdit)
                control = builder.Labelled<CZAVEditOem>(row.id, row.caption);
            else if (row.control == C::UnicodeEdit)
                control = builder.Labelled<CUniCodeEdit>(row.id, row.caption);
            else
                control = builder.Edit(row.id, row.caption);
            label = TagLabelOf(*this, control, row.labelId);
            // This control has no slot, so the page remembers it in m_shown for DoDataExchange to
            // fill.
            if (row.control == C::Shown) {
                m_shown = control;
                control->setEnabled(false);
                label->setEnabled(false);
            }
            break;
        case C::Check:
            control = builder.Check(row.id, row.caption);
            break;
        case C::Radios: {
            // The group box stands as the slot's control, while the two buttons go into first and
            // second, where DoDataExchange expects them.
            control = builder.Group(row.caption, row.id);
            first = builder.Radio(kIdLeft, "&Left");
            second = builder.Radio(kIdRight, "&Right");
            builder.EndGroup();
            break;
        }
        case C::Group:
            // The group stays open, and the rows that follow are placed inside it until the
            // EndGroup row.
            builder.Group(row.caption, row.id);
            break;
        case C::EndGroup:
            builder.EndGroup();
            break;
        case C::Calc:
            connect(builder.Button(row.id, row.caption), &QPushButton::clicked, this, [this] { OnCalc(); });
            break;
        case C::Heading:
            builder.Label(row.caption, row.id);
            break;
        case C::Blocks:
        case C::Library: {
            auto* numbers = builder.Combo(row.id, row.caption, true);
            control = numbers;
            label = TagLabelOf(*this, control, row.labelId);
            auto* names = builder.Labelled<CZAVComboBox>(row.secondId);
            second = names;
            // The page has a single chooser, so a layout can hold only one Blocks or Library row.
            m_chooser = new NumberNameChooser(*numbers, *names);
            break;
        }
        }
        // Slots are sorted by binding order and not by screen order, so the match is made by the
        // row's address. Rows without an order find no slot, and their controls are not recorded.
        for (Slot& slot : m_slots)
            if (slot.row == &row) {
                slot.control = control;
                slot.label = label;
                slot.first = first;
                slot.second = second;
            }
    }
}

bool DiaTxGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    // Clears what an earlier row left in the binding, such as its group controls or limit, before
    // the first return.
    binding = ControlBinding();
    if (index < 0 || index >= int(m_slots.size()))
        return false;
    Slot& slot = m_slots[std::size_t(index)];
    const TxRow& row = *slot.row;
    auto* copy = dynamic_cast<DTxFieldObject*>(&Sheet().GetCopy());
    // A copy of another type, or one without this key and entry, gives no binding for the index.
    DDataField* field = copy ? copy->FindField(row.key, row.entry) : nullptr;
    if (!field)
        return false;
    switch (row.var) {
    case V::Real:
        binding.SetFieldOfClass(*field);
        binding.SetVariable8(slot.real);
        break;
    case V::Count:
        binding.SetFieldOfClass(*field);
        binding.SetVariable4(slot.count);
        break;
    case V::Integer:
        binding.SetFieldOfClass(*field);
        binding.SetVariable3(slot.integer);
        break;
    case V::Flag:
        binding.SetFieldOfClass(*field);
        binding.SetVariable3(slot.integer);
        break;
    case V::Radio:
        binding.SetFieldOfClass(*field);
        binding.SetVariable3(slot.integer);
        // The slot holds an index and the field a direction, so the binding needs both
        // conversions: picking the right button turns index 1 into 2, and a stored 2 selects index
        // 1 again.
        binding.SetValueMap(&DirectionOfRadio);
        binding.SetExtraCallback(&RadioOfDirection);
        // Left goes in before right, in line with indexes 0 and 1 in the conversions and in
        // DoDataExchange.
        binding.AddChoiceControlId(kIdLeft);
        binding.AddChoiceControlId(kIdRight);
        break;
    case V::WideOrText:
        if (m_wideTexts) {
            SetTextField(binding, *field);
            binding.SetVariable2(slot.wide);
            break;
        }
        // Outside multi-language projects the text is handled exactly like an ordinary one.
        [[fallthrough]];
    case V::Text:
        SetTextField(binding, *field);
        binding.SetVariable1(slot.text);
        break;
    case V::None:
        return false;
    }
    binding.SetControl(slot.control);
    if (slot.label)
        binding.AddGroupControl(slot.label);
    // The name combo belongs to the same field as the number, so it joins the caption in the row's
    // group.
    if (row.control == C::Blocks || row.control == C::Library)
        binding.AddGroupControl(slot.second);
    if (row.limit == kFieldLength) {
        // Only a multi-language string is asked for its length; with another kind of field the
        // page sets no limit.
        if (const auto* texts = dynamic_cast<const DMultiLangString*>(field))
            binding.SetTextLimit(int(texts->GetMaxLength()));
    } else if (row.limit == kBlockNoLength) {
        // The length comes from the copy, and a result of 0 leaves the edit without a limit.
        if (const std::uint32_t limit = copy->GetBlockNoTextLimit(); limit > 0)
            binding.SetTextLimit(int(limit));
    } else if (row.limit > 0) {
        binding.SetTextLimit(row.limit);
    }
    if (row.filter)
        binding.SetInputFilter(row.filter);
    return true;
}

// Runs over the slots in binding order and uses the same value member for each kind as
// GetPageBinding, so a new TxVar has to be added in both places.
void DiaTxGeneral::DoDataExchange(DataExchange& dx)
{
    for (Slot& slot : m_slots) {
        switch (slot.row->var) {
        case V::Real:
            dx.Text(slot.control, slot.real);
            break;
        case V::Count:
            dx.Text(slot.control, slot.count);
            break;
        case V::Integer:
            dx.Text(slot.control, slot.integer);
            break;
        case V::Flag: {
            int checked = slot.integer;
            dx.Check(qobject_cast<QCheckBox*>(slot.control), checked);
            slot.integer = checked;
            break;
        }
        case V::Radio: {
            int index = slot.integer;
            // The position in this list is the index stored, so left must stay first to match
            // DirectionOfRadio.
            dx.Radio({qobject_cast<QRadioButton*>(slot.first), qobject_cast<QRadioButton*>(slot.second)}, index);
            slot.integer = index;
            break;
        }
        case V::WideOrText:
            if (m_wideTexts)
                dx.Text(slot.control, slot.wide);
            else
                dx.Text(slot.control, slot.text);
            break;
        case V::Text:
            dx.Text(slot.control, slot.text);
            break;
        case V::None:
            break;
        }
    }
    // The current block is for display only: it is written to the control and never read back.
    if (m_shown && !dx.IsSaving())
        dx.Text(m_shown, m_currentBlock);
}

void DiaTxGeneral::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    LimitTexts(this);
    if (m_layout.signalCaption)
        AttachSignal();
    // The lists follow the number the page shows.
    for (const TxRow& row : m_layout.rows)
        if (m_chooser && row.control == C::Blocks)
            m_chooser->LoadBlocks();
        else if (m_chooser && row.control == C::Library)
            m_chooser->LoadMessageLibraries();
}

void DiaTxGeneral::AttachSignal()
{
    IOFieldBinder* binder = Sheet().GetBinder("IO");
    // The copy has to be a DTxFieldObject here, because a failed cast to a reference throws
    // std::bad_cast; a missing or different "IO" field merely gives null.
    auto* field = dynamic_cast<DIOValue*>(dynamic_cast<DTxFieldObject&>(Sheet().GetCopy()).FindField("IO"));
    if (!binder || !field)
        return;
    const Terminal* terminal = GetCurrentTerminal();
    // Without a current terminal the data type is not offered.
    const bool offered = m_layout.dataType == TxDataType::HiddenOffered && terminal && terminal->SupportsIODataTypes();
    // The binder gets null for a combo that is to stay out of use, which covers the detached kind
    // as well as a terminal without data types.
    QComboBox* dataType = m_layout.dataType == TxDataType::Shown || offered ? m_signal.dataType : nullptr;
    binder->Init(m_signal.label, m_signal.address, m_signal.browse, m_signal.index, dataType, m_signal.name, field);
}

void DiaTxGeneral::OnCalc()
{
    QWidget* offset = ControlOf(kIdOffset);
    QWidget* gain = ControlOf(kIdGain);
    if (!m_layout.calcOnAccess) {
        // The bar graph has all four values on this page, so the calculator is given their edits
        // directly.
        CDiaOffsetGainCalc calc(ControlOf(kIdMinimum), ControlOf(kIdMaximum), offset, gain, this);
        calc.exec();
        return;
    }
    // The limits live on the Access page, shown or not: current from the copy, and back into it.
    const GraphicObjectSheet& sheet = Sheet();
    // If the sheet has no such page, or it is not a DiaInput, the button does nothing.
    auto* access = dynamic_cast<DiaInput*>(sheet.FindPage("DiaGrAnaNumericInput"));
    if (!access)
        return;
    access->DataToControls(access);
    // With no limit edits on this page, null takes their place and the calculator gets the
    // addresses of the Access page's members instead. Offset and gain are still edits of this
    // page.
    CDiaOffsetGainCalc calc(nullptr, nullptr, offset, gain, this, &access->minimum, &access->maximum);
    calc.exec();
    // The result of exec is not examined, so the limits go back through the Access page however
    // the calculator was closed.
    access->ControlsToData(access);
}
