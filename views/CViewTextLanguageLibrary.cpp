/*
 * Shows the project's texts as a grid with a row per text number and a column per language, where
 * they are edited and searched. FillGrid builds it for the kind of texts chosen; ReadLanguageTexts
 * first copies the texts in 16 bits into m_cellTexts and notes each number's row in m_rowOfText.
 * The grid has the view as its text source, with Fetch and Store going to the project's tables.
 * FindNext searches the copies, so Store must keep them current. Grid column 0 holds the numbers,
 * hence grid column c is column c - 1 of m_cellTexts.
 */
#include "views/CViewTextLanguageLibrary.h"

#include "core/StringTable.h"
#include "model/CLangChange.h"
#include "model/CLangTool.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DUnicodeCharacters.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/CSearchView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kStringTitle = 21084;
constexpr unsigned kStringSize = 588;
constexpr int kLanguageCount = 10;
constexpr int kNumberColumnWidth = 30;
constexpr int kLanguageColumnWidth = 80;
constexpr int kUserTextChanges = CLangChange::kUserTexts;

// Null without a project, so callers test the result; a tool that is there also proves that
// GetProject gives a project.
CLangTool* LangTool()
{
    DProject* project = GetProject();
    return project ? project->GetLangTool() : nullptr;
}

// The ANSI text an 8-bit cell shows, from its OEM text in 16 bits: that through the ANSI code page,
// or the same text when it is all ASCII, which every code page holds alike.
QString ShownEightBitText(std::u16string_view text)
{
    // QChar is as wide as char16_t, so ASCII units can be copied as they stand: "Pump" takes this
    // way, while a text with "ä" (0xE4) goes through the conversion.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; }))
        return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
    return ToQt(Utf16ToAnsi(text));
}

} // namespace

CViewTextLanguageLibrary::CViewTextLanguageLibrary(QWidget* parent)
    : CFormViewGeneral(kViewLanguageLibrary, parent)
{
    auto* texts = new QGroupBox(QStringLiteral("Texts"), this);
    auto* show = new QGroupBox(QStringLiteral("Show"), texts);
    m_userTexts = DialogBuilder::Make<QRadioButton>(*show, IDC_USER_TEXTS);
    m_userTexts->setText(QStringLiteral("&User texts"));
    m_systemTexts = DialogBuilder::Make<QRadioButton>(*show, IDC_SYSTEM_TEXTS);
    m_systemTexts->setText(QStringLiteral("&System texts"));
    auto* showLayout = new QHBoxLayout(show);
    showLayout->addWidget(m_userTexts);
    showLayout->addWidget(m_systemTexts);
    showLayout->addStretch();
    auto* textsLayout = new QVBoxLayout(texts);
    textsLayout->addWidget(show);

    m_list = DialogBuilder::Make<CQMListCtrlUniCell>(*this, IDC_LIST);
    m_list->SetTextSource(this);
    // The language columns share the window's width; the number column keeps its own.
    m_list->SetColumnsShareWidth(1);
    m_size = DialogBuilder::Make<QLabel>(*this, IDC_SIZE);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texts);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_size);

    (IsUserTexts() ? m_userTexts : m_systemTexts)->setChecked(true);
    connect(m_userTexts, &QRadioButton::clicked, this, [this] { ShowTexts(true); });
    connect(m_systemTexts, &QRadioButton::clicked, this, [this] { ShowTexts(false); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { UpdateSizeText(); });
    // The grid's cell keys reach the view wherever the focus is in it.
    installEventFilter(this);
    m_list->installEventFilter(this);
    // An edited cell goes to the tables through Store, not by applying the form.
    SetModificationTracking(false);
    resize(420, 420);
}

CViewTextLanguageLibrary::~CViewTextLanguageLibrary() = default;

std::string CViewTextLanguageLibrary::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

void CViewTextLanguageLibrary::FillList()
{
    FillGrid(true);
}

void CViewTextLanguageLibrary::SetupResizeControls()
{
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
    ResizeManager().AddControl(IDC_SIZE, 0, 0, 1, 0);
}

bool CViewTextLanguageLibrary::IsUserTexts() const
{
    CLangTool* tool = LangTool();
    // Without a tool the user texts count as chosen, which also gives the constructor a button to
    // check when there is no project.
    return !tool || tool->IsUserTexts();
}

DTextLibraryTable* CViewTextLanguageLibrary::LanguageTable(int language, std::string* name) const
{
    DProject* project = GetProject();
    if (!project)
        return nullptr;
    std::string unused;
    std::string& target = name ? *name : unused;
    // Null when the language has no table of the chosen kind, which FillGrid takes as no column.
    // The name comes back as OEM text.
    return IsUserTexts() ? project->GetTextTableName(language, target) : project->GetLanguageTableName(language, target);
}

void CViewTextLanguageLibrary::FillGrid(bool rebuild)
{
    DProject* project = GetProject();
    CLangTool* tool = LangTool();
    if (!project || !tool)
        return;
    WaitCursor wait;
    CLangChange* changes = project->GetLangChange();
    // Tested even when a rebuild is asked for anyway, so that the rebuild uses up the mark and the
    // next activation does not repeat it.
    const bool changed = changes && changes->TestAndClear(kUserTextChanges);
    if (!changed && !rebuild) {
        UpdateSizeText();
        return;
    }
    CQMListCtrlUniCell& grid = *m_list;
    // Ends an open edit before the tables are read and its cell is deleted.
    grid.EndEdit(true);

    // The columns: the languages that have a table of the kind shown.
    std::vector<int> languages;
    std::vector<std::string> names;
    std::vector<DTextLibraryTable*> tables;
    // Languages without a table leave no gap: tables for languages 0, 2 and 5 become columns 1, 2
    // and 3. A column number is therefore no language number, and GetColumnLanguage has to
    // translate it.
    for (int language = 0; language < kLanguageCount; ++language) {
        std::string name;
        if (DTextLibraryTable* table = LanguageTable(language, &name)) {
            languages.push_back(language);
            names.push_back(std::move(name));
            tables.push_back(table);
        }
    }

    // The rows: the texts of the first language, in its order; the other languages fill in the
    // texts they have. A 16-bit text's cell holds as many 'W's as it has characters. All this is
    // made before the grid lets go of its old rows, whose memory then goes to the grid's new ones.
    const std::vector<std::uint32_t> numbers = ReadLanguageTexts(tables);
    const std::size_t columns = tables.size();
    std::vector<CQMListCtrl::Row> rows(numbers.size());
    std::vector<std::pair<int, int>> unicodeCells;  // row, column
    for (std::size_t row = 0; row < rows.size(); ++row) {
        CQMListCtrl::Row& made = rows[row];
        made.data = numbers[row];
        made.cells.resize(columns + 1);
        made.cells[0] = QString::number(numbers[row]);
        for (std::size_t index = 0; index < columns; ++index) {
            if (!m_cellTexts.Has(index, row))
                continue;
            const std::u16string_view text = m_cellTexts.Get(index, row);
            if (tables[index]->IsUniCode()) {
                made.cells[index + 1] = QString(qsizetype(text.size()), QLatin1Char('W'));
                unicodeCells.emplace_back(int(row), int(index) + 1);
            } else {
                made.cells[index + 1] = ShownEightBitText(text);
            }
        }
    }

    grid.setUpdatesEnabled(false);
    // Runs before m_gridUserTexts is updated, because the old columns' widths belong to the kind
    // of texts they were made for. Each kind and language keeps its own width, and one that is no
    // longer kept is forgotten.
    for (int column = grid.GetColumnCount() - 1; column >= 1; --column) {
        const std::pair<bool, int> language(m_gridUserTexts, grid.GetColumnLanguage(column));
        if (grid.IsColumnWidthKept(column))
            m_keptWidths[language] = grid.GetColumnWidth(column);
        else
            m_keptWidths.erase(language);
    }
    m_gridUserTexts = IsUserTexts();
    // The rows go first, so that no column change has cells to move.
    grid.DeleteAllItems();
    // From the right, so that the remaining column numbers stay valid. The number column stays and
    // is made only at the first fill.
    for (int column = grid.GetColumnCount() - 1; column >= 1; --column)
        grid.DeleteColumn(column);
    if (grid.GetColumnCount() == 0)
        grid.InsertColumn(0, "@", kNumberColumnWidth);
    for (std::size_t index = 0; index < columns; ++index) {
        const int column = int(index) + 1;
        grid.InsertLanguageColumn(languages[index], column, OemToAnsi(names[index]), Qt::AlignLeft,
                                  kLanguageColumnWidth);
        if (const auto kept = m_keptWidths.find({m_gridUserTexts, languages[index]}); kept != m_keptWidths.end())
            grid.KeepColumnWidth(column, kept->second);
        if (tables[index]->IsUniCode())
            grid.SetUnicodeColumn(column - 1);
    }
    grid.AppendRows(rows);
    // Only now do the cells exist that take the real 16-bit texts in place of the 'W's.
    for (const auto& [row, column] : unicodeCells)
        grid.SetCellUnicodeText(row, column, std::u16string(m_cellTexts.Get(std::size_t(column - 1), std::size_t(row))));
    grid.setUpdatesEnabled(true);
    // Rows come from the first table only, so where there is a row there is also a column 1 to
    // select.
    if (grid.GetItemCount() > 0 && grid.GetFocusedItem() < 0)
        grid.SelectCell(0, 1);
    if (grid.GetFocusedItem() >= 0)
        grid.EnsureVisible(grid.GetFocusedItem());
    UpdateSizeText();
}

std::vector<std::uint32_t> CViewTextLanguageLibrary::ReadLanguageTexts(const std::vector<DTextLibraryTable*>& tables)
{
    // Only the texts are taken here, no cell made: the walk over the tables' entries stays short,
    // so that the entries' memory is read for several of them at a time.
    const bool userTexts = IsUserTexts();
    std::vector<std::uint32_t> numbers;  // by row
    // Both are emptied together: an old row number in m_rowOfText would point to the wrong texts.
    // The order of tables becomes the column order in m_cellTexts, so it must be that of the grid.
    m_cellTexts.Reset(tables.size());
    m_rowOfText.clear();
    // While the first table's numbers rise, each once, a later table's next text is looked for in
    // the row after its last one before the rows are searched.
    bool ascending = true;
    std::string text;
    std::u16string wide;
    for (std::size_t index = 0; index < tables.size(); ++index) {
        DTextLibraryTable& table = *tables[index];
        const bool unicode = table.IsUniCode();
        std::size_t next = 0;
        for (DBase* item = table.FirstByKey(); item; item = table.NextByKey()) {
            if (item->GetType() != kTypeTextLanguageLibraryText)
                continue;
            auto& entry = static_cast<DTextLibraryTextLang&>(*item);
            const std::uint32_t number = entry.GetNumber();
            // The guess is the row after this table's last hit. With 1, 2, 5, 9 in the first table
            // and 1, 5, 9 in a later one, 1 is met at row 0; for 5 the guess is row 1, which holds
            // 2, so a search finds row 2; for 9 the guess, row 3, is right at once.
            std::size_t row = next;
            if (index == 0) {
                // The user texts' number 0 is an object's own text, not a language text.
                if (userTexts && number == 0)
                    continue;
                // A repeated number ends it as well: after 4, 7 a second 7 is not greater than the
                // last one.
                ascending = ascending && (numbers.empty() || numbers.back() < number);
                row = numbers.size();
                numbers.push_back(number);
                m_rowOfText.emplace_back(number, int(row));
                // Keeps the rows of m_cellTexts equal in number to those of numbers, so that the
                // text can be set at row below.
                m_cellTexts.AddRow();
            } else if (!ascending || row >= numbers.size() || numbers[row] != number) {
                const int found = RowOfText(number);
                // A number the first language lacks has no row, so this language's text for it is
                // not shown.
                if (found < 0)
                    continue;
                row = std::size_t(found);
            }
            next = row + 1;
            // A 16-bit table's text is taken from wide, an 8-bit one's from text, which is
            // converted straight into its place with one unit for each byte. Both strings are used
            // again for every entry, which spares an allocation each time.
            ProjectTextIndex::ReadEntryText(table, entry, text, wide);
            if (unicode)
                m_cellTexts.Set(index, row, wide);
            else
                OemToUtf16(text, m_cellTexts.Place(index, row, text.size()));
        }
        // Entries stored under other keys than their numbers leave the rows out of order.
        if (index == 0 && !ascending)
            std::stable_sort(m_rowOfText.begin(), m_rowOfText.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return numbers;
}

void CViewTextLanguageLibrary::UpdateSizeText()
{
    const int column = m_list->GetCurrentColumn();
    // On the number column, or with no column, the label keeps its last text.
    if (column < 1)
        return;
    DTextLibraryTable* table = LanguageTable(m_list->GetColumnLanguage(column));
    if (!table) {
        m_size->clear();
        return;
    }
    std::uint32_t used = table->GetSize();
    // 16-bit texts also need the project's characters, so their size counts as used. The project
    // exists here, since LanguageTable found a table in it.
    if (table->IsUniCode())
        if (DUnicodeCharacters* characters = GetProject()->GetUnicodeCharacters())
            used += characters->GetSize();
    char line[128];
    // Both sizes are cut down to whole kB: 5000 bytes used of 65536 show as 4/64 kB.
    std::snprintf(line, sizeof line, "%s %ld/%ld kB", LoadResString(kStringSize).c_str(), long(used / 1024),
                  long(table->GetLibraryCapacity() / 1024));
    m_size->setText(QString::fromLatin1(line));
}

void CViewTextLanguageLibrary::ShowTexts(bool userTexts)
{
    (userTexts ? m_userTexts : m_systemTexts)->setChecked(true);
    CLangTool* tool = LangTool();
    if (!tool || tool->IsUserTexts() == userTexts)
        return;
    m_list->SetTextKind(userTexts);
    // FillGrid(false) rebuilds only when this mark is set; without it the grid would go on showing
    // the other kind.
    if (CLangChange* changes = GetProject()->GetLangChange())
        changes->SetChanged(kUserTextChanges);
    FillGrid(false);
}

bool CViewTextLanguageLibrary::Fetch(std::uint32_t textId, int language, std::string& oem, std::u16string& wide,
                                     bool& unicodeTable)
{
    CLangTool* tool = LangTool();
    // The last flag tells the caller which string to use: wide for a 16-bit table, oem for an
    // 8-bit one.
    return tool && tool->GetText(textId, oem, wide, unicodeTable, language);
}

bool CViewTextLanguageLibrary::Store(std::uint32_t textId, int language, const std::string& oem,
                                     const std::u16string& wide, bool unicodeTable)
{
    DTextLibraryTable* table = LanguageTable(language);
    if (!table)
        return false;
    const bool stored = unicodeTable ? ProjectTextIndex::StoreWideText(*table, textId, wide)
                                     : ProjectTextIndex::StoreText(*table, textId, oem);
    // Without this FindNext would go on matching the text from before the edit until the next
    // rebuild. An 8-bit text is converted first, since the copies are all in 16 bits.
    if (stored)
        KeepSearchedText(textId, language, unicodeTable ? wide : OemToUtf16(oem));
    // The grid already shows the edit: the change mark must not rebuild it.
    if (CLangChange* changes = GetProject()->GetLangChange())
        changes->TestAndClear(kUserTextChanges);
    return stored;
}

void CViewTextLanguageLibrary::KeepSearchedText(std::uint32_t textId, int language, std::u16string_view text)
{
    const int row = RowOfText(textId);
    if (row < 0)
        return;
    // The column is looked up by its language, because languages without a table have none.
    for (int column = 1; column < m_list->GetColumnCount(); ++column)
        if (m_list->GetColumnLanguage(column) == language)
            m_cellTexts.Set(std::size_t(column - 1), std::size_t(row), text);
}

int CViewTextLanguageLibrary::RowOfText(std::uint32_t textId) const
{
    // Needs m_rowOfText sorted by number, which ReadLanguageTexts sees to after the first table.
    // Its sort is stable, so a number that stands in several rows gives the first of them; -1
    // means no row.
    const auto found = std::lower_bound(m_rowOfText.begin(), m_rowOfText.end(), textId,
                                        [](const auto& entry, std::uint32_t number) { return entry.first < number; });
    return found != m_rowOfText.end() && found->first == textId ? found->second : -1;
}

void CViewTextLanguageLibrary::SetUserTexts(bool userTexts)
{
    if (CLangTool* tool = LangTool())
        tool->SetUserTexts(userTexts);
}

void CViewTextLanguageLibrary::OnUpdate(CView* sender, int hint, DBase*)
{
    // OnActivateView sends its hints with this view as the sender, and they must not come back as
    // a refill.
    if (sender == this)
        return;
    if (hint == kHintLanguageColumnChanged)
        UpdateSizeText();
    else if (hint == kHintProjectChanged)
        FillGrid(false);  // rebuilt when the texts changed, as after an import
    else if (hint == kHintUnicodeFontChanged)
        m_list->CreateUnicodeFont();
}

void CViewTextLanguageLibrary::OnActivateView(bool activate)
{
    if (activate) {
        // Refills only when the change mark is set, so coming back to an unchanged grid costs no
        // rebuild.
        FillGrid(false);
        return;
    }
    // Leaving the grid: the blocks and alarms show the current language's texts again.
    m_list->EndEdit(true);
    // The edit had to end first, so that its text is in the tables before the language texts are
    // brought up to date from them.
    if (DProject* project = GetProject()) {
        project->UpdateLanguageTexts();
        for (int hint : {kHintProjectChanged, kHintAlarmGroupsChanged, kHintMultiLanguageSaved})
            UpdateActiveDocumentViews(this, hint);
    }
}

void CViewTextLanguageLibrary::OnDestroyView()
{
    CommitPendingEdit();
}

void CViewTextLanguageLibrary::CommitPendingEdit()
{
    m_list->EndEdit(true);
}

bool CViewTextLanguageLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == this || watched == m_list)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            m_list->StartEdit(0);
            // The key is used up here and does not reach the list's own handling.
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Ends the edit before the column changes, so that the text is stored for the language
            // it was typed under.
            m_list->EndEdit(true);
            m_list->SetCurrentColumn(m_list->GetCurrentColumn() + (key == Qt::Key_Left ? -1 : 1));
            UpdateSizeText();
            return true;
        default:
            break;
        }
    }
    return CFormViewGeneral::eventFilter(watched, event);
}

bool CViewTextLanguageLibrary::PrepareFind(SearchCriteria& criteria)
{
    // m_find keeps the options of the last search, so the dialog opens with them again; the first
    // time the direction is set to forward.
    if (!m_find) {
        m_find.emplace();
        m_find->direction = 1;
    }
    SearchCriteria& own = *m_find;
    own.enableWholeWord = own.enableLanguageOnly = own.enableMatchCase = own.enableUp = own.enableDown = 1;
    own.multiLanguage = 1;
    own.textOem = criteria.textOem;
    own.textWide = criteria.textWide;
    const int row = m_list->GetFocusedItem();
    const int column = m_list->GetCurrentColumn();
    // With nothing to search for yet, the text of the focused cell is proposed. Column 0 holds
    // numbers and proposes nothing.
    if (own.textWide.empty() && own.textOem.empty() && row >= 0 && column >= 1) {
        std::string oem;
        bool unicode = false;
        Fetch(m_list->GetItemData(row), m_list->GetColumnLanguage(column), oem, own.textWide, unicode);
        if (!unicode)
            own.textWide = OemToUtf16(oem);
    }
    // Taken over before the next line overwrites the caller's criteria, or the caller's owner
    // would be lost.
    own.owner = criteria.owner;
    criteria = own;
    return true;
}

bool CViewTextLanguageLibrary::FindNext(SearchCriteria& criteria)
{
    // Remembered for the next PrepareFind, whether or not this search finds anything.
    m_find = criteria;
    const int rows = m_list->GetItemCount();
    const int lastLanguageColumn = m_list->GetColumnCount() - 1;
    if (rows == 0 || lastLanguageColumn < 1)
        return false;
    const int startColumn = m_list->GetCurrentColumn() >= 1 ? m_list->GetCurrentColumn() : 1;
    const bool oneLanguage = criteria.currentLanguageOnly != 0;
    const int direction = criteria.direction < 0 ? -1 : 1;
    // 8-bit texts are compared in 16 bits against the 8-bit search text, 16-bit ones against the
    // 16-bit search text.
    CSearchView::WideMatcher wideMatcher(criteria.textWide, criteria.matchCase != 0, criteria.wholeWord != 0);
    CSearchView::WideMatcher eightBitMatcher(OemToUtf16(criteria.textOem), criteria.matchCase != 0,
                                             criteria.wholeWord != 0);
    // The copies must cover each grid column, because the loop below reads them by column without
    // checking again.
    if (m_cellTexts.ColumnCount() < std::size_t(lastLanguageColumn))
        return false;
    const int columns = oneLanguage ? 1 : lastLanguageColumn;
    int row = m_list->GetFocusedItem();
    int column = startColumn;
    // Every cell once, the starting cell last.
    for (int step = 0; step < rows * columns; ++step) {
        row += direction;
        if (row >= rows || row < 0) {
            row = row < 0 ? rows - 1 : 0;
            // When one language is searched, the wrap stays in the same column.
            if (!oneLanguage) {
                column += direction;
                if (column > lastLanguageColumn)
                    column = 1;
                else if (column < 1)
                    column = lastLanguageColumn;
            }
        }
        CSearchView::WideMatcher& matcher = m_list->IsUnicodeColumn(column) ? wideMatcher : eightBitMatcher;
        if (std::size_t(row) < m_cellTexts.RowCount() &&
            matcher.Matches(m_cellTexts.Get(std::size_t(column - 1), std::size_t(row)))) {
            m_list->SetCurrentColumn(column);
            m_list->SelectCell(row, column);
            m_list->setFocus();
            UpdateSizeText();
            return true;
        }
    }
    return false;
}

void RegisterTextLanguageLibraryView()
{
    RegisterViewClass(kViewLanguageLibrary, [] { return new CViewTextLanguageLibrary; });
}
