// A copy of a graphic object is made without the adapter's defaults for new objects (the graphic
// editor's undo copies whole blocks at every step). It must come out as the plain way makes it, a
// new default object that the copy then overwrites: the same archive bytes (own size included) and
// the same text form, for every graphic kind of every family and for the blocks of the fixture
// projects, groups and dynamics included.
#include "core/Archive.h"
#include "core/ObjectCopy.h"
#include "core/TextFormFile.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "tests/project/EveryKindBlocks.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ArchiveBytes(const DBase& object)
{
    Archive out;
    out.WriteObject(const_cast<DBase*>(&object));
    return out.GetBytes();
}

std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    object.WriteText(file);
    return file.Text();
}

// The plain way: a new object of the class, defaults and all, overwritten by the copy.
std::unique_ptr<DBase> PlainCopyOf(const DBase& source)
{
    std::unique_ptr<DBase> copy = source.CreateNew();
    copy->CopyFrom(source);
    return copy;
}

// Compares both ways of copying every object of the block; answers how many were compared.
int ExpectCopiesAlike(DGraphicBlock& block)
{
    int compared = 0;
    for (const auto& child : block.Children()) {
        SCOPED_TRACE(child->GetKeyNameOfType());
        const std::unique_ptr<DBase> plain = PlainCopyOf(*child);
        const std::unique_ptr<DBase> copy = CreateCopyOf(*child);
        EXPECT_NE(copy, nullptr);
        if (!copy)
            continue;
        EXPECT_EQ(copy->GetOwnSize(), plain->GetOwnSize());
        EXPECT_EQ(ArchiveBytes(*copy), ArchiveBytes(*plain));
        EXPECT_EQ(TextForm(*copy), TextForm(*plain));
        EXPECT_TRUE(copy->IsEquivalent(*child));
        // Fields that the class's table leaves out for the object's values or model are not copied:
        // they must hold what a new object holds, which the size in terminal memory may count.
        copy->RecalcSize();
        plain->RecalcSize();
        EXPECT_EQ(copy->GetOwnSize(), plain->GetOwnSize());
        ++compared;
    }
    return compared;
}

class GraphicObjectCopy : public ShippedDriverProjects
{
};

TEST_F(GraphicObjectCopy, EveryKindOfEveryFamilyCopiesAsANewObjectOverwritten)
{
    constexpr std::uint32_t kModels[] = {
        111,  // J300
        112,  // J600: key boxes and numeric tables
        93,   // a J300 model with the key box and the numeric table
        113,  // J700
        116,  // J900 with touch keys
        123,  // a J700-family model
    };
    for (std::uint32_t model : kModels) {
        SCOPED_TRACE(model);
        DProject& project = NewProject(model);
        DGraphicBlock* block = NewGraphicBlock(project);
        ASSERT_NE(block, nullptr);
        FillGraphicBlock(*block);
        EXPECT_GT(ExpectCopiesAlike(*block), 10);

        // The whole block, as the editor's undo copies it.
        DGraphicBlock copy;
        copy.CopyFrom(*block);
        EXPECT_EQ(TextForm(copy), TextForm(*block));
    }
}

TEST_F(GraphicObjectCopy, TheFixtureProjectsBlocksCopyAsANewObjectOverwritten)
{
    int compared = 0;
    for (const fs::path& folder : {fs::path(HMI_TEST_DATA_DIR), fs::path(HMI_TEST_DATA_DIR) / "hostile"})
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".tva")
                continue;
            SCOPED_TRACE(entry.path().filename().string());
            auto project = std::make_unique<DProject>();
            ScopedCurrentProject current(project.get());
            ASSERT_TRUE(project->CreateSubObjects(false));
            if (!project->ImportTextForm(entry.path().string()))
                continue;  // a file made to be refused
            for (const auto& child : project->Get<DBlockContainer>(DProject::kBlockList)->Children())
                if (auto* block = dynamic_cast<DGraphicBlock*>(child.get()))
                    compared += ExpectCopiesAlike(*block);
        }
    EXPECT_GT(compared, 0);
}

} // namespace
