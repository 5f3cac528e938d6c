/*
 * Lets the user type a From, an End and a To address and replaces the references between From and
 * End. Each row's binder is attached once in the constructor to its controls and its entry in
 * m_fields, and UpdateData(true) in Validate brings the typed text there. Validate then leaves the
 * accepted range in m_collector, which StoreData relies on to gather the references and pass them
 * to CDiaConfirmIOChange. The two mode radios decide whether End is typed or copied from From.
 */
#include "dialogs/items/CDiaIOChange.h"

#include "core/ControllerAddressing.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/items/CDiaConfirmIOChange.h"
#include "dialogs/items/IOChangeSteps.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kHintProjectChanged = 4;

// The control ids of one row. The table below must keep the order of the Field enum (From, End,
// To), because the constructor reads it with the same index as m_labels, m_binders and m_fields.
struct FieldControls
{
    const char* label;
    int labelId;
    int editId;
    int buttonId;
    int nameId;
};

// From, End and To: label, address edit, browse button and name edit.
constexpr FieldControls kFieldControls[] = {
    {"&From I/O:", 816, CDiaIOChange::IDC_FROM, 812, CDiaIOChange::IDC_FROM_NAME},
    {"&End I/O:", 152, CDiaIOChange::IDC_END, 340, CDiaIOChange::IDC_END_NAME},
    {"&To I/O:", 817, CDiaIOChange::IDC_TO, 813, CDiaIOChange::IDC_TO_NAME},
};

}  // namespace

CDiaIOChange::CDiaIOChange(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(QStringLiteral("I/O change"));
    DialogBuilder builder(*this);
    builder.Group("Change I/O in", 810);
    m_wholeProject = builder.Radio(IDC_WHOLE_PROJECT, "&Whole project");
    m_selectedObjects = builder.Radio(IDC_SELECTED_OBJECTS, "&Selected objects");
    builder.EndGroup();
    builder.Group("Change", 811);
    m_single = builder.Radio(IDC_SINGLE, "S&ingle I/O change");
    m_range = builder.Radio(IDC_RANGE, "Move I/O &range");
    builder.EndGroup();

    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int field = 0; field < kFieldCount; ++field) {
        const FieldControls& controls = kFieldControls[field];
        m_labels[field] = DialogBuilder::Make<QLabel>(*fields, controls.labelId);
        m_labels[field]->setText(ToQt(controls.label));
        auto* edit = DialogBuilder::Make<CIOEdit>(*fields, controls.editId);
        auto* button = DialogBuilder::Make<CIOButton>(*fields, controls.buttonId);
        auto* name = DialogBuilder::Make<QLineEdit>(*fields, controls.nameId);
        // The & in the label text makes a shortcut that moves the focus to the address edit, which
        // works only through this buddy link.
        m_labels[field]->setBuddy(edit);
        grid->addWidget(m_labels[field], field, 0);
        grid->addWidget(edit, field, 1);
        grid->addWidget(button, field, 2);
        grid->addWidget(name, field, 3);
        m_binders[field].Attach(m_labels[field], edit, button, nullptr, nullptr, name, &m_fields[field]);
    }
    builder.Place(fields);
    m_confirm = builder.Check(IDC_CONFIRM, "&Confirm each change");

    const auto [start, exit] = PlaceStartExitButtons(*this, builder);
    connect(start, &QPushButton::clicked, this, &CDiaIOChange::accept);
    connect(exit, &QPushButton::clicked, this, &CDiaIOChange::reject);

    // The choices are no edits of a document object: the caption never shows them as changes.
    for (QAbstractButton* choice : {static_cast<QAbstractButton*>(m_single), static_cast<QAbstractButton*>(m_range),
                                    static_cast<QAbstractButton*>(m_confirm)})
        connect(choice, &QAbstractButton::clicked, this, [this] { SetModified(false); });
    // toggled fires when the range radio is switched on and also when choosing the other one
    // switches it off, so one connection serves both directions.
    connect(m_range, &QRadioButton::toggled, this, &CDiaIOChange::OnModeChanged);
}

void CDiaIOChange::OnPostInit()
{
    // An address typed without a station stays without one.
    for (IOFieldBinder& binder : m_binders)
        binder.SetStationPrefix(false);
    m_single->setChecked(true);
    m_wholeProject->setChecked(true);
    // Called by hand because m_range was not checked before: checking m_single then does not
    // toggle it, and the End row would keep its initial state.
    OnModeChanged();
}

// Only a range has an End of its own, so that row is disabled for a single change. From and To
// stay enabled and only swap captions: 11107 and 11105 for a range, 11106 and 11104 for a single
// change.
void CDiaIOChange::OnModeChanged()
{
    const bool range = m_range->isChecked();
    m_binders[kEnd].EnableControls(range);
    m_binders[kFrom].EnableControls(true);
    m_binders[kTo].EnableControls(true);
    const std::pair<QLabel*, unsigned> labels[] = {{m_labels[kFrom], range ? 11107u : 11106u},
                                                   {m_labels[kTo], range ? 11105u : 11104u}};
    for (const auto& [label, id] : labels) {
        const QString text = ToQt(OemToAnsi(LoadResString(id)));
        if (label->text() != text)
            label->setText(text);
    }
}

void CDiaIOChange::accept()
{
    // Start stays open for the next change, whatever happened.
    ApplyChanges();
}

void CDiaIOChange::reject()
{
    SetModified(false);
    CDiaGeneral::reject();
}

// Leaves the message pending rather than showing it, and puts the focus on the field to correct.
// The result is constant so that Validate can refuse in a single return statement.
bool CDiaIOChange::Refuse(unsigned messageId, int focusId)
{
    LoadPendingMessage(messageId);
    if (QWidget* control = FindControl(*this, focusId))
        control->setFocus();
    return false;
}

// The checks run from the single fields to their combination, and the first failure decides
// message and focus. The later checks count on non-empty fields that passed their binder, so the
// order must stay.
bool CDiaIOChange::Validate()
{
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
    DIOValue& from = m_fields[kFrom];
    DIOValue& end = m_fields[kEnd];
    DIOValue& to = m_fields[kTo];
    const bool range = m_range->isChecked();
    if (!range) {
        // A single change is treated as a range that ends where it starts, so the checks below and
        // the collector need no case of their own for it.
        end.Assign(from);
        m_binders[kEnd].SetController(from.GetController(true));
    }
    // Emptiness is tested on its own, before the binder is asked, so a blank field is refused here
    // whatever the binder thinks of it.
    if (from.IsEmpty() || !m_binders[kFrom].Validate())
        return Refuse(21029, IDC_FROM);
    // In single mode End is From, which passed.
    if (end.IsEmpty() || (range && !m_binders[kEnd].Validate()))
        return Refuse(21030, IDC_END);
    if (to.IsEmpty() || !m_binders[kTo].Validate())
        return Refuse(21031, IDC_TO);
    if (from.GetDataType() != end.GetDataType())
        return Refuse(21032, IDC_FROM);
    // Both sides must be of one kind: analog to analog or digital to digital. A digital From with
    // an analog To fails both halves and is refused.
    if (!(from.IsAnalog() && to.IsAnalog()) && !(from.IsDigital() && to.IsDigital()))
        return Refuse(21033, IDC_FROM);
    // The driver is asked about To moved on by this distance, where the last address of the range
    // would land: with End 4 after From, that is To plus 4. A To whose controller has no driver is
    // refused.
    const std::int32_t length = std::int32_t(end.GetDistance(from));
    ControllerAddressing* driver = GetControllerDriver(to.GetController());
    std::string moved;
    if (!driver || (!driver->AddIO(to.GetAddress(), length, moved) && driver->ValidateIO(moved) != 0))
        return Refuse(21034, IDC_TO);
    // From after End: the collector refuses the range and the base reports it.
    if (!m_collector.SetRange(from, end)) {
        ClearPendingMessage();
        return false;
    }
    return true;
}

void CDiaIOChange::StoreData()
{
    // The flag limits the search to the selection; with the whole project chosen it is false. When
    // the call returns false the confirmation dialog does not open.
    if (CollectIOReferencesToChange(m_collector, m_selectedObjects->isChecked())) {
        CDiaConfirmIOChange confirm(m_collector, m_fields[kFrom], m_fields[kEnd], m_fields[kTo],
                                    m_confirm->isChecked(), this);
        confirm.DoModal();
        // The count decides, not the result of DoModal: one changed reference is enough to refresh
        // the views, however the dialog ended.
        if (confirm.ChangedCount() > 0)
            UpdateActiveDocumentViews(nullptr, kHintProjectChanged);
    }
    // The collector borrows the objects' fields: nothing of it outlives this change.
    m_collector.Clear();
}
