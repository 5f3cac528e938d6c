#pragma once

#include "uikit/CDiaGeneral.h"

#include <memory>
#include <string>

class CQMListCtrl;
class DSymbolContainer;
class QLabel;
class QRadioButton;
class UIRubberBandDlgMgr;

// "Select Symbol": picks the symbol a symbol-showing object displays from the project's symbol
// library ("User created") or the terminal's built-in symbols ("Built in"), with a preview, and
// imports picture files into the library. Opened with the name the calling page shows; exec()
// answers Accepted for OK, Enter or a double click on an item.
class CSymbolSelect final : public CDiaGeneral
{
public:
    enum : int {
        IDC_PREVIEW = 467,
        IDC_IMPORT = 468,
        IDC_LIST = 984,
        IDC_USER_CREATED = 1545,
        IDC_BUILT_IN = 1546,
    };
    // The radio choices, as the profile keeps the last one.
    enum Source : int { kUserCreated = 0, kBuiltIn = 1 };

    CSymbolSelect(const std::string& initialName, QWidget* parent = nullptr);
    ~CSymbolSelect() override;

    // The chosen name as the first list column shows it (ANSI); empty when no single item was selected.
    std::string GetSelectedName() const { return m_selectedName; }
    Source GetSource() const { return m_source; }

    // The buttons' work.
    void OnSource(Source source);
    void OnImport();

protected:
    void PreInitDialog() override;
    void OnPostInit() override;
    void StoreData() override;
    // Choosing a symbol changes nothing: the calling page stores the name.
    bool MarksDocumentModified() const override { return false; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetRadios();
    void FillList();
    // Inserts a row at its sorted place; the row.
    int InsertRow(const std::string& name);
    // Selects item 0 and takes its text as the selected name.
    void SelectFirst();
    void OnSelectionChanged();
    void OnDoubleClick();
    void DrawPreview();

    std::string m_initialName;
    std::string m_selectedName;
    Source m_source = kBuiltIn;
    DSymbolContainer* m_library = nullptr;  // the current project's, borrowed
    CQMListCtrl* m_list;
    QLabel* m_preview;
    QRadioButton* m_userCreated;
    QRadioButton* m_builtIn;
    std::unique_ptr<UIRubberBandDlgMgr> m_resizer;
};
