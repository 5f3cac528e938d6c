/*
 * Fixture for tests that work on lists of names: it sets up the shipped drivers, creates a project
 * through DMain with a chosen driver selection, and helps to fill a DIONamingContainer and read it
 * back as text. SetUp runs before the test body, so the drivers are set up when NewProject selects
 * one.
 */
#pragma once

#include "drivers/DriverSelection.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A new TARVIK 30 project, current in the program's DMain, with a shipped driver in slot 1:
// DEMO32 keeps names of its own, ACPU32 none.
class NameListTest : public testing::Test
{
protected:
    void SetUp() override { UseShippedDrivers(); }

    DProject& NewProject(const DriverSelection& selection = DriverSelection("DEMO32", "DEMO", "DEMO"))
    {
        constexpr std::uint32_t kTarvik30 = 111;
        EXPECT_TRUE(m_main.NewProjectFor(kTarvik30, selection));
        return *m_main.GetCurrentProject();
    }
    DProject& NewProjectWithoutDriverNames()
    {
        return NewProject(DriverSelection("ACPU32", "Orlan A CPU", "OrlanA3N"));
    }

    static DIONaming& Add(DIONamingContainer& list, const std::string& address, const std::string& name,
                          const std::string& comment = {})
    {
        // This local dies on return; the caller gets a reference to the record AddCopy hands back,
        // so later edits go to that one.
        DIONaming record(list.GetController());
        record.SetAddress(address);
        record.SetName(name);
        record.SetComment(comment);
        DIONaming* added = list.AddCopy(record);
        EXPECT_NE(added, nullptr);
        return *added;
    }

    // "address name" of every record, in list order.
    static std::vector<std::string> Entries(const DIONamingContainer& list)
    {
        std::vector<std::string> entries;
        for (const auto& child : list.Children()) {
            const auto& record = static_cast<const DIONaming&>(*child);
            entries.push_back(record.GetAddress() + " " + record.GetName());
        }
        return entries;
    }

    // Declared before m_main, so it is built first and destroyed last.
    RecordingUserInteraction m_user;
    DMain m_main;
};
