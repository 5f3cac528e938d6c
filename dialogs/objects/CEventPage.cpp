/*
 * Lets the user list, add, change and delete the events in an object's function container. Each
 * list row carries a pointer to its event while the container owns it, so rows and container have
 * to change together. Selecting a single row copies its event through the member strings and
 * m_signal into the controls; Add and Update go the other way through ControlsToEvent and
 * CheckEvent before the container is touched. The action decides whether the signal controls or
 * the macro combo are shown. OnInitDialog fills the page, and Detach cuts it off from the object.
 */
#include "dialogs/objects/CEventPage.h"

#include "core/DFuncContainer.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/objects/MacroEditing.h"
#include "model/DMacrosContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>
#include <functional>

namespace {

constexpr unsigned kStringSignal = 573;
constexpr unsigned kStringMacro = 21166;
// One title for each column, in the order in which FillRow writes them.
constexpr unsigned kColumnTitles[] = {535, 21104, 537, 573, 452};
// Stands for "no macro": MacroNumberOf returns it for unreadable text, and ControlsToEvent
// compares the number it looked up with it.
constexpr std::uint32_t kNoMacro = 0xFFFFFFFF;
constexpr int kEventRole = Qt::UserRole + 7;

enum : int {
    IDC_EVENT_NAME = 1059,
    IDC_CONDITION = 1434,
    IDC_CONDITION_VALUE = 1401,
    IDC_ACTION = 1000,
    IDC_SIGNAL_LABEL = 337,
    IDC_SIGNAL = 338,
    IDC_BROWSE = 339,
    IDC_DATA_TYPE = 335,
    IDC_SIGNAL_NAME = 340,
    IDC_MACROS = 701,
    IDC_EDIT_MACROS = 222,
    IDC_VALUE = 528,
    IDC_UPDATE = 221,
    IDC_ADD = 744,
    IDC_DELETE = 223,
    IDC_LIST = 1399,
};

// A run-macro event keeps its macro number as decimal text in m_parameter2. from_chars leaves
// number alone when the text is empty, does not start with a digit or overflows 32 bits, so
// kNoMacro comes back then; the text "12" gives 12.
std::uint32_t MacroNumberOf(const DEvent& event)
{
    const std::string& text = event.m_parameter2.GetString();
    std::uint32_t number = kNoMacro;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string MacroName(std::uint32_t number)
{
    DMacrosContainer* macros = GetMacrosContainer();
    return macros ? macros->GetMacroName(number) : std::string();
}

// Fills a combo from a keyword table of the event.
void FillChoices(QComboBox& combo, bool (*choice)(int, std::string&))
{
    combo.clear();
    std::string text;
    // The table has no count: choice returns false at the first index past its end.
    for (int index = 0; choice(index, text); ++index)
        combo.addItem(ToQt(text));
}

} // namespace

CEventPage::CEventPage(DBase& object, QWidget* parent) : CTabCtrlDialogGeneral(560, parent), m_object(&object)
{
    Build();
}

CEventPage::~CEventPage() = default;

void CEventPage::Build()
{
    auto* grid = new QGridLayout(this);
    const auto caption = [&](const char* text, QWidget* buddy, int row, int column) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(buddy);
        grid->addWidget(label, row, column);
        return label;
    };
    m_eventCombo = DialogBuilder::Make<QComboBox>(*this, IDC_EVENT_NAME);
    m_eventCombo->setEditable(true);
    caption("&Event name:", m_eventCombo, 0, 0);
    grid->addWidget(m_eventCombo, 0, 1);
    m_conditionCombo = DialogBuilder::Make<QComboBox>(*this, IDC_CONDITION);
    m_conditionCombo->setEditable(true);
    m_conditionEdit = DialogBuilder::Make<QLineEdit>(*this, IDC_CONDITION_VALUE);
    caption("&Condition:", m_conditionCombo, 1, 0);
    grid->addWidget(m_conditionCombo, 1, 1);
    grid->addWidget(m_conditionEdit, 1, 2);
    m_actionCombo = DialogBuilder::Make<QComboBox>(*this, IDC_ACTION);
    m_actionCombo->setEditable(true);
    caption("A&ction:", m_actionCombo, 2, 0);
    grid->addWidget(m_actionCombo, 2, 1);

    m_signalControls = SignalControls::Create(
        *this, "&Signal:", {IDC_SIGNAL_LABEL, IDC_SIGNAL, IDC_BROWSE, 0, IDC_DATA_TYPE, IDC_SIGNAL_NAME}, true);
    m_macros = DialogBuilder::Make<QComboBox>(*this, IDC_MACROS);
    m_editMacros = DialogBuilder::MakeButton(*this, IDC_EDIT_MACROS, "&Edit macros");
    m_macros->hide();
    m_editMacros->hide();
    grid->addWidget(m_signalControls.label, 3, 0);
    grid->addWidget(m_signalControls.address, 3, 1);
    grid->addWidget(m_signalControls.browse, 3, 2);
    // The macro combo and its button share the grid cells of the address and browse controls;
    // UpdateControls shows one pair at a time.
    grid->addWidget(m_macros, 3, 1);
    grid->addWidget(m_editMacros, 3, 2);
    grid->addWidget(m_signalControls.dataType, 4, 1);
    grid->addWidget(m_signalControls.name, 4, 2);
    m_valueEdit = DialogBuilder::Make<QLineEdit>(*this, IDC_VALUE);
    m_valueLabel = caption("&Value:", m_valueEdit, 5, 0);
    grid->addWidget(m_valueEdit, 5, 1);

    auto* buttons = new QHBoxLayout;
    m_update = DialogBuilder::MakeButton(*this, IDC_UPDATE, "&Update");
    m_add = DialogBuilder::MakeButton(*this, IDC_ADD, "&Add");
    m_add->setDefault(true);
    m_delete = DialogBuilder::MakeButton(*this, IDC_DELETE, "&Delete");
    for (QPushButton* button : {m_update, m_add, m_delete})
        buttons->addWidget(button);
    grid->addLayout(buttons, 6, 0, 1, 3);
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    grid->addWidget(m_list, 7, 0, 1, 3);

    // Connected only after all the controls exist, because the handlers reach for the list, the
    // combos and the buttons.
    connect(m_add, &QPushButton::clicked, this, &CEventPage::OnAdd);
    connect(m_update, &QPushButton::clicked, this, &CEventPage::OnUpdate);
    connect(m_delete, &QPushButton::clicked, this, &CEventPage::OnDelete);
    connect(m_editMacros, &QPushButton::clicked, this, &CEventPage::OnEditMacros);
    connect(m_actionCombo, &QComboBox::currentTextChanged, this, &CEventPage::OnActionChanged);
    // With several rows selected there is no single event to show, so the controls keep their
    // contents and only the buttons follow.
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] {
        if (m_list->GetSingleSelection() >= 0)
            EventToControls();
        UpdateControls();
    });
}

void CEventPage::OnInitDialog()
{
    Fill();
}

void CEventPage::Detach()
{
    // Fill and OnAdd do nothing without m_object, and OnDelete removes nothing without
    // m_container.
    m_object = nullptr;
    m_container = nullptr;
}

DEvent* CEventPage::GetRowEvent(int row) const
{
    // The row holds the event's address as an integer. It is valid only as long as the event stays
    // in the container.
    return reinterpret_cast<DEvent*>(m_list->GetItemValue(row, kEventRole).value<quintptr>());
}

void CEventPage::Fill()
{
    if (!m_object)
        return;
    // The old rows go first, since they hold pointers to events that may no longer be there.
    m_list->DeleteAllItems();
    m_container = m_object->GetFuncContainer();
    const SignalControls& io = m_signalControls;
    // The signal controls work on m_signal, a copy belonging to the page; an event's own m_io
    // changes only through Assign.
    m_binder.Attach(io.label, io.address, io.browse, nullptr, io.dataType, io.name, &m_signal);
    if (m_object->SupportsEvents()) {
        FillChoices(*m_eventCombo, &DEvent::GetEventChoiceText);
        FillChoices(*m_actionCombo, &DEvent::GetActionChoiceText);
        FillChoices(*m_conditionCombo, &DEvent::GetConditionChoiceText);
        // Fill may run again, but the columns are inserted once. A viewport 505 wide gives five
        // columns of 100.
        if (m_list->GetColumnCount() == 0) {
            const int width = (m_list->viewport()->width() - 5) / 5;
            int column = 0;
            for (unsigned title : kColumnTitles)
                m_list->InsertColumn(column++, LoadResString(title), width);
        }
        int row = 0;
        if (m_container)
            for (const auto& child : m_container->Children())
                if (child->GetType() == kTypeEvent) {
                    // Each event is inserted at the row the one before it got, starting at 0, and
                    // pushes the earlier ones down: A, B, C in the container show as C, B, A.
                    row = m_list->InsertItem(row, {});
                    FillRow(row, static_cast<DEvent&>(*child));
                }
    }
    FillMacros();
    UpdateControls();
}

void CEventPage::FillMacros()
{
    m_macros->clear();
    // The names are in the OEM set; the list shows them in ANSI.
    for (const std::string& name : SortedMacroNames())
        m_macros->addItem(ToQt(OemToAnsi(name)));
    m_macros->setCurrentIndex(-1);
    // Refilling lost the choice, so the macro of the selected event is looked up again by name. A
    // number without a name leaves nothing chosen.
    const int row = m_list->GetSingleSelection();
    if (DEvent* event = row >= 0 ? GetRowEvent(row) : nullptr; event && event->IsRunMacro()) {
        const std::string name = MacroName(MacroNumberOf(*event));
        m_macros->setCurrentIndex(name.empty() ? -1 : m_macros->findText(ToQt(OemToAnsi(name)), Qt::MatchExactly));
    }
}

// Goes by the text in the combo and not by the selected event, so the controls switch as soon as
// another action is picked or typed.
bool CEventPage::IsRunMacroText() const
{
    std::string keyword;
    return DEvent::ActionTextToKeyword(FromQt(m_actionCombo->currentText()), keyword) && keyword == "RUNMACRO";
}

void CEventPage::UpdateControls()
{
    const int selected = m_list->GetSelectedCount();
    m_update->setEnabled(selected == 1);
    m_delete->setEnabled(selected >= 1);
    const SignalControls& io = m_signalControls;
    for (QWidget* control : {static_cast<QWidget*>(io.browse), static_cast<QWidget*>(io.name),
                             static_cast<QWidget*>(io.dataType)})
        control->setEnabled(m_ioAction);
    m_editMacros->setEnabled(GetMacroEditorOpener() != nullptr);
    // Without an action there is nothing to choose a layout by, so the controls stay as they are.
    if (m_actionCombo->currentText().isEmpty())
        return;
    const bool macro = IsRunMacroText();
    for (QWidget* control : {static_cast<QWidget*>(io.address), static_cast<QWidget*>(io.browse),
                             static_cast<QWidget*>(io.dataType), static_cast<QWidget*>(io.name),
                             static_cast<QWidget*>(m_valueEdit), static_cast<QWidget*>(m_valueLabel)})
        control->setVisible(!macro);
    m_macros->setVisible(macro);
    m_editMacros->setVisible(macro);
    // The label serves both layouts, so it is not hidden and only changes its text.
    io.label->setText(ToQt(LoadResString(macro ? kStringMacro : kStringSignal)));
}

void CEventPage::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_eventCombo, m_eventName);
    dx.Text(m_actionCombo, m_action);
    dx.Text(m_conditionCombo, m_condition);
    dx.Text(m_conditionEdit, m_conditionValue);
    dx.Text(m_valueEdit, m_value);
}

// This can fail after some fields have already been written. OnAdd and OnUpdate therefore pass an
// event that is not yet in the container.
bool CEventPage::ControlsToEvent(DEvent& event)
{
    if (!UpdateData(true))
        return false;
    std::string keyword;
    // The combos are editable: a text from the choice table becomes its keyword, any other is
    // stored as typed.
    event.m_eventName.SetText(DEvent::EventTextToKeyword(m_eventName, keyword) ? keyword : m_eventName);
    event.m_action.SetText(DEvent::ActionTextToKeyword(m_action, keyword) ? keyword : m_action);
    const std::string condition = DEvent::ConditionTextToKeyword(m_condition, keyword) ? keyword : m_condition;
    // Choice and value are joined without a separator; EventToControls takes them apart again with
    // SplitCondition.
    event.m_conditionValue.SetText(condition + m_conditionValue);
    // Asked once the action and condition are set. The answer decides where the signal goes: into
    // m_io for an I/O event, otherwise as plain text into m_parameter.
    m_ioAction = event.IsIOCondition();
    if (m_ioAction) {
        m_binder.UpdateData(true);
        event.m_io.Assign(m_signal);
    } else {
        event.m_parameter.SetText(FromQt(m_signalControls.address->text()));
    }
    if (event.IsRunMacro()) {
        // A macro the project does not have is refused: the number would point nowhere.
        const std::string name = FromQt(m_macros->currentText());
        DMacrosContainer* macros = GetMacrosContainer();
        // The combo shows ANSI names while the container knows them in the OEM set, so the name is
        // converted back for the lookup.
        const std::uint32_t number = macros ? macros->GetMacroNumber(AnsiToOem(name)) : kNoMacro;
        if (number == kNoMacro) {
            ShowMissingMacro(name);
            m_macros->setFocus();
            return false;
        }
        event.m_parameter2.SetText(std::to_string(number));
    } else {
        event.m_parameter2.SetText(IsAnsiTextControl(m_valueEdit) ? AnsiToOem(m_value) : m_value);
    }
    return true;
}

void CEventPage::EventToControls()
{
    const int row = m_list->GetSingleSelection();
    DEvent* event = row >= 0 ? GetRowEvent(row) : nullptr;
    if (!event)
        return;
    DEvent::EventKeywordToText(event->m_eventName.GetString(), m_eventName);
    DEvent::ActionKeywordToText(event->m_action.GetString(), m_action);
    if (event->IsRunMacro()) {
        FillMacros();
    } else {
        const std::string& value = event->m_parameter2.GetString();
        m_value = IsAnsiTextControl(m_valueEdit) ? OemToAnsi(value) : value;
    }
    // A condition that cannot be split goes whole into the value edit with the choice left empty,
    // so its text is not lost.
    if (!DEvent::SplitCondition(event->m_conditionValue.GetString(), m_condition, m_conditionValue)) {
        m_condition.clear();
        m_conditionValue = event->m_conditionValue.GetString();
    }
    UpdateData(false);
    // Writing the action combo in UpdateData can run OnActionChanged, which sets m_ioAction from
    // the keyword. The event's own answer comes after that and wins.
    m_ioAction = event->IsIOCondition();
    if (m_ioAction) {
        m_signal.Assign(event->m_io);
        m_binder.UpdateData(false);
    } else {
        m_signalControls.address->setText(ToQt(event->m_parameter.GetString()));
    }
    UpdateControls();
}

void CEventPage::FillRow(int row, DEvent& event)
{
    std::string text;
    DEvent::EventKeywordToText(event.m_eventName.GetString(), text);
    m_list->SetItemText(row, 0, text);
    m_list->SetItemText(row, 1, event.m_conditionValue.GetString());
    DEvent::ActionKeywordToText(event.m_action.GetString(), text);
    m_list->SetItemText(row, 2, text);
    m_list->SetItemText(row, 3, event.IsIOCondition() ? event.m_io.FormatAddress(false)
                                                      : event.m_parameter.GetString());
    m_list->SetItemText(row, 4, event.IsRunMacro() ? MacroName(MacroNumberOf(event))
                                                   : OemToAnsi(event.m_parameter2.GetString()));
    // Ties the row to its event by address. OnUpdate keeps this valid by changing the event in
    // place.
    m_list->SetItemValue(row, kEventRole, QVariant::fromValue(reinterpret_cast<quintptr>(&event)));
}

// Runs the event's own check, which names the refused field in bad. The focus goes to the control
// bound to that field; a field outside the table, such as m_io, only brings up the message.
bool CEventPage::CheckEvent(DEvent& event)
{
    const DDataField* bad = nullptr;
    if (GetValidationText(event.Check(bad)))
        return true;
    const std::pair<const DDataField*, QWidget*> bindings[] = {{&event.m_eventName, m_eventCombo},
                                                               {&event.m_conditionValue, m_conditionEdit},
                                                               {&event.m_action, m_actionCombo},
                                                               {&event.m_parameter2, m_valueEdit}};
    for (const auto& [field, control] : bindings)
        if (field == bad)
            control->setFocus();
    ShowPendingMessage();
    return false;
}

void CEventPage::OnAdd()
{
    if (!m_object)
        return;
    auto event = std::make_unique<DEvent>();
    if (!ControlsToEvent(*event) || !CheckEvent(*event))
        return;
    if (!m_object->GetFuncContainer())
        m_object->SetFuncContainer(std::make_unique<DFuncContainer>());
    // Fetched again because the member is still null when the container was made just now.
    m_container = m_object->GetFuncContainer();
    // The reference is taken before the move: the container then owns the event, but its address
    // stays the same.
    DEvent& added = *event;
    m_container->AddTail(std::move(event));
    const int row = m_list->InsertItem(m_list->GetItemCount(), {});
    FillRow(row, added);
    SetModified(true);
    UpdateControls();
}

void CEventPage::OnUpdate()
{
    const int row = m_list->GetSingleSelection();
    DEvent* target = row >= 0 ? GetRowEvent(row) : nullptr;
    if (!target)
        return;
    // The input goes into a scratch event first, so a refused value leaves the stored event as it
    // was. CopyFrom then keeps the target's address, which the row still holds.
    DEvent scratch;
    if (!ControlsToEvent(scratch) || !CheckEvent(scratch))
        return;
    target->CopyFrom(scratch);
    FillRow(row, *target);
    SetModified(true);
}

void CEventPage::OnDelete()
{
    const std::vector<int> rows = m_list->GetSelectedItems(m_list->GetItemCount());
    if (rows.empty() || !m_container) {
        UpdateControls();
        return;
    }
    // Works from the last row up and relies on ascending row numbers: with rows 1 and 3 selected,
    // deleting 1 first would turn 3 into 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // The pointer is read before its row goes, and the row goes before the event, so no row is
        // left pointing at a deleted event.
        DEvent* event = GetRowEvent(*row);
        m_list->DeleteItem(*row);
        DContainer::Position at = m_container->Find(event);
        if (at)
            m_container->DeleteAt(at);
    }
    SetModified(true);
    UpdateControls();
}

void CEventPage::OnActionChanged()
{
    std::string keyword = FromQt(m_actionCombo->currentText());
    DEvent::ActionTextToKeyword(keyword, keyword);
    // UpdateControls enables browse, data type and name by this flag, so it has to be set before
    // the call.
    m_ioAction = keyword == "DIGIO" || keyword == "ANAIO";
    UpdateControls();
}

void CEventPage::OnEditMacros()
{
    // The macro names are read again only when the opener reports true; FillMacros then restores
    // the choice from the selected event.
    if (MacroEditorOpener opener = GetMacroEditorOpener(); opener && opener(this))
        FillMacros();
}
