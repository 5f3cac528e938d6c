/*
 * Lists objects by name and hands back the pointer of the selected one. The constructor fills the
 * list and selects its first row, selection changes switch the OK button, and accept stores the
 * choice that Choose returns once the dialog has ended.
 */
#include "dialogs/editor/CDiaSelectObject.h"

#include "model/DGrObject.h"
#include "platform/TextConversion.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kObjectRole = Qt::UserRole;

} // namespace

CDiaSelectObject::CDiaSelectObject(const std::vector<DGrObject*>& objects, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select object to edit"));
    DialogBuilder b(*this);
    m_list = DialogBuilder::Make<QListWidget>(*this, IDC_OBJECT_LIST);
    m_list->setSortingEnabled(true);
    static_cast<QBoxLayout*>(layout())->insertWidget(0, m_list);
    b.OkCancel();
    // Looked up after OkCancel, which creates the button.
    m_ok = Control<QPushButton>(*this, IDOK);

    for (DGrObject* object : objects) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(object->GetShownName()));
        // Sorting separates row numbers from positions in the vector, so each item carries its own
        // object pointer.
        item->setData(kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
        m_list->addItem(item);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CDiaSelectObject::UpdateOk);
    // A double click picks the item under the pointer and acts as OK.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_list->setCurrentItem(item);
        accept();
    });
    // The first row was selected before the signal was connected, so the button is set by hand
    // here. An empty list leaves OK disabled.
    UpdateOk();
}

void CDiaSelectObject::UpdateOk()
{
    if (m_ok)
        m_ok->setEnabled(!m_list->selectedItems().isEmpty());
}

void CDiaSelectObject::accept()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Without a selection the dialog stays open and m_chosen stays null.
    if (selected.isEmpty())
        return;
    m_chosen = static_cast<DGrObject*>(selected.front()->data(kObjectRole).value<void*>());
    QDialog::accept();
}

DGrObject* CDiaSelectObject::Choose(const std::vector<DGrObject*>& objects)
{
    CDiaSelectObject dialog(objects);
    return dialog.exec() == QDialog::Accepted ? dialog.GetChosen() : nullptr;
}
