#pragma once

#include "uikit/CDiaGeneral.h"

#include <string>

// The program setting that names the outside bitmap editor ("Settings" / "GraphEditorFile").
class CDiaGrahpEdit final : public CDiaGeneral
{
public:
    explicit CDiaGrahpEdit(QWidget* parent = nullptr);

    const std::string& GetFileName() const { return m_fileName; }
    // OK stores the setting; unlike the project dialogs it leaves the document unmodified.
    void accept() override;
    void OnBrowse();

protected:
    void PreInitDialog() override;
    void StoreData() override;

private:
    std::string m_fileName;
};

// Starts the outside bitmap editor the setting names, without a file; when it cannot be started,
// the default one, and failing that the file manager. False when nothing started.
bool RunBitmapEditor();
