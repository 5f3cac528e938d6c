#pragma once

#include "core/IOReferenceCollector.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/MdiWorkspace.h"

// The application shell's answers to the dialog and view framework: its floating palettes, the
// active document and its views, the main frame's OEM font mode; to the views, the main frame's
// MDI area and its bars; and to the project, the I/O references of the active view's selection.
// It is the installed host while it exists; the application makes one at start-up and drops it on
// exit.
class ApplicationHost final : public FrameworkHost, public MdiWorkspace, public FrameBars, public SelectedIOReferences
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
    bool IsPrintPreviewShown() override;
    bool UsesOemFont() override;
    void PostFrameCommand(int commandId) override;
    void PrintActiveDocument(const PrintSelection& selection) override;
    void ResetLanguageBox() override;

    CChildFrame* ActiveChildFrame() override;
    CView* OpenView(int viewKind) override;

    CPaletteBar* GetPalette(int barId) override;
    CPaletteBar* ExistingPalette(int barId) override;
    QWidget* GetControl(int commandId) override;
    void ShowStatusMessage(const QString& text) override;
    GeneralSettings* Settings() override;

    // The selected items of the active list view; false for any other view or none.
    bool CollectSelectedIOReferences(IOReferenceCollector& collector) override;

private:
    FrameworkHost* m_previous;  // installed again when this host goes
    MdiWorkspace* m_previousWorkspace;
    FrameBars* m_previousBars;
    SelectedIOReferences* m_previousSelection;
};
