// The project answers its three language states at once (every text read asks them): the answers
// must be those of the three single questions in every state a project passes through.
#include "core/ProjectServices.h"
#include "model/DTextLibraryTable.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class LanguageStates : public ShippedDriverProjects
{
protected:
    void TearDown() override
    {
        GetMain()->showIndex = false;
        ShippedDriverProjects::TearDown();
    }

    // Compares the joint answer with the single answers, with "Show index" off and on.
    void ExpectSameAnswers(DProject& project, const std::string& state)
    {
        for (bool showIndex : {false, true}) {
            SCOPED_TRACE(state + (showIndex ? ", index shown" : ""));
            GetMain()->showIndex = showIndex;
            const ProjectServices::LanguageStates states = project.GetLanguageStates();
            EXPECT_EQ(states.library, project.UsesTextLibrary());
            EXPECT_EQ(states.index, project.ShowsTextIndex());
            EXPECT_EQ(states.active, project.IsMultiLanguageActive());
            m_seenLibrary = m_seenLibrary || states.library;
            m_seenIndex = m_seenIndex || states.index;
            m_seenActive = m_seenActive || states.active;
        }
    }

    bool m_seenLibrary = false;
    bool m_seenIndex = false;
    bool m_seenActive = false;
};

TEST_F(LanguageStates, TheJointAnswerIsTheSingleAnswersInEveryLanguageState)
{
    struct Model
    {
        std::uint32_t id;
        const char* name;
    };
    for (const Model model : {Model{111, "8-bit tables"}, Model{129, "16-bit tables"}, Model{123, "J700 family"}}) {
        SCOPED_TRACE(model.name);
        DProject& project = NewProject(model.id);
        ExpectSameAnswers(project, "no language");
        ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 0);
        ExpectSameAnswers(project, "one language");
        ASSERT_EQ(project.AddTextTable(nullptr, "Fran\xE7ais"), 1);
        DTextLibraryTable& second = *project.FindTextTable(1);
        second.SetUniCode(true);
        ExpectSameAnswers(project, "an 8-bit and a 16-bit language, the first current");
        project.SelectTextTable(1, false);
        ExpectSameAnswers(project, "the 16-bit language current");
    }
    // Each state was on somewhere.
    EXPECT_TRUE(m_seenLibrary);
    EXPECT_TRUE(m_seenIndex);
    EXPECT_TRUE(m_seenActive);
}

} // namespace
