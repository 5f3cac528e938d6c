#include "tests/app/AppTestSupport.h"

#include "core/DMultiLangString.h"
#include "dialogs/items/EditProjectObject.h"
#include "drivers/DriverSelection.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/MouseDoubleClick.h"
#include "uikit/UpdateHints.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "views/CLangXref.h"

#include <QTest>

#include <algorithm>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kModel = 117;

// Records what opening an object's editor would do, instead of doing it.
class RecordingEditing final : public ProjectObjectEditing
{
public:
    RecordingEditing() : m_previous(InstallProjectObjectEditing(this)) {}
    ~RecordingEditing() override { InstallProjectObjectEditing(m_previous); }

    bool OpenView(int viewKind, int number) override
    {
        opened.emplace_back(viewKind, number);
        return true;
    }
    void PostCommand(int) override { ++requests; }
    void EditProperties(DBase&) override { ++requests; }
    void EditBlockHeader(std::uint32_t) override { ++requests; }
    void EditLocalKeys(DBlock&, int) override { ++requests; }
    void EditKeyField(DBase&) override { ++requests; }

    std::vector<std::pair<int, int>> opened;
    int requests = 0;

private:
    ProjectObjectEditing* m_previous;
};

class LangXref : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        NewProjectOf(kModel);
    }

    // Message table 1 whose texts 1, 2 and 3 use the language texts second, first and second.
    void MessagesUsingTexts()
    {
        DProject& project = *GetProject();
        ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
        m_first = project.AddTextToAllTables("Pump", false);
        m_second = project.AddTextToAllTables("Valve", false);
        m_unused = project.AddTextToAllTables("Fan", false);
        DTextLibraryTable table;
        table.SetNumber(1);
        DTextLibraryTable& added = *GetTextLibrary()->AddTable(table);
        const std::pair<std::uint32_t, std::uint32_t> uses[] = {{1, m_second}, {2, m_first}, {3, m_second}};
        for (auto [number, text] : uses) {
            DTextLibraryText entry;
            entry.SetNumber(number);
            added.AddText(entry)->SetModified(true);
            static_cast<DTextLibraryText*>(added.GetText(number))->m_text.SetTextNumber(text);
        }
    }

    CLangXref& Open()
    {
        Run(30254);
        auto* view = dynamic_cast<CLangXref*>(GetActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    std::uint32_t m_first = 0;
    std::uint32_t m_second = 0;
    std::uint32_t m_unused = 0;
};

// Roots in ascending text number, only for used texts; children in the project's order.
TEST_F(LangXref, RootsAscendAndChildrenFollowTheProject)
{
    MessagesUsingTexts();
    CLangXrefTreeCtrl& tree = Open().Tree();
    QTreeWidgetItem* second = nullptr;
    std::vector<std::uint32_t> roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        roots.push_back(tree.topLevelItem(i)->text(0).toUInt());
        if (roots.back() == m_second)
            second = tree.topLevelItem(i);
    }
    EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
    EXPECT_NE(std::find(roots.begin(), roots.end(), m_first), roots.end());
    EXPECT_EQ(std::find(roots.begin(), roots.end(), m_unused), roots.end());
    EXPECT_EQ(std::find(roots.begin(), roots.end(), 0u), roots.end());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->childCount(), 2);
    // The project's own order of its texts' users.
    std::vector<DMultiLangString*> fields;
    std::vector<DBase*> owners;
    GetProject()->CollectMultiLanguageTexts(fields, &owners);
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (fields[k]->GetValue().GetTextNumber() == m_second)
            expected.push_back(owners[k]->GetTypeDisplayName());
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{second->child(0)->text(0).toStdString(), second->child(1)->text(0).toStdString()}),
              expected);
    EXPECT_TRUE(second->isExpanded());
}

// Alt+Enter on a text number does nothing; on an object it opens the object's editor.
TEST_F(LangXref, AltEnterEditsObjectsOnly)
{
    MessagesUsingTexts();
    CLangXrefTreeCtrl& tree = Open().Tree();
    RecordingEditing editing;
    tree.setCurrentItem(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(editing.opened.empty());
    EXPECT_EQ(editing.requests, 0);

    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    QTest::keyClick(&tree, Qt::Key_Return, Qt::AltModifier);
    // A block's key field opens the block's editor and then the key field dialog.
    EXPECT_GE(editing.opened.size() + std::size_t(editing.requests), 1u);
}

// Objects that go while the view stays open leave no item behind: a double click on where such an
// object stood opens nothing, and the refilled tree no longer lists it.
TEST_F(LangXref, ObjectsDeletedWhileOpenAreDroppedBeforeTheyAreUsed)
{
    MessagesUsingTexts();
    CLangXrefTreeCtrl& tree = Open().Tree();
    QTreeWidgetItem* valve = nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0).toUInt() == m_second)
            valve = tree.topLevelItem(i);
    ASSERT_NE(valve, nullptr);
    ASSERT_EQ(valve->childCount(), 2);
    tree.setCurrentItem(valve->child(1));
    const QPoint at = tree.visualItemRect(valve->child(1)).center();

    // The message table and its texts go; the document tells its views, as every deletion does.
    DTextLibrary& library = *GetTextLibrary();
    ASSERT_TRUE(library.RemoveTableAt(std::size_t(library.FindTableIndex(1))));
    Host().UpdateActiveDocumentViews(nullptr, kHintObjectsDeleted, nullptr);

    RecordingEditing editing;
    MouseDoubleClick(tree.viewport(), at);
    EXPECT_TRUE(editing.opened.empty());
    EXPECT_EQ(editing.requests, 0);
    QCoreApplication::processEvents();
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        EXPECT_NE(tree.topLevelItem(i)->text(0).toUInt(), m_second) << "only the deleted messages used it";
}

} // namespace
