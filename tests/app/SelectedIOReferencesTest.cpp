/*
 * Checks which I/O references the program collects from the blocks selected in the block list. The
 * fixture selects blocks in the active view's list, the project fills a collector from them, and
 * the collector is read back as address strings. Each collection uses a collector of its own, so
 * the results of one selection do not mix with the next.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "core/IOReferenceCollector.h"
#include "drivers/CRefIOCollector.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/CQMListCtrl.h"

#include <filesystem>

namespace {

class SelectedIOReferences : public AppTest
{
protected:
    void SelectBlocks(std::initializer_list<std::uint32_t> numbers)
    {
        auto* view = dynamic_cast<CFormViewGeneral*>(GetActiveView());
        ASSERT_NE(view, nullptr);
        CQMListCtrl& list = *view->GetListCtrl();
        // Row -1 stands for all rows here, so only the numbers passed end up selected, and an
        // empty list clears the selection.
        list.SetItemSelected(-1, false);
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (std::uint32_t number : numbers)
                if (list.GetItemData(row) == number)
                    list.SetItemSelected(row, true);
        Q_EMIT list.selectionChangedByUser();
    }

    static std::vector<std::string> Addresses(CRefIOCollector& collector)
    {
        std::vector<std::string> addresses;
        for (CRefIOEntry* entry = collector.GetFirstEntry(); entry; entry = collector.GetNextEntry())
            addresses.push_back(entry->GetAddress().FormatAddress(true));
        return addresses;
    }
};

// The project asks the program's active view: the block list hands over its selected blocks'
// references; without a document nothing is selected.
TEST_F(SelectedIOReferences, TheActiveBlockListGivesItsSelectedBlocks)
{
    // Set before the start so that the opened project shows the block list, the view SelectBlocks
    // works on.
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    CRefIOCollector none;
    EXPECT_FALSE(CollectSelectedIOReferences(none));  // no document, no active view
    ASSERT_NE(m_app->OpenDocumentFile((std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva").string()), nullptr);
    DProject* project = GetMain()->GetCurrentProject();
    ASSERT_NE(project, nullptr);

    SelectBlocks({5});
    CRefIOCollector collector;
    EXPECT_TRUE(project->CollectSelectedIOReferences(collector));
    EXPECT_EQ(Addresses(collector), (std::vector<std::string>{"X0", "M0", "M1"}));
    ASSERT_NE(collector.FindEntry("M0"), nullptr);
    EXPECT_EQ(collector.FindEntry("M0")->GetGroupCount(), 1u);

    SelectBlocks({});
    CRefIOCollector empty;
    // True means that a list view could be asked, not that it gave references.
    EXPECT_TRUE(project->CollectSelectedIOReferences(empty));  // a list view with nothing selected
    EXPECT_TRUE(empty.IsEmpty());
}

} // namespace
