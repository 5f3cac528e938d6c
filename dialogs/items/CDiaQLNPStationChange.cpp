/*
 * Runs a change of station numbers in I/O references, over the whole project or the selected
 * objects. The combos offer "None" and the server numbers of the project's QLNP client, and other
 * numbers can be typed. Start reads both stations, collects the references and passes them to a
 * confirmation dialog that counts the changes. The dialog stays open after Start, so several
 * changes can be run in a row.
 */
#include "dialogs/items/CDiaQLNPStationChange.h"

#include "core/StringTable.h"
#include "dialogs/items/CDiaConfirmIOChange.h"
#include "dialogs/items/IOChangeSteps.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <charconv>

namespace {

constexpr int kHintProjectChanged = 4;
// Serves both as the list entry and as the text ReadStation compares with, so the two cannot drift
// apart.
constexpr const char* kNone = "None";

}  // namespace

CDiaQLNPStationChange::CDiaQLNPStationChange(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("QLNP Station change"));
    DialogBuilder builder(*this);
    builder.Group("Change station in", 1383);
    m_wholeProject = builder.Radio(IDC_WHOLE_PROJECT, "&Whole project");
    m_selectedObjects = builder.Radio(IDC_SELECTED_OBJECTS, "&Selected objects");
    builder.EndGroup();
    m_from = builder.Combo(IDC_FROM_STATION, "&From station", true);
    m_to = builder.Combo(IDC_TO_STATION, "&To station:", true);
    // Keeps a typed station from being added to the list when the user presses Enter.
    for (QComboBox* combo : {m_from, m_to})
        combo->setInsertPolicy(QComboBox::NoInsert);
    m_confirm = builder.Check(IDC_CONFIRM, "&Confirm each change");
    m_wholeProject->setChecked(true);

    const auto [start, exit] = PlaceStartExitButtons(*this, builder);
    connect(start, &QPushButton::clicked, this, &CDiaQLNPStationChange::OnStart);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    FillStations();
}

// Without net services or a QLNP client, "None" remains the sole entry. Only the server's number
// is used; the address entry is there because the iteration calls require it.
void CDiaQLNPStationChange::FillStations()
{
    QStringList stations{QString::fromLatin1(kNone)};
    DSetupNetServices* services = GetSetupNetServices();
    if (auto* client = services ? dynamic_cast<DSetupNetServiceQLNPClient*>(services->FindService(kTypeNetServiceQLNPClnt))
                                : nullptr) {
        DFTCPIPAddress* entry = nullptr;
        int number = 0;
        for (bool more = client->GetFirstServer(entry, number); more; more = client->GetNextServer(entry, number))
            stations << QString::number(number);
    }
    m_from->addItems(stations);
    m_to->addItems(stations);
}

// An empty optional means the text was refused and the user has been told; "None", in any case, is
// a valid answer with its own value.
std::optional<int> CDiaQLNPStationChange::ReadStation(QComboBox* combo)
{
    const std::string text = FromQt(combo->currentText());
    if (AnsiEqualsNoCase(text, kNone))
        return IOChangeWalk::kNoStation;
    // The leading decimal number after any blanks is the station.
    const char* first = text.data();
    // from_chars does not skip blanks itself. With this loop "  12 abc" gives 12, as text after
    // the digits is ignored, while "abc" or a number too large for an int is refused.
    while (first != text.data() + text.size() && *first == ' ')
        ++first;
    int station = 0;
    if (std::from_chars(first, text.data() + text.size(), station).ec == std::errc())
        return station;
    combo->setFocus();
    ShowMessage("Invalid station", "", MessageIcon::Stop);
    return std::nullopt;
}

void CDiaQLNPStationChange::OnStart()
{
    const std::optional<int> from = ReadStation(m_from);
    if (!from)
        return;
    const std::optional<int> to = ReadStation(m_to);
    if (!to)
        return;
    if (CollectIOReferencesToChange(m_collector, m_selectedObjects->isChecked())) {
        CDiaConfirmIOChange confirm(m_collector, *from, *to, m_confirm->isChecked(), this);
        confirm.DoModal();
        // The count decides, not the result of DoModal, so changes made before the user broke off
        // still mark the document and refresh the views.
        if (confirm.ChangedCount() > 0) {
            Host().SetActiveDocumentModified(true);
            UpdateActiveDocumentViews(nullptr, kHintProjectChanged);
        }
    }
    // The collector borrows the objects' fields: nothing of it outlives this change.
    m_collector.Clear();
}
