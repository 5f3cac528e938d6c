#pragma once

#include "uikit/BindingSource.h"

#include <QDialog>

class DataExchange;
class ModificationTracker;

// The base of the modal dialogs that edit a data object through bindings. Derived dialogs build
// their controls with DialogBuilder, list their bindings in GetBinding and override the numbered
// hooks; the base runs them in a fixed order:
//   first show:  hide the floating palettes, PreInitDialog, data exchange into the controls,
//                OnPostInit; the " *" modified mark starts clear;
//   OK:          ApplyChanges (exchange, Validate, StoreData, document modified, AfterApply),
//                closing only when it succeeds;
//   Cancel:      closes, palettes restored.
// The usual overrides: PreInitDialog calls DataToControls; OnPostInit fills lists and calls
// LimitTexts; Validate calls ValidateBindings; StoreData calls ControlsToData.
class CDiaGeneral : public QDialog, public BindingSource
{
    Q_OBJECT
public:
    explicit CDiaGeneral(QWidget* parent = nullptr);
    ~CDiaGeneral() override;

    // The OK road; true when the values were stored. On failure the dialog stays as the user left
    // it, with the message shown and the failing control focused.
    bool ApplyChanges();
    // Sets the modified state and with it the " *" at the end of the caption.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    // The dialog edits its caller's working copy, not the project: its stores leave the document
    // alone, the caller's own OK marks it.
    void SetEditsWorkingCopy(bool on) { m_editsWorkingCopy = on; }
    bool EditsWorkingCopy() const { return m_editsWorkingCopy; }

    bool GetBinding(int index, ControlBinding& binding) override;
    // In a project with 16-bit texts whose library texts are edited as texts: whether another
    // binding shows the same library text as this multi-language binding, so that a change gets a
    // text of its own instead of overwriting the other control's.
    bool IsDuplicateName(int index, const ControlBinding& binding) override;

    void setVisible(bool visible) override;
    void accept() override;
    // Every way out ends here (a dialog's own buttons may call done() directly): the palettes come back.
    void done(int result) override;

protected:
    // Moves the member variables to the controls or back.
    virtual void DoDataExchange(DataExchange& dx);
    virtual void PreInitDialog();
    virtual void OnPostInit();
    // The dialog's own checks; the base accepts.
    virtual bool Validate();
    // Writes the dialog's values into the edited object.
    virtual void StoreData();
    // Tells open views of the change; called only while a view of kind 14 or 8 is open.
    virtual void AfterApply();
    // Whether a store changes the document; a dialog that only fills its caller's controls does not.
    virtual bool MarksDocumentModified() const { return true; }

    // The framework's data exchange; false when a control's text did not parse.
    bool UpdateData(bool saving);
    void DataToControls() { LoadAll(*this); }
    void ControlsToData() { StoreChanged(*this); }
    void LimitTexts() { ::LimitTexts(*this); }
    // Enabled controls only.
    bool AreBindingsValid(ControlBinding& failing) { return ::AreBindingsValid(*this, failing, DisabledControls::Skip); }
    // AreBindingsValid with the focus put on the failing control.
    bool ValidateBindings();
    void SetModificationTracking(bool on) { m_tracking = on; }

private:
    void OnInitDialog();
    void RestorePalettes();

    ModificationTracker* m_tracker;  // owned by the dialog as a QObject child
    bool m_tracking = true;
    bool m_modified = false;
    bool m_editsWorkingCopy = false;
    bool m_initialised = false;
    bool m_palettesHidden = false;
};
