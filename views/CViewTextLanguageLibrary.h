#pragma once

#include "uikit/CFormViewGeneral.h"
#include "uikit/CQMListCtrlUniCell.h"
#include "uikit/SearchCriteria.h"
#include "views/LanguageCellTexts.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DTextLibraryTable;
class QLabel;
class QRadioButton;

// The project's texts in all languages side by side: a row per text number, a column per language
// of the user texts or of the system texts, every cell edited in place and stored straight into
// the project. The grid is rebuilt only when the texts changed elsewhere or the kind is switched.
class CViewTextLanguageLibrary final : public CFormViewGeneral, private CellTextSource
{
    Q_OBJECT
public:
    enum : int { IDC_LIST = 1419, IDC_USER_TEXTS = 1420, IDC_SYSTEM_TEXTS = 1421, IDC_SIZE = 1509 };

    explicit CViewTextLanguageLibrary(QWidget* parent = nullptr);
    ~CViewTextLanguageLibrary() override;

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    CQMListCtrlUniCell& Grid() const { return *m_list; }
    bool IsViewModified() const override { return false; }
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    void OnActivateView(bool activate) override;
    void OnDestroyView() override;
    // A cell being edited is stored.
    void CommitPendingEdit() override;

    bool CanFind() override { return true; }
    bool PrepareFind(SearchCriteria& criteria) override;
    bool FindNext(SearchCriteria& criteria) override;

    // "&User texts" (true) or "&System texts".
    void ShowTexts(bool userTexts);
    // Rebuilds the columns too when rebuild is set; otherwise only when the texts changed.
    void FillGrid(bool rebuild);
    void UpdateSizeText();

protected:
    void FillList() override;
    void SetupResizeControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Fetch(std::uint32_t textId, int language, std::string& oem, std::u16string& wide,
               bool& unicodeTable) override;
    bool Store(std::uint32_t textId, int language, const std::string& oem, const std::u16string& wide,
               bool unicodeTable) override;
    void SetUserTexts(bool userTexts) override;

    bool IsUserTexts() const;
    // The table of a language of the kind shown; null when there is none.
    DTextLibraryTable* LanguageTable(int language, std::string* name = nullptr) const;
    // Reads the texts of the languages' tables into the searched texts: a row for each text of
    // the first table, in its order. Answers the rows' text numbers.
    std::vector<std::uint32_t> ReadLanguageTexts(const std::vector<DTextLibraryTable*>& tables);
    // A cell's text as Find compares it changed with an edit.
    void KeepSearchedText(std::uint32_t textId, int language, std::u16string_view text);
    // The row of the text number, -1 when the grid has none.
    int RowOfText(std::uint32_t textId) const;

    CQMListCtrlUniCell* m_list;
    QRadioButton* m_userTexts;
    QRadioButton* m_systemTexts;
    QLabel* m_size;
    std::optional<SearchCriteria> m_find;  // made on the first Find
    // What Find compares, kept with every fill and edit: by language column (from column 1) and
    // row, a cell's 16-bit text or its 8-bit text in 16 bits; empty for a text the language lacks.
    LanguageCellTexts m_cellTexts;
    // Text number and row, by number; of a number twice, its first row first.
    std::vector<std::pair<std::uint32_t, int>> m_rowOfText;
    // The widths the user gave language columns, by kind of texts (user texts true) and language:
    // they come back whenever the grid shows the language again.
    std::map<std::pair<bool, int>, int> m_keptWidths;
    bool m_gridUserTexts = true;  // the kind of texts the columns were made for
};

// Makes the languages grid the view class of its kind.
void RegisterTextLanguageLibraryView();
