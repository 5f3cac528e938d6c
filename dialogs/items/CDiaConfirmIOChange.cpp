/*
 * Steps through the references that an I/O or station change would alter, showing each old and
 * proposed address side by side with the object it is used in. The walk object holds the position
 * and does the changing; the dialog just displays its current entry and turns the buttons into
 * apply and advance calls. Begin decides whether a window is needed at all, and after an answer
 * ShowNextOrFinish either loads the next entry or closes. A current entry may be read only while
 * the walk is not at its end.
 */
#include "dialogs/items/CDiaConfirmIOChange.h"

#include "core/DBase.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The four display items of an address: "base@controller", "I<n>", the data type's name and the
// I/O name; false when the driver cannot split it.
bool DisplayItems(const DIOValue& address, std::string (&items)[4])
{
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    if (!address.SplitAddress(base, dataType, indexRegister, name))
        return false;
    items[0] = base + "@" + std::to_string(address.GetController());
    // Register 0 means no index and leaves the field empty; register 2 is shown as "I2".
    items[1] = indexRegister ? std::string("I").append(std::to_string(indexRegister)) : std::string();
    std::string typeName, description;
    items[2].clear();
    // A data type of 0, or one without a text, leaves the type field empty but does not make the
    // address undisplayable.
    if (dataType && address.GetDatatypeString(dataType, typeName, description))
        items[2] = typeName;
    items[3] = OemToAnsi(address.GetName());
    return true;
}

}  // namespace

CDiaConfirmIOChange::CDiaConfirmIOChange(CRefIOCollector& collector, const DIOValue& from, const DIOValue&,
                                         const DIOValue& to, bool confirm, QWidget* parent)
    : QDialog(parent), m_walk(collector, from, to), m_confirm(confirm)
{
    Build();
}

CDiaConfirmIOChange::CDiaConfirmIOChange(CRefIOCollector& collector, int fromStation, int toStation, bool confirm,
                                         QWidget* parent)
    : QDialog(parent), m_walk(collector, fromStation, toStation), m_confirm(confirm)
{
    Build();
}

void CDiaConfirmIOChange::Build()
{
    setWindowTitle(QStringLiteral("Confirm I/O change"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    const char* headings[] = {"Address:", "Index:", "Data type:", "Name:"};
    for (int column = 0; column < 4; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[column]), this), 0, column + 1);
    const int fromIds[] = {IDC_FROM_ADDRESS, IDC_FROM_INDEX, IDC_FROM_TYPE, IDC_FROM_NAME};
    const int toIds[] = {IDC_TO_ADDRESS, IDC_TO_INDEX, IDC_TO_TYPE, IDC_TO_NAME};
    // Ties each row's caption and control ids to the member array that receives its edits, so one
    // loop builds both rows.
    const struct
    {
        const char* caption;
        const int* ids;
        QLineEdit** row;
    } rows[] = {{"Change from:", fromIds, m_fromRow}, {"Change to:", toIds, m_toRow}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[r].caption), this), r + 1, 0);
        for (int column = 0; column < 4; ++column) {
            QLineEdit* edit = DialogBuilder::Make<QLineEdit>(*this, rows[r].ids[column]);
            edit->setReadOnly(true);
            rows[r].row[column] = edit;
            grid->addWidget(edit, r + 1, column + 1);
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("In:"), this), 3, 0);
    m_in = DialogBuilder::Make<QLineEdit>(*this, IDC_IN);
    m_in->setReadOnly(true);
    grid->addWidget(m_in, 3, 1, 1, 4);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    QPushButton* yes = DialogBuilder::MakeButton(*this, IDC_YES, "&Yes");
    QPushButton* all = DialogBuilder::MakeButton(*this, IDC_YES_ALL, "Yes to &all");
    QPushButton* no = DialogBuilder::MakeButton(*this, IDC_NO, "&No");
    QPushButton* cancel = DialogBuilder::MakeButton(*this, 2, "Cancel");
    for (QPushButton* button : {yes, all, no, cancel})
        buttons->addWidget(button);
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &CDiaConfirmIOChange::OnYes);
    connect(all, &QPushButton::clicked, this, &CDiaConfirmIOChange::OnYesToAll);
    connect(no, &QPushButton::clicked, this, &CDiaConfirmIOChange::OnNo);
    connect(cancel, &QPushButton::clicked, this, [this] { done(kCancelled); });
}

int CDiaConfirmIOChange::DoModal()
{
    // When Begin returns false it has already set the result, so the window is never opened.
    if (!Begin())
        return result();
    return exec();
}

bool CDiaConfirmIOChange::Begin()
{
    setResult(0);
    if (m_walk.AtEnd()) {
        Finish();
        return false;
    }
    // Without confirmation the whole walk is applied here, and just the closing message appears.
    if (!m_confirm) {
        m_walk.ApplyRemaining();
        Finish();
        return false;
    }
    return ShowCurrent();
}

// Needs a current reference, so callers test AtEnd first. The missing proposal is caught before it
// is dereferenced, and both addresses are split before any field is written. A failure therefore
// leaves the previous texts in place and sets result 0.
bool CDiaConfirmIOChange::ShowCurrent()
{
    std::string from[4], to[4];
    const auto& proposal = m_walk.Proposal();
    if (!DisplayItems(*m_walk.CurrentField(), from) || !proposal || !DisplayItems(*proposal, to)) {
        setResult(0);
        return false;
    }
    for (int column = 0; column < 4; ++column) {
        m_fromRow[column]->setText(ToQt(from[column]));
        m_toRow[column]->setText(ToQt(to[column]));
    }
    m_in->setText(QString::fromStdU16String(m_walk.CurrentObject()->GetShownName()));
    return true;
}

// Reports the end and sets the result but does not close the window. Begin calls it before the
// window is open; the button handlers follow it with done(0).
void CDiaConfirmIOChange::Finish()
{
    ShowMessage(LoadResString(11112), "", MessageIcon::Information);
    setResult(0);
}

// Runs after the walk has moved on. A reference that cannot be displayed closes the dialog too,
// without the closing message.
void CDiaConfirmIOChange::ShowNextOrFinish()
{
    if (m_walk.AtEnd()) {
        Finish();
        done(0);
    } else if (!ShowCurrent()) {
        done(0);
    }
}

void CDiaConfirmIOChange::OnYes()
{
    // Apply must come before Advance, which leaves the current reference behind.
    m_walk.ApplyCurrent();
    m_walk.Advance();
    ShowNextOrFinish();
}

void CDiaConfirmIOChange::OnYesToAll()
{
    m_confirm = false;
    m_walk.ApplyRemaining();
    Finish();
    done(0);
}

void CDiaConfirmIOChange::OnNo()
{
    // Advancing without applying leaves this reference at its old address.
    m_walk.Advance();
    ShowNextOrFinish();
}
