#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DBlockContainer.h"
#include "model/DGrGroup.h"
#include "model/DKey.h"
#include "model/DTextBlock.h"
#include "tests/project/EveryKindBlocks.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each object's size and own size, by its path of type names and places from the project down.
using Sizes = std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>;

// The objects an object holds: children, dynamics, a block's keys and a group's members. A block's
// key field is left out: only a copy measures it, neither an open nor a new block.
std::vector<DBase*> HeldBy(const DBase& object)
{
    std::vector<DBase*> held;
    if (const auto* list = dynamic_cast<const DContainer*>(&object))
        list->AppendChildrenTo(held);
    else if (const auto* map = dynamic_cast<const DMapContainer*>(&object))
        map->AppendChildrenTo(held);
    if (DFuncContainer* dynamics = object.GetFuncContainer())
        held.push_back(dynamics);
    if (const auto* block = dynamic_cast<const DBlock*>(&object))
        held.push_back(block->GetKeyContainer());
    if (const auto* group = dynamic_cast<const DGrGroup*>(&object)) {
        std::ptrdiff_t position = 0;
        for (DGrObject* member = group->GetFirstObject(position); member; member = group->GetNextObject(position))
            held.push_back(member);
    }
    std::erase(held, nullptr);
    return held;
}

void Note(const DBase& object, const std::string& path, Sizes& sizes)
{
    sizes[path] = {object.GetSize(), object.GetOwnSize()};
    int place = 0;
    for (const DBase* held : HeldBy(object))
        Note(*held, path + "/" + std::to_string(place++) + ":" + held->GetTypeDisplayName(), sizes);
}

Sizes SizesOf(const DProject& project)
{
    Sizes sizes;
    for (int part = 0; part < DProject::kPartCount; ++part)
        if (const DBase* object = project.GetPart(DProject::Part(part)))
            Note(*object, std::to_string(part), sizes);
    sizes["project"] = {project.GetSize(), 0};
    return sizes;
}

// Every object measured again on its own, the held ones before their holders: what each one's size
// is when nothing of the read is left in it.
void MeasureEachAgain(DBase& object)
{
    for (DBase* held : HeldBy(object))
        MeasureEachAgain(*held);
    DBase* parent = object.GetParent();
    object.SetParent(nullptr);
    object.RecalcSize();
    object.SetParent(parent);
}

class ProjectOpenSizes : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        ShippedDriverProjects::SetUp();
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        ShippedDriverProjects::TearDown();
    }

    // The sizes of the project the file opens as, and those of the same project measured again.
    void ExpectOpenedSizesAsMeasuredAgain(const fs::path& path)
    {
        const std::unique_ptr<DProject> opened = ReadBackFromTextForm(path.string());
        ASSERT_NE(opened, nullptr);
        const Sizes afterOpen = SizesOf(*opened);
        ScopedCurrentProject current(opened.get());
        for (int part = 0; part < DProject::kPartCount; ++part)
            if (DBase* object = opened->GetPart(DProject::Part(part)))
                MeasureEachAgain(*object);
        opened->RecalcSize();
        const Sizes measured = SizesOf(*opened);
        EXPECT_GT(afterOpen.at("project").first, 0u);
        for (const auto& [path, sizes] : measured)
            EXPECT_EQ(afterOpen.at(path), sizes) << path;
    }

    fs::path m_folder = TestSettingsDir() / "opensizes";
};

// A project file with setup cards, network services, keys of blocks and of the project, a text
// block and driver I/O names opens with every object measured as it would be on its own.
TEST_F(ProjectOpenSizes, AFileProjectOpensMeasuredAsEachObjectAlone)
{
    ExpectOpenedSizesAsMeasuredAgain(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva");
}

// A graphic project with a group, dynamics, every graphic and text kind, keys in a block and alarms.
TEST_F(ProjectOpenSizes, AGraphicProjectOpensMeasuredAsEachObjectAlone)
{
    constexpr std::uint32_t kTarvik30_400 = 111;
    DProject& project = NewProject(kTarvik30_400);
    DBlock* graphic = NewGraphicBlock(project, 12);
    ASSERT_NE(graphic, nullptr);
    FillGraphicBlock(*graphic);
    for (std::uint32_t key = 1; key <= 3; ++key)
        graphic->GetKeyContainer()->AddTail(std::make_unique<DKey>(key));
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    if (auto* text = dynamic_cast<DTextBlock*>(blocks->CreateBlock(13, false)))
        FillTextBlock(*text);
    auto* alarms = project.Get<DAlarmContainer>(DProject::kAlarms);
    for (std::uint32_t block = 12; block <= 13; ++block) {
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_blockNo.SetValue(block);
        alarms->AddTail(std::move(alarm));
    }
    const fs::path path = m_folder / "graphic.tva";
    WriteTextFormOf(project, path.string());
    ExpectOpenedSizesAsMeasuredAgain(path);
}

} // namespace
