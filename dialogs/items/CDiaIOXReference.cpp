/*
 * Asks for a start and an end address and passes them as a range to the caller's collector. The
 * constructor only creates and lays out the controls; OnPostInit ties them to m_start and m_end
 * through the binders, and Validate reads them back. The collector is held by reference and must
 * outlive the dialog.
 */
#include "dialogs/items/CDiaIOXReference.h"

#include "drivers/CRefIOCollector.h"
#include "uikit/DialogBuilder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDiaIOXReference::CDiaIOXReference(CRefIOCollector& collector, QWidget* parent)
    : CDiaGeneral(parent), m_collector(collector), m_start("Start"), m_end("End")
{
    setWindowTitle(QStringLiteral("I/O crossreference"));
    m_start.SetController(0);
    m_end.SetController(0);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_startRow = BuildRow(IDC_START_LABEL, "&Start IO:", IDC_START, IDC_START_BROWSE, IDC_START_NAME);
    m_endRow = BuildRow(IDC_END_LABEL, "&End IO:", IDC_END, IDC_END_BROWSE, IDC_END_NAME);
    int row = 0;
    // The order of this list sets the grid rows: start in row 0, end in row 1.
    for (const Row* r : {&m_startRow, &m_endRow}) {
        grid->addWidget(r->label, row, 0);
        grid->addWidget(r->address, row, 1);
        grid->addWidget(r->browse, row, 2);
        grid->addWidget(r->name, row, 3);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto [id, caption] : {std::pair{IDOK, "OK"}, std::pair{IDCANCEL, "Cancel"}}) {
        QPushButton* button = DialogBuilder::MakeButton(*this, id, caption);
        buttons->addWidget(button);
        if (id == IDOK) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
        } else {
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        }
    }
    layout->addLayout(buttons);
}

// Creates the controls as children of the dialog but neither places nor binds them: the
// constructor puts them into the grid, and OnPostInit attaches the binder.
CDiaIOXReference::Row CDiaIOXReference::BuildRow(int labelId, const char* caption, int addressId, int browseId,
                                                 int nameId)
{
    Row row;
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    SetControlId(label, labelId);
    row.label = label;
    row.address = DialogBuilder::Make<CIOEdit>(*this, addressId);
    label->setBuddy(row.address);
    row.browse = DialogBuilder::Make<CIOButton>(*this, browseId);
    row.name = DialogBuilder::Make<QLineEdit>(*this, nameId);
    return row;
}

void CDiaIOXReference::OnPostInit()
{
    CDiaGeneral::OnPostInit();
    m_startBinder.Init(m_startRow.label, m_startRow.address, m_startRow.browse, nullptr, nullptr, m_startRow.name,
                       &m_start);
    m_endBinder.Init(m_endRow.label, m_endRow.address, m_endRow.browse, nullptr, nullptr, m_endRow.name, &m_end);
    // A range names plain addresses: no station is put in front of what the user typed.
    m_startBinder.SetStationPrefix(false);
    m_endBinder.SetStationPrefix(false);
}

// Stops at the first field its binder refuses, so the collector receives a range only when both
// fields passed. Its answer becomes the result, which makes the collector the judge of the order
// of start and end.
bool CDiaIOXReference::Validate()
{
    for (IOFieldBinder* binder : {&m_startBinder, &m_endBinder}) {
        binder->UpdateData(true);
        if (!binder->Validate())
            return false;
    }
    return m_collector.SetRange(m_start, m_end);
}
