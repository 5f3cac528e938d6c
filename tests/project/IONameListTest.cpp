#include "core/Archive.h"
#include "core/ChildOrder.h"
#include "core/DIOValue.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/ProjectServices.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/IONameServer.h"
#include "model/IONamingDrvInt.h"
#include "tests/drivers/NameListSupport.h"
#include "tests/project/ConfigOnlyNameServer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using Strings = std::vector<std::string>;

// Both indexes follow every change of the list: a later record of the same text wins, and taking
// out either record takes its texts out.
TEST_F(NameListTest, IndexesFollowEveryChangeOfTheList)
{
    DIONamingContainer list(2);
    DIONaming start;
    start.SetAddress("M0");
    start.SetName("Start");
    DIONaming& first = *list.AddCopy(start);
    DIONaming& second = Add(list, "M0", "Run");
    EXPECT_EQ(list.FindByAddress("M0"), &second);
    EXPECT_EQ(list.FindByName("Start"), &first);
    EXPECT_EQ(first.GetController(), 2u);

    ASSERT_TRUE(list.DeleteAt(std::size_t(0)));
    EXPECT_EQ(list.FindByAddress("M0"), nullptr);
    EXPECT_EQ(list.FindByName("Start"), nullptr);
    EXPECT_EQ(list.FindByName("Run"), &second);

    DIONaming replacement;
    replacement.SetAddress("D5");
    replacement.SetName("Level");
    ASSERT_TRUE(list.ReplaceAt(0, replacement));
    EXPECT_EQ(list.FindByName("Run"), nullptr);
    EXPECT_EQ(list.FindByAddress("D5"), &second);

    DIONaming* inserted = list.InsertCopyAt(0, start);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(list.GetAt(0), inserted);
    EXPECT_EQ(list.FindByName("Start"), inserted);
    DIONaming* appended = list.InsertCopyAt(9, replacement);
    EXPECT_EQ(appended, list.GetAt(2));

    std::unique_ptr<DBase> head = list.RemoveHead();
    EXPECT_EQ(list.FindByName("Start"), nullptr);
    ASSERT_TRUE(list.AddHead(std::move(head)));
    EXPECT_EQ(list.FindByName("Start"), list.GetAt(0));

    DContainer::Position position;
    list.FindIndex(1, position);
    std::unique_ptr<DBase> swapped = std::make_unique<DIONaming>();
    static_cast<DIONaming&>(*swapped).SetName("Swapped");
    ASSERT_TRUE(list.ReplaceAt(position, swapped));
    EXPECT_EQ(list.FindByName("Swapped"), list.GetAt(1));
    // The record taken out had the texts of the last one: taking either out drops them.
    EXPECT_EQ(list.FindByName("Level"), nullptr);

    list.DeleteAll();
    EXPECT_EQ(list.FindByName("Swapped"), nullptr);
    EXPECT_EQ(list.FindByAddress("D5"), nullptr);
    EXPECT_FALSE(list.AddTail(std::make_unique<DIONamingContainer>()));
}

TEST_F(NameListTest, MakeNamesUniqueNumbersTheSecondAndLaterOfEqualNames)
{
    NewProject();
    DIONamingContainer list;
    for (const char* address : {"M0", "M1", "M2"})
        Add(list, address, "A");
    Add(list, "M3", "B");
    list.MakeNamesUnique();
    EXPECT_EQ(Entries(list), (Strings{"M0 A", "M1 A(2)", "M2 A(3)", "M3 B"}));
    std::string address;
    EXPECT_TRUE(list.NameToIO("A", address));
    EXPECT_EQ(address, "M0");
    EXPECT_TRUE(list.NameToIO("A(3)", address));
    EXPECT_EQ(address, "M2");

    // Names equal but for case are different names, even when they do not sort side by side.
    DIONamingContainer mixed;
    Add(mixed, "M0", "a");
    Add(mixed, "M1", "A");
    Add(mixed, "M2", "a");
    mixed.MakeNamesUnique();
    EXPECT_EQ(Entries(mixed), (Strings{"M0 a", "M1 A", "M2 a(2)"}));
}

// Every column falls back to the address order of the driver (D2 before D10), then to name and
// comment.
TEST_F(NameListTest, SortOrdersByEachColumnWithTheAddressOrderAsFallback)
{
    NewProject();
    DIONamingContainer list;
    const auto add = [&](const char* address, const char* name, const char* comment, std::uint32_t type,
                         std::uint16_t index) {
        DIONaming& record = Add(list, address, name, comment);
        record.SetDatatype(type);
        record.m_index.SetValue(index);
    };
    add("D10", "speed", "b", 0x40, 2);
    add("D2", "Speed", "B", 0, 2);
    add("D30", "alpha", "a", 0x40, 1);
    add("D2", "Beta", "z", 0x40, 2);

    struct Row { int column; Strings order; };
    const Row rows[] = {
        {DIONamingContainer::kByAddress, {"D2 Beta", "D2 Speed", "D10 speed", "D30 alpha"}},
        {DIONamingContainer::kByName, {"D30 alpha", "D2 Beta", "D2 Speed", "D10 speed"}},
        {DIONamingContainer::kByComment, {"D30 alpha", "D2 Speed", "D10 speed", "D2 Beta"}},
        {DIONamingContainer::kByDatatype, {"D2 Speed", "D2 Beta", "D10 speed", "D30 alpha"}},
        {DIONamingContainer::kByIndex, {"D30 alpha", "D2 Beta", "D2 Speed", "D10 speed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_TRUE(list.Sort(row.column));
        EXPECT_EQ(Entries(list), row.order);
    }
    EXPECT_FALSE(list.Sort(6));
}

// Sorting a list that is in order already leaves it as it stands, except that a list longer than
// the quick sort takes has its equal records put in reverse order at every sort, as an insertion
// sort does.
TEST_F(NameListTest, SortingASortedListKeepsItUnlessALongListHasEqualRecords)
{
    NewProject();
    struct Row
    {
        std::size_t others;
        int column;
        bool reversed;
    };
    const Row rows[] = {
        {2, DIONamingContainer::kByName, false},
        {2, DIONamingContainer::kByComment, false},
        {ChildOrder::kMaxQuickSortCount, DIONamingContainer::kByName, true},
        {ChildOrder::kMaxQuickSortCount, DIONamingContainer::kByComment, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.others) + " " + std::to_string(row.column));
        DIONamingContainer list;
        for (std::size_t n = 0; n < row.others; ++n) {
            const std::string number = std::to_string(100000 + n);
            Add(list, "D" + std::to_string(n), "N" + number, "C" + number);
        }
        // "Ä", "Ö" and "ä", "ö" in OEM: equal without regard to case.
        const DIONaming* upper = &Add(list, "D1", "\x8E", "\x99");
        const DIONaming* lower = &Add(list, "D1", "\x84", "\x94");
        const auto order = [&list] {
            std::vector<const DBase*> records;
            for (const auto& child : list.Children())
                records.push_back(child.get());
            return records;
        };
        ASSERT_TRUE(list.Sort(row.column));
        std::vector<const DBase*> expected = order();
        const auto upperAt = std::find(expected.begin(), expected.end(), upper);
        const auto lowerAt = std::find(expected.begin(), expected.end(), lower);
        EXPECT_EQ(upperAt > lowerAt, row.reversed);
        for (int again = 0; again < 2; ++again) {
            if (row.reversed)
                std::iter_swap(upperAt, lowerAt);
            ASSERT_TRUE(list.Sort(row.column));
            EXPECT_EQ(order(), expected);
        }
    }
}

// An index keeps no copy of a text: after the record whose text was filed first changes or
// goes, the text is out and the other records are found by their own texts.
TEST_F(NameListTest, IndexesStaySoundWhenTheFirstOfTwoEqualTextsChangesOrGoes)
{
    DIONamingContainer list;
    DIONaming& first = Add(list, "M0", "Start");
    DIONaming& second = Add(list, "M0", "Run");
    ASSERT_EQ(list.FindByAddress("M0"), &second);
    list.ChangeAddress(first, "M7");
    EXPECT_EQ(list.FindByAddress("M0"), nullptr);
    EXPECT_EQ(list.FindByAddress("M7"), &first);

    Add(list, "M7", "Stop");
    ASSERT_TRUE(list.DeleteAt(std::size_t(0)));  // first, whose text the index keeps for "M7"
    EXPECT_EQ(list.FindByAddress("M7"), nullptr);
    DIONaming& again = Add(list, "M0", "Again");
    EXPECT_EQ(list.FindByAddress("M0"), &again);
    list.ChangeName(second, "Running");
    EXPECT_EQ(list.FindByName("Run"), nullptr);
    EXPECT_EQ(list.FindByName("Running"), &second);
    EXPECT_EQ(list.FindByName("Stop")->GetAddress(), "M7");
}

// The lookups hold any number of texts: after every other record of a long list goes, each
// remaining one is still found by its address and name and none of those gone is, and an
// emptied list files new records again.
TEST_F(NameListTest, IndexesFindEveryRemainingRecordAfterManyComeAndGo)
{
    DIONamingContainer list;
    constexpr int kRecords = 500;
    for (int i = 0; i < kRecords; ++i)
        Add(list, "M" + std::to_string(i), "Name" + std::to_string(i));
    for (int i = kRecords - 1; i > 0; i -= 2)
        ASSERT_TRUE(list.DeleteAt(std::size_t(i)));
    for (int i = 0; i < kRecords; ++i) {
        SCOPED_TRACE(i);
        const DIONaming* byAddress = list.FindByAddress("M" + std::to_string(i));
        EXPECT_EQ(byAddress != nullptr, i % 2 == 0);
        EXPECT_EQ(list.FindByName("Name" + std::to_string(i)), byAddress);
    }
    list.DeleteAll();
    EXPECT_EQ(list.FindByAddress("M0"), nullptr);
    DIONaming& again = Add(list, "M0", "Again");
    EXPECT_EQ(list.FindByAddress("M0"), &again);
    EXPECT_EQ(list.FindByName("Again"), &again);
}

// The count of invalid addresses agrees with the I/O field's own check of each address, suffix
// and empty address included, and leaves the same message pending.
TEST_F(NameListTest, CountedInvalidAddressesAreThoseTheFieldCheckRefuses)
{
    NewProject();
    for (const char* address : {"D100", "d101", "Q5", "", "D100@2", "Q5@8", "@2", "D100@", "ZZ\xC4"}) {
        SCOPED_TRACE(address);
        DIONamingContainer list;
        Add(list, "D100", "Named");
        Add(list, address, "\xC4\xD6\xDC\xDF");
        DIOValue field;
        field.SetController(1);
        const bool valid = field.IsValidText(address);
        const std::string message = valid ? std::string() : GetPendingMessage();
        EXPECT_EQ(list.CountInvalidAddresses(), valid ? 0u : 1u);
        if (!valid) {
            EXPECT_EQ(GetPendingMessage(), message);
        }
    }
}

TEST_F(NameListTest, InvalidAddressesAreCountedAndDeletedThroughTheDriver)
{
    NewProject();
    DIONamingContainer list;
    Add(list, "D100", "Good");
    Add(list, "Q5", "Bad");
    Add(list, "d101", "Lower");
    EXPECT_EQ(list.CountInvalidAddresses(), 1u);
    // Addresses the driver refuses sort after the ones it takes.
    Add(list, "D1", "First");
    list.Sort(DIONamingContainer::kByAddress);
    EXPECT_EQ(Entries(list), (Strings{"D1 First", "D100 Good", "d101 Lower", "Q5 Bad"}));
    ASSERT_TRUE(list.DeleteAt(std::size_t(0)));
    EXPECT_TRUE(list.DeleteInvalidAddresses());
    EXPECT_EQ(Entries(list), (Strings{"D100 Good", "d101 Lower"}));
    EXPECT_EQ(list.FindByName("Bad"), nullptr);

    EXPECT_TRUE(list.NormalizeAddresses());
    EXPECT_EQ(Entries(list), (Strings{"D100 Good", "D101 Lower"}));
    EXPECT_EQ(list.FindByAddress("D101"), list.GetAt(1));
    EXPECT_FALSE(DIONamingContainer().NormalizeAddresses());

    // The project has no second controller: its list loses every record.
    DIONamingContainer second(2);
    Add(second, "D100", "Good");
    Add(second, "", "Empty");
    EXPECT_TRUE(second.DeleteInvalidAddresses());
    EXPECT_EQ(second.GetCount(), 0u);
}

TEST_F(NameListTest, WalksGoInAddressOrNameOrderOrAsTheListStands)
{
    NewProject();
    DIONamingContainer list;
    std::string address = "kept", name = "kept";
    EXPECT_FALSE(list.IOFindFirst(address, name));
    EXPECT_FALSE(list.FindNext(address, name));
    EXPECT_FALSE(list.NameFindGE("Start", address, name));
    EXPECT_EQ(address + name, "keptkept");

    Add(list, "D50", "Zeta");
    Add(list, "D10", "Alpha");
    Add(list, "D2", "Mid");
    Strings walked;
    for (bool more = list.IOFindFirst(address, name); more; more = list.FindNext(address, name))
        walked.push_back(address);
    EXPECT_EQ(walked, (Strings{"D2", "D10", "D50"}));

    ASSERT_TRUE(list.NameFindLast(address, name));
    EXPECT_EQ(name, "Zeta");
    ASSERT_TRUE(list.FindPrev(address, name));
    EXPECT_EQ(name, "Mid");
    ASSERT_TRUE(list.FindCurr(address, name));
    EXPECT_EQ(name, "Mid");

    // A name walk from a name goes on in the list's present order (by address here).
    list.Sort(DIONamingContainer::kByAddress);
    ASSERT_TRUE(list.NameFindGE("Alpha", address, name));
    ASSERT_TRUE(list.FindNext(address, name));
    EXPECT_EQ(name, "Zeta");
    ASSERT_TRUE(list.IOFindGE("D2", address, name));
    EXPECT_EQ(name, "Mid");
    ASSERT_TRUE(list.IOFindLast(address, name));
    EXPECT_EQ(address, "D50");
    EXPECT_FALSE(list.FindNext(address, name));
    EXPECT_EQ(address, "D50");
}

// The archive does not say which controller a list belongs to; the project gives the lists of
// slots 2 and 8 their numbers after reading, and the lists find their names again.
TEST_F(NameListTest, ProjectListsTakeTheirSlotsControllerAfterTheArchive)
{
    DProject& project = NewProject();
    for (DProject::Part part : {DProject::kIONames1, DProject::kIONames2, DProject::kIONames8})
        Add(*project.Get<DIONamingContainer>(part), "D7", "Level");
    Archive out;
    out.WriteObject(&project);
    const std::vector<std::uint8_t> bytes = out.GetBytes();
    Archive in(bytes);
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto& back = dynamic_cast<DProject&>(*loaded);
    const std::pair<DProject::Part, std::uint32_t> slots[] = {
        {DProject::kIONames1, 1}, {DProject::kIONames2, 2}, {DProject::kIONames8, 8}};
    for (auto [part, controller] : slots) {
        auto* list = back.Get<DIONamingContainer>(part);
        EXPECT_EQ(list->GetController(), controller);
        ASSERT_NE(list->FindByName("Level"), nullptr);
        EXPECT_EQ(list->FindByName("Level")->GetController(), controller);
    }
    Archive again;
    again.WriteObject(&back);
    EXPECT_EQ(again.GetBytes(), bytes);

    // The project file names each list's controller; an imported project's naming finds the names.
    const std::string path = (TestSettingsDir() / "names.tva").string();
    project.ExportTextForm(path);
    for (auto [part, controller] : slots)
        project.Get<DIONamingContainer>(part)->DeleteAll();
    auto imported = std::make_unique<DProject>();
    ScopedCurrentProject current(imported.get());
    ASSERT_TRUE(imported->CreateSubObjects(false));
    ASSERT_TRUE(imported->ImportTextForm(path));
    std::string address;
    for (auto [part, controller] : slots) {
        EXPECT_EQ(imported->Get<DIONamingContainer>(part)->GetController(), controller);
        ASSERT_NE(GetIONaming(controller), nullptr);
        if (controller != 1) {  // slot 1's driver keeps names of its own
            EXPECT_TRUE(GetIONaming(controller)->NameToIO("Level", address)) << controller;
        }
    }
    EXPECT_EQ(address, "D7");
}

// The name file each controller's name server reads is kept with the project, in the project file
// and in its text form, and attached again on opening; a project opened where no name server can be
// made keeps the name file when saved again.
TEST_F(NameListTest, EachControllersNameSourceComesBackWithTheProject)
{
    const std::string nameFile = "C:\\Namen\\K\xFChler \xC4\xD6\xDC.asc";  // code page 1252
    InstallIONameServerFactory([] { return std::make_shared<ConfigOnlyNameServer>(); });
    struct RemoveFactory
    {
        ~RemoveFactory() { InstallIONameServerFactory({}); }
    } removeFactory;
    DProject& project = NewProjectWithoutDriverNames();
    project.GetSlotNaming(1)->SetNameServerConfig(nameFile);
    const auto expectSources = [&](const DProject& opened, const char* road) {
        SCOPED_TRACE(road);
        ASSERT_TRUE(opened.GetSlotNaming(1)->HasNameServer());
        EXPECT_EQ(opened.GetSlotNaming(1)->GetNameServerConfig(), nameFile);
        EXPECT_FALSE(opened.GetSlotNaming(2)->HasNameServer());
    };

    Archive out;
    out.WriteObject(&project);
    const std::vector<std::uint8_t> bytes = out.GetBytes();
    {
        Archive in(bytes);
        std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
        expectSources(dynamic_cast<DProject&>(*loaded), "project file");
    }

    const std::string path = (TestSettingsDir() / "sources.tva").string();
    project.ExportTextForm(path);
    {
        auto imported = std::make_unique<DProject>();
        ScopedCurrentProject current(imported.get());
        ASSERT_TRUE(imported->CreateSubObjects(false));
        ASSERT_TRUE(imported->ImportTextForm(path));
        expectSources(*imported, "text form");
    }

    // Opened where no name server can be made, the project keeps the file; choosing no name
    // source then forgets it.
    InstallIONameServerFactory({});
    Archive in(bytes);
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto& unattached = dynamic_cast<DProject&>(*loaded);
    EXPECT_FALSE(unattached.GetSlotNaming(1)->HasNameServer());
    Archive again;
    again.WriteObject(&unattached);
    EXPECT_EQ(again.GetBytes(), bytes);
    unattached.GetSlotNaming(1)->SetNameServer(nullptr);
    Archive cleared;
    cleared.WriteObject(&unattached);
    Archive clearedIn(cleared.GetBytes());
    loaded = clearedIn.ReadObject(&DProject::kRuntimeClass);
    EXPECT_EQ(dynamic_cast<DProject&>(*loaded).GetSlotNaming(1)->GetNameServerConfig(), "");
}

// The project's list of slot 1 prints under its heading and column line, one record a line in
// list order: texts in ANSI, a long comment wrapped in its column. The print settings choose the
// lists by slot; an empty list prints nothing.
TEST_F(NameListTest, ListingMatchesTheGoldenText)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    Add(list, "M10", "Start");
    Add(list, "D100", "Tank_level", "Level in \x94l tank");  // OEM o-umlaut
    Add(list, "M2", "Pump", "Pump running since the start of the shift");
    Add(list, "D7", "Setpoint");

    const auto print = [](Printable& item) {
        TextPrintDevice device;
        PrintDocument(device, item, PrintSelection{}, 320, 240);
        return device.GetText();
    };
    EXPECT_EQ(print(list), ReadData("DEMO32.names.txt"));

    auto& second = *project.Get<DIONamingContainer>(DProject::kIONames2);
    EXPECT_EQ(print(second), "");
    PrintSelection selection;
    selection.ioNameList2 = 0;
    TextPrintDevice device;
    PrintContext context(device, 320, 240);
    EXPECT_TRUE(list.IsSelectedForPrint(context, selection));
    EXPECT_FALSE(second.IsSelectedForPrint(context, selection));
}
