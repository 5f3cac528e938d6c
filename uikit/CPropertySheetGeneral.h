#pragma once

#include "uikit/BindingSource.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>

class CPropertySheetGeneral;
class DataExchange;
class DBase;
class IOFieldBinder;
class ModificationTracker;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;

// A page's validation failure: the page and the control to focus.
struct PageValidationResult
{
    class CPropertyPageGeneral* page = nullptr;
    QWidget* control = nullptr;
};

// One page of a property sheet. Its controls are bound through the sheet's one binding sequence:
// the page acts on the bindings whose dialog is the page. A page "has a window" once it was first
// shown; bindings of a page that never was are neither loaded into nor validated.
class CPropertyPageGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit CPropertyPageGeneral(const QString& title, QWidget* parent = nullptr);
    ~CPropertyPageGeneral() override;

    CPropertySheetGeneral* GetSheet() const { return m_sheet; }
    bool IsCreated() const { return m_created; }
    // The sheet's " *" and the page's modified state, which enables the sheet's Apply button.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }

    // The binding operations restricted to one page (of the same sheet).
    bool AreBindingsValid(ControlBinding& failing, CPropertyPageGeneral* page);
    void LimitTexts(CPropertyPageGeneral* page);
    void ControlsToData(CPropertyPageGeneral* page);
    void DataToControls(CPropertyPageGeneral* page);

    // The page's own checks; the base accepts.
    virtual bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result);
    virtual void FocusResult(const PageValidationResult& result);

    // The framework's page steps; the sheet runs them.
    virtual bool OnApply();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetActive();
    virtual bool OnKillActive();

protected:
    virtual void DoDataExchange(DataExchange& dx);
    virtual void PreInitDialog();
    virtual void OnPostInit();
    virtual void BeforeStore();
    bool UpdateData(bool saving);

private:
    friend class CPropertySheetGeneral;
    void OnInitDialog();

    CPropertySheetGeneral* m_sheet = nullptr;
    ModificationTracker* m_tracker;  // a QObject child
    bool m_tracking = false;
    bool m_modified = false;
    bool m_created = false;
};

// The base of the sheets that edit one block object on a working copy the derived sheet makes.
// OK and Apply validate the bindings, the I/O binder, each page and the copy's own check before
// anything is stored; a store marks the document modified and tells the object's editor.
class CPropertySheetGeneral : public QDialog, public BindingSource
{
    Q_OBJECT
public:
    // captionId: the sheet's caption; object: the edited object (the derived sheet copies it);
    // firstPage: the page shown first.
    CPropertySheetGeneral(unsigned captionId, DBase* object, QWidget* parent = nullptr, int firstPage = 0);
    ~CPropertySheetGeneral() override;

    void AddPage(CPropertyPageGeneral* page);
    int GetPageCount() const;
    CPropertyPageGeneral* GetPage(int index) const;
    CPropertyPageGeneral* GetActivePage() const;
    void SetActivePage(CPropertyPageGeneral* page);
    QPushButton* GetApplyButton() const { return m_applyButton; }

    void SetNewObject(bool isNew) { m_newObject = isNew; }
    bool IsNewObject() const { return m_newObject; }
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    // The object's size in terminal memory its parent counts now (after the last Apply).
    std::uint32_t GetCountedSize() const { return m_countedSize; }

    virtual IOFieldBinder* GetIOFieldBinder() { return nullptr; }
    virtual DBase* GetEditedObject() { return nullptr; }
    virtual void ShowValidationError();
    virtual bool ValidatePages();
    virtual bool StoreValues() { return Store(true); }
    virtual void OnPageCancel() {}
    virtual bool Apply();
    bool GetBinding(int index, ControlBinding& binding) override;
    virtual bool Store(bool applyOnly);
    virtual bool CanCancel() { return true; }
    virtual bool CheckSheet() { return true; }
    virtual void PreparePage(CPropertyPageGeneral*) {}

    // The Apply button's road.
    void OnApplyNow();
    void setVisible(bool visible) override;
    void accept() override;
    void reject() override;
    // Every way out ends here (a test or a page may call done() directly): the palettes come back.
    void done(int result) override;

protected:
    virtual void PreInitDialog() {}
    virtual void OnPostInit() {}
    // Copies the working copy into the object.
    virtual void StoreData() {}
    // Tells open reference views of the change.
    virtual void AfterApply() {}
    void keyPressEvent(QKeyEvent* event) override;
    // Shift+Tab from OK goes back into the sub-page that a page's own tab control shows.
    bool focusNextPrevChild(bool next) override;
    DBase* GetObject() const { return m_object; }

private:
    void OnInitDialog();
    void OnCurrentChanged(int index);
    // The active page's values into the working copy; false when a value did not parse.
    bool LeaveActivePage(bool ok);
    void ClearPagesModified();
    // The height a page may take before it scrolls.
    int MostPageHeight() const;
    // Activates the page of a failing control and reports.
    void FailAt(CPropertyPageGeneral* page, QWidget* control);
    void RestorePalettes();
    // The last tab stop of the sub-page shown by the tab control that is the active page's first
    // tab stop; null when that is no tab control.
    QWidget* LastTabStopOfShownSubPage() const;

    DBase* m_object;  // borrowed
    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    QPushButton* m_applyButton;
    int m_firstPage;
    int m_activeIndex = -1;
    bool m_newObject = false;
    bool m_modified = false;
    bool m_initialised = false;
    bool m_palettesHidden = false;
    bool m_switching = false;
    std::uint32_t m_countedSize = 0;
};
