/*
 * Shows the project's network services as a checkable list and carries the check marks back to the
 * model. Each row holds its service's type number, and that number, not the row position or a
 * pointer, finds the service again later. StoreMarks is the one path from the marks to the
 * project; StoreData and EditSelected both go through it, so a service's own dialog opens on a
 * model that already agrees with the list.
 */
#include "dialogs/setup/CDiaSetupNetServices.h"

#include "dialogs/setup/NetServiceDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The null check here covers the later uses of GetProjectSetup(), which are not checked again.
// They fetch the setup anew each time, so the project has to stay open as long as the dialog does.
std::unique_ptr<CDiaSetupNetServices> CDiaSetupNetServices::Create(QWidget* parent)
{
    return GetProjectSetup() ? std::unique_ptr<CDiaSetupNetServices>(new CDiaSetupNetServices(parent)) : nullptr;
}

CDiaSetupNetServices::CDiaSetupNetServices(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(QStringLiteral("Setup Net Services"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available network services"), this));
    m_list = DialogBuilder::Make<QListWidget>(*this, IDC_SERVICES);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_edit = DialogBuilder::MakeButton(*this, IDC_EDIT, "&Edit...");
    // The button carries IDOK and runs accept(), so leaving this way confirms the marks.
    QPushButton* exit = DialogBuilder::MakeButton(*this, IDOK, "E&xit");
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(m_edit, &QPushButton::clicked, this, [this] { EditSelected(); });
    connect(exit, &QPushButton::clicked, this, &CDiaSetupNetServices::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_edit->setEnabled(!m_list->selectedItems().isEmpty()); });
}

CDiaSetupNetServices::~CDiaSetupNetServices() = default;

void CDiaSetupNetServices::OnPostInit()
{
    for (const auto& child : GetProjectSetup()->GetNetServices().Children()) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(child->GetShownName()), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The key StoreMarks and EditSelected use to look the service up.
        item->setData(Qt::UserRole, child->GetType());
        item->setCheckState(DSetupNetServices::IsServiceOn(child.get()) ? Qt::Checked : Qt::Unchecked);
    }
    // No row has been selected by the user yet, and itemSelectionChanged comes only with a change,
    // so the first state is set by hand.
    m_edit->setEnabled(false);
}

void CDiaSetupNetServices::StoreMarks()
{
    DSetup& setup = *GetProjectSetup();
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        const std::uint32_t type = item->data(Qt::UserRole).toUInt();
        auto* service = dynamic_cast<DSetupNetService*>(setup.GetNetServices().FindService(type));
        // Null both when no service has this type and when the object found is of another class;
        // the row is then skipped.
        if (!service)
            continue;
        const bool on = item->checkState() == Qt::Checked;
        // Any nonzero value counts as on. A stored 1 with a checked row is equal and skipped, so
        // an untouched service is not marked modified; a stored 1 with an unchecked row goes on
        // and stores 0.
        if ((service->m_enabled.GetValue() != 0) == on)
            continue;
        service->SetModified(true);
        service->m_enabled.SetValue(on);
        // Transparent mode switched off frees the port it shared with a TCP/IP connection.
        DPortSel& selection = setup.GetPortSel();
        // Only changed marks get this far, so !on means the service has just gone from on to off.
        if (type == kTypeNetServiceTransparentMode && !on && selection.IsTranspPortSharedWithTcpIp())
            selection.GetFieldByRole(DPortSel::kRoleTranspMode)->SetPort(DPortSel::kPortNone);
    }
}

void CDiaSetupNetServices::StoreData()
{
    StoreMarks();
}

int CDiaSetupNetServices::EditSelected()
{
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return 0;
    StoreMarks();
    // Set before the dialog runs, so the document counts as modified even if that dialog is
    // cancelled.
    Host().SetActiveDocumentModified(true);
    const std::uint32_t type = selected.front()->data(Qt::UserRole).toUInt();
    auto* service = dynamic_cast<DSetupNetService*>(GetProjectSetup()->GetNetServices().FindService(type));
    if (!service)
        return 0;
    if (type == kTypeNetServiceTransparentMode) {
        // The service's own list edits its port and protocol too.
        SetupDialogArguments arguments;
        arguments.shared = true;
        return RunSetupDialog(SetupDialog::TransparentMode, arguments);
    }
    auto dialog = MakeNetServiceDialog(*service);
    // A service for which no dialog is made gives 0, like an empty selection.
    return dialog ? RunSetupDialog(*dialog) : 0;
}
