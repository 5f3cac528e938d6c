#include "core/ProjectServices.h"
#include "model/DTextLibraryTable.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The project's three language states in every state a project passes through: texts live in the
// library once the project has a language, show as index numbers only with "Show index", and are
// 16-bit while a 16-bit language is current and no index is shown.
namespace {

struct States
{
    bool library, index, active;
    bool operator==(const States&) const = default;
};

std::ostream& operator<<(std::ostream& out, const States& states)
{
    return out << states.library << states.index << states.active;
}

class LanguageStates : public ShippedDriverProjects
{
protected:
    void TearDown() override
    {
        GetMain()->showIndex = false;
        ShippedDriverProjects::TearDown();
    }

    // The joint answer and each single answer, with "Show index" off and on.
    void Expect(DProject& project, const std::string& state, States plain, States indexShown)
    {
        for (bool showIndex : {false, true}) {
            SCOPED_TRACE(state + (showIndex ? ", index shown" : ""));
            GetMain()->showIndex = showIndex;
            const States expected = showIndex ? indexShown : plain;
            const ProjectServices::LanguageStates joint = project.GetLanguageStates();
            EXPECT_EQ((States{joint.library, joint.index, joint.active}), expected);
            EXPECT_EQ((States{project.UsesTextLibrary(), project.ShowsTextIndex(), project.IsMultiLanguageActive()}),
                      expected);
        }
    }
};

TEST_F(LanguageStates, FollowTheLanguagesTheCurrentOneAndTheIndexSwitch)
{
    struct Model
    {
        std::uint32_t id;
        const char* name;
    };
    constexpr States kNone{false, false, false}, kLibrary{true, false, false}, kIndex{true, true, false},
        kSixteenBit{true, false, true};
    for (const Model model : {Model{111, "8-bit tables"}, Model{129, "16-bit tables"}, Model{123, "J700 family"}}) {
        SCOPED_TRACE(model.name);
        DProject& project = NewProject(model.id);
        Expect(project, "no language", kNone, kNone);
        ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 0);
        Expect(project, "one language", kLibrary, kIndex);
        ASSERT_EQ(project.AddTextTable(nullptr, "Fran\xE7" "ais"), 1);
        project.FindTextTable(1)->SetUniCode(true);
        project.SelectTextTable(1, false);
        Expect(project, "the 16-bit language current", kSixteenBit, kIndex);
        project.SelectTextTable(0, false);
        Expect(project, "the 8-bit language current", kLibrary, kIndex);
    }
}

} // namespace
