#pragma once

#include "drivers/CRefIOCollector.h"
#include "uikit/CFormViewGeneral.h"

#include <functional>
#include <set>
#include <string>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Which project objects use which controller addresses: the addresses of the chosen range at the
// top of a tree, the objects that use each below it. Built from the project's I/O references and
// kept current through the update hints; "&Print view" prints the cross reference as the view
// holds it.
class CViewIOXReference final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_EDIT = 737,
        IDC_EXPAND_ALL = 738,
        IDC_CONTRACT_ALL = 739,
        IDC_PRINT_VIEW = 740,
        IDC_TREE = 1062,
    };

    // Asks for the address range on the collector; false for Cancel, which closes the new view.
    using RangeOpener = std::function<bool(CRefIOCollector& collector, QWidget* parent)>;
    // Installs the range dialog (empty: none, the view opens on every address); answers the
    // one it replaces.
    static RangeOpener SetRangeOpener(RangeOpener opener);

    explicit CViewIOXReference(QWidget* parent = nullptr);

    std::string GetTitleText() const override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    // An object item: its references; an address item: those of every object using it.
    int ApplyToSelection(SelectionRequest& request) override;
    void OnEditCopy() override;
    bool IsEditCopyEnabled() const override;

    void OnEdit();
    void ExpandAll(bool expand);
    // Prints only this view's cross reference, on a copy of the user's print selection.
    void OnPrintView();

    QTreeWidget& Tree() const { return *m_tree; }
    CRefIOCollector& Collector() { return m_collector; }

protected:
    void FillList() override;
    void SetupResizeControls() override;

private:
    void Collect();
    // Drops the references of object and of everything below it.
    void ForgetWithDescendants(const DBase& object);
    void BuildTree();
    std::string AddressText(const CRefIOEntry& entry) const;
    std::set<std::string> ExpandedAddresses() const;
    void Expand(const std::set<std::string>& addresses);

    QTreeWidget* m_tree;
    CRefIOCollector m_collector;
};

// Makes the cross-reference view known to the program.
void RegisterIOXReferenceView();
