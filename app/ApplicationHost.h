#pragma once

#include "core/IOReferenceCollector.h"
#include "uikit/FrameworkHost.h"

// The application shell's answers to the dialog and view framework: its floating palettes, the
// active document and its views, the main frame's OEM font mode; and to the project, the I/O
// references of the active view's selection. It is the installed host while it exists; the
// application makes one at start-up and drops it on exit.
class ApplicationHost final : public FrameworkHost, public SelectedIOReferences
{
public:
    ApplicationHost();
    ~ApplicationHost() override;
    ApplicationHost(const ApplicationHost&) = delete;
    ApplicationHost& operator=(const ApplicationHost&) = delete;

    void HideFloatingPalettes() override;
    void RestoreFloatingPalettes() override;
    void SetActiveDocumentModified(bool modified) override;
    bool HasViewOfKind(int viewKind) override;
    void UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object) override;
    // The shell has no print preview yet.
    bool IsPrintPreviewShown() override { return false; }
    bool UsesOemFont() override;
    // The selected items of the active list view; false for any other view or none.
    bool CollectSelectedIOReferences(IOReferenceCollector& collector) override;

private:
    FrameworkHost* m_previous;  // installed again when this host goes
    SelectedIOReferences* m_previousSelection;
};
