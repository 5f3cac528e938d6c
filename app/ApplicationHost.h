#pragma once

#include "uikit/FrameworkHost.h"

// The application shell's answers to the dialog and view framework: its floating palettes, the
// active document and its views, the main frame's OEM font mode. It is the installed host while it
// exists; the application makes one at start-up and drops it on exit.
class ApplicationHost final : public FrameworkHost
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

private:
    FrameworkHost* m_previous;  // installed again when this host goes
};
