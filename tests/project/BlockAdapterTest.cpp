/*
 * Tests the adapters that handle a block's header: default values, offered fields, allowed
 * options, value checks, and the records written to and read from a transfer message. Most tests
 * name an adapter variant and build it through MakeBlockAdapter, while the golden test takes the
 * adapter that the project's own terminal supplies. Each test first creates a project for the same
 * model id. Tests that build a terminal model of their own also make it the current terminal, and
 * it must stay current while the adapter is called.
 */
#include "adapters/core/TOBlock.h"
#include "core/DNumericFields.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ300_110.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // TOBlock_J900_500

// A model without the TARVIK flag, with touch keys.
class TouchModel final : public ZAV90_110
{
protected:
    // Redirects only the touch-key kind and leaves the others to the base class. The variant table
    // can therefore put differing results down to the touch keys, since the two models share
    // everything else.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrTouchKey ? "TOGrTouchKey" : ZAV90_110::GetAdapterVariant(kind);
    }
};

// Looks the creator up by variant name and casts its product to TOBlock. An unknown name records a
// failure that shows the variant but does not end the test. The result is then null, so a caller
// has to check it before use.
std::unique_ptr<TOBlock> MakeBlockAdapter(const char* variant, Terminal& model)
{
    AdapterCreator create = AdapterCreators().Find(variant);
    EXPECT_NE(create, nullptr) << variant;
    std::unique_ptr<ObjectAdapter> adapter = create ? create(model) : nullptr;
    return std::unique_ptr<TOBlock>(dynamic_cast<TOBlock*>(adapter.release()));
}

class BlockAdapter : public ShippedDriverProjects
{
protected:
    DBlockContainer& Blocks(DProject& project) { return *project.Get<DBlockContainer>(DProject::kBlockList); }
    // The false argument has to yield a text block, because the result of the cast is dereferenced
    // at once.
    DTextBlock& NewTextBlock(DProject& project, std::uint32_t number)
    {
        return *dynamic_cast<DTextBlock*>(Blocks(project).CreateBlock(number, false));
    }
};

// One row of the variant table: the adapter, the model it is built for and the expected answers.
// In options the character at index i stands for option i + 1, so "110011000" allows options 1, 2,
// 5 and 6 and refuses the rest.
struct VariantCase
{
    const char* variant;
    char model;  // 'p' plain, 't' touch keys
    std::uint32_t bg;
    std::uint32_t fg;
    const char* options;  // the options 1 to 9 allowed on block 5: '1' or '0' each
    bool password;
    bool name;
    bool mail;
};

// Defaults, offered fields and options of each variant.
TEST_F(BlockAdapter, EachVariantHasItsDefaultsFieldsAndOptions)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> plain = CreateModel<ZAV90_110>();
    const std::unique_ptr<Terminal> touch = CreateModel<TouchModel>();
    // Variants that appear with both models show what touch keys take away. TOBlock loses options
    // 3 and 4, and TOBlock_J700_120 loses 3, 4 and 8. TOBlock_J100 lacks 3 and 4 even on the plain
    // model.
    const VariantCase cases[] = {
        {"TOBlock", 'p', 15, 0, "111111000", false, false, false},
        {"TOBlock", 't', 15, 0, "110011000", false, false, false},
        {"TOBlock_50_3", 'p', 15, 0, "111111000", true, false, false},
        {"TOBlock_J700", 'p', 15, 0, "111111000", false, true, false},
        {"TOBlock_J700_110", 'p', 1, 15, "111111000", false, true, false},
        {"TOBlock_J700_120", 'p', 1, 15, "111111010", false, true, false},
        {"TOBlock_J700_120", 't', 1, 15, "110011000", false, true, false},
        {"TOBlock_J300", 'p', 15, 0, "111111010", false, true, false},
        {"TOBlock_J200", 'p', 15, 0, "111111000", false, true, false},
        {"TOBlock_J100", 'p', 15, 0, "110011000", false, true, false},
        {"TOBlock_J700_500", 'p', 1, 15, "111111010", false, true, true},
        {"TOBlock_J610_600", 'p', 0, 0, "111111010", false, true, true},
        {"TOBlock_TARVIK41_420", 'p', 15, 0, "111111010", false, true, true},
        {"TOBlock_J900", 'p', 1, 15, "111111010", false, true, false},
        {"TOBlock_J900_500", 'p', 1, 15, "111111010", false, true, true},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.model);
        Terminal& model = c.model == 'p' ? *plain : *touch;
        // Set before the adapter is created and kept until the end of the iteration, so creation
        // and all the checks see the model of this row.
        ScopedCurrentTerminal current(&model);
        const std::unique_ptr<TOBlock> adapter = MakeBlockAdapter(c.variant, model);
        ASSERT_NE(adapter, nullptr);
        DTextBlock block;
        adapter->SetDefaults(block);
        // The casts are unchecked, so both colour fields must really be DUnsigned.
        EXPECT_EQ(static_cast<DUnsigned&>(block.GetHeaderField(DBlock::kBgColor)).GetValue(), c.bg);
        EXPECT_EQ(static_cast<DUnsigned&>(block.GetHeaderField(DBlock::kFgColor)).GetValue(), c.fg);
        // The nine answers are joined into one string so that a mismatch shows the whole pattern
        // at once instead of a single option.
        std::string options;
        for (int option = 1; option <= 9; ++option)
            options += adapter->IsOptionAllowed(option, 5) ? '1' : '0';
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(adapter->IsFieldOffered(block, DBlock::kPassword), c.password);
        EXPECT_EQ(adapter->IsFieldOffered(block, DBlock::kName), c.name);
        // Both mail fields are compared with the same flag, since a variant offers the recipients
        // and the attachment together or not at all.
        EXPECT_EQ(adapter->IsFieldOffered(block, DBlock::kMailTo), c.mail);
        EXPECT_EQ(adapter->IsFieldOffered(block, DBlock::kMailAttach), c.mail);
    }
}

// Option 4 is not offered on the contrast, mail and time-channel blocks; options 7 and 8 share a bit.
TEST_F(BlockAdapter, OptionsByBlockNumberAndTheirBits)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> plain = CreateModel<ZAV90_110>();
    ScopedCurrentTerminal current(plain.get());
    const std::unique_ptr<TOBlock> adapter = MakeBlockAdapter("TOBlock_J700_120", *plain);
    // The adapter and the option stay the same in all four rows, so only the block number can
    // change the answer. Block 5 is the ordinary block that the variant table uses as well.
    for (const auto& [number, allowed] : {std::pair{991u, false}, std::pair{993u, false}, std::pair{997u, false},
                                          std::pair{5u, true}}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(adapter->IsOptionAllowed(4, number), allowed);
    }
    // Option 1 maps to bit 0 and option 7 to bit 6. As option 8 shares bit 6, option 9 lands on
    // bit 7, and its mask 0x80 still fits into one byte. The option number that MapOption also
    // returns is not compared.
    for (const auto& [k, bit] : {std::pair{7, 0x40u}, std::pair{8, 0x40u}, std::pair{9, 0x80u}, std::pair{1, 0x01u}}) {
        SCOPED_TRACE(k);
        int option = 0;
        std::uint32_t mask = 0;
        adapter->MapOption(k, 5, option, mask);
        EXPECT_EQ(mask, bit);
    }
}

// One header check: the text put into the field and the code ValidateField must return for it.
// Where the variant does not offer the field, the expected code is kValidNoMessage whatever the
// text, as with the password of seven characters on TOBlock_J700.
struct CheckCase
{
    const char* name;
    const char* variant;
    DBlock::Field field;
    const char* value;
    int code;
};

// The header checks of the model's block adapter against the project's blocks.
TEST_F(BlockAdapter, HeaderChecksJudgeNumbersBackgroundBlocksMailPasswordAndCursor)
{
    DProject& project = NewProject(kTarvik30_400);
    // Block 7 is the text block and block 8 the graphic block that the background rows refer to.
    // Block 12 is the one whose header is checked.
    NewTextBlock(project, 7);
    ASSERT_NE(NewGraphicBlock(project, 8), nullptr);
    DTextBlock& block = NewTextBlock(project, 12);
    auto* client = dynamic_cast<DSetupNetServiceSMTPClient*>(
        project.Get<DSetup>(DProject::kSetup)->GetNetServices().FindService(kTypeNetServiceSMTPClnt));
    ASSERT_NE(client, nullptr);
    // Three addresses make 1 to 3 the known recipients. That is why "1,3" passes and "1,4" fails,
    // while "2,2" fails only because of the repetition.
    for (const char* address : {"a@x.org", "b@x.org", "c@x.org"})
        ASSERT_TRUE(client->AddAddress(address));
    const CheckCase cases[] = {
        {"special number", "TOBlock_J900_500", DBlock::kNo, "990", kValid},
        {"number above the last", "TOBlock_J900_500", DBlock::kNo, "995", kErrTooLarge},
        {"background block 0", "TOBlock_J900_500", DBlock::kPreloadBlockNo, "0", kErrTooSmall},
        {"text background block", "TOBlock_J900_500", DBlock::kPreloadBlockNo, "7", kErrBackgroundBlock},
        {"graphic background block", "TOBlock_J900_500", DBlock::kPreloadBlockNo, "8", kValid},
        {"password of 6", "TOBlock_50_3", DBlock::kPassword, "123456", kValid},
        {"password of 7", "TOBlock_50_3", DBlock::kPassword, "1234567", kErrStringTooLong},
        {"password on the J700 line", "TOBlock_J700", DBlock::kPassword, "1234567", kValidNoMessage},
        {"cursor thickness 0", "TOBlock_J900_500", DBlock::kCursorThickness, "0", kErrTooSmall},
        {"cursor thickness 4", "TOBlock_J900_500", DBlock::kCursorThickness, "4", kErrTooLarge},
        {"no recipients", "TOBlock_J900_500", DBlock::kMailTo, "", kValid},
        {"recipients of the mail client", "TOBlock_J900_500", DBlock::kMailTo, "1,3", kValid},
        {"a recipient the client lacks", "TOBlock_J900_500", DBlock::kMailTo, "1,4", kErrUndefinedEmail},
        {"a blank after the comma", "TOBlock_J900_500", DBlock::kMailTo, "1, 3", kErrUndefinedEmail},
        {"a recipient twice", "TOBlock_J900_500", DBlock::kMailTo, "2,2", kErrUndefinedEmail},
        {"recipients where mail is not offered", "TOBlock_J900", DBlock::kMailTo, "1", kValidNoMessage},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TOBlock> adapter = MakeBlockAdapter(c.variant, *project.GetTerminal());
        // The rows share one block and nothing restores a field afterwards, so later rows run on a
        // header that earlier rows have changed. A new row should depend only on the field it sets
        // itself.
        DDataField& field = block.GetHeaderField(c.field);
        field.SetText(c.value);
        EXPECT_EQ(adapter->ValidateField(block, c.field, field), c.code);
    }
}

// Flattens a header into one string so that two blocks can be compared in a single step. Fields
// are joined with semicolons in a fixed order, and keys that exist among 1 to 64 follow in the
// form "F1=M7;". A block without a DKeyContainer adds no key part.
std::string HeaderTexts(DBlock& block)
{
    std::string text;
    for (const DBlock::Field field : {DBlock::kNo, DBlock::kName, DBlock::kBgColor, DBlock::kFgColor, DBlock::kIODisplay,
                                      DBlock::kIOPrinter, DBlock::kIOPrCompl, DBlock::kPrComplIOReset, DBlock::kStatusWord,
                                      DBlock::kSecurityLevel, DBlock::kCursorColor, DBlock::kCursorThickness,
                                      DBlock::kPreloadBlock, DBlock::kPreloadBlockNo, DBlock::kMailTo, DBlock::kMailAttach})
        text += block.GetHeaderField(field).GetText() + ";";
    if (auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer()))
        for (std::uint32_t n = 1; n <= 64; ++n)
            if (DKey* key = keys->FindKey(n))
                text.append("F").append(std::to_string(n)).append("=").append(key->m_io.GetText()).append(";");
    return text;
}

// Blank keys from first to 8 as the J900_600 key records write them.
std::string BlankKeys(int first)
{
    std::string text;
    for (int n = first; n <= 8; ++n)
        text += std::to_string(n) + "\n;0\n0\n";
    return text;
}

// The J900 header with the block keys and the mail extension, for a text and a graphic block; read
// back it tells the block's kind.
TEST_F(BlockAdapter, J900HeaderGoesOutAsGoldenAndReadsBack)
{
    DProject& project = NewProject(kTarvik30_400);
    auto* adapter = dynamic_cast<TOBlock*>(project.GetTerminal()->GetAdapter(AdapterKind::Block));
    ASSERT_NE(adapter, nullptr);
    DTextBlock& text = NewTextBlock(project, 12);
    DGraphicBlock* graphic = NewGraphicBlock(project, 8);
    ASSERT_NE(graphic, nullptr);
    text.GetHeaderField(DBlock::kName).SetText("START");
    text.GetHeaderField(DBlock::kIODisplay).SetText("M5");
    text.GetHeaderField(DBlock::kStatusWord).SetText("3");
    text.GetHeaderField(DBlock::kSecurityLevel).SetText("2");
    text.GetHeaderField(DBlock::kMailAttach).SetText("LOG");
    graphic->GetHeaderField(DBlock::kPreloadBlock).SetText("TRUE");
    graphic->GetHeaderField(DBlock::kPreloadBlockNo).SetText("8");
    graphic->GetHeaderField(DBlock::kCursorThickness).SetText("2");
    const TFKey* keyRange = project.GetTerminal()->GetBlockFunctionKeys();
    ASSERT_NE(keyRange, nullptr);
    // The key gets the first number of the terminal's function key range and appears as record 1
    // in the golden text.
    dynamic_cast<DKeyContainer*>(text.GetKeyContainer())->AddKey(std::uint32_t(keyRange->GetFirst()))->m_io.SetText("M7");

    // The expected data and the kind that reading must report, 0 for text and 1 for graphic. In
    // the graphic row the thickness 2 and the background block 8 are the last two lines before the
    // eight key records. The mail part follows the keys and starts with the attachment, "LOG" or
    // an empty line.
    const struct
    {
        DBlock* block;
        std::string golden;
        int kind;
    } cases[] = {
        {&text, "12\nSTART\n1\n15\nM5\n\n\n0\n3\n2\n0\n0\n15\n1\n0\n" + std::string("1\nM7;0\n0\n") + BlankKeys(2)
                     + "LOG\n\n\n\n0\n",
         0},
        {graphic, "8\n\n1\n15\n\n\n\n0\n0\n0\n1\n0\n15\n2\n8\n" + BlankKeys(1) + "\n\n\n\n0\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        ASSERT_EQ(adapter->WriteBlockHeader(message, *c.block), 1);
        EXPECT_EQ(SentData(message), c.golden);

        // The reply is parsed from the very bytes that were sent, so the round trip covers the
        // framing as well as the header fields.
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
        // The header of the graphic block is also read into a text block. The kind comes back
        // separately, and starting it at -1 exposes a read that leaves it unset.
        DTextBlock scratch;
        int kind = -1;
        ASSERT_EQ(adapter->ReadBlockHeader(reply, scratch, kind), 1);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(HeaderTexts(scratch), HeaderTexts(*c.block));
        if (c.kind == 0) {
            EXPECT_EQ(scratch.GetScreenSizeField().GetValue(), 0u);
        }
    }
}

// A block record ends with a BEL, except on the graphic terminals of the 90 line.
TEST_F(BlockAdapter, BlockRecordsEndWithABelExceptOnTheZav90Models)
{
    NewProject(kTarvik30_400);
    // The table holds pointers to the creator functions, so each model is built inside its own
    // iteration and the adapter variant is the same for both.
    for (const auto& [create, bel] : {std::pair{&CreateModel<ZAV90_110>, false}, std::pair{&CreateModel<ZAVJ300_110>, true}}) {
        const std::unique_ptr<Terminal> model = create();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        const std::unique_ptr<TOBlock> adapter = MakeBlockAdapter("TOBlock_50_3", *model);
        DTextBlock block;
        ScriptedMessage link;
        ASSERT_TRUE(adapter->BeginBlockRecord(link.message, block));
        ASSERT_TRUE(adapter->EndBlockRecord(link.message, block));
        // Beginning and ending the record without any content between must produce exactly one
        // frame.
        ASSERT_EQ(link.terminal.Frames().size(), 1u);
        const Bytes& frame = link.terminal.Frames()[0];
        EXPECT_EQ(FrameLetters(frame), "TX");
        // Counts over the whole frame: one BEL, not merely at least one, or none at all for the
        // ZAV90_110 model.
        EXPECT_EQ(std::count(frame.begin(), frame.end(), std::uint8_t(0x07)), bel ? 1 : 0);
    }
}

} // namespace
