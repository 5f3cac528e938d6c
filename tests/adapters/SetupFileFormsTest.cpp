/*
 * Checks that a whole setup survives being written out and read back, both as indented text and as
 * archive bytes, and that copying and comparing reach its sub-objects. The round-trip and copy
 * tests fill one setup through Change, pass it through the form under test and compare the result
 * with the source. The text tests also pin the order of the sections and what a reader does with
 * sections it doesn't know. A model is held by the fixture for each test, and verify mode is
 * shared state that must be off again when a test ends.
 */
#include "core/TextFormFile.h"
#include "core/VerifyList.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"

#include "tests/model/SetupTestSupport.h"

#include <sstream>

namespace {

// The section lines of a text, with their nesting depth.
std::vector<std::string> Sections(const std::string& text)
{
    std::vector<std::string> sections;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find('[');
        // A line with '=' is a key and its value, so a '[' inside a value isn't taken for a
        // section. Indentation is cut off and the depth shows in the brackets alone: "
        // [[SetupAlarm]]" gives "[[SetupAlarm]]".
        if (start != std::string::npos && line.find('=') == std::string::npos)
            sections.push_back(line.substr(start));
    }
    return sections;
}

// A setup with values other than the defaults in several sub-objects.
void Change(DSetup& setup)
{
    // These values must stay different from the defaults: a field that got lost on the way would
    // otherwise still compare equal in a freshly built setup.
    setup.GetAlarm().m_listLength.SetValue(12);
    setup.GetAlarm().m_sendEmail.SetValue(4);
    setup.GetClock().m_dateFormat.SetText("DD.MM.YYYY");
    setup.GetClock().m_startAdjust.SetValue(0.5);
    setup.GetCountry().m_characterSet.SetValue(9);
    setup.GetModem().m_phoneNumbers[9].SetText("0123456");
    setup.GetSystemSignals().m_commands.SetText("CMD");
    setup.GetTranspCfg().m_mode.SetValue(2);
    setup.GetTranspCfg().m_controller.SetValue(2);
    setup.GetExpansionPorts().m_pbdp2.m_ioAreaSize.SetValue(77);
    setup.GetUI().m_delimiter.SetValue(3);
}

class SetupFileForms : public testing::Test
{
protected:
    // Runs even when a test ends early, so verify mode can't leak into the next test.
    void TearDown() override { SetVerifyMode(false); }
    CurrentModel m_model{"TARVIK30_420"};
};

TEST_F(SetupFileForms, TextFormListsTheSectionsInTheSetupOrder)
{
    DSetup setup;
    const std::vector<std::string> expected = {
        "[Setup]", "[[SetupIndex]]", "[[SetupSystemSignals]]", "[[SetupClock]]", "[[SetupCountry]]",
        "[[SetupOnline]]", "[[SetupAlarm]]", "[[SetupUI]]", "[[SetupPrinter]]", "[[PLCPort]]", "[[NetPort]]",
        "[[PTNPort]]", "[[SetupDataBuffert]]", "[[SetupDisk]]", "[[SetupExpansionPorts]]",
        "[[[SetupCardPBDP]]]", "[[[SetupCardPBDP]]]", "[[[SetupCardVRC128J]]]", "[[[SetupCardVRC64J]]]",
        "[[[SetupCardMemory]]]", "[[SetupModem]]", "[[PortSel]]", "[[RS232]]", "[[RS422]]", "[[SetupNoProt]]",
        "[[NetServices]]", "[[[NetServiceWWWSvr]]]", "[[[NetServiceSMTPClnt]]]", "[[[NetServiceFTPSvr]]]",
        "[[[NetServiceTransparentMode]]]", "[[[NetServiceTerminalCtl]]]", "[[[NetServiceQLNPClnt]]]",
        "[[[NetServiceQLNPSvr]]]", "[[[NetServiceAPLTR]]]", "[[NetConnections]]", "[[[NetConn]]]", "[[[NetConn]]]",
        "[[NetAccounts]]", "[[SetupMultiLanguage]]",
        "[[SetupTransparentCfg]]", "[[JkeyContainer]]"};
    // The whole list is compared, so a missing, extra or moved section fails. Repeated names such
    // as the two SetupCardPBDP sections are told apart by position alone.
    EXPECT_EQ(Sections(TextForm(setup)), expected);
}

TEST_F(SetupFileForms, TextFormRoundTrips)
{
    DSetup setup;
    Change(setup);
    const std::string text = TextForm(setup);
    EXPECT_NE(text.find("PhoneNo_9=0123456"), std::string::npos);
    EXPECT_NE(text.find("Mode=Passthrough"), std::string::npos);

    DSetup read;
    // The target starts with default values, so whatever matches the changed setup below must have
    // come from the text.
    ReadFirstSectionInto(text, read);
    SetVerifyMode(true);
    EXPECT_TRUE(read.IsEquivalent(setup));
    SetVerifyMode(false);
    EXPECT_EQ(read.GetTranspCfg().m_controller.GetValue(), 2u);
    EXPECT_EQ(read.GetExpansionPorts().m_pbdp2.m_ioAreaSize.GetValue(), 77u);
    // Writing the result again also covers fields that the comparison leaves out, such as those of
    // the controller and network ports.
    EXPECT_EQ(TextForm(read), text);
}

TEST_F(SetupFileForms, TextFormSkipsUnknownSectionsAndTakesSectionsInAnyOrder)
{
    // The alarm section comes before index and country, the reverse of the written order.
    // ListLength=3 in the unknown section must not replace the 9, and the country section nested
    // in it is skipped with its parent, so the language stays English.
    const std::string text =
        "[Setup]\n"
        "    [[SetupAlarm]]\n    ListLength=9\n"
        "    [[NoSuchKind]]\n    ListLength=3\n        [[[SetupCountry]]]\n        Language=German\n"
        "    [[SetupIndex]]\n    IO_1=\n"
        "    [[SetupCountry]]\n    CharacterSet=Greek\n";
    DSetup setup;
    ReadFirstSectionInto(text, setup);
    EXPECT_EQ(setup.GetAlarm().m_listLength.GetValue(), 9u);
    EXPECT_EQ(setup.GetCountry().m_language.GetKeyword(), "English");
    EXPECT_EQ(setup.GetCountry().m_characterSet.GetKeyword(), "Greek");
}

TEST_F(SetupFileForms, ArchiveHoldsEverySubObjectAndRoundTrips)
{
    DSetup setup;
    Change(setup);
    const auto bytes = ArchiveBytes(setup);
    const std::unique_ptr<DBase> read = FromArchive(bytes, DSetup::kRuntimeClass);
    ASSERT_NE(read, nullptr);
    // The cast has no check of its own; it relies on the class passed to FromArchive and on the
    // null test before it.
    auto& copy = static_cast<DSetup&>(*read);
    EXPECT_EQ(copy.GetModem().m_phoneNumbers[9].GetText(), "0123456");
    EXPECT_EQ(copy.GetExpansionPorts().m_pbdp2.m_ioAreaSize.GetValue(), 77u);
    EXPECT_EQ(copy.GetRS422Config().GetType(), kTypeRS422);
    EXPECT_EQ(ArchiveBytes(copy), bytes);

    // The sub-objects a model lacks are stored all the same.
    ScopedCurrentTerminal none(nullptr);
    DSetup bare;
    EXPECT_EQ(ArchiveBytes(*FromArchive(ArchiveBytes(bare), DSetup::kRuntimeClass)), ArchiveBytes(bare));
}

TEST_F(SetupFileForms, CopyAndComparisonCoverTheSubObjects)
{
    DSetup setup;
    Change(setup);
    DSetup copy;
    // Shows that the comparison sees the changes at all, so the match after CopyFrom means
    // something.
    EXPECT_FALSE(copy.IsEquivalent(setup));
    copy.CopyFrom(setup);
    EXPECT_TRUE(copy.IsEquivalent(setup));

    // The controller, network and printer/transparent/no-protocol ports and the no-protocol
    // control register take no part in the comparison.
    copy.GetPLCPort().m_baudrate.SetValue(19200);
    copy.GetNetPort().m_stopBits.SetValue(2);
    copy.GetPTNPort().m_dataBits.SetValue(7);
    copy.GetSystemSignals().m_ioNoProtCtrl.SetText("D100");
    EXPECT_TRUE(copy.IsEquivalent(setup));
    // The clock does take part, so this single change must end the match.
    copy.GetClock().m_interval.SetValue(61);
    EXPECT_FALSE(copy.IsEquivalent(setup));
}

} // namespace
