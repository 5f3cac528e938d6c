/*
 * Splits a flat list of terminal names into families and versions, shows them in two lists, and
 * joins the chosen pair back into one name. The caller passes the names with SetTerminalList
 * before the first show, since showEvent fills the lists just once. From then on a change of the
 * selected family refills the version list from m_names. The joined name replaces m_current in
 * accept, so after Cancel the name that was passed in still stands.
 */
#include "dialogs/setup/CDialogSelectTerminal.h"

#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Goes by the selection, not the current item, and answers null when nothing is selected;
// FillVersionList and accept both rely on that null.
QListWidgetItem* Selected(const QListWidget& list)
{
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// Selects the first entry that begins with text (letter case ignored when asked).
void SelectFirstStartingWith(QListWidget& list, const std::string& text, Qt::CaseSensitivity sensitivity)
{
    // An empty text is a prefix of any entry and so selects the first row; without a match the
    // selection stays as it was.
    const QString prefix = ToQt(text);
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().startsWith(prefix, sensitivity)) {
            list.setCurrentRow(i);
            return;
        }
}

} // namespace

CDialogSelectTerminal::CDialogSelectTerminal(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt("Select terminal"));
    auto* outer = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    outer->addLayout(lists);
    auto addList = [&](int id, const char* caption, bool sorted) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(ToQt(caption), this));
        auto* list = DialogBuilder::Make<QListWidget>(*this, id);
        list->setSortingEnabled(sorted);
        column->addWidget(list);
        lists->addLayout(column);
        return list;
    };
    // The families keep the order of the caller's names, while the versions are sorted by the list
    // itself. Rows in the version list therefore don't follow m_names, which is why entries are
    // selected by text and not by index.
    m_families = addList(kFamilyList, "&Terminal", false);
    m_versions = addList(kVersionList, "&Version", true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CDialogSelectTerminal::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogSelectTerminal::reject);
    connect(m_families, &QListWidget::itemSelectionChanged, this, &CDialogSelectTerminal::FillVersionList);
    connect(m_families, &QListWidget::itemDoubleClicked, this, &CDialogSelectTerminal::accept);
}

std::string CDialogSelectTerminal::FamilyOf(const std::string& name)
{
    // The last blank divides the name, so a family may contain blanks: "AB 20 1.5" gives the
    // family "AB 20".
    const std::size_t blank = name.rfind(' ');
    return blank == std::string::npos ? std::string() : name.substr(0, blank);
}

std::string CDialogSelectTerminal::VersionTextOf(const std::string& name)
{
    const std::size_t blank = name.rfind(' ');
    // The blank stays at the front of the version text: "AB 20 1.5" gives " 1.5". accept depends
    // on this, as it joins both parts without adding a separator.
    return blank == std::string::npos ? name : name.substr(blank);
}

void CDialogSelectTerminal::SetTerminalList(const QComboBox& terminals, const std::string& current)
{
    m_names.clear();
    for (int i = 0; i < terminals.count(); ++i)
        m_names.push_back(FromQt(terminals.itemText(i)));
    m_current = current;
}

void CDialogSelectTerminal::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        // Adding and selecting families would otherwise run FillVersionList through the selection
        // signal; it is called once below, when the family is settled.
        const QSignalBlocker block(m_families);
        std::vector<std::string> families;
        std::string previous;
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            const std::string family = FamilyOf(m_names[i]);
            // The comparison with the previous name skips the search for neighbours of one family,
            // and the search catches a family that returns later. The test for i == 0 is needed
            // because previous starts empty, which would hide a first name without a blank.
            if ((i == 0 || family != previous) && std::ranges::find(families, family) == families.end()) {
                families.push_back(family);
                m_families->addItem(ToQt(family));
            }
            previous = family;
        }
        // The family itself first: every family begins with the empty family of a name without blank.
        const QList<QListWidgetItem*> same = m_families->findItems(ToQt(FamilyOf(m_current)), Qt::MatchFixedString);
        if (!same.isEmpty())
            m_families->setCurrentItem(same.front());
        else
            SelectFirstStartingWith(*m_families, FamilyOf(m_current), Qt::CaseInsensitive);
        FillVersionList();
        // Has to follow FillVersionList, which makes a selection of its own; that one remains when
        // no version begins with the current one.
        SelectFirstStartingWith(*m_versions, VersionTextOf(m_current), Qt::CaseSensitive);
    }
    QDialog::showEvent(event);
}

void CDialogSelectTerminal::FillVersionList()
{
    m_versions->clear();
    QListWidgetItem* family = Selected(*m_families);
    if (!family)
        return;
    const std::string selected = FromQt(family->text());
    std::string last;
    for (const std::string& name : m_names)
        if (FamilyOf(name) == selected) {
            last = VersionTextOf(name);
            m_versions->addItem(ToQt(last));
        }
    // Selects the version that came last in the caller's order, not the last row: "A 2" followed
    // by "A 10" is sorted with " 10" on top, and " 10" is selected.
    SelectFirstStartingWith(*m_versions, last, Qt::CaseSensitive);
}

void CDialogSelectTerminal::accept()
{
    QListWidgetItem* family = Selected(*m_families);
    QListWidgetItem* version = Selected(*m_versions);
    // Without a family and a version the dialog stays open.
    if (!family || !version)
        return;
    m_current = FromQt(family->text()) + FromQt(version->text());
    QDialog::accept();
}
