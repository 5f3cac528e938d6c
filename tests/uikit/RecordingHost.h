#pragma once

#include "uikit/FrameworkHost.h"

#include <set>
#include <vector>

// A framework host for tests: counts the palette calls, records the document's modified flag and
// the update hints, and answers the open view kinds and print preview as the test sets them.
class RecordingHost final : public FrameworkHost
{
public:
    struct Hint
    {
        QWidget* sender;
        int hint;
        DBase* object;
    };

    RecordingHost() : m_previous(SetFrameworkHost(this)) {}
    ~RecordingHost() override { SetFrameworkHost(m_previous); }

    void HideFloatingPalettes() override { ++hidden; }
    void RestoreFloatingPalettes() override { --hidden; }
    void SetActiveDocumentModified(bool modified) override
    {
        documentModified = modified;
        ++modifiedCalls;
    }
    bool HasViewOfKind(int viewKind) override { return openViewKinds.count(viewKind) != 0; }
    void UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object) override
    {
        hints.push_back({sender, hint, object});
    }
    bool IsPrintPreviewShown() override { return printPreview; }
    bool UsesOemFont() override { return oemFont; }

    int hidden = 0;
    bool documentModified = false;
    int modifiedCalls = 0;
    std::set<int> openViewKinds;
    std::vector<Hint> hints;
    bool printPreview = false;
    bool oemFont = false;

private:
    FrameworkHost* m_previous;
};
