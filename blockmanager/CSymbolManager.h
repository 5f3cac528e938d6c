#pragma once

#include "dialogs/items/SymbolImport.h"
#include "uikit/CFormViewGeneral.h"

#include <QStringList>

#include <memory>
#include <string>

class CColorSelectButton;
class DSymbol;
class DSymbolContainer;
class QCheckBox;
class QGroupBox;
class CZAVEditOem;
class QPushButton;
class QRadioButton;

// The project's symbol library: one row per symbol (name, width, height, size in terminal memory).
// A working copy of the selected symbol takes the edits of the name, transparent colour and colour
// depth until Update writes it back; Import, Create, Duplicate and Delete change the library
// directly, and every change is announced to the other views.
class CSymbolManager final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_NAME = 328,
        IDC_PREVIEW = 467,
        IDC_IMPORT = 468,
        IDC_EXPORT = 469,
        IDC_COLOR = 614,
        IDC_ENABLE = 615,
        IDC_TRANSPARENT_GROUP = 616,
        IDC_COLORS_16 = 702,
        IDC_COLORS_256 = 703,
        IDC_EDIT = 737,
        IDC_CREATE = 744,
        IDC_DUPLICATE = 746,
        IDC_COLORS_GROUP = 872,
        IDC_LIST = 984,
    };
    // The command the colour button sends after a pick.
    static constexpr int kColorChangedCommand = 20028;

    explicit CSymbolManager(QWidget* parent = nullptr);
    ~CSymbolManager() override;

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    void OnUpdate(CView* sender, int hint, DBase* object) override;

    // A request from elsewhere to show a symbol: kept until the view shows it.
    static void SetSymbolToShow(DSymbol* symbol);

    // The buttons.
    void OnUpdateSymbol();
    void OnDelete(bool ask = true);
    void OnExport();
    void OnImport();
    void OnCreate();
    void OnDuplicate();
    void OnEdit();
    // Hands the symbol to the editor and opens it; modified makes closing the editor ask to save.
    void EditSymbol(DSymbol& symbol, bool modified);
    // Writes the selected library symbol's bitmap as a .bmp file; a failure is reported and false.
    bool ExportSelected(const std::string& path);
    // Imports the files one by one with the colour reduction method (0 error diffusion, 1 nearest
    // colour), then refills the list; false when a file stopped the import ("Could not open file.").
    bool ImportFiles(const QStringList& paths, int method);
    // The radio buttons' choices: 2 for 16 colours, 3 for 256.
    void OnColorDepth(std::uint32_t choice);
    void OnEnableTransparent(bool on);

    DSymbol& GetWorkingSymbol() const { return *m_working; }
    // The library symbol of the selected row; null without one.
    DSymbol* GetSelectedSymbol() const;
    // The row of a symbol; -1 when not listed.
    int FindRow(const DSymbol* symbol) const;
    DSymbol* SymbolAt(int row) const;

protected:
    void PreInitialUpdate() override;
    void FillList() override;
    void SetupResizeControls() override;

private:
    void Reinitialize();
    void Refill();
    // Inserts the symbol's row at its sorted place; the row.
    int InsertRow(DSymbol& symbol);
    void ReplaceRow(DSymbol& symbol);
    void RemoveRowOf(const DSymbol* symbol);
    void SelectRow(int row);
    void ShowWorkingSymbol();
    void ApplyButtonRules();
    void OnSelectionChanged();
    void OnNameEdited();
    void OnColorPicked();
    void PropertyChanged();
    // The import, told to drop the row of a symbol it replaces and the name typed for a new symbol.
    SymbolImport MakeImport();
    // The name typed while no symbol is selected, which names the next new symbol; empty otherwise.
    std::string TypedNewName() const;
    // The list refilled, its first row selected and shown.
    void AfterImport();
    // Asks for a name; empty after Cancel.
    std::string AskName(unsigned captionId, unsigned labelId, const std::string& name);
    std::string NameOf(const DSymbol& symbol) const;
    void SetNameOf(DSymbol& symbol, const std::string& name) const;
    // A new library symbol named from the entered name, a copy of source; it is listed and selected.
    DSymbol* AddNamedCopy(const DSymbol& source, const std::string& entered);

    DSymbolContainer* m_library = nullptr;
    std::unique_ptr<DSymbol> m_working;
    CZAVEditOem* m_name;
    QGroupBox* m_transparentGroup;
    QCheckBox* m_enable;
    CColorSelectButton* m_color;
    QGroupBox* m_colorsGroup;
    QRadioButton* m_colors16;
    QRadioButton* m_colors256;
    QWidget* m_preview;
    CQMListCtrl* m_list;
    QPushButton* m_export;
    QPushButton* m_import;
    QPushButton* m_update;
    QPushButton* m_delete;
    QPushButton* m_create;
    QPushButton* m_edit;
    QPushButton* m_duplicate;
    QPushButton* m_exit;
};

// Shows the symbol in the symbol manager of the active document, opening the manager when none is
// open: the request is kept until the manager shows the symbol.
void ShowSymbolInManager(DSymbol& symbol);

// Makes the symbol manager the view class of its view kind.
void RegisterSymbolManagerView();
