/*
 * Edits the function keys of a block, a keyboard or a key container handed in by the caller, one
 * list row per key. Selecting a row copies its key into m_key and shows it in the controls; Update
 * reads the controls back into a fresh key, stores that in the container, refreshes the row and
 * moves on to the next. The radio table links each function to its button, its type and its value
 * field, and UpdateEnabling blanks whatever does not belong to the checked function. The columns,
 * list and choices must be filled before the first row is selected. Views and the document's
 * modified flag are touched by key edits only when no working copy is being edited.
 */
#include "dialogs/items/CDiaFKey.h"

#include "core/ObjectAdapter.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/items/ItemListSupport.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DJkey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DMacrosContainer.h"
#include "model/DPassword.h"
#include "model/ProjectAccessors.h"
#include "model/TKeyRules.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kMomentary = 12;
// The event type whose value is a group number, so its field is labelled "Group No." and not
// "Value".
constexpr std::uint32_t kEventGrouped = 5;
constexpr unsigned kStringMissingMacro = 35000;
constexpr unsigned kStringMissingBlock = 28012;

// These values index the radio table, the buttons and the availability flags alike, so a change of
// order here must be repeated in kRadios.
enum Radio : int { kRadioIO, kRadioIncrement, kRadioDecrement, kRadioSet, kRadioMomentary, kRadioJump, kRadioOther,
                   kRadioMacro, kRadioCount };

// Declared ahead because HasOwnRadio needs the table that is defined further down.
const CDiaFKey::FunctionRadio& RadioAt(int index);

// The functions that have a radio of their own; the others are chosen in the "Other function" list.
bool HasOwnRadio(std::uint32_t type)
{
    // The "Other function" entry has type 0 in the table, so type 0 counts as having a radio and
    // never gets into the list of other functions.
    for (int i = 0; i < kRadioCount; ++i)
        if (RadioAt(i).type == type)
            return true;
    return false;
}

// Puts the name in place of the first "%s" of the resource text; a text without that mark is
// returned unchanged.
std::string MissingMacroMessage(const std::string& name)
{
    std::string text = LoadResString(kStringMissingMacro);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// A keyboard takes precedence over a block. The result is null when neither is given or the
// block's container is of another kind, so users of m_keys have to allow for null.
DKeyContainer* KeysOf(DBlock* block, DJkey* keyboard)
{
    if (keyboard)
        return &keyboard->GetKeys();
    return block ? dynamic_cast<DKeyContainer*>(block->GetKeyContainer()) : nullptr;
}

const char* const kPositionSection = "Position";
const char* const kPlacementKey = "LocalFunctionKey";
const char* const kColumnsKey = "LocalFunctionKey_ListCtrl";

} // namespace

namespace {

// One row per Radio value, in the same order: control id, caption, function type and the index of
// the value spin, where -1 means the function has none. Type 0 marks the entry that stands for the
// functions without their own radio.
constexpr CDiaFKey::FunctionRadio kRadios[kRadioCount] = {
    {CDiaFKey::kIdIO, "&I/O:", kKeyFunctionIO, -1},
    {CDiaFKey::kIdIncrement, "Increment analog object with", kKeyFunctionIncrement, 0},
    {CDiaFKey::kIdDecrement, "Decrement analog object with", kKeyFunctionDecrement, 1},
    {CDiaFKey::kIdSet, "Set analog object to", kKeyFunctionSet, 2},
    {CDiaFKey::kIdMomentary, "Set digital object momentarily", kMomentary, -1},
    {CDiaFKey::kIdJump, "&Jump to block:", kKeyFunctionBlockJump, -1},
    {CDiaFKey::kIdOther, "&Other function:", 0, -1},
    {CDiaFKey::kIdMacro, "&Macro", kKeyFunctionMacro, -1},
};
// The range of the value spins.
constexpr int kValueMaximum = 32767;
// The order matches the value spin indexes 0, 1 and 2 in kRadios.
constexpr int kValueEditIds[3] = {CDiaFKey::kIdIncrementValue, CDiaFKey::kIdDecrementValue, CDiaFKey::kIdSetValue};

const CDiaFKey::FunctionRadio& RadioAt(int index)
{
    return kRadios[index];
}

} // namespace

// The range of keys comes from the keyboard if there is one, otherwise from the current terminal's
// block function keys. The choices on offer are worked out once from m_key's type field, before
// the controls are built.
CDiaFKey::CDiaFKey(DBlock* block, DJkey* keyboard, int initialKey, QWidget* parent)
    : CDiaGeneral(parent), m_block(block), m_keyboard(keyboard), m_keys(KeysOf(block, keyboard)),
      m_initialRow(initialKey)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (keyboard) {
        m_first = DJkey::kFirstKey;
        m_count = int(keyboard->m_numFKeys.GetValue());
    } else if (const TFKey* group = terminal ? terminal->GetBlockFunctionKeys() : nullptr) {
        m_first = group->GetFirst();
        m_count = group->GetCount();
    }
    // Turns the key number into a list row: with a first key of 1, key 3 becomes row 2. A number
    // below the first key gives a negative row, which OnPostInit replaces by row 0.
    m_initialRow -= m_first;
    m_keyField = block ? block->GetKeyField() : nullptr;
    m_keyFieldKeys = terminal ? terminal->GetKeyFieldKeys() : nullptr;

    // The "Other function" radio is usable as soon as one function without its own radio is
    // available. FillChoices applies the same test, so the radio is never offered with an empty
    // list.
    bool otherAvailable = false;
    for (const EnumEntry& entry : m_key.m_type.GetEnumArray())
        otherAvailable = otherAvailable || (!HasOwnRadio(entry.value) && m_key.m_type.IsChoiceAvailable(entry.value));
    for (int i = 0; i < kRadioCount; ++i)
        m_available[i] = kRadios[i].type ? m_key.m_type.IsChoiceAvailable(kRadios[i].type) : otherAvailable;
    BuildControls();
}

// Delegates with no block and no keyboard, so the key range still comes from the terminal and the
// container is set afterwards. The working copy flag keeps key edits from notifying views or
// marking the document, and with no block done() announces nothing.
CDiaFKey::CDiaFKey(DKeyContainer& keys, DKeyField* keyField, QWidget* parent) : CDiaFKey(nullptr, nullptr, 0, parent)
{
    m_keys = &keys;
    m_keyField = keyField;
    SetEditsWorkingCopy(true);
}

CDiaFKey::~CDiaFKey() = default;

void CDiaFKey::BuildControls()
{
    setWindowTitle(m_keyboard ? ToQt(m_keyboard->GetTypeDisplayName() + "-Function key")
                              : QStringLiteral("Local function keys"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, kIdList);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(460, 180);
    left->addWidget(m_list, 1);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    auto* group = new QButtonGroup(this);
    auto place = [&](QWidget* widget, int row, int column, int span = 1) {
        grid->addWidget(widget, row, column, 1, span);
    };
    auto label = [&](int id, const char* text) {
        auto* made = new QLabel(QString::fromLatin1(text), this);
        SetControlId(made, id);
        return made;
    };
    auto combo = [&](int id, bool editable = false) {
        auto* made = DialogBuilder::Make<QComboBox>(*this, id);
        made->setEditable(editable);
        return made;
    };
    for (int i = 0; i < kRadioCount; ++i) {
        m_radios[i] = DialogBuilder::Make<QRadioButton>(*this, kRadios[i].id);
        m_radios[i]->setText(QString::fromLatin1(kRadios[i].caption));
        group->addButton(m_radios[i]);
        // The handler captures a reference to the table entry, not to the loop's variable; the
        // table has static storage, so the reference outlives the loop.
        const FunctionRadio& radio = kRadios[i];
        // Uses clicked because setChecked does not emit it: ShowKey can check a radio without
        // being taken for a choice by the user.
        connect(m_radios[i], &QRadioButton::clicked, this, [this, &radio] { OnFunctionChosen(radio); });
    }
    for (int i = 0; i < 3; ++i) {
        m_valueEdits[i] = DialogBuilder::Make<QSpinBox>(*this, kValueEditIds[i]);
        m_valueEdits[i]->setRange(0, kValueMaximum);
    }

    place(m_radios[kRadioIO], 0, 0);
    m_address = DialogBuilder::Make<CIOEdit>(*this, kIdAddress);
    place(m_address, 0, 1);
    m_browse = DialogBuilder::Make<CIOButton>(*this, kIdBrowse);
    place(m_browse, 0, 2);
    m_index = combo(kIdIndex);
    place(m_index, 1, 1);
    m_dataType = combo(kIdDataType);
    place(m_dataType, 1, 2);
    m_ioName = DialogBuilder::Make<QLineEdit>(*this, kIdIOName);
    m_ioName->setReadOnly(true);
    place(m_ioName, 2, 1, 2);
    m_eventLabel = label(kIdEventLabel, "&Event:");
    place(m_eventLabel, 3, 0);
    m_event = combo(kIdEvent);
    m_eventLabel->setBuddy(m_event);
    place(m_event, 3, 1);
    m_eventValueLabel = label(kIdEventValueLabel, "");
    place(m_eventValueLabel, 4, 0);
    m_eventValue = DialogBuilder::Make<QLineEdit>(*this, kIdEventValue);
    place(m_eventValue, 4, 1);

    place(m_radios[kRadioIncrement], 5, 0);
    place(m_valueEdits[0], 5, 1);
    m_digitalLabels[0] = label(kIdIncrementDigital, "or Set digital object");
    place(m_digitalLabels[0], 5, 2);
    place(m_radios[kRadioDecrement], 6, 0);
    place(m_valueEdits[1], 6, 1);
    m_digitalLabels[1] = label(kIdDecrementDigital, "or Reset digital object");
    place(m_digitalLabels[1], 6, 2);
    place(m_radios[kRadioSet], 7, 0);
    place(m_valueEdits[2], 7, 1);
    place(m_radios[kRadioMomentary], 8, 0, 2);
    place(m_radios[kRadioJump], 9, 0);
    m_blockNumber = combo(kIdBlockNumber, true);
    place(m_blockNumber, 9, 1);
    m_blockName = DialogBuilder::Make<CZAVComboBox>(*this, kIdBlockName);
    place(m_blockName, 9, 2);
    place(m_radios[kRadioOther], 10, 0);
    m_other = combo(kIdOtherFunction);
    place(m_other, 10, 1, 2);
    place(m_radios[kRadioMacro], 11, 0);
    m_macro = combo(kIdMacroName);
    place(m_macro, 11, 1);
    m_editMacros = DialogBuilder::MakeButton(*this, kIdEditMacros, "&Edit macros");
    place(m_editMacros, 11, 2);
    m_securityLabel = label(kIdSecurityLabel, "Security Level:");
    place(m_securityLabel, 12, 0);
    m_securityLevel = combo(kIdSecurityLevel);
    place(m_securityLevel, 12, 1);
    m_securityName = DialogBuilder::Make<CZAVComboBox>(*this, kIdSecurityName);
    place(m_securityName, 12, 2);

    auto* buttons = new QVBoxLayout;
    outer->addLayout(buttons);
    m_update = DialogBuilder::MakeButton(*this, kIdUpdate, "&Update");
    m_clear = DialogBuilder::MakeButton(*this, kIdClear, "&Clear");
    m_textStrip = DialogBuilder::MakeButton(*this, kIdTextStrip, "&Text strip...");
    m_keyFieldButton = DialogBuilder::MakeButton(*this, kIdKeyField, "Key &field...");
    QPushButton* exit = DialogBuilder::MakeButton(*this, kIdExit, "Exit");
    for (QPushButton* button : {m_update, m_clear, m_textStrip, m_keyFieldButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(exit);
    m_update->setDefault(true);

    connect(m_update, &QPushButton::clicked, this, [this] { Update(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(m_textStrip, &QPushButton::clicked, this, [this] { EditTextStrip(); });
    connect(m_keyFieldButton, &QPushButton::clicked, this, [this] { EditKeyField(); });
    connect(m_editMacros, &QPushButton::clicked, this, [this] { EditMacros(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing an event is handled like a click on the I/O radio, which rereads the key and
    // adjusts the label and state of the event value.
    connect(m_event, &QComboBox::activated, this, [this] { OnFunctionChosen(kRadios[kRadioIO]); });
    connect(m_blockName, &QComboBox::activated, this, [this] { OnBlockNameChosen(); });
    // Unlike activated, this signal also fires when code changes the text. ShowKey relies on that
    // to get the block name selected, and the places that must not trigger it block the number
    // combo's signals.
    connect(m_blockNumber, &QComboBox::editTextChanged, this, [this] { OnBlockNumberChanged(); });
    // Level and name are matched by position, so both lists need the same order. setCurrentIndex
    // does not emit activated, so the two handlers do not call each other in turn.
    connect(m_securityLevel, &QComboBox::activated, this,
            [this](int index) { m_securityName->setCurrentIndex(index); });
    connect(m_securityName, &QComboBox::activated, this,
            [this](int index) { m_securityLevel->setCurrentIndex(index); });
    // Runs before the selection moves: unless the user agrees to drop unsaved changes, the list is
    // told to refuse the move.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(*this); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { OnSelectionChanged(); });
}

// Decides both whether the Key field column is created and whether its button works. KeyFieldText
// uses the key field and its key range without a null check and relies on this test having
// succeeded.
bool CDiaFKey::ShowsKeyFieldColumn() const
{
    return m_keyField && DKeyField::GetKeyFieldAdapter() && m_keyFieldKeys;
}

void CDiaFKey::OnPostInit()
{
    RestorePlacement();
    // The binder holds the address of m_key's I/O field, so m_key has to be refilled in place and
    // never replaced by another object.
    m_binder.Attach(nullptr, m_address, m_browse, m_index, m_dataType, m_ioName, &m_key.m_io);
    // The four fixed columns share the width in five parts, Function taking two. A list 460 wide
    // leaves 440, so a part is 88 and Function gets 176; the optional Key field column adds
    // another 88 beyond that.
    const int width = std::max(m_list->width(), m_list->minimumWidth()) - 20;
    const int w = width / 5;
    m_list->InsertColumn(0, "Key", w);
    m_list->InsertColumn(1, "Function", 2 * w);
    m_list->InsertColumn(2, "Value", w);
    m_list->InsertColumn(3, "Name", w);
    if (ShowsKeyFieldColumn())
        m_list->InsertColumn(kKeyFieldColumn, "Key field", w);
    // A stored layout can only be applied once the columns exist, and it then overrides the widths
    // computed above.
    m_list->RestoreLayout(Profile::GetString(kPositionSection, kColumnsKey));
    FillList();
    FillChoices();
    // A start row outside the list falls back to the first one.
    SelectRow(m_initialRow >= 0 && m_initialRow < m_count ? m_initialRow : 0);
    m_initialRow = 0;
}

void CDiaFKey::FillList()
{
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    for (int row = 0; row < m_count; ++row) {
        m_list->InsertItem(row, {});
        FillRow(row, std::uint32_t(m_first + row));
    }
    m_list->setUpdatesEnabled(true);
}

// Rebuilds one row from the stored key, not from the controls. Without a container the key stays a
// default one, and the row still gets its number and key name.
void CDiaFKey::FillRow(int row, std::uint32_t number)
{
    DKey key;
    if (m_keys)
        m_keys->GetKey(number, key);
    std::string function;
    std::string value;
    std::string name;
    const std::uint32_t type = key.m_type.GetValue();
    if (!key.IsBlank())
        function = key.Functions().FunctionText();
    if (type == kKeyFunctionBlockJump) {
        value = std::to_string(key.m_blockNo.GetValue());
        const DBlockContainer* blocks = GetBlockContainer();
        const DBlock* target = blocks ? blocks->FindBlock(key.m_blockNo.GetValue()) : nullptr;
        // A jump to a block that does not exist keeps its number in the Value column and shows the
        // missing-block text as its name.
        name = target ? OemToAnsi(const_cast<DBlock*>(target)->GetNameField().GetText())
                      : LoadResString(kStringMissingBlock);
    } else if ((type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet) &&
               key.m_value.IsAvailable()) {
        value = std::to_string(key.m_value.GetValue());
    } else if (type == kKeyFunctionIO && !key.IsBlank()) {
        value = AddressText(key.m_io);
        name = AddressName(key.m_io);
    } else if (type == kKeyFunctionMacro) {
        // For a macro key m_value holds the macro's number. Only the macro's name is shown; the
        // Value column stays empty.
        const DMacrosContainer* macros = GetMacrosContainer();
        name = macros ? OemToAnsi(macros->GetMacroName(key.m_value.GetValue())) : std::string();
    }
    // The key number travels with the row as item data, and the other methods read it from there
    // instead of computing it from the row.
    m_list->SetItemData(row, number);
    m_list->SetItemText(row, 0, std::string("F").append(std::to_string(number)));
    m_list->SetItemText(row, 1, OemToAnsi(function));
    m_list->SetItemText(row, 2, value);
    m_list->SetItemText(row, 3, name);
    // The extra column exists only if ShowsKeyFieldColumn held when the columns were made, so the
    // column count is asked here.
    if (m_list->GetColumnCount() > kKeyFieldColumn)
        m_list->SetItemText(row, kKeyFieldColumn, KeyFieldText(number));
}

std::string CDiaFKey::KeyFieldText(std::uint32_t number) const
{
    // Entries count from 0 at the first key that has a field. With a first key of 9 and a count of
    // 8, key 12 is entry 3, while key 17 would be entry 8 and gets an empty text.
    const int entry = int(number) - m_keyFieldKeys->GetFirst();
    if (entry < 0 || entry >= m_keyFieldKeys->GetCount())
        return {};
    const DKeyField::TextField* upper = m_keyField->GetUpper(entry);
    const DKeyField::TextField* lower = m_keyField->GetLower(entry);
    if (!upper || !lower)
        return {};
    std::string text = upper->GetText();
    text.append(" ").append(lower->GetText());
    return OemToAnsi(text);
}

void CDiaFKey::FillChoices()
{
    const QSignalBlocker blockEvent(m_event);
    FillChoiceList(m_key.m_ioEventType, *m_event);
    m_other->clear();
    for (const EnumEntry& entry : m_key.m_type.GetEnumArray())
        if (!HasOwnRadio(entry.value) && m_key.m_type.IsChoiceAvailable(entry.value))
            m_other->addItem(ToQt(LoadResString(entry.displayStringId)), entry.value);
    m_blockNumber->clear();
    m_blockName->clear();
    if (const DBlockContainer* blocks = GetBlockContainer()) {
        for (const auto& child : blocks->Children()) {
            auto* block = dynamic_cast<DBlock*>(child.get());
            if (!block)
                continue;
            // Every block gets into the number list but only named blocks into the name list, so
            // positions in the two lists do not correspond. The name entry therefore carries its
            // block's number as data.
            m_blockNumber->addItem(QString::number(block->GetNumber()));
            if (const std::string& name = block->GetNameField().GetText(); !name.empty())
                m_blockName->addItem(ToQt(OemToControlText(m_blockName, name)), block->GetNumber());
        }
    }
    FillMacros();
    if (m_key.m_securityLevel.IsAvailable())
        if (const DPassword* passwords = GetPasswordObject())
            FillSecurityLevelCombos(*passwords, *m_securityLevel, *m_securityName);
}

// The macros by name (capitals compared), each entry holding its macro's number: names may repeat.
void CDiaFKey::FillMacros()
{
    m_macro->clear();
    const DMacrosContainer* macros = GetMacrosContainer();
    if (!macros)
        return;
    std::vector<const DMacroEventContainer*> sorted;
    for (const auto& child : macros->Children())
        sorted.push_back(static_cast<const DMacroEventContainer*>(child.get()));
    // The stable sort keeps macros whose names compare equal in the order of their container.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return AnsiToUpper(a->m_name.GetString()) < AnsiToUpper(b->m_name.GetString());
    });
    for (const DMacroEventContainer* macro : sorted)
        m_macro->addItem(ToQt(OemToAnsi(macro->m_name.GetString())), macro->m_no.GetValue());
    // Leaves nothing chosen, because filling an empty combo box selects its first entry. Callers
    // pick the macro they want by its number.
    m_macro->setCurrentIndex(-1);
}

// Block keys use the key adapter directly, keyboard keys the one inside the terminal's keyboard
// rules. Null is possible when the terminal has no such rules, and Validate then accepts the key.
TKeyRules* CDiaFKey::KeyRules() const
{
    if (!m_keyboard)
        return DKey::GetKeyAdapter();
    const Terminal* terminal = GetCurrentTerminal();
    auto* keyboard = terminal ? dynamic_cast<TKeyboardRules*>(terminal->GetAdapter(AdapterKind::Jkey)) : nullptr;
    return keyboard ? &keyboard->GetKeyAdapter() : nullptr;
}

// Null when no radio is checked; ReadControls treats that like "Other function".
QRadioButton* CDiaFKey::CheckedRadio() const
{
    for (QRadioButton* radio : m_radios)
        if (radio->isChecked())
            return radio;
    return nullptr;
}

void CDiaFKey::ShowKey()
{
    // An exclusive button group does not let its checked button be unchecked, so exclusivity is
    // lifted while all of them are cleared.
    m_radios[0]->group()->setExclusive(false);
    for (QRadioButton* radio : m_radios)
        radio->setChecked(false);
    m_radios[0]->group()->setExclusive(true);
    const std::uint32_t type = m_key.m_type.GetValue();
    // A type found nowhere in the table belongs to "Other function", which is therefore the
    // starting value.
    int checked = kRadioOther;
    for (int i = 0; i < kRadioCount; ++i)
        if (kRadios[i].type == type)
            checked = i;
    m_radios[checked]->setChecked(true);
    switch (checked) {
    case kRadioIO: {
        m_binder.UpdateData(false);
        const QSignalBlocker blocker(m_event);
        m_event->setCurrentIndex(m_event->findText(ToQt(m_key.m_ioEventType.GetText()), Qt::MatchExactly));
        m_eventValue->setText(HasEventValue(m_key.m_ioEventType.GetValue()) ? ToQt(m_key.m_eventValue.GetText())
                                                                              : QString());
        break;
    }
    case kRadioIncrement:
    case kRadioDecrement:
    case kRadioSet: m_valueEdits[kRadios[checked].valueEdit]->setValue(int(m_key.m_value.GetValue())); break;
    case kRadioJump: m_blockNumber->setEditText(ToQt(m_key.m_blockNo.GetText())); break;
    // A macro number that no longer exists is not found, which leaves the combo without a choice;
    // Validate then refuses the key.
    case kRadioMacro: m_macro->setCurrentIndex(m_macro->findData(m_key.m_value.GetValue())); break;
    default: m_other->setCurrentIndex(m_other->findText(ToQt(m_key.m_type.GetText()), Qt::MatchExactly)); break;
    }
    // One index serves both combos, as they list the levels in the same order. A text that is not
    // found clears both.
    const int level = m_securityLevel->findText(ToQt(m_key.m_securityLevel.GetText()), Qt::MatchExactly);
    m_securityLevel->setCurrentIndex(level);
    m_securityName->setCurrentIndex(level);
}

std::uint32_t CDiaFKey::ChosenEvent() const
{
    const EnumArray events = m_key.m_ioEventType.GetEnumArray();
    // The item data is a position in the enum array, not the event's value, hence the lookup and
    // the range check. Without a choice the result is 0.
    const int choice = m_event->currentIndex() >= 0 ? m_event->currentData().toInt() : -1;
    return choice >= 0 && choice < int(events.size()) ? events[std::size_t(choice)].value : 0;
}

// Builds the key from a fresh one, so only the fields of the checked function and the security
// level are filled and remains of another function cannot survive. The result is copied at the
// very end because key may be m_key itself, whose I/O field the binder uses on the way.
void CDiaFKey::ReadControls(DKey& key)
{
    DKey fresh;
    const int row = m_list->GetSingleSelection();
    // Without a single selected row the key gets number 1, the same number OnSelectionChanged
    // gives its placeholder key.
    fresh.SetNumber(row >= 0 ? m_list->GetItemData(row) : 1);
    const QRadioButton* checked = CheckedRadio();
    const auto radio = std::find(std::begin(m_radios), std::end(m_radios), checked) - std::begin(m_radios);
    switch (checked ? int(radio) : kRadioOther) {
    case kRadioIO:
        fresh.m_type.SetValue(kKeyFunctionIO);
        // The binder writes into m_key even when another key is being read, so the address is
        // copied over from there.
        m_binder.UpdateData(true);
        fresh.m_io.CopyFrom(m_key.m_io);
        if (m_event->currentIndex() >= 0)
            fresh.m_ioEventType.SetText(FromQt(m_event->currentText()));
        fresh.SetEventValueText(FromQt(m_eventValue->text()));
        break;
    case kRadioIncrement:
    case kRadioDecrement:
    case kRadioSet:
        fresh.m_type.SetValue(kRadios[radio].type);
        fresh.m_value.SetText(FromQt(m_valueEdits[kRadios[radio].valueEdit]->cleanText()));
        break;
    case kRadioMomentary:
        fresh.m_type.SetValue(kMomentary);
        fresh.m_value.SetText("");
        break;
    case kRadioJump:
        fresh.m_type.SetValue(kKeyFunctionBlockJump);
        fresh.m_blockNo.SetText(FromQt(m_blockNumber->currentText().trimmed()));
        break;
    case kRadioMacro:
        fresh.m_type.SetValue(kKeyFunctionMacro);
        if (m_macro->currentIndex() >= 0)
            fresh.m_value.SetValue(m_macro->currentData().toUInt());
        break;
    default:
        // An empty choice becomes the first function in the list. If the list has no entries, the
        // type stays that of a default key.
        if (m_other->currentIndex() < 0)
            m_other->setCurrentIndex(0);
        if (m_other->currentIndex() >= 0)
            fresh.m_type.SetValue(m_other->currentData().toUInt());
        break;
    }
    if (m_securityLevel->currentIndex() >= 0)
        fresh.m_securityLevel.SetText(FromQt(m_securityLevel->currentText()));
    key.CopyFrom(fresh);
}

// Brings the controls in line with the selection, the available functions and the checked radio.
// Controls of functions that are not chosen are emptied as well as disabled, so a later
// ReadControls finds no leftovers in them. It reads the radios, so they must be set first.
void CDiaFKey::UpdateEnabling()
{
    const bool one = m_list->GetSingleSelection() >= 0;
    m_keyFieldButton->setEnabled(ShowsKeyFieldColumn());
    for (int i = 0; i < kRadioCount; ++i)
        m_radios[i]->setEnabled(one && m_available[i]);
    auto chosen = [&](int radio) { return one && m_available[radio] && m_radios[radio]->isChecked(); };

    const bool io = chosen(kRadioIO);
    m_binder.EnableControls(io);
    if (!io) {
        m_address->clear();
        m_ioName->clear();
        m_index->setCurrentIndex(-1);
        m_dataType->setCurrentIndex(-1);
    }
    const bool events = io && m_key.m_ioEventType.IsAvailable();
    m_eventLabel->setEnabled(events);
    m_event->setEnabled(events);
    if (!events) {
        const QSignalBlocker blocker(m_event);
        // With no usable event the list shows "Momentary", or its first entry if that text is not
        // in the list.
        m_event->setCurrentIndex(std::max(0, m_event->findText(QStringLiteral("Momentary"), Qt::MatchExactly)));
    }
    // Read after the reset above, so that label and value field follow the event now shown.
    const std::uint32_t event = ChosenEvent();
    m_eventValueLabel->setText(event == kEventGrouped ? QStringLiteral("Group No.")
                               : HasEventValue(event) ? QStringLiteral("Value")
                                                      : QString());
    m_eventValueLabel->setEnabled(events && HasEventValue(event));
    m_eventValue->setEnabled(events && HasEventValue(event));

    for (int radio : {kRadioIncrement, kRadioDecrement, kRadioSet}) {
        QSpinBox* edit = m_valueEdits[kRadios[radio].valueEdit];
        const bool on = chosen(radio) && m_key.m_value.IsAvailable();
        edit->setEnabled(on);
        if (!on)
            edit->clear();
    }
    m_digitalLabels[0]->setEnabled(one && m_available[kRadioIncrement]);
    m_digitalLabels[1]->setEnabled(one && m_available[kRadioDecrement]);

    const bool jump = chosen(kRadioJump);
    m_blockNumber->setEnabled(jump);
    m_blockName->setEnabled(jump);
    if (!jump) {
        // Clearing the number would otherwise run OnBlockNumberChanged; the name is cleared
        // explicitly instead.
        const QSignalBlocker numbers(m_blockNumber);
        m_blockNumber->setCurrentIndex(-1);
        m_blockNumber->clearEditText();
        m_blockName->setCurrentIndex(-1);
    }
    const bool other = one && m_radios[kRadioOther]->isChecked();
    m_other->setEnabled(other);
    if (!other)
        m_other->setCurrentIndex(-1);
    const bool macro = m_radios[kRadioMacro]->isChecked();
    m_macro->setEnabled(macro);
    m_editMacros->setEnabled(macro);
    if (!(one && macro))
        m_macro->setCurrentIndex(-1);

    const bool security = one && m_key.m_securityLevel.IsAvailable();
    m_securityLabel->setEnabled(security);
    m_securityLevel->setEnabled(security);
    m_securityName->setEnabled(security);
    if (!security) {
        m_securityLevel->setCurrentIndex(-1);
        m_securityName->setCurrentIndex(-1);
    }
    m_update->setEnabled(one);
    m_clear->setEnabled(one);
    // A keyboard's key is offered its strip without asking the picture first, as the keyboard's
    // picture may be drawn by a painter of another model.
    m_textStrip->setEnabled(m_keyboard ? one : SelectedStrip() != nullptr);
}

// The strip of the selected key on the picture of the keys.
const TermObject* CDiaFKey::SelectedStrip() const
{
    const int row = m_list->GetSingleSelection();
    const TerminalPainter* painter = ItemsPicture(m_keyboard);
    return painter && row >= 0 ? painter->FindStripOfKey(int(m_list->GetItemData(row))) : nullptr;
}

// Called once the clicked radio is already checked, so ReadControls picks up the new function. The
// first UpdateEnabling blanks the controls of the old function, then the new one gets its starting
// value, and the second pass adjusts whatever depends on that value, such as the label of the
// event value.
void CDiaFKey::OnFunctionChosen(const FunctionRadio& radio)
{
    ReadControls(m_key);
    UpdateEnabling();
    SetModified(true);
    if (radio.valueEdit >= 0) {
        m_valueEdits[radio.valueEdit]->setValue(int(m_key.m_value.GetValue()));
    } else if (radio.id == kIdIO) {
        m_eventValue->setText(ToQt(m_key.m_eventValue.GetText()));
        const QSignalBlocker blocker(m_event);
        if (m_event->currentIndex() < 0)
            m_event->setCurrentIndex(0);
        m_binder.UpdateData(false);
    } else if (radio.id == kIdJump) {
        m_blockNumber->setEditText(ToQt(m_key.m_blockNo.GetText()));
    } else if (radio.id == kIdOther && m_other->currentIndex() < 0) {
        // Functions chosen from a list start with the first entry, so that a choice is always
        // visible if there is one to make.
        m_other->setCurrentIndex(0);
    } else if (radio.id == kIdMacro && m_macro->currentIndex() < 0) {
        m_macro->setCurrentIndex(0);
    }
    UpdateEnabling();
}

void CDiaFKey::OnBlockNameChosen()
{
    if (m_blockName->currentIndex() < 0)
        return;
    // The number's change handler would search the name list again and could pick another entry
    // with the same number, so it is kept quiet.
    const QSignalBlocker blocker(m_blockNumber);
    m_blockNumber->setEditText(QString::number(m_blockName->currentData().toUInt()));
}

void CDiaFKey::OnBlockNumberChanged()
{
    bool ok = false;
    const uint number = m_blockNumber->currentText().trimmed().toUInt(&ok);
    // Selects the name that belongs to the typed number. Text such as "12a", an empty field or a
    // block without a name leaves no name selected.
    m_blockName->setCurrentIndex(ok ? m_blockName->findData(number) : -1);
}

void CDiaFKey::SelectRow(int row)
{
    m_list->SelectItem(row);
    m_list->EnsureVisible(row);
    // Called directly because the list's signal is connected for changes made by the user; a
    // nested call is stopped by m_inSelection.
    OnSelectionChanged();
}

void CDiaFKey::OnSelectionChanged()
{
    // Keeps a selection signal that arrives while a key is being loaded from starting a second
    // load.
    if (m_inSelection)
        return;
    m_inSelection = true;
    const int row = m_list->GetSingleSelection();
    if (row >= 0 && m_keys) {
        m_keys->GetKey(m_list->GetItemData(row), m_key);
    } else {
        // With no row or several rows selected, a default key takes the place of the last one, so
        // the controls do not show values of a key that is no longer selected.
        m_key.CopyFrom(DKey());
        m_key.SetNumber(1);
    }
    ShowKey();
    m_loadedRow = row;
    UpdateEnabling();
    // Filling the controls is not an edit, so the flag is reset after all of them have been set.
    SetModified(false);
    if (row >= 0)
        FocusFunctionControl();
    m_inSelection = false;
}

void CDiaFKey::FocusFunctionControl()
{
    switch (m_key.m_type.GetValue()) {
    case kKeyFunctionIO: m_address->setFocus(); break;
    case kKeyFunctionIncrement: m_valueEdits[0]->setFocus(); break;
    case kKeyFunctionDecrement: m_valueEdits[1]->setFocus(); break;
    case kKeyFunctionSet: m_valueEdits[2]->setFocus(); break;
    case kKeyFunctionBlockJump: m_blockNumber->setFocus(); break;
    default: m_other->setFocus(); break;
    }
}

// The key adapter's check of the key the controls describe; the macro of a macro key must exist.
bool CDiaFKey::Validate()
{
    // The check works on m_key, so the controls have to be read first. The macro test comes before
    // the rules, because a macro key without a chosen entry has no macro number to check.
    ReadControls(m_key);
    if (m_key.m_type.GetValue() == kKeyFunctionMacro && m_macro->currentIndex() < 0) {
        SetPendingMessage(MissingMacroMessage(FromQt(m_macro->currentText())));
        return false;
    }
    TKeyRules* rules = KeyRules();
    DDataField* failing = nullptr;
    return rules ? GetValidationText(rules->ValidateKey(m_key, failing)) : true;
}

void CDiaFKey::StoreData()
{
    // Takes the entries into m_key only; the container is not written until Update calls SetKey.
    ReadControls(m_key);
}

// Stores the key shown, provided one row is selected and ApplyChanges accepts the entries.
// Afterwards the next row is selected, so keys can be filled one after the other.
void CDiaFKey::Update()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0 || !m_keys || !ApplyChanges())
        return;
    const std::uint32_t number = m_list->GetItemData(row);
    DKey fresh;
    ReadControls(fresh);
    // The old key is copied because SetKey may replace or drop the stored object, and the removal
    // hint below still needs its content.
    std::unique_ptr<DKey> before;
    if (const DKey* stored = m_keys->FindKey(number)) {
        before = std::make_unique<DKey>();
        before->CopyFrom(*stored);
    }
    m_keys->SetKey(number, fresh);
    // Looked up again since storing a key may leave nothing under its number. Old and new present
    // means changed, only new means added, only old means removed.
    DKey* now = m_keys->FindKey(number);
    if (now && now->m_type.GetValue() == kKeyFunctionIO &&
        (Host().HasViewOfKind(kViewProjectTest) || Host().HasViewOfKind(kViewIOXReference)))
        Announce(kHintObjectChanged, now);
    if (now)
        Announce(before ? kHintFunctionKeyChanged : kHintFunctionKeyAdded, now);
    else if (before)
        Announce(kHintFunctionKeyRemoved, before.get());
    FillRow(row, number);
    SetModified(false);
    // Wraps around at the end: with 8 keys, row 7 is followed by row 0.
    SelectRow(row + 1 < m_count ? row + 1 : 0);
    MarkStored();
    m_update->setDefault(true);
}

void CDiaFKey::Clear()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0 || !m_keys)
        return;
    if (!ConfirmClear("Selected function key will be deleted. Proceed?"))
        return;
    const std::uint32_t number = m_list->GetItemData(row);
    if (DKey* stored = m_keys->FindKey(number)) {
        // Sent while the key is still in the container, so the test and cross-reference views can
        // still find it.
        if (stored->m_type.GetValue() == kKeyFunctionIO &&
            (Host().HasViewOfKind(kViewProjectTest) || Host().HasViewOfKind(kViewIOXReference)))
            Announce(kHintObjectRemoving, stored);
        // The stored key is gone after RemoveByNumber, so the hint carries a copy. It lives just
        // until the end of this block; a view must not keep the pointer.
        DKey copy;
        copy.CopyFrom(*stored);
        m_keys->RemoveByNumber(number);
        Announce(kHintFunctionKeyRemoved, &copy);
    }
    // Reading the key again after its removal empties the row's texts but keeps its number.
    FillRow(row, number);
    SetModified(false);
    SelectRow(row + 1 < m_count ? row + 1 : 0);
    MarkStored();
}

// Views show the document's own keys, so changes to a working copy are not reported to them.
void CDiaFKey::Announce(int hint, DBase* object) const
{
    if (!EditsWorkingCopy())
        Host().UpdateActiveDocumentViews(nullptr, hint, object);
}

void CDiaFKey::MarkStored()
{
    // Set for a working copy too, whereas the document is marked only when its own keys were
    // edited.
    m_changedKeys = true;
    if (!EditsWorkingCopy())
        Host().SetActiveDocumentModified(true);
}

void CDiaFKey::EditTextStrip()
{
    const TermObject* strip = SelectedStrip();
    // Needed although the button is enabled by UpdateEnabling: for a keyboard it is offered
    // without looking for the strip.
    if (!strip)
        return;
    CDiaTextStrip dialog(strip->id, m_keyboard, ItemsPicture(m_keyboard), this);
    if (dialog.exec() == QDialog::Accepted)
        Host().UpdateActiveDocumentViews(nullptr, kHintTextStripsChanged, nullptr);
}

void CDiaFKey::EditKeyField()
{
    if (!ShowsKeyFieldColumn())
        return;
    const int row = m_list->GetSingleSelection();
    // Opens at the selected key, or with -1 when there is no single selection. The working copy
    // setting is passed on so that both dialogs treat the document alike.
    DiaKeyField dialog(*m_keyField, row >= 0 ? int(m_list->GetItemData(row)) : -1, this);
    dialog.SetEditsWorkingCopy(EditsWorkingCopy());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_list->setUpdatesEnabled(false);
    // Only this column depends on the key field, so the other texts stay as they are.
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        m_list->SetItemText(i, kKeyFieldColumn, KeyFieldText(m_list->GetItemData(i)));
    m_list->setUpdatesEnabled(true);
}

void CDiaFKey::EditMacros()
{
    // Remembered by number, because the list is rebuilt and a macro may have been renamed or moved
    // within it. If it was deleted, the first macro is chosen.
    const std::uint32_t chosen = m_macro->currentIndex() >= 0 ? m_macro->currentData().toUInt() : 0;
    if (!RunMacroDialog(this))
        return;
    FillMacros();
    m_macro->setCurrentIndex(std::max(0, m_macro->findData(chosen)));
}

// Reached from the Exit button as well as from Escape. The dialog stays open if the user does not
// want to lose unsaved changes.
void CDiaFKey::reject()
{
    if (ConfirmDiscard(*this))
        CDiaGeneral::reject();
}

void CDiaFKey::done(int result)
{
    // Makes sure that the placement is saved and the block announced once, even if done is called
    // again while closing.
    if (!m_closing) {
        m_closing = true;
        SavePlacement();
        if (m_block)
            Host().UpdateActiveDocumentViews(nullptr, kHintBlockChanged, m_block);
    }
    CDiaGeneral::done(result);
}

// The text holds top, left, bottom and right: "100,200,500,900" gives position 200,100 with width
// 700 and height 400. An incomplete text or an empty area leaves the default placement.
void CDiaFKey::RestorePlacement()
{
    const std::string text = Profile::GetString(kPositionSection, kPlacementKey);
    long top = 0;
    long left = 0;
    long bottom = 0;
    long right = 0;
    if (std::sscanf(text.c_str(), "%ld,%ld,%ld,%ld", &top, &left, &bottom, &right) == 4 && right > left &&
        bottom > top)
        setGeometry(int(left), int(top), int(right - left), int(bottom - top));
}

void CDiaFKey::SavePlacement()
{
    const QRect frame = geometry();
    char text[96];
    // Bottom and right are computed from the size because QRect's own bottom() and right() are one
    // less; with those the window would shrink by a pixel each time it is opened.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", frame.top(), frame.left(), frame.top() + frame.height(),
                  frame.left() + frame.width());
    Profile::WriteString(kPositionSection, kPlacementKey, text);
    Profile::WriteString(kPositionSection, kColumnsKey, m_list->GetLayoutText());
}

// initialKey is a key number, not a row. The dialog's result is not needed, since each Update or
// Clear has already written its key.
void RunFunctionKeyDialog(DBlock* block, DJkey* keyboard, int initialKey, QWidget* parent)
{
    CDiaFKey dialog(block, keyboard, initialKey, parent);
    dialog.exec();
}
