#pragma once

#include <string>

class DBase;
class PrintSelection;
class QWidget;

// What the dialog and view framework needs of the application shell: the floating palettes kept
// hidden around modal dialogs, the active document's modified flag, its open view kinds and its
// change notification, the print preview state and the main frame's OEM font mode. The application
// installs its host at start-up; without one a neutral host answers (nothing shown, nothing open).
// Tests of this layer install a recording host.
class FrameworkHost
{
public:
    virtual ~FrameworkHost() = default;

    // A nesting count: palettes come back when every hide has been restored.
    virtual void HideFloatingPalettes() = 0;
    virtual void RestoreFloatingPalettes() = 0;
    virtual void SetActiveDocumentModified(bool modified) = 0;
    // Whether the active document has a view of that kind open.
    virtual bool HasViewOfKind(int viewKind) = 0;
    // The active document's UpdateAllViews: sender (or null), hint number, hint object (or null).
    virtual void UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object) = 0;
    virtual bool IsPrintPreviewShown() = 0;
    // The main frame's "UseOemFont" setting: OEM edits then show OEM text themselves.
    virtual bool UsesOemFont() = 0;
    // Posts a menu command to the main frame: it runs once the caller has returned, and only when
    // its update rule enables it then. Without a shell nothing runs.
    virtual void PostFrameCommand(int) {}
    // Prints the active document's project documentation as File/Print does, dialog included, on a
    // copy of selection that is never kept (the user's own selection and the profile stay as they
    // are), and returns when the job is over; nothing without a shell.
    virtual void PrintActiveDocument(const PrintSelection&) {}
    // The main frame fills its language box again from the current project's user languages at its
    // next update, after a language was renamed or deleted; nothing without a shell.
    virtual void ResetLanguageBox() {}
};

// The installed host, or the neutral one.
FrameworkHost& Host();
// Installs host (borrowed; null restores the neutral one) and returns the one it replaces.
FrameworkHost* SetFrameworkHost(FrameworkHost* host);

// Whether a view that must hear of removed, changed and added objects is open.
bool IsReferenceViewOpen();
