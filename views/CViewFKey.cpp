/*
 * Edits what the function keys of the current terminal do, through a list with one row per key and
 * a set of controls for the single selected key. Selecting a row copies the stored definition into
 * the working key, shows it in the controls and enables those that fit its function. Radio clicks
 * and event choices read the controls back into the working key before the controls are updated
 * again. Nothing reaches the key container until Update or Clear runs; both then rewrite the row,
 * notify other views and move to the next row. Programmatic selection is kept apart from user
 * selection by a flag, so callers load the key themselves.
 */
#include "views/CViewFKey.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/objects/MacroEditing.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DKeyContainer.h"
#include "model/DMacrosContainer.h"
#include "model/ProjectAccessors.h"
#include "model/TKeyRules.h"
#include "platform/TextConversion.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TermRect.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PendingGoTo.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/ListViewSupport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// Resource ids for LoadResString. kStringColumnValue serves twice: as a column header and as the
// caption of the event value field.
enum : unsigned {
    kStringTitle = 27670,
    kStringColumnKey = 27671,
    kStringColumnFunction = 27672,
    kStringColumnValue = 27673,
    kStringColumnName = 27674,
    kStringIO = 27675,
    kStringEvent = 27676,
    kStringEventValue = 27677,
    kStringIncrement = 27678,
    kStringSetDigital = 27679,
    kStringDecrement = 27680,
    kStringResetDigital = 27681,
    kStringSet = 27682,
    kStringMomentary = 27683,
    kStringJump = 27684,
    kStringMacro = 27685,
    kStringEditMacros = 27686,
    kStringOther = 27687,
    kStringLevel = 27688,
    kStringUpdate = 27614,
    kStringClear = 27689,
    kStringTextStrip = 27690,
    kStringKeyField = 27691,
    kStringExit = 27692,
    kStringDeleteQuestion = 27693,
    kStringGroupNumber = 27694,
};

// UpdateEventCaption tests kEventSetAnalog to kEventDecAnalog as an inclusive range, so the value
// 7 between them counts too although it has no name here.
enum : std::uint32_t {
    kTypeMomentary = 12,
    kEventGrouped = 5,
    kEventSetAnalog = 6,
    kEventDecAnalog = 8,
};

// The function type of each radio; the "other" radio takes the type of its combo.
constexpr std::array<std::uint32_t, CViewFKey::kRadioCount> kRadioTypes{
    kKeyFunctionIO, kKeyFunctionIncrement, kKeyFunctionDecrement, kKeyFunctionSet,
    kTypeMomentary, kKeyFunctionBlockJump, kKeyFunctionMacro, 0};

// The last table entry is left out of the search because its 0 is a placeholder for the "other"
// radio, not a function type. Type 12 is found and answers true.
bool HasRadioOfItsOwn(std::uint32_t type)
{
    return std::find(kRadioTypes.begin(), kRadioTypes.end() - 1, type) != kRadioTypes.end() - 1;
}

// The index in kRadioTypes is the radio number, so the table order must match the Radio enum. A
// type without an entry falls to the "other" radio: 12 is found at index 4, an unlisted type ends
// at kRadioOther.
int RadioOfType(std::uint32_t type)
{
    for (int radio = 0; radio < CViewFKey::kRadioOther; ++radio)
        if (kRadioTypes[radio] == type)
            return radio;
    return CViewFKey::kRadioOther;
}

// The key numbers of the model: its function key range, then its extended keys.
std::vector<std::uint32_t> ModelKeyNumbers()
{
    std::vector<std::uint32_t> numbers;
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return numbers;
    // Both ranges include their last number, and either may be missing. Ranges 1 to 3 and 10 to 11
    // would give 1, 2, 3, 10, 11. Without a terminal the result is empty, and so is the key list.
    for (const TFKey* range : {terminal->GetFunctionKeys(), terminal->GetExtendedKeys()})
        if (range)
            for (int number = range->GetFirst(); number <= range->GetLast(); ++number)
                numbers.push_back(std::uint32_t(number));
    return numbers;
}

// MatchFixedString compares without regard to case. A text that is not in the list gives index -1,
// which deselects; an editable combo then still shows the text itself.
void SelectComboText(QComboBox& combo, const std::string& ansi)
{
    const int index = combo.findText(ToQt(ansi), Qt::MatchFixedString);
    combo.setCurrentIndex(index);
    if (index < 0 && combo.isEditable())
        combo.setEditText(ToQt(ansi));
}

std::string ComboText(const QComboBox& combo)
{
    return FromQt(combo.currentText());
}

} // namespace

// Lays out the form at fixed positions and connects the signals. The binder exists from here on
// but gets its controls and its field only in FillList, so nothing may move data through it before
// that.
CViewFKey::CViewFKey(QWidget* parent) : CFormViewGeneral(kViewFunctionKeys, parent), m_binder(std::make_unique<IOFieldBinder>())
{
    auto radio = [this](Radio which, unsigned textId, int x, int y, int width) {
        m_radios[which] = DialogBuilder::Make<QRadioButton>(*this, kRadioIds[which]);
        m_radios[which]->setText(ToQt(LoadResString(textId)));
        m_radios[which]->setGeometry(x, y, width, 22);
    };
    auto label = [this](unsigned textId, int id, int x, int y, int width) {
        QLabel* made = id ? DialogBuilder::Make<QLabel>(*this, id) : new QLabel(this);
        made->setText(ToQt(LoadResString(textId)));
        made->setGeometry(x, y, width, 22);
        return made;
    };
    auto combo = [this](int id, int x, int y, int width, bool editable = false) {
        auto* made = DialogBuilder::Make<QComboBox>(*this, id);
        made->setEditable(editable);
        made->setGeometry(x, y, width, 22);
        return made;
    };

    radio(kRadioIO, kStringIO, 8, 8, 70);
    m_address = DialogBuilder::Make<CIOEdit>(*this, IDC_ADDRESS);
    m_address->setGeometry(80, 8, 110, 22);
    m_browse = DialogBuilder::Make<CIOButton>(*this, IDC_BROWSE);
    m_browse->setGeometry(194, 8, 40, 22);
    m_index = combo(IDC_INDEX, 238, 8, 60);
    m_ioName = combo(IDC_IO_NAME, 302, 8, 100);
    m_comment = DialogBuilder::Make<QLineEdit>(*this, IDC_COMMENT);
    m_comment->setReadOnly(true);
    m_comment->setGeometry(406, 8, 120, 22);
    m_eventLabel = label(kStringEvent, IDC_EVENT_LABEL, 24, 34, 54);
    m_event = combo(IDC_EVENT, 80, 34, 110);
    m_eventLabel->setBuddy(m_event);
    m_eventValueLabel = label(kStringEventValue, IDC_EVENT_VALUE_LABEL, 196, 34, 70);
    m_eventValue = DialogBuilder::Make<QLineEdit>(*this, IDC_EVENT_VALUE);
    m_eventValue->setGeometry(270, 34, 80, 22);
    m_eventValueLabel->setBuddy(m_eventValue);

    // The row index is also the index into m_values and m_digitalLabels, and the other methods
    // compute it as radio minus kRadioIncrement. The order increment, decrement, set must
    // therefore stay. The set row has no digital label, which is why UpdateControls skips that
    // label for kRadioSet.
    const struct
    {
        Radio radio;
        unsigned textId;
        int valueId;
        unsigned digitalTextId;
        int digitalId;
    } valueRows[] = {
        {kRadioIncrement, kStringIncrement, IDC_INCREMENT_VALUE, kStringSetDigital, IDC_INCREMENT_DIGITAL},
        {kRadioDecrement, kStringDecrement, IDC_DECREMENT_VALUE, kStringResetDigital, IDC_DECREMENT_DIGITAL},
        {kRadioSet, kStringSet, IDC_SET_VALUE, 0, 0},
    };
    int y = 62;
    // The rows land at y = 62, 88 and 114, and the loop leaves y at 140 for the momentary radio.
    for (std::size_t row = 0; row < std::size(valueRows); ++row, y += 26) {
        radio(valueRows[row].radio, valueRows[row].textId, 8, y, 200);
        m_values[row] = DialogBuilder::Make<QSpinBox>(*this, valueRows[row].valueId);
        m_values[row]->setRange(0, kSpinMaximum);
        m_values[row]->setGeometry(212, y, 80, 22);
        if (valueRows[row].digitalId)
            m_digitalLabels[row] = label(valueRows[row].digitalTextId, valueRows[row].digitalId, 300, y, 160);
    }
    radio(kRadioMomentary, kStringMomentary, 8, y, 220);
    y += 26;
    radio(kRadioJump, kStringJump, 8, y, 120);
    m_blockNumber = combo(IDC_BLOCK_NUMBER, 130, y, 70, true);
    m_blockName = DialogBuilder::Make<CZAVComboBox>(*this, IDC_BLOCK_NAME);
    m_blockName->setGeometry(204, y, 150, 22);
    y += 26;
    radio(kRadioMacro, kStringMacro, 8, y, 120);
    m_macro = combo(IDC_MACRO, 130, y, 150);
    m_editMacros = DialogBuilder::MakeButton(*this, IDC_EDIT_MACROS, LoadResString(kStringEditMacros));
    m_editMacros->setGeometry(284, y, 100, 22);
    y += 26;
    radio(kRadioOther, kStringOther, 8, y, 120);
    m_other = combo(IDC_OTHER, 130, y, 254);
    y += 30;
    m_levelLabel = label(kStringLevel, IDC_LEVEL_LABEL, 8, y, 110);
    m_level = combo(IDC_LEVEL, 130, y, 50);
    m_levelName = DialogBuilder::Make<CZAVComboBox>(*this, IDC_LEVEL_NAME);
    m_levelName->setGeometry(184, y, 150, 22);
    y += 32;

    m_radioGroup = new QButtonGroup(this);
    // Each button's group id is its Radio value, so checkedId() and idClicked can be used as a
    // Radio without translation.
    for (int which = 0; which < kRadioCount; ++which)
        m_radioGroup->addButton(m_radios[which], which);

    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setGeometry(8, y, 518, 200);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    struct ButtonSpec
    {
        QPushButton** button;
        int id;
        unsigned captionId;
        void (CViewFKey::*handler)();
    };
    // These two buttons are used only within the constructor, so they have no member; the form
    // owns them as their parent.
    QPushButton* keyField = nullptr;
    QPushButton* exit = nullptr;
    const ButtonSpec buttons[] = {
        {&m_update, IDC_UPDATE, kStringUpdate, &CViewFKey::OnUpdateKey},
        {&m_clear, IDC_CLEAR, kStringClear, &CViewFKey::OnClear},
        {&m_textStrip, IDC_TEXT_STRIP, kStringTextStrip, &CViewFKey::OnTextStrip},
        {&keyField, IDC_KEY_FIELD, kStringKeyField, nullptr},
        {&exit, IDC_EXIT, kStringExit, &CViewFKey::CloseFrame},
    };
    int top = 8;
    for (const ButtonSpec& spec : buttons) {
        *spec.button = DialogBuilder::MakeButton(*this, spec.id, LoadResString(spec.captionId));
        (*spec.button)->setGeometry(536, top, 100, 24);
        top += 30;
        // The handler is captured by value because spec refers to an array that ends with the
        // constructor. A null handler leaves the button unconnected.
        if (spec.handler)
            connect(*spec.button, &QPushButton::clicked, this, [this, handler = spec.handler] { (this->*handler)(); });
    }
    // The hidden button still keeps its place in the column: the tops run 8, 38, 68, 98, 128, so
    // Exit stands at 128 with a gap above it.
    keyField->hide();
    connect(m_editMacros, &QPushButton::clicked, this, [this] { OnEditMacros(); });
    // idClicked comes from user clicks, not from setChecked, so CheckRadio can show a key without
    // running OnRadio.
    connect(m_radioGroup, &QButtonGroup::idClicked, this, [this](int which) { OnRadio(Radio(which)); });
    // The working key takes the new event first, since UpdateControls judges the availability of
    // the event fields by the working key and then switches the event value field and its caption.
    connect(m_event, &QComboBox::activated, this, [this] {
        ControlsToKey(m_working);
        UpdateControls();
    });
    // editTextChanged also fires when code sets the text, so the name follows the number however
    // the number changes.
    connect(m_blockNumber, &QComboBox::editTextChanged, this, [this] { SelectBlockNameOfNumber(); });
    connect(m_blockNumber, &QComboBox::activated, this, [this] { SelectBlockNameOfNumber(); });
    // Goes from a chosen name to the block number. Names are compared in their stored OEM form,
    // and with duplicate names the first block in container order wins.
    connect(m_blockName, &QComboBox::activated, this, [this] {
        const std::string name = ControlTextToOem(m_blockName, ComboText(*m_blockName));
        if (const DBlockContainer* blocks = GetBlockContainer())
            for (const auto& child : blocks->Children())
                if (auto* block = dynamic_cast<DBlock*>(child.get()); block && block->GetNameField().GetText() == name) {
                    // Without the blocker the new number would run SelectBlockNameOfNumber and
                    // select the name again while the user's choice is being handled.
                    QSignalBlocker blocker(m_blockNumber);
                    m_blockNumber->setEditText(ToQt(NumberText(block->GetNumber())));
                    break;
                }
    });
    // Level and level name are coupled by index, so both combos must list the levels in the same
    // order. activated is not emitted by setCurrentIndex, so the two handlers do not call each
    // other.
    connect(m_level, &QComboBox::activated, this, [this](int index) { m_levelName->setCurrentIndex(index); });
    connect(m_levelName, &QComboBox::activated, this, [this](int index) { m_level->setCurrentIndex(index); });
    // Asks before the selection moves; a refusal here keeps the current row and the edits in the
    // controls.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    // m_selecting is set while SelectRow works, so selections made by code do not load a key here.
    // Their callers run OnSelectionChanged when they are ready for it.
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] {
        if (!m_selecting)
            OnSelectionChanged();
    });
    // With the offsets above, y is 280 at this point, so the form is 488 high: the list of 200
    // plus a margin of 8.
    resize(644, y + 208);
}

CViewFKey::~CViewFKey() = default;

std::string CViewFKey::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

bool CViewFKey::IsTypeAvailable(std::uint32_t type) const
{
    return m_working.m_type.IsChoiceAvailable(type);
}

// Prepares the form once the terminal and project can be asked: columns, available functions,
// rows, first selection, binder and combos. OnSelectionChanged comes near the end because it needs
// the binder initialised and the combos filled.
void CViewFKey::FillList()
{
    // Five units share the width, two of them for the function column. A list 518 wide gives (518
    // - 20) / 5 = 99, so the columns take 99, 198, 99 and 99. A narrow list still gets units of
    // 20.
    const int unit = std::max((m_list->width() - 20) / 5, 20);
    InsertListColumns(*m_list, {{kStringColumnKey, unit}, {kStringColumnFunction, 2 * unit},
                                {kStringColumnValue, unit}, {kStringColumnName, unit}});
    for (int which = 0; which < kRadioOther; ++which)
        m_radioAvailable[which] = IsTypeAvailable(kRadioTypes[which]);
    // The "other" radio is usable as soon as one available function has no radio of its own.
    // FillOtherFunctionCombo applies the same test, so its combo then has at least one entry.
    for (const EnumEntry& entry : KeyFunctionChoices())
        if (!HasRadioOfItsOwn(entry.value) && IsTypeAvailable(entry.value))
            m_radioAvailable[kRadioOther] = true;
    FillKeyList();
    // Without a recorded key the first row is the one to show.
    const int pending = GetPendingGoToRow(GoToList::GlobalKeys);
    // The pending value counts from 0 while the row data holds key numbers, so pending 4 looks for
    // key 5. A negative value, or a key without a row, leaves row 0; the check below covers an
    // empty list.
    int pendingRow = 0;
    for (int row = 0; pending >= 0 && row < m_list->GetItemCount(); ++row)
        if (m_list->GetItemData(row) == std::uint32_t(pending) + 1)
            pendingRow = row;
    if (pendingRow < m_list->GetItemCount()) {
        SelectRow(pendingRow);
        m_list->EnsureVisible(pendingRow);
    }
    // Cleared even when no row matched, so that the request does not act on a later opening.
    ClearPendingGoTo(GoToList::GlobalKeys);
    // The binder keeps a pointer to the address field of m_working. The working key must therefore
    // be refilled with CopyFrom and stay the same object as long as the binder is in use.
    m_binder->Init(nullptr, m_address, m_browse, m_index, m_ioName, m_comment, &m_working.m_io);
    if (m_working.m_securityLevel.IsAvailable())
        if (const DPassword* passwords = GetPasswordObject())
            FillSecurityLevelCombos(*passwords, *m_level, *m_levelName);
    FillOtherFunctionCombo();
    FillChoiceListAndSelect(m_working.m_ioEventType, *m_event);
    // Clears the modified mark before OnSelectionChanged, which begins by calling ConfirmDiscard.
    SetModified(false);
    FillBlockCombos();
    FillMacroCombo();
    OnSelectionChanged();
    SetDefaultButton(*this, m_update);
}

// Adds a row for every key of the model, with or without a stored definition; a key not in the
// container keeps just its number. Rows are appended without clearing, so the list must be empty
// beforehand.
void CViewFKey::FillKeyList()
{
    // Painting is held back while the rows are added; the viewport is repainted once at the end.
    m_list->setUpdatesEnabled(false);
    DKeyContainer* keys = GetKeyContainer();
    for (std::uint32_t number : ModelKeyNumbers()) {
        DKey key(number);
        if (keys)
            keys->GetKey(number, key);
        FillRow(m_list->InsertItem(m_list->GetItemCount(), {}), key);
    }
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
}

// Writes all four columns and the row data. Function stays empty for a blank key, and value and
// name stay empty for functions without a branch below. The row data is what ties a row to its
// key: the row index is not the key number.
void CViewFKey::FillRow(int row, DKey& key)
{
    const std::uint32_t type = key.m_type.GetValue();
    std::string function, value, name;
    if (!key.IsBlank())
        function = key.Functions().FunctionText();
    if (type == kKeyFunctionBlockJump) {
        // The block number is shown even when no such block exists; the name then stays empty.
        value = key.m_blockNo.GetText();
        DBlockContainer* blocks = GetBlockContainer();
        if (DBlock* block = blocks ? blocks->FindBlock(std::uint32_t(std::strtoul(value.c_str(), nullptr, 10))) : nullptr)
            name = OemToAnsi(block->GetNameField().GetText());
    } else if ((type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet)
               && key.m_value.IsAvailable()) {
        value = NumberText(key.m_value.GetValue());
    } else if (type == kKeyFunctionIO && !key.m_io.GetText().empty()) {
        value = OemToAnsi(key.m_io.FormatAddress(false));
        // SplitAddress is called for the name alone; base, data type and index are required
        // outputs that go unused here.
        std::string base;
        std::uint32_t dataType = 0;
        std::uint16_t index = 0;
        key.m_io.SplitAddress(base, dataType, index, name);
        name = OemToAnsi(name);
    } else if (type == kKeyFunctionMacro) {
        // A macro key holds the macro's number in m_value. It is shown by name, and the value
        // column stays empty.
        if (const DMacrosContainer* macros = GetMacrosContainer())
            name = OemToAnsi(macros->GetMacroName(key.m_value.GetValue()));
    }
    m_list->SetItemText(row, 0, PrefixedNumber("F", key.GetNumber()));
    m_list->SetItemText(row, 1, function);
    m_list->SetItemText(row, 2, value);
    m_list->SetItemText(row, 3, name);
    m_list->SetItemData(row, key.GetNumber());
}

void CViewFKey::FillOtherFunctionCombo()
{
    m_other->clear();
    for (const EnumEntry& entry : KeyFunctionChoices())
        if (!HasRadioOfItsOwn(entry.value) && IsTypeAvailable(entry.value))
            m_other->addItem(ToQt(DEnumerated::DisplayText(entry)));
}

// Every block gives a number entry, but a block without a name gives no name entry. The two lists
// can differ in length, so their indices must not be matched as the level combos' are; the lookup
// goes through the block.
void CViewFKey::FillBlockCombos()
{
    m_blockNumber->clear();
    m_blockName->clear();
    if (const DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : blocks->Children())
            if (auto* block = dynamic_cast<DBlock*>(child.get())) {
                m_blockNumber->addItem(ToQt(NumberText(block->GetNumber())));
                if (const std::string name = block->GetNameField().GetText(); !name.empty())
                    m_blockName->addItem(ToQt(OemToControlText(m_blockName, name)));
            }
}

// Lists the macros by name; the project's own order of its macros stays as it is.
void CViewFKey::FillMacroCombo()
{
    m_macro->clear();
    for (const std::string& name : SortedMacroNames())
        m_macro->addItem(ToQt(OemToAnsi(name)));
    // Selects the macro whose number the working key holds. Without a macro container, or when the
    // name is not listed, nothing is selected.
    const DMacrosContainer* macros = GetMacrosContainer();
    m_macro->setCurrentIndex(macros ? m_macro->findText(ToQt(OemToAnsi(macros->GetMacroName(m_working.m_value.GetValue())))) : -1);
}

void CViewFKey::SelectBlockNameOfNumber()
{
    const std::string text = ComboText(*m_blockNumber);
    DBlockContainer* blocks = GetBlockContainer();
    char* end = nullptr;
    const unsigned long number = std::strtoul(text.c_str(), &end, 10);
    // The whole text has to be a number: "12" looks up block 12, while "12a" and an empty text
    // find no block. The name is then deselected, as it is for a block without a name, which has
    // no entry in the name combo.
    DBlock* block = blocks && !text.empty() && *end == 0 ? blocks->FindBlock(std::uint32_t(number)) : nullptr;
    m_blockName->setCurrentIndex(
        block ? m_blockName->findText(ToQt(OemToControlText(m_blockName, block->GetNameField().GetText()))) : -1);
}

int CViewFKey::SelectedRowCount() const
{
    return m_list->GetSelectedCount();
}

// Answers 0 when nothing is selected; with several rows selected it gives the key of the first.
std::uint32_t CViewFKey::SelectedKeyNumber() const
{
    const int row = m_list->GetFirstSelected();
    return row < 0 ? 0 : m_list->GetItemData(row);
}

// Selects a row without loading its key. The flag keeps selectionChangedByUser from running
// OnSelectionChanged, so a caller that wants the key shown must call that itself.
void CViewFKey::SelectRow(int row)
{
    m_selecting = true;
    m_list->SelectItem(row);
    m_selecting = false;
}

// Asks about unsaved edits before the row moves, so a refusal leaves both selection and controls
// as they were. A row outside the list is ignored.
void CViewFKey::GoToKeyRow(int row)
{
    if (row < 0 || row >= m_list->GetItemCount() || !ConfirmDiscard())
        return;
    SelectRow(row);
    m_list->EnsureVisible(row);
    OnSelectionChanged();
}

// Loads the selected key into the working key and the controls. If the user keeps the edits, the
// selection goes back to the last loaded row. With no row or several rows selected, a blank key is
// shown and UpdateControls disables the fields.
void CViewFKey::OnSelectionChanged()
{
    if (!ConfirmDiscard()) {
        SelectRow(m_lastRow);
        return;
    }
    const bool one = SelectedRowCount() == 1;
    DKey key;
    if (DKeyContainer* keys = GetKeyContainer(); one && keys)
        keys->GetKey(SelectedKeyNumber(), key);
    else if (one)
        key.SetNumber(SelectedKeyNumber());
    m_working.CopyFrom(key);
    // ShowKey must come before UpdateControls, which reads the checked radio and empties the
    // fields of the other functions. The modified mark is cleared last, so that loading a key does
    // not count as an edit.
    ShowKey();
    m_lastRow = m_list->GetFirstSelected();
    UpdateControls();
    SetModified(false);
    if (!one)
        return;
    const std::uint32_t type = m_working.m_type.GetValue();
    // Functions without a branch below, such as macro and momentary, leave the focus on m_other.
    QWidget* focus = m_other;
    if (type == kKeyFunctionIO)
        focus = m_address;
    else if (type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet)
        focus = m_working.m_value.IsAvailable() ? static_cast<QWidget*>(m_values[RadioOfType(type) - kRadioIncrement]) : m_other;
    else if (type == kKeyFunctionBlockJump)
        focus = m_blockNumber;
    focus->setFocus();
}

void CViewFKey::CheckRadio(int radio)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. A negative radio leaves none checked.
    m_radioGroup->setExclusive(false);
    for (QRadioButton* button : m_radios)
        button->setChecked(false);
    m_radioGroup->setExclusive(true);
    if (radio >= 0)
        m_radios[radio]->setChecked(true);
}

// Answers -1 when no radio is checked; ControlsToKey then leaves the key without a function.
int CViewFKey::CheckedRadio() const
{
    return m_radioGroup->checkedId();
}

// Reads the item data as an index into IOEventTypeChoices, not as the event value itself. No
// selection, missing data or an index out of range gives 0.
std::uint32_t CViewFKey::SelectedEvent() const
{
    const int index = m_event->currentIndex();
    const EnumArray events = IOEventTypeChoices();
    const QVariant data = index >= 0 ? m_event->itemData(index) : QVariant();
    const int choice = data.isValid() ? data.toInt() : -1;
    return choice >= 0 && choice < int(events.size()) ? events[choice].value : 0;
}

// Copies the working key to the controls without enabling or disabling anything; that is left to
// UpdateControls. ControlsToKey is the way back.
void CViewFKey::ShowKey()
{
    const std::uint32_t type = m_working.m_type.GetValue();
    const int radio = RadioOfType(type);
    CheckRadio(radio);
    // UpdateData(false) moves the address from the field to the controls, UpdateData(true) from
    // the controls to the field.
    m_binder->UpdateData(false);
    SelectFieldTextInCombo(m_working.m_ioEventType, *m_event);
    const bool eventValue = type == kKeyFunctionIO && HasEventValue(m_working.m_ioEventType.GetValue());
    m_eventValue->setText(eventValue ? ToQt(m_working.m_eventValue.GetText()) : QString());
    // All three boxes are emptied first, so only the one of the key's own function shows a number.
    for (QSpinBox* spin : m_values)
        spin->clear();
    if (radio >= kRadioIncrement && radio <= kRadioSet)
        m_values[radio - kRadioIncrement]->setValue(int(m_working.m_value.GetValue()));
    if (radio == kRadioJump) {
        m_blockNumber->setEditText(ToQt(m_working.m_blockNo.GetText()));
        // Called directly as well, because setEditText emits no change when the number text is the
        // same as before.
        SelectBlockNameOfNumber();
    }
    if (radio == kRadioMacro)
        FillMacroCombo();
    if (radio == kRadioOther)
        SelectComboText(*m_other, m_working.m_type.GetText());
    SelectComboText(*m_level, m_working.m_securityLevel.GetText());
    m_levelName->setCurrentIndex(m_level->currentIndex());
}

// Builds the key from the controls, starting from a blank one. Fields of functions other than the
// checked one thus return to their blank state and do not linger after a change of function.
void CViewFKey::ControlsToKey(DKey& key)
{
    // The address lives in the working key's field, which the binder stores into.
    m_binder->UpdateData(true);
    // key may be m_working itself, as in OnRadio and Validate. The blank copied over it below
    // would wipe the address just stored, so the address is set aside first.
    DKey holder;
    holder.m_io.CopyFrom(m_working.m_io);
    DKey blank;
    blank.SetNumber(SelectedKeyNumber());
    key.CopyFrom(blank);
    switch (CheckedRadio()) {
    case kRadioIO: {
        key.m_type.SetValue(kKeyFunctionIO);
        key.m_io.CopyFrom(holder.m_io);
        key.m_ioEventType.SetText(ComboText(*m_event));
        key.SetEventValueText(FromQt(m_eventValue->text()));
        break;
    }
    case kRadioIncrement:
    case kRadioDecrement:
    case kRadioSet:
        key.m_type.SetValue(kRadioTypes[CheckedRadio()]);
        // cleanText() is used because an emptied spin box still has a value(); an empty box must
        // give an empty text, not its last number.
        key.m_value.SetText(FromQt(m_values[CheckedRadio() - kRadioIncrement]->cleanText()));
        break;
    case kRadioMomentary:
        key.m_type.SetValue(kTypeMomentary);
        break;
    case kRadioJump:
        key.m_type.SetValue(kKeyFunctionBlockJump);
        key.m_blockNo.SetText(ComboText(*m_blockNumber));
        break;
    case kRadioMacro:
        key.m_type.SetValue(kKeyFunctionMacro);
        // ~0U is the answer for a name that has no macro; the value then stays as the blank key
        // has it.
        if (const DMacrosContainer* macros = GetMacrosContainer())
            if (const std::uint32_t number = macros->GetMacroNumber(AnsiToOem(ComboText(*m_macro))); number != ~0U)
                key.m_value.SetValue(number);
        break;
    case kRadioOther:
        // On a first click on the "other" radio its combo is still empty, so the first entry is
        // taken and the key has a type at once.
        if (m_other->currentText().isEmpty() && m_other->count() > 0)
            m_other->setCurrentIndex(0);
        key.m_type.SetText(ComboText(*m_other));
        break;
    default:
        break;
    }
    if (key.m_securityLevel.IsAvailable())
        key.m_securityLevel.SetText(ComboText(*m_level));
}

// Event 5 is captioned as a group number and 6 to 8 as a value; for other events the caption is
// empty.
void CViewFKey::UpdateEventCaption()
{
    const std::uint32_t event = SelectedEvent();
    std::string caption;
    if (event == kEventGrouped)
        caption = LoadResString(kStringGroupNumber);
    else if (event >= kEventSetAnalog && event <= kEventDecAnalog)
        caption = LoadResString(kStringColumnValue);
    m_eventValueLabel->setText(ToQt(caption));
}

// Enables what fits the checked function and the selection, and empties the fields of the
// functions that are not checked. It reads the checked radio and the working key, so both must be
// current when it is called.
void CViewFKey::UpdateControls()
{
    const bool one = SelectedRowCount() == 1;
    const int checked = CheckedRadio();
    // Enables the radio and answers whether its fields may be used as well: the radio must be
    // enabled and also be the checked one.
    auto enableRadio = [&](Radio radio) {
        const bool enabled = one && m_radioAvailable[radio];
        m_radios[radio]->setEnabled(enabled);
        return enabled && checked == radio;
    };

    const bool io = enableRadio(kRadioIO);
    m_binder->EnableControls(io);
    if (!io) {
        m_address->clear();
        m_comment->clear();
        m_index->setCurrentIndex(-1);
        m_ioName->setCurrentIndex(-1);
    }
    UpdateEventCaption();
    const bool eventAvailable = io && m_working.m_ioEventType.IsAvailable();
    const std::uint32_t event = SelectedEvent();
    const bool eventValue = eventAvailable && HasEventValue(event);
    m_eventValue->setEnabled(eventValue);
    m_eventValueLabel->setEnabled(eventValue);
    m_eventLabel->setEnabled(eventAvailable);
    m_event->setEnabled(eventAvailable);
    // A disabled event combo shows the first choice; the list of choices must therefore not be
    // empty.
    if (!eventAvailable)
        SelectComboText(*m_event, DEnumerated::DisplayText(IOEventTypeChoices()[0]));

    for (Radio radio : {kRadioIncrement, kRadioDecrement, kRadioSet}) {
        const bool checkedHere = enableRadio(radio);
        QSpinBox* spin = m_values[radio - kRadioIncrement];
        const bool valueOn = checkedHere && m_working.m_value.IsAvailable();
        spin->setEnabled(valueOn);
        if (!valueOn)
            spin->clear();
        // The digital label follows the radio's enabled state, whether or not the radio is
        // checked.
        if (radio != kRadioSet)
            m_digitalLabels[radio - kRadioIncrement]->setEnabled(m_radios[radio]->isEnabled());
    }
    enableRadio(kRadioMomentary);

    const bool jump = enableRadio(kRadioJump);
    m_blockNumber->setEnabled(jump);
    m_blockName->setEnabled(jump);
    if (!jump) {
        m_blockNumber->setCurrentIndex(-1);
        m_blockNumber->setEditText({});
        m_blockName->setCurrentIndex(-1);
    }
    const bool other = enableRadio(kRadioOther);
    m_other->setEnabled(other);
    if (!other)
        m_other->setCurrentIndex(-1);
    const bool macro = enableRadio(kRadioMacro);
    m_macro->setEnabled(macro);
    // Editing macros also needs a registered opener; without one the button stays disabled even
    // for a macro key.
    m_editMacros->setEnabled(macro && GetMacroEditorOpener() != nullptr);
    if (!macro)
        m_macro->setCurrentIndex(-1);

    // The security level applies to a key whatever its function, so it depends on the selection
    // and the field's availability, not on a radio.
    const bool levels = one && m_working.m_securityLevel.IsAvailable();
    for (QWidget* control : {static_cast<QWidget*>(m_levelLabel), static_cast<QWidget*>(m_level), static_cast<QWidget*>(m_levelName)})
        control->setEnabled(levels);
    if (!levels) {
        m_level->setCurrentIndex(-1);
        m_levelName->setCurrentIndex(-1);
    }
    m_update->setEnabled(one);
    m_clear->setEnabled(one);
    m_textStrip->setEnabled(one && CanEditTextStrips() && FindKeyStrip(int(SelectedKeyNumber())));
}

// Order matters: the working key first takes the new function, then UpdateControls enables its
// fields and empties the old ones, and only then are the new fields filled from the working key.
// Filled earlier, they could be emptied again.
void CViewFKey::OnRadio(Radio radio)
{
    ControlsToKey(m_working);
    UpdateControls();
    switch (radio) {
    case kRadioIO:
        m_eventValue->setText(ToQt(m_working.m_eventValue.GetText()));
        m_binder->UpdateData(false);
        SelectFieldTextInCombo(m_working.m_ioEventType, *m_event);
        if (m_event->currentIndex() < 0 && m_event->count() > 0)
            m_event->setCurrentIndex(0);
        // Run a second time because the event selected just above decides whether the event value
        // is enabled and which caption it has.
        UpdateControls();
        break;
    case kRadioJump:
        m_blockNumber->setEditText(ToQt(m_working.m_blockNo.GetText()));
        SelectBlockNameOfNumber();
        break;
    case kRadioIncrement:
    case kRadioDecrement:
    case kRadioSet:
        m_values[radio - kRadioIncrement]->setValue(int(m_working.m_value.GetValue()));
        break;
    case kRadioOther:
        SelectComboText(*m_other, m_working.m_type.GetText());
        break;
    case kRadioMacro:
        if (m_macro->currentIndex() < 0 && m_macro->count() > 0)
            m_macro->setCurrentIndex(0);
        break;
    default:
        break;
    }
    SetModified(true);
}

// Reads the controls into the working key and checks that. A blank key passes without the rules
// being asked.
bool CViewFKey::Validate()
{
    ControlsToKey(m_working);
    // A blank key is not stored: its definition goes.
    if (m_working.IsBlank())
        return true;
    // Without key rules a key that is not blank is refused.
    TKeyRules* rules = DKey::GetKeyAdapter();
    DDataField* failing = nullptr;
    return rules && GetValidationText(rules->ValidateKey(m_working, failing));
}

// Brings only the address into the working key; the container is written by OnUpdateKey.
void CViewFKey::StoreData()
{
    m_binder->UpdateData(true);
}

// Stores the edited key and moves on to the next row. It needs exactly one selected row and a key
// container, and stops when ApplyChanges answers false.
void CViewFKey::OnUpdateKey()
{
    m_binder->UpdateData(true);
    DKeyContainer* keys = GetKeyContainer();
    const int row = m_list->GetFirstSelected();
    if (SelectedRowCount() != 1 || !keys || !ApplyChanges())
        return;
    const std::uint32_t number = SelectedKeyNumber();
    DKey key;
    ControlsToKey(key);
    // The former definition is copied before SetKey replaces it. Together with the lookup
    // afterwards it picks the notice: old and stored mean changed, stored alone means added, old
    // alone means removed, and neither sends nothing.
    std::unique_ptr<DKey> old;
    if (const DKey* existing = keys->FindKey(number)) {
        old = std::make_unique<DKey>();
        old->CopyFrom(*existing);
    }
    keys->SetKey(number, key);
    DKey* stored = keys->FindKey(number);
    if (stored && stored->m_type.GetValue() == kKeyFunctionIO)
        NotifyReferenceViews(nullptr, kHintObjectChanged, stored);
    if (stored)
        NotifyViews(this, old ? kHintFunctionKeyChanged : kHintFunctionKeyAdded, stored);
    else if (old)
        NotifyViews(this, kHintFunctionKeyRemoved, old.get());
    // The row is filled from the container, not from the controls, so it shows what was actually
    // stored.
    DKey shown(number);
    keys->GetKey(number, shown);
    FillRow(row, shown);
    // Cleared before the selection moves, since OnSelectionChanged below calls ConfirmDiscard for
    // edits that are now stored.
    SetModified(false);
    // Wraps round at the end: of 12 rows, row 3 is followed by 4 and row 11 by 0.
    const int next = row + 1 < m_list->GetItemCount() ? row + 1 : 0;
    SelectRow(next);
    m_list->EnsureVisible(next);
    Host().SetActiveDocumentModified(true);
    OnSelectionChanged();
    SetDefaultButton(*this, m_update);
}

// Removes the selected key's definition after a question, which is asked only when there is one
// selected row and a container. A key without a definition is not removed or announced, but its
// row is still rewritten and the next one selected.
void CViewFKey::OnClear()
{
    DKeyContainer* keys = GetKeyContainer();
    const int row = m_list->GetFirstSelected();
    if (SelectedRowCount() != 1 || !keys || !AskDelete(kStringDeleteQuestion))
        return;
    const std::uint32_t number = SelectedKeyNumber();
    if (DKey* existing = keys->FindKey(number)) {
        // Sent while the key still exists, because the views receive a pointer to the stored
        // object.
        if (existing->m_type.GetValue() == kKeyFunctionIO)
            NotifyReferenceViews(this, kHintObjectRemoving, existing);
        // existing must not be used after RemoveByNumber, so the later notice carries a copy.
        DKey old;
        old.CopyFrom(*existing);
        keys->RemoveByNumber(number);
        NotifyViews(this, kHintFunctionKeyRemoved, &old);
    }
    // The blank key keeps its number, so the row still shows which key it is and its row data
    // stays valid.
    DKey blank;
    blank.SetNumber(number);
    FillRow(row, blank);
    const int next = row + 1 < m_list->GetItemCount() ? row + 1 : 0;
    SelectRow(next);
    SetModified(false);
    Host().SetActiveDocumentModified(true);
    OnSelectionChanged();
}

void CViewFKey::OnTextStrip()
{
    if (SelectedRowCount() == 1)
        if (const TermObject* strip = FindKeyStrip(int(SelectedKeyNumber())))
            EditTextStrip(*strip);
}

void CViewFKey::OnEditMacros()
{
    // The combo is refilled only when the editor answers true; the selection then comes from the
    // macro number in the working key.
    if (MacroEditorOpener opener = GetMacroEditorOpener(); opener && opener(this))
        FillMacroCombo();
}

// Selected keys without a stored definition are skipped. The first answer of 0 ends the run and is
// returned; otherwise the result is 1, also when nothing is selected.
int CViewFKey::ApplyToSelection(SelectionRequest& request)
{
    DKeyContainer* keys = GetKeyContainer();
    for (int row : m_list->GetSelectedItems(m_list->GetItemCount()))
        if (DKey* key = keys ? keys->FindKey(m_list->GetItemData(row)) : nullptr)
            if (request.ApplyTo(*key) == 0)
                return 0;
    return 1;
}

// Other hints, those for function keys included, leave the form as it is; its rows change through
// its own Update and Clear.
void CViewFKey::OnUpdate(CView*, int hint, DBase*)
{
    switch (hint) {
    case kHintIONamesChanged:
        m_binder->SyncEnable();
        break;
    case kHintUnicodeFontChanged:
        m_blockName->UpdateFont();
        m_levelName->UpdateFont();
        break;
    default:
        break;
    }
}

void CViewFKey::SetupResizeControls()
{
    ResizeManager().AddControl(IDC_EXIT, 1, 0, 1, 0);
    for (int id : {IDC_CLEAR, IDC_UPDATE, IDC_TEXT_STRIP, IDC_KEY_FIELD})
        ResizeManager().AddControl(id, 1, 0, 0, 0);
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
}

void RegisterFunctionKeyView()
{
    RegisterViewClass(kViewFunctionKeys, [] { return new CViewFKey; });
    // initialIndex counts from 0 and key numbers from 1, so index 0 goes to key 1. An open view is
    // moved at once.
    GetPictureItemEditors().openFunctionKeyView = [](int initialIndex) {
        if (auto* open = dynamic_cast<CViewFKey*>(FindViewOfKind(kViewFunctionKeys))) {
            CQMListCtrl* list = open->GetListCtrl();
            for (int row = 0; row < list->GetItemCount(); ++row)
                if (list->GetItemData(row) == std::uint32_t(initialIndex) + 1)
                    open->GoToKeyRow(row);
        } else {
            // Recorded before the view is opened, because FillList reads it to choose the first
            // row.
            SetPendingGoToRow(GoToList::GlobalKeys, initialIndex);
        }
        // If no view opens, the recorded row is dropped, so a later opening does not jump to it.
        if (!OpenFunctionKeysView())
            ClearPendingGoTo(GoToList::GlobalKeys);
    };
}
