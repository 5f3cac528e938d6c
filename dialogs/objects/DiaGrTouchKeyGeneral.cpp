/*
 * Lets the user pick the one action of a touch key and edits that action's fields in the sheet's
 * working copy. The four action radios are the state the rest follows: a click runs the handler of
 * that action, which calls UpdateActionControls to empty and disable the other actions' controls
 * and then fills its own. OnPostInit does the same from the stored type when the page is first
 * shown. Block numbers and event values reach the key while the user edits; the type waits for
 * OnLeave, which OnKillActive runs before it transfers the enabled bindings.
 */
#include "dialogs/objects/DiaGrTouchKeyGeneral.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaGrTouchKeySymbol.h"
#include "dialogs/objects/DiaGrTouchKeyText.h"
#include "dialogs/objects/MacroEditing.h"
#include "dialogs/objects/NumberNameChooser.h"
#include "dialogs/objects/PageRows.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrTouchKey.h"
#include "model/DMacrosContainer.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>

namespace {

constexpr unsigned kStringGroupNo = 35200;
constexpr unsigned kStringValue = 35201;

// Event codes of the value edit's data type: a group number is unsigned.
constexpr std::uint32_t kGroupDataType = 64;
// First of the analog events; UpdateActionControls tries the values from here up to
// kEventDecAnalog.
constexpr std::uint32_t kEventSetAnalog = 6;

// The order gives the index GetPageBinding takes. kBindings is the count, so a new binding goes
// before it and needs a case in that switch.
enum Binding : int { kBindEvent, kBindBlockNo, kBindType, kBindFace, kBindColor, kBindOffset, kBindGain, kBindings };

// Button faces: radio index 0, 1, 2 is value 1, 2, 3.
int FaceValue(int index)
{
    return index + 1;
}

int FaceIndex(int value)
{
    // The inverse of FaceValue: 2 gives index 1, while 0 or 4 gives -1, which is no radio's index.
    return value >= 1 && value <= 3 ? value - 1 : -1;
}

// The display text of a value of an enumeration; empty when no entry has it.
std::string ChoiceText(const DEnumerated& field, std::uint32_t value)
{
    // The first entry with the value wins. Callers compare the result with the text on show in the
    // event combo, so both have to come from DisplayText.
    for (const EnumEntry& entry : field.GetEnumArray())
        if (entry.value == value)
            return DEnumerated::DisplayText(entry);
    return {};
}

// A whole decimal number; none for an empty or other text.
std::optional<std::uint32_t> DecimalOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The digit test refuses a sign, which toUInt alone would accept in "+5". toUInt then clears
    // ok on overflow, so " 12 " gives 12 and "4294967296" gives none.
    bool ok = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    const std::uint32_t number = ok ? trimmed.toUInt(&ok) : 0;
    return ok ? std::optional<std::uint32_t>(number) : std::nullopt;
}

// Checks or clears a radio of an exclusive set without the others taking the check.
void SetRadio(QRadioButton* radio, bool checked)
{
    // Qt does not let the checked radio of an auto-exclusive set be unchecked, so the exclusion is
    // lifted for the change. The siblings keep their state meanwhile, and the caller must see to
    // it that only one ends up checked.
    radio->setAutoExclusive(false);
    radio->setChecked(checked);
    radio->setAutoExclusive(true);
}

GraphicSheetPage* MakeGeneral(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrTouchKeyGeneral(sheet, captionId);
}

} // namespace

DiaGrTouchKeyGeneral::DiaGrTouchKeyGeneral(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId), m_binder(std::make_unique<IOFieldBinder>())
{
}

// Defined here, where IOFieldBinder is a complete type, as the unique_ptr needs for deleting it.
DiaGrTouchKeyGeneral::~DiaGrTouchKeyGeneral() = default;

void DiaGrTouchKeyGeneral::Register()
{
    SetGraphicPageFactory("DiaGrTouchKeyGeneral", &MakeGeneral);
    SetGraphicPageFactory("DiaGrTouchKeyText", &DiaGrTouchKeyText::Make);
    SetGraphicPageFactory("DiaGrTouchKeySymbol", &DiaGrTouchKeySymbol::Make);
}

DGrTouchKey& DiaGrTouchKeyGeneral::Key() const
{
    // The cast throws std::bad_cast if the sheet's object is not a touch key. The reference is
    // fetched anew on each call and not kept in the page.
    return dynamic_cast<DGrTouchKey&>(Sheet().GetWorkingCopy());
}

void DiaGrTouchKeyGeneral::BuildControls(DialogBuilder&)
{
    QGridLayout& grid = PageGrid(*this);
    const auto radio = [this](int id, const char* caption) {
        auto* made = DialogBuilder::Make<QRadioButton>(*this, id);
        made->setText(ToQt(caption));
        return made;
    };
    const auto label = [this](int id, const char* caption) {
        auto* made = DialogBuilder::Make<QLabel>(*this, id);
        made->setText(ToQt(caption));
        return made;
    };

    m_ioRadio = radio(1026, "&I/O:");
    m_address = DialogBuilder::Make<CIOEdit>(*this, 338);
    m_browse = DialogBuilder::Make<CIOButton>(*this, 339);
    m_browse->setText(QStringLiteral("I/O"));
    m_indexRegister = DialogBuilder::Make<QComboBox>(*this, 334);
    m_dataType = DialogBuilder::Make<QComboBox>(*this, 335);
    m_signalName = DialogBuilder::Make<QLineEdit>(*this, 1034);
    m_signalName->setReadOnly(true);
    grid.addWidget(m_ioRadio, 0, 0);
    grid.addWidget(m_address, 0, 1);
    grid.addWidget(m_browse, 0, 2);
    grid.addWidget(m_indexRegister, 0, 3);
    grid.addWidget(m_dataType, 0, 4);
    grid.addWidget(m_signalName, 0, 5);

    m_eventLabel = label(551, "&Event:");
    m_events = DialogBuilder::Make<QComboBox>(*this, 565);
    m_eventLabel->setBuddy(m_events);
    m_valueLabel = label(336, "&Value:");
    m_value = DialogBuilder::Make<QLineEdit>(*this, 531);
    m_valueLabel->setBuddy(m_value);
    grid.addWidget(m_eventLabel, 1, 0);
    grid.addWidget(m_events, 1, 1, 1, 2);
    grid.addWidget(m_valueLabel, 1, 3);
    grid.addWidget(m_value, 1, 4, 1, 2);

    m_jumpRadio = radio(1027, "&Jump to block:");
    m_blockNumbers = DialogBuilder::Make<QComboBox>(*this, 564);
    // Editable, so that a number can also be typed; lineEdit() would be null otherwise and the
    // connection to it below would fail.
    m_blockNumbers->setEditable(true);
    m_blockNames = DialogBuilder::Make<CZAVComboBox>(*this, 1005);
    grid.addWidget(m_jumpRadio, 2, 0);
    grid.addWidget(m_blockNumbers, 2, 1, 1, 2);
    grid.addWidget(m_blockNames, 2, 3, 1, 3);
    // Has to be built before the page connects its own handlers further down: Qt calls slots in
    // the order they were connected.
    m_chooser = new NumberNameChooser(*m_blockNumbers, *m_blockNames);

    m_otherRadio = radio(1031, "&Other function:");
    m_functions = DialogBuilder::Make<QComboBox>(*this, 700);
    grid.addWidget(m_otherRadio, 3, 0);
    grid.addWidget(m_functions, 3, 1, 1, 5);

    m_macroRadio = radio(1043, "&Macro");
    m_macros = DialogBuilder::Make<QComboBox>(*this, 701);
    m_editMacros = DialogBuilder::MakeButton(*this, 222, "&Edit macros");
    grid.addWidget(m_macroRadio, 4, 0);
    grid.addWidget(m_macros, 4, 1, 1, 3);
    grid.addWidget(m_editMacros, 4, 4, 1, 2);

    QGridLayout* style = nullptr;
    AddFrame(*this, "Button style", 0, style);
    constexpr int kFaceIds[] = {1008, 1009, 1010};
    constexpr const char* kFaceCaptions[] = {"Circular", "Rectangular", "Invisible"};
    for (int i = 0; i < 3; ++i) {
        // The parent is the frame's widget and not the page. Qt groups auto-exclusive radios by
        // parent, so choosing a face leaves the action radios alone.
        m_faces[i] = DialogBuilder::Make<QRadioButton>(*style->parentWidget(), kFaceIds[i]);
        m_faces[i]->setText(ToQt(kFaceCaptions[i]));
        style->addWidget(m_faces[i], 0, i);
    }
    m_bgColor = new CColorSelectButton(QStringLiteral("BG"), style->parentWidget());
    SetControlId(m_bgColor, 570);
    style->addWidget(m_bgColor, 0, 3);

    QGridLayout* scaling = nullptr;
    m_scaling = AddFrame(*this, "&Engineering units scaling", 0, scaling);
    m_offsetLabel = new QLabel(ToQt("&Offset:"), m_scaling);
    m_offsetEdit = DialogBuilder::Make<QLineEdit>(*m_scaling, 226);
    m_offsetLabel->setBuddy(m_offsetEdit);
    m_gainLabel = new QLabel(ToQt("&Gain:"), m_scaling);
    m_gainEdit = DialogBuilder::Make<QLineEdit>(*m_scaling, 227);
    m_gainLabel->setBuddy(m_gainEdit);
    m_calc = DialogBuilder::MakeButton(*m_scaling, 341, "Calc...");
    scaling->addWidget(m_offsetLabel, 0, 0);
    scaling->addWidget(m_offsetEdit, 0, 1);
    scaling->addWidget(m_gainLabel, 0, 2);
    scaling->addWidget(m_gainEdit, 0, 3);
    scaling->addWidget(m_calc, 0, 4);

    // clicked comes from the user and not from setChecked, so OnPostInit can set the radios
    // without running these handlers.
    connect(m_ioRadio, &QRadioButton::clicked, this, &DiaGrTouchKeyGeneral::OnIOAction);
    connect(m_jumpRadio, &QRadioButton::clicked, this, &DiaGrTouchKeyGeneral::OnJumpAction);
    connect(m_otherRadio, &QRadioButton::clicked, this, &DiaGrTouchKeyGeneral::OnOtherAction);
    connect(m_macroRadio, &QRadioButton::clicked, this, &DiaGrTouchKeyGeneral::OnMacroAction);
    // After the chooser's own handlers, which keep the two block combos in step.
    connect(m_blockNumbers, &QComboBox::activated, this, &DiaGrTouchKeyGeneral::OnBlockNumberSelected);
    // textEdited and activated are not emitted for changes made by code. UpdateActionControls can
    // therefore empty the block combos without writing to the key, and code that sets a number
    // must call OnBlockNumberEdited itself.
    connect(m_blockNumbers->lineEdit(), &QLineEdit::textEdited, this, &DiaGrTouchKeyGeneral::OnBlockNumberEdited);
    connect(m_blockNames, &QComboBox::activated, this, &DiaGrTouchKeyGeneral::OnBlockNameSelected);
    connect(m_events, &QComboBox::activated, this, &DiaGrTouchKeyGeneral::OnEventChanged);
    connect(m_value, &QLineEdit::editingFinished, this, &DiaGrTouchKeyGeneral::StoreEventValue);
    connect(m_editMacros, &QPushButton::clicked, this, &DiaGrTouchKeyGeneral::OnEditMacros);
    connect(m_calc, &QPushButton::clicked, this, &DiaGrTouchKeyGeneral::OnCalc);
}

// Describes one bound control at a time, counted from 0; false past the last one ends the loop in
// OnKillActive. The address, the event's value and the macro have no binding here: the binder,
// StoreEventValue and OnLeave carry them.
bool DiaGrTouchKeyGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    if (index < 0 || index >= kBindings)
        return false;
    // Callers reuse one object for several indexes, so the group controls and choice ids of the
    // previous one must go first.
    binding = ControlBinding();
    DGrTouchKey& key = Key();
    switch (index) {
    case kBindEvent:
        binding.SetField1(key.GetIOEventField());
        binding.SetVariable1(m_event);
        binding.SetControl(m_events);
        binding.AddGroupControl(m_eventLabel);
        break;
    case kBindBlockNo:
        binding.SetField0(key.GetBlockNoField());
        binding.SetVariable1(m_blockNo);
        binding.SetControl(m_blockNumbers);
        binding.AddGroupControl(m_blockNames);
        break;
    case kBindType:
        binding.SetField1(key.GetTypeField());
        binding.SetVariable1(m_function);
        binding.SetControl(m_functions);
        break;
    case kBindFace:
        binding.SetField1(key.GetButtonTypeField());
        binding.SetVariable3(m_face);
        binding.SetControl(m_faces[0]);
        // Radio index to stored value, and back below: "Rectangular" is index 1 and is stored as
        // 2, and a stored 2 gives index 1 again.
        binding.SetValueMap(&FaceValue);
        binding.SetExtraCallback(&FaceIndex);
        for (int id : {1008, 1009, 1010})
            binding.AddChoiceControlId(id);
        break;
    case kBindColor:
        binding.SetFieldOfClass(key.GetBgColorField());
        binding.SetVariable9(m_color);
        binding.SetControl(m_bgColor);
        break;
    case kBindOffset:
        binding.SetField8(key.GetOffsetField());
        binding.SetVariable8(m_offset);
        binding.SetControl(m_offsetEdit);
        binding.AddGroupControl(m_offsetLabel);
        binding.SetInputFilter(&IsNumberChar);
        break;
    case kBindGain:
        binding.SetField8(key.GetGainField());
        binding.SetVariable8(m_gain);
        binding.SetControl(m_gainEdit);
        binding.AddGroupControl(m_gainLabel);
        binding.SetInputFilter(&IsNumberChar);
        break;
    }
    return true;
}

void DiaGrTouchKeyGeneral::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_events, m_event);
    dx.Text(m_blockNumbers, m_blockNo);
    dx.Text(m_functions, m_function);
    dx.Radio({m_faces[0], m_faces[1], m_faces[2]}, m_face);
    DDX_ColorSelectButton(dx, m_bgColor, m_color);
    dx.Text(m_offsetEdit, m_offset);
    dx.Text(m_gainEdit, m_gain);
}

// Fills the lists first, then checks the radio of the stored type and loads that action's
// controls. The lists must come first because the selections are looked up in them by text.
void DiaGrTouchKeyGeneral::OnPostInit()
{
    DGrTouchKey& key = Key();
    const DGrTouchKey::TypeField& type = key.GetTypeField();
    m_functionAvailable = type.IsAvailable();
    m_ioAvailable = type.IsChoiceAvailable(DGrTouchKey::kTypeIO);
    m_jumpAvailable = type.IsChoiceAvailable(DGrTouchKey::kTypeBlockJump);
    m_macroAvailable = type.IsChoiceAvailable(DGrTouchKey::kTypeMacro);
    LimitTexts(this);
    m_binder->Init(nullptr, m_address, m_browse, m_indexRegister, m_dataType, m_signalName, &key.GetIOField());
    FillFunctionList();
    FillEventList();
    SetModified(false);
    m_chooser->LoadBlocks();
    FillMacroList();

    // All four are cleared first, since SetRadio does not uncheck the siblings of the radio it
    // checks.
    for (QRadioButton* radio : {m_ioRadio, m_jumpRadio, m_otherRadio, m_macroRadio})
        SetRadio(radio, false);
    switch (type.GetValue()) {
    case DGrTouchKey::kTypeIO:
        SetRadio(m_ioRadio, true);
        m_binder->UpdateData(false);
        SelectFieldText(*m_events, key.GetIOEventField().GetText());
        ShowEventValue();
        break;
    case DGrTouchKey::kTypeBlockJump:
        SetRadio(m_jumpRadio, true);
        m_blockNumbers->setEditText(ToQt(key.GetBlockNoField().GetText()));
        // setEditText emits no textEdited, so the handler is called by hand to look up the block's
        // name.
        OnBlockNumberEdited();
        break;
    case DGrTouchKey::kTypeMacro:
        // FillMacroList has already selected the key's macro.
        SetRadio(m_macroRadio, true);
        break;
    // A type without a radio of its own counts as a built-in function. One that is not in the
    // function list leaves the combo without a selection.
    default:
        SetRadio(m_otherRadio, true);
        SelectFieldText(*m_functions, type.GetText());
        break;
    }
    // Must come last: it reads the checked radio and the selected event, and it empties the
    // controls of the actions not chosen.
    UpdateActionControls();
}

void DiaGrTouchKeyGeneral::SelectFieldText(QComboBox& combo, const std::string& text) const
{
    // MatchFixedString compares the whole text without regard to case. A text not in the list
    // gives -1, which clears the selection.
    combo.setCurrentIndex(combo.findText(ToQt(text), Qt::MatchFixedString));
}

void DiaGrTouchKeyGeneral::FillFunctionList()
{
    const DGrTouchKey::TypeField& type = Key().GetTypeField();
    m_functions->clear();
    // The actions with controls of their own, and the two no terminal performs, are not functions.
    constexpr std::uint32_t kNotFunctions[] = {DGrTouchKey::kTypeIO, 9, 10, DGrTouchKey::kTypeBlockJump,
                                               DGrTouchKey::kTypeMacro};
    for (const EnumEntry& entry : type.GetEnumArray()) {
        if (std::find(std::begin(kNotFunctions), std::end(kNotFunctions), entry.value) != std::end(kNotFunctions))
            continue;
        // Of the remaining entries only those whose text the field accepts are offered, as OnLeave
        // stores the function by its text.
        const std::string text = DEnumerated::DisplayText(entry);
        if (type.IsValidText(text))
            m_functions->addItem(ToQt(text));
    }
}

void DiaGrTouchKeyGeneral::FillEventList()
{
    const DGrTouchKey::IOEventTypeField& event = Key().GetIOEventField();
    QStringList texts;
    for (const EnumEntry& entry : event.GetEnumArray()) {
        const QString text = ToQt(DEnumerated::DisplayText(entry));
        // Entries whose texts differ only in case appear once, the first of them being kept.
        if (event.IsValidText(FromQt(text)) && !texts.contains(text, Qt::CaseInsensitive))
            texts.append(text);
    }
    // The list is sorted as a sorted combo box sorts.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_events->clear();
    m_events->addItems(texts);
    // Selected by text and only after sorting: a position in the list says nothing about the
    // entry's value in the enumeration.
    SelectFieldText(*m_events, event.GetText());
}

// Runs at the first show and again after the macro editor has been used. The selection is taken
// from the key each time, so the list follows macros that were added, renamed or removed.
void DiaGrTouchKeyGeneral::FillMacroList()
{
    m_macros->clear();
    // The names are in the OEM set; the list shows them in ANSI.
    for (const std::string& name : SortedMacroNames())
        m_macros->addItem(ToQt(OemToAnsi(name)));
    // The key holds the macro's number, and the name is looked up from it. Without a macro
    // container, or with an empty name, nothing is selected.
    const DMacrosContainer* macros = GetMacrosContainer();
    const std::string name = macros ? macros->GetMacroName(Key().GetValueField().GetValue()) : std::string();
    m_macros->setCurrentIndex(name.empty() ? -1 : m_macros->findText(ToQt(OemToAnsi(name)), Qt::MatchFixedString));
}

bool DiaGrTouchKeyGeneral::IsIOOn() const
{
    return m_ioAvailable && m_ioRadio->isChecked();
}

// Brings the controls in line with the checked radio and the event on show; call it after either
// has changed. Emptying a control here does not empty the key's field, from which the action
// handlers can fill it again.
void DiaGrTouchKeyGeneral::UpdateActionControls()
{
    const bool ioOn = IsIOOn();
    m_ioRadio->setEnabled(m_ioAvailable);
    m_binder->EnableControls(ioOn);
    if (!ioOn) {
        m_address->clear();
        m_signalName->clear();
        m_indexRegister->setCurrentIndex(-1);
        m_dataType->setCurrentIndex(-1);
    }

    const DGrTouchKey::IOEventTypeField& field = Key().GetIOEventField();
    const QString event = m_events->currentText();
    // Compares the text on show and not the field's value, so the labels follow what the combo
    // displays.
    const bool grouped = event == ToQt(ChoiceText(field, DGrTouchKey::kEventGrouped));
    bool analog = false;
    for (std::uint32_t value = kEventSetAnalog; value <= DGrTouchKey::kEventDecAnalog; ++value)
        analog = analog || event == ToQt(ChoiceText(field, value));
    // An event that is neither grouped nor analog takes no value: the label is blank, and label
    // and edit are disabled below.
    m_valueLabel->setText(grouped  ? ToQt(LoadResString(kStringGroupNo))
                          : analog ? ToQt(LoadResString(kStringValue))
                                   : QString());
    const bool eventOn = ioOn && field.IsAvailable();
    m_eventLabel->setEnabled(eventOn);
    m_events->setEnabled(eventOn);
    m_valueLabel->setEnabled(eventOn && (grouped || analog));
    m_value->setEnabled(eventOn && (grouped || analog));
    if (!eventOn) {
        // While events are off, the combo rests on the first entry that starts with the text of
        // value 1. If there is none, the selection stays as it is.
        const int momentary = m_events->findText(ToQt(ChoiceText(field, 1)), Qt::MatchStartsWith);
        if (momentary >= 0)
            m_events->setCurrentIndex(momentary);
    }

    const bool jumpOn = m_jumpAvailable && m_jumpRadio->isChecked();
    m_jumpRadio->setEnabled(m_jumpAvailable);
    m_blockNumbers->setEnabled(jumpOn);
    m_blockNames->setEnabled(jumpOn);
    // The key keeps its block number; OnJumpAction puts it back into the combo.
    if (!jumpOn) {
        m_blockNumbers->setCurrentIndex(-1);
        m_blockNames->setCurrentIndex(-1);
    }

    const bool functionOn = m_functionAvailable && m_otherRadio->isChecked();
    m_otherRadio->setEnabled(m_functionAvailable);
    m_functions->setEnabled(functionOn);
    if (!functionOn)
        m_functions->setCurrentIndex(-1);

    // A key that runs a macro keeps its list open on a terminal without macros, to show it.
    const bool macroOn = m_macroRadio->isChecked();
    m_macroRadio->setEnabled(m_macroAvailable);
    m_macros->setEnabled(macroOn);
    // The editor is reached through a registered opener; without one the button stays disabled.
    m_editMacros->setEnabled(macroOn && GetMacroEditorOpener() != nullptr);
    if (!macroOn)
        m_macros->setCurrentIndex(-1);

    // Offset and gain apply to the analog input event only. event was read before the fallback
    // above could change the combo, and the radio test keeps scaling off under the other actions.
    const bool scalingOn = event == ToQt(ChoiceText(field, DGrTouchKey::kEventInputAnalog)) &&
                           Key().GetGainField().IsAvailable() && m_ioRadio->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(m_scaling), static_cast<QWidget*>(m_offsetLabel),
                             static_cast<QWidget*>(m_offsetEdit), static_cast<QWidget*>(m_gainLabel),
                             static_cast<QWidget*>(m_gainEdit), static_cast<QWidget*>(m_calc)})
        control->setEnabled(scalingOn);
}

// Shows the key's value for the events from kEventGrouped to kEventDecAnalog. For other events the
// edit is blank, though the field may still hold a value.
void DiaGrTouchKeyGeneral::ShowEventValue()
{
    const std::uint32_t event = Key().GetIOEventField().GetValue();
    const bool used = event >= DGrTouchKey::kEventGrouped && event <= DGrTouchKey::kEventDecAnalog;
    m_value->setText(used ? ToQt(Key().GetEventValueField().GetText()) : QString());
}

// The controls are updated twice. The first call switches the I/O controls on and empties those of
// the other actions; the second is needed because the event selected in between decides the value
// label and the scaling frame.
void DiaGrTouchKeyGeneral::OnIOAction()
{
    UpdateActionControls();
    m_value->setText(ToQt(Key().GetEventValueField().GetText()));
    m_binder->UpdateData(false);
    SelectFieldText(*m_events, Key().GetIOEventField().GetText());
    // The key's event may not be in the list; then the first one is taken, so that the combo does
    // not stay empty.
    if (m_events->currentIndex() < 0 && m_events->count() > 0)
        m_events->setCurrentIndex(0);
    UpdateActionControls();
}

void DiaGrTouchKeyGeneral::OnJumpAction()
{
    UpdateActionControls();
    // The combo was emptied while another action was chosen, so the number comes back from the
    // key, and the name is found from it.
    m_blockNumbers->setEditText(ToQt(Key().GetBlockNoField().GetText()));
    OnBlockNumberEdited();
}

void DiaGrTouchKeyGeneral::OnOtherAction()
{
    UpdateActionControls();
    SelectFieldText(*m_functions, Key().GetTypeField().GetText());
    // The key keeps its former type until the page is left. If that is still I/O, for example, no
    // function matches and the first in the list is taken.
    if (m_functions->currentIndex() < 0 && m_functions->count() > 0)
        m_functions->setCurrentIndex(0);
}

void DiaGrTouchKeyGeneral::OnMacroAction()
{
    UpdateActionControls();
    // The selection was cleared while another action was chosen, so the first macro is taken; with
    // no macros the list stays without one.
    if (m_macros->currentIndex() < 0 && m_macros->count() > 0)
        m_macros->setCurrentIndex(0);
}

void DiaGrTouchKeyGeneral::OnBlockNumberSelected()
{
    // The chooser has selected the name; the key takes a number that names a block.
    const std::optional<std::uint32_t> number = DecimalOf(m_blockNumbers->currentText());
    DBlockContainer* blocks = GetBlockContainer();
    // A number that names no block leaves the key's field unchanged.
    if (number && blocks && blocks->FindBlock(*number))
        Key().GetBlockNoField().SetValue(*number);
}

void DiaGrTouchKeyGeneral::OnBlockNumberEdited()
{
    m_chooser->NameFromNumber(m_blockNumbers->currentText());
    // Runs at each keystroke and, unlike the selection above, does not ask whether the block
    // exists. Typing "12" stores 1 and then 12; an empty text or "1a" stores 0.
    Key().GetBlockNoField().SetValue(DecimalOf(m_blockNumbers->currentText()).value_or(0));
}

void DiaGrTouchKeyGeneral::OnBlockNameSelected()
{
    // The chooser has put the number of the first block of that name into the number combo.
    if (m_blockNames->currentIndex() < 0)
        return;
    if (const std::optional<std::uint32_t> number = DecimalOf(m_blockNumbers->currentText()))
        Key().GetBlockNoField().SetValue(*number);
}

// The typed value goes into the key first, because ShowEventValue afterwards overwrites the edit
// from the key or blanks it.
void DiaGrTouchKeyGeneral::OnEventChanged()
{
    StoreEventValue();
    UpdateActionControls();
    ShowEventValue();
}

void DiaGrTouchKeyGeneral::StoreEventValue()
{
    // The value and the address belong to the I/O action: another action leaves them as they are.
    if (!IsIOOn())
        return;
    DGrTouchKey& key = Key();
    // The address goes first: the signal's data type, read below, depends on it.
    m_binder->UpdateData(true);
    const std::uint32_t event = key.GetIOEventField().GetValue();
    // A grouped event formats its value as an unsigned group number. The events after it, up to
    // kEventDecAnalog, use the data type of the signal, and the others pass 0.
    const std::uint32_t dataType = event == DGrTouchKey::kEventGrouped ? kGroupDataType
                                 : event > DGrTouchKey::kEventGrouped && event <= DGrTouchKey::kEventDecAnalog
                                     ? key.GetIOField().GetDataType()
                                     : 0;
    key.GetEventValueField().SetText(IONamingDrvInt::FormatDatatypeValue(FromQt(m_value->text()), dataType));
    // Read back from the field, so that the edit shows the value as the key holds it.
    m_value->setText(ToQt(key.GetEventValueField().GetText()));
}

void DiaGrTouchKeyGeneral::OnEditMacros()
{
    const MacroEditorOpener opener = GetMacroEditorOpener();
    // The list is rebuilt only if the opener reports true.
    if (opener && opener(this))
        FillMacroList();
}

void DiaGrTouchKeyGeneral::OnCalc()
{
    // The calculator works on the two edits themselves; their contents reach the key through the
    // offset and gain bindings when the page is left. The value is stored again however the dialog
    // ends.
    CDiaOffsetGainCalc calculator(nullptr, nullptr, m_offsetEdit, m_gainEdit, this);
    calculator.exec();
    StoreEventValue();
}

bool DiaGrTouchKeyGeneral::IsMacroChosen() const
{
    const DMacrosContainer* macros = GetMacrosContainer();
    // Looked up by name and not by list position. The list shows ANSI, so the text goes back to
    // OEM, the set the names are kept in.
    return macros && macros->FindByName(AnsiToOem(FromQt(m_macros->currentText())));
}

// Writes the type and what belongs to the chosen action. OnKillActive calls it before the bindings
// are transferred.
void DiaGrTouchKeyGeneral::OnLeave()
{
    DGrTouchKey& key = Key();
    if (m_ioRadio->isChecked()) {
        key.GetTypeField().SetValue(DGrTouchKey::kTypeIO);
        m_binder->UpdateData(true);
        DBlock::ReformatFieldText(key.GetEventValueField(), FromQt(m_value->text()));
    } else if (m_jumpRadio->isChecked()) {
        // The block number needs no step here: the block handlers have put it into the key
        // already.
        key.GetTypeField().SetValue(DGrTouchKey::kTypeBlockJump);
    } else if (m_macroRadio->isChecked()) {
        // Without a macro of that name the key does not become a macro key: OK and Apply refuse it.
        const DMacrosContainer* macros = GetMacrosContainer();
        const std::string name = AnsiToOem(FromQt(m_macros->currentText()));
        if (const DMacroEventContainer* macro = macros ? macros->FindByName(name) : nullptr) {
            key.GetTypeField().SetValue(DGrTouchKey::kTypeMacro);
            // The number and not the name is stored; FillMacroList finds the name again from it.
            key.GetValueField().SetValue(macro->m_no.GetValue());
        }
    } else {
        // With no function selected, the first in the list becomes the key's action. A text the
        // field does not accept leaves the former type in place.
        if (m_functions->currentText().isEmpty() && m_functions->count() > 0)
            m_functions->setCurrentIndex(0);
        const std::string text = FromQt(m_functions->currentText());
        if (key.GetTypeField().IsValidText(text))
            key.GetTypeField().SetText(text);
    }
}

bool DiaGrTouchKeyGeneral::OnKillActive()
{
    // A page that was never shown has no controls to read, so the base class deals with it.
    if (!IsCreated())
        return GraphicSheetPage::OnKillActive();
    if (!UpdateData(true))
        return false;
    OnLeave();
    // Every enabled binding, changed or not; then the value in the form of the event now chosen.
    ControlBinding binding;
    // Disabled controls are skipped because they may stand empty or on a fallback event while
    // their action is not chosen, and a transfer would write that into the key.
    for (int i = 0; GetPageBinding(i, binding); ++i)
        if (QWidget* control = binding.GetControl(); control && control->isEnabled())
            binding.Transfer(true);
    // Comes after the loop since it reads the event from the key, and the event's binding has only
    // now stored it.
    StoreEventValue();
    return true;
}

bool DiaGrTouchKeyGeneral::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    // Without controls there is nothing the user can have changed here.
    if (!IsCreated())
        return true;
    if (m_macroRadio->isChecked() && !IsMacroChosen()) {
        SetPendingMessage(MissingMacroText(FromQt(m_macros->currentText())));
        result.control = m_macros;
        return false;
    }
    // The address is checked only while the I/O action is on; under another action it is empty on
    // purpose.
    if (IsIOOn() && !m_binder->ValidateEx(true)) {
        result.control = m_address;
        return false;
    }
    return true;
}
