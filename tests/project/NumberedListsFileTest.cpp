#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "model/DKeyContainer.h"
#include "tests/project/NumberedListsFiles.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/TestSettings.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The numbered lists of a project file (LEDs, function keys, text strips, message library tables)
// as a hand-edited file may give them: out of ascending order, a number twice.
namespace {

namespace fs = std::filesystem;
using Change = TextFormLoadReport::Change;
using numbered_lists::LineOf;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <class Child>
std::vector<std::uint32_t> NumbersOf(const DContainer& list)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& child : list.Children())
        numbers.push_back(static_cast<const Child&>(*child).GetNumber());
    return numbers;
}

class NumberedListsFile : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        ShippedDriverProjects::SetUp();
        m_folder = TestSettingsDir() / "numbered";
        fs::create_directories(m_folder);
        m_files = MakeNumberedListsFiles(m_folder);
    }

    // The project read from text; report receives what the read said.
    std::unique_ptr<DProject> Read(const std::string& text, TextFormLoadReport& report)
    {
        const fs::path path = m_folder / "read.tva";
        WriteFile(path, text);
        auto project = std::make_unique<DProject>();
        ScopedCurrentProject current(project.get());
        EXPECT_TRUE(project->CreateSubObjects(false));
        EXPECT_TRUE(project->ImportTextForm(path.string(), &report));
        return project;
    }
    std::string Saved(DProject& project)
    {
        ScopedCurrentProject current(&project);
        const fs::path path = m_folder / "saved.tva";
        project.ExportTextForm(path.string());
        return ReadFile(path);
    }

    fs::path m_folder;
    NumberedListsFiles m_files;
};

// LEDs 5, 2, 5, strips 7 then 2 and tables 5 then 3 are read into ascending order, the second LED 5
// kept as its section stands: the read tells each at the line of its number, the lists find every
// number, adding one again makes no second, and the project test names both lists' faults. The save
// writes the lists in order with the kept LED after them; that file says only that LED 5 comes
// twice, and comes back byte for byte.
TEST_F(NumberedListsFile, AListOutOfOrderIsReadIntoOrderAndANumberGivenTwiceKeptAsItStands)
{
    const std::string& text = m_files.outOfOrder;
    TextFormLoadReport report;
    std::unique_ptr<DProject> project = Read(text, report);
    ScopedCurrentProject current(project.get());

    std::vector<std::tuple<Change, std::size_t, std::string>> told;
    for (const TextFormLoadReport::Changed& changed : report.changed)
        told.emplace_back(changed.reason, changed.line, changed.text);
    const std::vector<std::tuple<Change, std::size_t, std::string>> expected = {
        {Change::OutOfOrder, LineOf(text, "[[Text library]]", "        No=3"), "No=3"},
        {Change::OutOfOrder, LineOf(text, "[[LEDContainer]]", "        No=2"), "No=2"},
        {Change::RepeatedNumber, LineOf(text, "[[LEDContainer]]", "        No=5", 1), "No=5"},
        {Change::OutOfOrder, LineOf(text, "[[TextStripContainer]]", "        No=2"), "No=2"}};
    EXPECT_EQ(told, expected) << report.Describe();
    EXPECT_EQ(report.keptKinds, std::vector<std::string>{"LED"});

    DLEDContainer& leds = *project->Get<DLEDContainer>(DProject::kLeds);
    EXPECT_EQ(NumbersOf<DLED>(leds), (std::vector<std::uint32_t>{2, 5}));
    ASSERT_NE(leds.FindLED(2), nullptr);
    EXPECT_EQ(leds.FindLED(2)->m_io.GetText(), "D60");
    EXPECT_EQ(leds.FindLED(5)->m_io.GetText(), "D62");
    DTextStripContainer& strips = *project->Get<DTextStripContainer>(DProject::kTextStrips);
    EXPECT_EQ(NumbersOf<DTextStrip>(strips), (std::vector<std::uint32_t>{2, 7}));
    EXPECT_NE(strips.FindStrip(2), nullptr);
    DTextLibrary& library = *project->Get<DTextLibrary>(DProject::kTextLibrary);
    EXPECT_EQ(NumbersOf<DTextLibraryTable>(library), (std::vector<std::uint32_t>{3, 5}));
    EXPECT_EQ(library.FindTableIndex(3), 0);
    DTextLibraryTable three;
    three.SetNumber(3);
    EXPECT_EQ(library.AddTable(three), library.GetTableAt(0));
    EXPECT_EQ(library.GetCount(), 2u);

    SetProjectTestActive(true, false);
    EXPECT_FALSE(project->Verify(0));
    SetProjectTestActive(false, true);
    std::vector<std::u16string> points;
    for (std::size_t i = 0; GetCheckReport() && i < GetCheckReport()->GetCount(); ++i)
        points.push_back(GetCheckReport()->GetAt(i)->text);
    for (const std::u16string& point :
         {u"LEDs - The file gave this list out of ascending order: it is read in ascending order",
          u"LEDs - The file gave number 5 of this list more than once: the first counts, the others are kept as they "
          u"stand",
          u"Text strip container - The file gave this list out of ascending order: it is read in ascending order",
          u"Message library - The file gave this list out of ascending order: it is read in ascending order"})
        EXPECT_EQ(std::count(points.begin(), points.end(), point), 1) << QString::fromStdU16String(point).toStdString();

    const std::string saved = Saved(*project);
    EXPECT_EQ(saved, numbered_lists::Replaced(m_files.inOrder, "\n\n    [[SymbolContainer]]",
                                              numbered_lists::Children(text, "\n    [[LEDContainer]]\n",
                                                                       "\n\n        [[[LED]]]\n")[2] +
                                                  "\n\n    [[SymbolContainer]]"));
    TextFormLoadReport again;
    std::unique_ptr<DProject> back = Read(saved, again);
    ASSERT_EQ(again.changedCount, 1u) << again.Describe();
    EXPECT_EQ(again.changed[0].reason, Change::RepeatedNumber);
    EXPECT_TRUE(Saved(*back) == saved);
}

// A file whose lists are in order says nothing of them and comes back byte for byte; the project
// test finds nothing in them. Function keys 3 then 1 are read as 1 and 3, as the other lists are.
TEST_F(NumberedListsFile, AListInOrderComesBackByteForByteAndKeysOutOfOrderAreReadIntoOrder)
{
    TextFormLoadReport report;
    std::unique_ptr<DProject> project = Read(m_files.inOrder, report);
    EXPECT_FALSE(report.SaveChangesFile()) << report.Describe();
    EXPECT_TRUE(Saved(*project) == m_files.inOrder);
    SetProjectTestActive(true, false);
    {
        ScopedCurrentProject current(project.get());
        for (const DProject::Part part : {DProject::kLeds, DProject::kTextStrips, DProject::kTextLibrary})
            project->GetPart(part)->Verify(0);
    }
    SetProjectTestActive(false, true);
    EXPECT_TRUE(!GetCheckReport() || GetCheckReport()->GetCount() == 0);

    using namespace numbered_lists;
    const std::vector<std::string> keys = Children(m_files.inOrder, "\n    [[KeyContainer]]\n", "\n\n        [[[Key]]]\n");
    ASSERT_EQ(keys.size(), 2u);
    TextFormLoadReport keysReport;
    project = Read(Reordered(m_files.inOrder, "\n    [[KeyContainer]]\n", "\n\n        [[[Key]]]\n", {keys[1], keys[0]}),
                   keysReport);
    EXPECT_EQ(NumbersOf<DKey>(*project->Get<DKeyContainer>(DProject::kKeys)), (std::vector<std::uint32_t>{1, 3}));
    ASSERT_EQ(keysReport.changedCount, 1u) << keysReport.Describe();
    EXPECT_EQ(keysReport.changed[0].reason, Change::OutOfOrder);
}

} // namespace
