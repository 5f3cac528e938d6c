#pragma once

#include "core/DIOValue.h"
#include "uikit/CFormViewGeneral.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIOButton;
class CIOEdit;
class DIONaming;
class DIONamingContainer;
class DProject;
class IOFieldBinder;
class IONaming;
class IONamingDrvInt;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The I/O names of one controller of the project. In the project list the names are the
// project's own list of that controller and are added, updated, deleted, imported and exported
// here; when the controller's driver names its addresses itself the list shows the driver's names
// read-only. Rows stand in the list's order, so row i shows the list's i-th entry.
class CViewNameList final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_NAME = 328,
        IDC_ADDRESS = 338,
        IDC_COMMENT = 340,
        IDC_LIST = 984,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_ADD = 744,
        IDC_IMPORT = 468,
        IDC_EXPORT = 469,
        IDC_REBIND = 470,
        IDC_UNDEFINED = 471,
        IDC_CONNECT = 472,
        IDC_EXIT = 2,
        IDC_PROPERTIES = 1321,
        IDC_CONTROLLER1 = 1455,
        IDC_CONTROLLER2 = 1456,
        IDC_INTERNAL = 1457,
    };
    enum SortMode { kSortByName = 1, kSortByAddress = 2, kSortByComment = 3 };
    enum Column { kColumnName = 0, kColumnAddress = 1, kColumnComment = 2 };

    explicit CViewNameList(QWidget* parent = nullptr);
    ~CViewNameList() override;

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    bool CloseIfApplied() override;

    void OnEditCopy() override;
    bool IsEditCopyEnabled() const override;

    // The commands of the form's buttons.
    void Add();
    void Update();
    void Delete();
    void Import();
    void Export();
    void Undefined();
    void Rebind();
    // The name source dialog of the chosen controller's driver.
    void ConnectFile();
    // 0 controller 1, 1 controller 2, 2 the internal variables.
    void ChooseController(int choice);
    // A click on a column's heading.
    void SortByColumn(int column);

    // 1, 2 or 8 for the chosen controller.
    std::uint32_t GetControllerCode() const;
    // Whether the rows are the project's own list (else the driver's names).
    bool IsProjectList() const;
    DIONamingContainer* GetNameContainer() const;
    IONamingDrvInt* GetNaming() const;
    void RebuildList();
    // Brings every I/O reference of the project in line with the list: mode 0 by name (the
    // objects take the list's address), mode 1 by address (they take the list's name).
    void RebindObjects(int mode);
    // Import's work after the file was chosen: a node file adds its names to the list, a
    // declaration file (columns 2, 4 and 5 preset) or a plain name file replaces the list.
    void ImportFile(const std::string& path, bool nodeFile, bool declarationFile);
    // Where a new entry goes in the list's order; false when it goes at the end.
    bool FindInsertPosition(const DIONaming& entry, std::size_t& position) const;

protected:
    void FillList() override;
    void StoreData() override { SetModified(false); }

private:
    struct Fields
    {
        std::string name;     // ANSI
        std::string address;
        std::string comment;  // ANSI
        std::uint32_t dataType = 0;
    };
    // The edits' contents; the data type is 1 for an address the driver does not call analog.
    Fields ReadFields();
    void ClearFields();
    bool IsNameUnique(const std::string& name) const;
    // Inserts a copy of entry at its place in the list and its row; the copy's row, -1 when the
    // list refused it.
    int InsertEntry(DIONamingContainer& list, const DIONaming& entry);
    void InsertRow(int row, const DIONaming& entry);
    // The list is about to change all over: the rows show nothing until the next RebuildList.
    void ForgetRows();
    void LoadSelection();
    void UpdateControlStates();
    void UpdateControllerChoice();
    void UpdateControllerLabels();
    // Clears the deleted names on the objects that use them, unless a remaining entry still
    // carries exactly that name.
    void ClearDeletedNameReferences();
    void OfferRebind();
    void MarkDocumentModified();

    class Rows;

    CQMListCtrl* m_list;
    QLineEdit* m_name;
    CIOEdit* m_address;
    QLineEdit* m_comment;
    std::vector<QPushButton*> m_buttons;
    QRadioButton* m_controller1;
    QRadioButton* m_controller2;
    QRadioButton* m_internal;
    CIOButton* m_properties;
    IOFieldBinder* m_binder;
    DIOValue m_ioValue;
    std::unique_ptr<Rows> m_rows;  // the texts of the refilled rows, made when they are shown

    int m_controllerChoice = 0;
    int m_sortMode = kSortByName;
    bool m_filling = false;
    bool m_loadingSelection = false;
    std::vector<std::string> m_deletedNames;
};

// Makes the name list the view class of its view kind.
void RegisterNameListView();
