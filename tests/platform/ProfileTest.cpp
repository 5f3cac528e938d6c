#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ProfileTest : public testing::Test
{
protected:
    void SetUp() override { ResetTestSettings(); }
};

TEST_F(ProfileTest, FilesAreNamedByBrandAndTitle)
{
    EXPECT_EQ(Profile::UserFilePath(), (TestSettingsDir() / "TARVIK" / "TARVIK DIVA.ini").string());
    EXPECT_EQ(Profile::SharedFilePath(), (TestSettingsDir() / "Quelmarks" / "Shared Files.ini").string());
}

TEST_F(ProfileTest, ValuesRoundTripThroughTheFile)
{
    EXPECT_EQ(Profile::GetString("General", "Terminal", "none"), "none");
    EXPECT_EQ(Profile::GetInt("Settings", "NoSplash", 5), 5);
    Profile::WriteString("Transfer communication", "Port name", "COM1 \xC4");
    Profile::WriteInt("Settings", "Count", -12);
    Profile::Flush();
    EXPECT_TRUE(std::filesystem::exists(Profile::UserFilePath()));
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port name"), "COM1 \xC4");
    EXPECT_EQ(Profile::GetInt("Settings", "Count", 0), -12);
    EXPECT_EQ(Profile::GetInt("Transfer communication", "Port name", 3), 3);  // not a number
    EXPECT_EQ(Profile::GetKeys("Settings"), std::vector<std::string>{"Count"});
}

TEST_F(ProfileTest, SharedFilesAreSeparate)
{
    Profile::WriteSharedString("HMI Drivers", "Dir", "/opt/drivers");
    Profile::WriteSharedString("HMI Drivers", "Extra", "/srv/more");
    Profile::Flush();
    EXPECT_EQ(Profile::GetSharedString("HMI Drivers", "Dir"), "/opt/drivers");
    EXPECT_EQ(Profile::GetSharedValueNames("HMI Drivers").size(), 2u);
    EXPECT_EQ(Profile::GetString("HMI Drivers", "Dir", "-"), "-");
}

} // namespace
