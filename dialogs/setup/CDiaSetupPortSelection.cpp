/*
 * Edits the port of each terminal function on a private DPortSel and replaces the project's
 * selection with it at the end. One row index ties together a role, its combo and its place in
 * m_combos. A user's choice runs through OnSelectionChanged, where AssignPort settles the copy and
 * all available combos are then set from it. Validate tests the single texts first and the copy as
 * a whole afterwards; StoreData completes the copy against the project's old selection before
 * copying it over.
 */
#include "dialogs/setup/CDiaSetupPortSelection.h"

#include "dialogs/setup/PortLineControls.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "terminals/ProductText.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <string>

namespace {

// The rows in dialog order; a label of 0 is the product text of that number.
struct Row
{
    int role;
    int comboId;
    const char* label;
    int productText;
};
// The position here is also the index into m_combos, so a new row needs kRowCount raised with it.
// A null label takes its text from productText: the row of combo 994 shows product text 11.
constexpr Row kRows[CDiaSetupPortSelection::kRowCount] = {
    {DPortSel::kRoleController1, 990, "Controller &1:", 0},
    {DPortSel::kRoleController2, 1004, "Controller &2:", 0},
    {DPortSel::kRoleTranspMode, 992, "&Transparent mode:", 0},
    {DPortSel::kRolePrinter, 986, "P&rinter:", 0},
    {DPortSel::kRoleNoProt, 988, "&No protocol mode:", 0},
    {DPortSel::kRoleHMITools, 994, nullptr, 11},
    {DPortSel::kRoleNet, 996, "Net&work:", 0},
    {DPortSel::kRoleTcpIp1, 998, "TCP/IP Connection &1:", 0},
    {DPortSel::kRoleTcpIp2, 1000, "TCP/IP Connection &2:", 0},
    {DPortSel::kRoleModem, 1002, "&Modem:", 0},
    {DPortSel::kRolePadlix, 1006, nullptr, 23},
};
// The order in which the combo texts are checked.
constexpr int kCheckOrder[] = {DPortSel::kRolePrinter, DPortSel::kRoleNoProt, DPortSel::kRoleHMITools,
                               DPortSel::kRoleController1, DPortSel::kRoleController2, DPortSel::kRoleTranspMode,
                               DPortSel::kRoleNet, DPortSel::kRoleTcpIp1, DPortSel::kRoleTcpIp2,
                               DPortSel::kRoleModem, DPortSel::kRolePadlix};

} // namespace

std::unique_ptr<CDiaSetupPortSelection> CDiaSetupPortSelection::Create(QWidget* parent)
{
    DSetup* setup = GetProjectSetup();
    return setup ? std::unique_ptr<CDiaSetupPortSelection>(new CDiaSetupPortSelection(*setup, parent)) : nullptr;
}

CDiaSetupPortSelection::CDiaSetupPortSelection(DSetup& setup, QWidget* parent)
    : CDiaGeneral(parent), m_setup(setup), m_copy(std::make_unique<DPortSel>())
{
    // The copy belongs to no setup while it is edited: moving a function changes nothing else.
    m_copy->CopyFrom(setup.GetPortSel());
    setWindowTitle(QStringLiteral("Port selections"));
    DialogBuilder builder(*this);
    for (int row = 0; row < kRowCount; ++row) {
        const Row& r = kRows[row];
        const std::string label = r.label ? std::string(r.label) : GetProductText(r.productText);
        m_combos[std::size_t(row)] = builder.Combo(r.comboId, label);
        // activated comes from the user's choice, not from setCurrentIndex, so filling the combos
        // does not assign ports. The row is captured by value because the loop variable is gone
        // when the signal arrives.
        connect(m_combos[std::size_t(row)], &QComboBox::activated, this, [this, row] { OnSelectionChanged(row); });
    }
    builder.OkCancel();
}

CDiaSetupPortSelection::~CDiaSetupPortSelection() = default;

void CDiaSetupPortSelection::OnPostInit()
{
    for (int row = 0; row < kRowCount; ++row) {
        const DPortSel::PortField& field = *m_copy->GetFieldByRole(kRows[row].role);
        QComboBox& combo = *m_combos[std::size_t(row)];
        if (field.IsAvailable())
            FillChoiceListAndSelect(field, combo);
        else
            EnableWithLabel(combo, false);
    }
}

// Only enabled combos are read. OnPostInit disables those of unavailable fields without filling
// them, and their text must not reach the copy.
void CDiaSetupPortSelection::ControlsToCopy()
{
    for (int row = 0; row < kRowCount; ++row)
        if (m_combos[std::size_t(row)]->isEnabled())
            m_copy->GetFieldByRole(kRows[row].role)->SetText(FromQt(m_combos[std::size_t(row)]->currentText()));
}

void CDiaSetupPortSelection::SelectCurrentPorts()
{
    for (int row = 0; row < kRowCount; ++row) {
        const DPortSel::PortField& field = *m_copy->GetFieldByRole(kRows[row].role);
        if (field.IsAvailable()) {
            // Keeps listeners from taking this selection for a new choice.
            const QSignalBlocker block(m_combos[std::size_t(row)]);
            SelectFieldTextInCombo(field, *m_combos[std::size_t(row)]);
        }
    }
}

void CDiaSetupPortSelection::OnSelectionChanged(int row)
{
    DPortSel::PortField* field = m_copy->GetFieldByRole(kRows[row].role);
    // A scratch field turns the shown text into a port value by the field's own rules, leaving the
    // copy alone at this point.
    DPortSel::PortField chosen(*field);
    chosen.SetText(FromQt(m_combos[std::size_t(row)]->currentText()));
    // The copy has to match all the combos before AssignPort weighs the new port against the other
    // functions.
    ControlsToCopy();
    m_copy->AssignPort(field, chosen.GetPort());
    // AssignPort may have moved other functions, so every available combo is set again, not just
    // this row's.
    SelectCurrentPorts();
}

bool CDiaSetupPortSelection::Validate()
{
    // Follows kCheckOrder, not the rows: with bad texts for both the printer and controller 1, the
    // printer's combo gets the focus although it stands lower in the dialog.
    for (int role : kCheckOrder) {
        const DPortSel::PortField& field = *m_copy->GetFieldByRole(role);
        for (int row = 0; row < kRowCount; ++row) {
            QComboBox* combo = m_combos[std::size_t(row)];
            if (kRows[row].role == role && field.IsAvailable() && !field.IsValidText(FromQt(combo->currentText()))) {
                combo->setFocus();
                return false;
            }
        }
    }
    // Each available text has passed by now, so the copy can take them all before Verify judges
    // the selection as a whole.
    ControlsToCopy();
    DDataField* failing = nullptr;
    if (!m_copy->Verify(0, failing) && failing) {
        m_combos[0]->setFocus();
        return false;
    }
    return true;
}

void CDiaSetupPortSelection::StoreData()
{
    ControlsToCopy();
    DPortSel& project = m_setup.GetPortSel();
    // The copy is attached to the setup for the next call alone and detached before it is copied
    // into the project.
    m_copy->SetSetup(&m_setup);
    // Has to run before CopyFrom: project still holds the previous selection here, and afterwards
    // the two would no longer differ.
    m_copy->ApplyTcpIpConnDefaults(project);
    m_copy->SetSetup(nullptr);
    project.CopyFrom(*m_copy);
    // The transparent-mode service follows the selection now that it is the project's.
    project.UpdateTranspOverTcpService();
}
