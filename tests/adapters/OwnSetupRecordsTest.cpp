/*
 * Sends setup records to a simulated terminal, compares the one frame it received with a golden
 * record, then parses that same frame into a second object and expects it to equal the first. The
 * setup objects write themselves to a TransferMessage and read themselves back from one; the
 * message's state and byte count show which record was handled and what memory it costs. Refused
 * frames and records too long for a frame have their own cases.
 */
#include "model/DSetupOnline.h"
#include "tests/adapters/SetupRecordFixture.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The data buffer of the ZAV90 models sends its own record "DL" through its adapter.
class DataBufferRecord : public SetupRecordOn
{
protected:
    DataBufferRecord() : SetupRecordOn("ZAV90_100", TransferVariant::ZAV90) {}
};

TEST_F(DataBufferRecord, GoesAsGoldenAtAnySizeAndReadsBackWithItsMemory)
{
    struct Case { const char* control; std::uint32_t size; const char* record; std::uint32_t memory; };
    // The memory column follows 2 x size + 5: 300 gives 605 and 32767 gives 65539. Without a
    // buffer it is 0, not 5.
    const Case cases[] = {
        {"D10", 300, "D10\n300\n", 605},
        {"D10", 32767, "D10\n32767\n", 65539},
        {"", 0, "\n0\n", 0},  // no buffer: still sent, costs nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Hides the fixture's terminal with a fresh one for each case, so the frame count below
        // starts from zero.
        SimulatedTerminal terminal;
        TransferMessage sending(TransferVariant::ZAV90);
        sending.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal), false);
        DSetupDataBuffert buffer;
        buffer.m_ioControl.SetText(c.control);
        buffer.m_size.SetValue(c.size);
        ASSERT_TRUE(buffer.WriteToTerminal(sending));
        EXPECT_EQ(sending.GetState(), kStateDataBuffer);
        // Writing leaves the byte count at zero; for this record it is the reading side that
        // counts the memory.
        EXPECT_EQ(sending.GetBytesDone(), 0u);
        ASSERT_EQ(terminal.Frames().size(), 1u);
        EXPECT_EQ(AsText(terminal.Frames()[0]), AsText(RecordFrame("DL", c.record, 0, 4)));

        TransferMessage reply(TransferVariant::ZAV90);
        ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
        DSetupDataBuffert back;
        // A different address beforehand proves that reading overwrites it, also with the empty
        // address of the last case.
        back.m_ioControl.SetText("D99");
        ASSERT_TRUE(back.ReadFromTerminal(reply));
        EXPECT_EQ(reply.GetState(), kStateDataBuffer);
        EXPECT_EQ(reply.GetBytesDone(), c.memory);
        EXPECT_TRUE(back.IsEquivalent(buffer));
    }
}

TEST_F(DataBufferRecord, ARefusedFrameAnswersZeroAndAnEmptySizeKeepsTheValue)
{
    // Several refusals are queued, so that a repeated try is refused as well.
    terminal.Script(std::vector<TerminalAnswer>(8, TerminalAnswer::Nak));
    DSetupDataBuffert buffer;
    EXPECT_FALSE(buffer.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateDataBuffer);  // the download decides what follows

    buffer.m_ioControl.SetText("D10");
    buffer.m_size.SetValue(300);
    TransferMessage reply(TransferVariant::ZAV90);
    // The second field is empty, unlike the "0" sent for a missing buffer: the address becomes D20
    // and the size stays 300.
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("DL", "D20\n\n", 0, 4)));
    ASSERT_TRUE(buffer.ReadFromTerminal(reply));
    EXPECT_EQ(buffer.m_ioControl.GetText(), "D20");
    EXPECT_EQ(buffer.m_size.GetValue(), 300u);
}

// The recipe setup frames record "RS"; the model's recipe adapter writes and reads its fields.
struct RecipeCase
{
    const char* model;
    bool directories;   // the switch on and some directories named
    std::string record;
    std::uint32_t memory;
};

std::string EmptyFields(int count)
{
    return std::string(std::size_t(count), '\n');
}

// Each record is the switch followed by one line per directory. With names on the 32-directory
// model these are DEFAULT, A_1, five empty, LAST8CHR for directory 7, twelve empty, FAR for
// directory 20 and eleven empty, 32 in all.
const RecipeCase kRecipeCases[] = {
    // A new setup: only directory 0 is named.
    {"TARVIK30_400", false, "0\nDEFAULT\n" + EmptyFields(31), 15},
    {"TARVIK30_400", true, "1\nDEFAULT\nA_1\n" + EmptyFields(5) + "LAST8CHR\n" + EmptyFields(12) + "FAR\n" + EmptyFields(11), 47},
    {"TARVIK12_400", false, "0\nDEFAULT\n" + EmptyFields(7), 15},
    // Directory 20 is beyond this model's eight: neither sent nor counted.
    {"TARVIK12_400", true, "1\nDEFAULT\nA_1\n" + EmptyFields(5) + "LAST8CHR\n", 37},
};

class RecipeRecord : public SetupRecordOn, public testing::WithParamInterface<RecipeCase>
{
protected:
    RecipeRecord() : SetupRecordOn(GetParam().model, TransferVariant::Base) {}

    static void Fill(DSetupRecipeSignals& recipes)
    {
        if (!GetParam().directories)
            return;
        recipes.m_enableDirectories.SetValue(true);
        recipes.m_directories[1].SetText("A_1");
        recipes.m_directories[7].SetText("LAST8CHR");
        recipes.m_directories[20].SetText("FAR");
    }
};

TEST_P(RecipeRecord, GoesAsGoldenAndReadsBackEqual)
{
    DSetupRecipeSignals recipes;
    Fill(recipes);
    recipes.RecalcSize();
    EXPECT_EQ(recipes.GetSize(), GetParam().memory);
    ASSERT_TRUE(recipes.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateRecipeSignals);
    EXPECT_EQ(message.GetBytesDone(), GetParam().memory);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    EXPECT_EQ(AsText(terminal.Frames()[0]), AsText(RecordFrame("RS", GetParam().record)));

    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    DSetupRecipeSignals back;
    // An unnamed directory is sent as an empty line. Reading it has to clear this old name, or the
    // comparison at the end fails for the new setups.
    back.m_directories[1].SetText("OLD");
    // Directories past the model's count keep what they held.
    const std::size_t count = std::size_t(recipes.GetDirectoryLimit());
    for (std::size_t i = count; i < back.m_directories.size(); ++i)
        back.m_directories[i].SetText("KEPT");
    ASSERT_TRUE(back.ReadFromTerminal(reply));
    for (std::size_t i = count; i < back.m_directories.size(); ++i) {
        EXPECT_EQ(back.m_directories[i].GetText(), "KEPT");
        // Takes over the directories the record leaves out, so that they cannot make the
        // comparison below fail.
        back.m_directories[i].SetText(recipes.m_directories[i].GetText());
    }
    EXPECT_TRUE(back.IsEquivalent(recipes));
}

INSTANTIATE_TEST_SUITE_P(Models, RecipeRecord, testing::ValuesIn(kRecipeCases),
                         [](const testing::TestParamInfo<RecipeCase>& info) {
                             // Each model occurs twice, and GoogleTest needs unique names, hence
                             // the suffix.
                             return std::string(info.param.model) + (info.param.directories ? "_Named" : "_New");
                         });

class RecipeRecordFit : public SetupRecordOn
{
protected:
    RecipeRecordFit() : SetupRecordOn("TARVIK30_400", TransferVariant::Base) {}
};

TEST_F(RecipeRecordFit, ARecordThatDoesNotFitTheFrameIsNotSent)
{
    DSetupRecipeSignals recipes;
    for (auto& directory : recipes.m_directories)
        directory.SetText("ABCDEFGH");  // 32 x 9 bytes: more than a 256-byte frame holds
    // Nothing reaches the link here, and the state turns to error. A frame refused by the terminal
    // keeps its record's state instead.
    EXPECT_FALSE(recipes.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateError);
    EXPECT_NE(message.GetInfoText().find("RS"), std::string::npos);
    EXPECT_TRUE(terminal.Frames().empty());
}

} // namespace
