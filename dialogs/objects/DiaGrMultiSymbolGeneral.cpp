/*
 * Lets the user give a symbol to each value of the multi symbol in a two-column list with a
 * preview. Row i stands for element i of the "Symbol" field; ReadSymbol and WriteSymbol reach that
 * element, and RefreshRows rewrites the names in the list after a change. Double click, Delete key
 * and context menu all end in OnCommand with a command id. OnPostInit sets m_count, on which the
 * other methods rely to tell the valid rows.
 */
#include "dialogs/objects/DiaGrMultiSymbolGeneral.h"

#include "adapters/graphics/TOGrSymbols.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "dialogs/objects/SymbolNameMapping.h"
#include "model/DGrObject.h"
#include "model/DGrSymbolKinds.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kKey = "Symbol";
constexpr int kFewestSymbols = 8;
constexpr unsigned kStringColumnNo = 35150;      // "No"
constexpr unsigned kStringColumnSymbol = 35151;  // "Symbol"
constexpr unsigned kStringDelete = 933;          // "&Delete "
constexpr unsigned kStringSelect = 790;          // "Select"
constexpr int kNoWidth = 30;
constexpr int kSymbolWidth = 250;

} // namespace

GraphicSheetPage* DiaGrMultiSymbolGeneral::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrMultiSymbolGeneral(sheet, captionId);
}

// Asks the terminal's adapter for multi symbols. Without a terminal, or when the handler is of
// another type, the cast gives null and the count is kFewestSymbols, 8.
int DiaGrMultiSymbolGeneral::GetSymbolCount()
{
    Terminal* terminal = GetCurrentTerminal();
    const auto* adapter =
        terminal ? dynamic_cast<const TOGrSymbolObject*>(terminal->GetObjectHandler(kTypeGrMultiSymbol)) : nullptr;
    return adapter ? adapter->GetSymbolCount() : kFewestSymbols;
}

void DiaGrMultiSymbolGeneral::BuildControls(DialogBuilder& builder)
{
    BuildSignal("Analog &signal:", true);
    builder.Label("Symbol:");
    m_list = builder.List(kIdList);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { PreviewSelected(); });
    connect(m_list, &CQMListCtrl::rowDoubleClicked, this, [this] { OnCommand(kCommandSelect); });
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            OnCommand(kCommandDelete);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu owns its actions, so it has to live until the chosen action's data is read.
        // Closing the menu without a choice makes exec() return null, and no command runs.
        const std::unique_ptr<QMenu> menu = MakeContextMenu();
        if (const QAction* chosen = menu->exec(m_list->viewport()->mapToGlobal(at)))
            OnCommand(chosen->data().toInt());
    });
    BuildSelectAndPreview(builder);
    m_size->Build(builder);
}

void DiaGrMultiSymbolGeneral::OnPostInit()
{
    SymbolGeneralPage::OnPostInit();
    AttachSignal();
    // Bounded by the number of symbols the object holds, so a larger count from the terminal
    // cannot make a row for an element that does not exist. A count of 8 gives the rows 0 to 7.
    m_count = std::min(GetSymbolCount(), DGrMultiSymbol::kSymbolCount);
    m_list->InsertColumn(0, LoadResString(kStringColumnNo), kNoWidth);
    m_list->InsertColumn(1, LoadResString(kStringColumnSymbol), kSymbolWidth);
    for (int i = 0; i < m_count; ++i)
        m_list->InsertItem(i, std::to_string(i));
    RefreshRows();
    m_list->SelectItem(0);
    const DGrObject& copy = Sheet().GetWorkingCopy();
    m_size->Update(copy);
    m_size->LoadValues(copy);
    ShowPreview(ReadSymbol(kKey, 0));
}

void DiaGrMultiSymbolGeneral::RefreshRows()
{
    for (int i = 0; i < m_count; ++i)
        m_list->SetItemText(i, 1, FromQt(SymbolDisplayText(ReadSymbol(kKey, i))));
}

int DiaGrMultiSymbolGeneral::SelectedRow() const
{
    // Before BuildControls there is no list, which counts as no selection.
    const int row = m_list ? m_list->GetSingleSelection() : -1;
    return row >= 0 && row < m_count ? row : -1;
}

void DiaGrMultiSymbolGeneral::PreviewSelected()
{
    const int row = SelectedRow();
    // Without a selection the preview is given an empty name instead of keeping the previous
    // symbol's.
    ShowPreview(row >= 0 ? ReadSymbol(kKey, row) : std::string());
}

std::unique_ptr<QMenu> DiaGrMultiSymbolGeneral::MakeContextMenu()
{
    // The page is the Qt parent, but the caller owns the menu. Deleting it takes it off its
    // parent, so there is no double delete as long as the caller lets it go before the page is
    // destroyed.
    auto menu = std::make_unique<QMenu>(this);
    const int row = SelectedRow();
    QAction* remove = menu->addAction(ToQt(LoadResString(kStringDelete)));
    remove->setData(kCommandDelete);
    remove->setEnabled(row >= 0 && !ReadSymbol(kKey, row).empty());
    QAction* select = menu->addAction(ToQt(LoadResString(kStringSelect)));
    select->setData(kCommandSelect);
    QFont bold = select->font();
    bold.setBold(true);
    select->setFont(bold);
    menu->setDefaultAction(select);
    return menu;
}

void DiaGrMultiSymbolGeneral::SelectSymbol()
{
    const int row = SelectedRow();
    std::string chosen;
    // The row is tested first, so the chooser does not open without a selection. When it returns
    // false, neither the field nor the modified state is touched.
    if (row >= 0 && ChooseSymbol(ReadSymbol(kKey, row), this, chosen)) {
        WriteSymbol(kKey, row, chosen);
        RefreshRows();
        SetModified(true);
    }
    PreviewSelected();
}

void DiaGrMultiSymbolGeneral::ClearSymbol()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    WriteSymbol(kKey, row, {});
    RefreshRows();
    PreviewSelected();
    SetModified(true);
}

// Without the focus test, one key press in the list could run the command twice: through the
// list's keyPressed signal and again here.
void DiaGrMultiSymbolGeneral::keyPressEvent(QKeyEvent* event)
{
    // The list tells its own Delete key.
    if (event->key() == Qt::Key_Delete && !(m_list && m_list->hasFocus())) {
        OnCommand(kCommandDelete);
        return;
    }
    SymbolGeneralPage::keyPressEvent(event);
}

std::pair<std::int32_t, std::int32_t> DiaGrMultiSymbolGeneral::NaturalSize() const
{
    std::vector<SymbolNameAt> names;
    // Names are taken for the rows shown, so symbols kept in elements from m_count on have no
    // influence on the size.
    for (int i = 0; i < m_count; ++i)
        names.push_back({kKey, i, ReadSymbol(kKey, i)});
    return NaturalSymbolSize(Sheet().GetWorkingCopy(), names);
}
