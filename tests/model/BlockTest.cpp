/*
 * Checks single blocks and their key fields: the validation of header fields, which fields a model
 * offers, copying, comparing, and the round trips through the archive and the text form. Most
 * tests fill a sample block, send it through one of these ways and compare the result with the
 * source. What a block accepts depends on the current terminal, so the tests differ mainly in the
 * terminal they install: one with working block adapters, one without blocks, one whose adapters
 * are not registered, or none.
 */
#include "tests/model/BlockTestSupport.h"
#include "tests/support/TextFormTestSupport.h"

#include "core/Archive.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "model/DSystemBlock.h"
#include "model/DTextBlock.h"
#include "model/DKeyContainer.h"

#include <string>

namespace {

std::vector<std::uint8_t> Store(DBase& object)
{
    Archive archive;
    archive.WriteObject(&object);
    return archive.GetBytes();
}

// No class is asked for, so the caller has to check the kind of the object with a cast.
std::unique_ptr<DBase> Load(const std::vector<std::uint8_t>& bytes)
{
    Archive archive(bytes);
    return archive.ReadObject(nullptr);
}

// A graphic block with a filled-in header and key field.
std::unique_ptr<DGraphicBlock> SampleBlock(std::uint32_t number)
{
    auto block = std::make_unique<DGraphicBlock>(number);
    block->GetNameField().SetText("Pumps");
    block->GetHeaderField(DBlock::kPassword).SetText("abc");
    block->GetHeaderField(DBlock::kStatusWord).SetText("129");
    block->GetHeaderField(DBlock::kCursorThickness).SetText("3");
    DKeyField& keys = *block->GetKeyField();
    keys.SetRowCount(2);
    keys.ReformatUpperText(0, "RUN");
    keys.ReformatLowerText(0, "STOP");
    // Entry 9 lies beyond the eight key-field keys of the test terminal. Its text is still kept,
    // copied and stored, since only PurgeUnsupported drops such texts.
    keys.ReformatLowerText(9, "LAST");
    static_cast<DKeyContainer&>(*block->GetKeyContainer()).AddKey(3);
    return block;
}

struct FieldCheckCase
{
    const char* name;
    // The field under test is named by its index in the block header, so one loop can serve them
    // all.
    DBlock::Field field;
    const char* text;
    int code;  // the recorded validation code
};

TEST_F(BlockTest, HeaderChecksFollowTheModelsNumbersAndTheBlockRules)
{
    UseTestTerminal();
    DBlockContainer blocks(true);
    blocks.CreateBlock(5, true);
    blocks.CreateBlock(6, false);
    // The block must be a member of the list, because the background check looks up other blocks
    // by number: 5 is graphic, 6 is a text block and 8 does not exist.
    DBlock& block = *blocks.CreateBlock(7, true);

    // Being reserved is not enough for a number to pass: 990 and 999 exist on the test model,
    // whereas 992, 993 and 997 do not and are refused as too large. As a background, 990 is
    // refused too, by range and not as a block of the wrong kind.
    const FieldCheckCase cases[] = {
        {"ordinary number", DBlock::kNo, "989", kValid},
        {"alarm list", DBlock::kNo, "990", kValid},
        {"reserved, not in the model", DBlock::kNo, "992", kErrTooLarge},
        {"mail block absent", DBlock::kNo, "993", kErrTooLarge},
        {"contrast absent", DBlock::kNo, "997", kErrTooLarge},
        {"function keys", DBlock::kNo, "999", kValid},
        {"past the reserved numbers", DBlock::kNo, "1000", kErrTooLarge},
        {"password of 6", DBlock::kPassword, "123456", kValid},
        {"password of 7", DBlock::kPassword, "1234567", kErrStringTooLong},
        {"thin cursor", DBlock::kCursorThickness, "0", kErrTooSmall},
        {"thickest cursor", DBlock::kCursorThickness, "3", kValid},
        {"too thick cursor", DBlock::kCursorThickness, "4", kErrTooLarge},
        {"no background block", DBlock::kPreloadBlockNo, "0", kErrTooSmall},
        {"text block as background", DBlock::kPreloadBlockNo, "6", kErrBackgroundBlock},
        {"missing background", DBlock::kPreloadBlockNo, "8", kErrBackgroundBlock},
        {"graphic background", DBlock::kPreloadBlockNo, "5", kValid},
        {"reserved background", DBlock::kPreloadBlockNo, "990", kErrTooLarge},
    };
    for (const FieldCheckCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(block.GetHeaderField(row.field).IsValidText(row.text), row.code == kValid);
        // The code is shared state that belongs to the latest check, so it is read directly after
        // IsValidText.
        EXPECT_EQ(GetLastValidationCode(), row.code);
    }
}

// A model that has no blocks at all.
class BlocklessTerminal final : public BlockTestTerminal
{
protected:
    // Null for every kind of adapter is how a model says that it does not have the feature.
    const char* GetAdapterVariant(AdapterKind) const override { return nullptr; }
};

TEST_F(BlockTest, WithoutBlocksOnTheModelNothingIsOfferedAndEveryCheckFails)
{
    BlocklessTerminal terminal;
    // Declared after the terminal, so that it is destroyed first and the current terminal never
    // points to a dead object.
    ScopedCurrentTerminal current(&terminal);
    DGraphicBlock block(3);
    EXPECT_FALSE(block.IsSupportedByTerminal());
    EXPECT_FALSE(block.GetHeaderField(DBlock::kNo).IsAvailable());
    EXPECT_FALSE(block.GetHeaderField(DBlock::kNo).IsValidText("3"));
    EXPECT_FALSE(block.Verify(0));
}

TEST_F(BlockTest, AModelWhoseBlockAdapterIsNotBuiltAnswersWithTheBaseRules)
{
    // The contrast to a model without blocks: the variant has a name, so blocks count as
    // supported, and the base rules answer in place of the adapter that could not be created.
    BlockTestTerminal terminal;  // names its block variants; no adapter creators registered
    ScopedCurrentTerminal current(&terminal);
    DGraphicBlock block(3);
    EXPECT_TRUE(block.IsSupportedByTerminal());
    EXPECT_TRUE(block.GetHeaderField(DBlock::kNo).IsAvailable());
    EXPECT_TRUE(block.GetHeaderField(DBlock::kNo).IsValidText("3"));
}

TEST_F(BlockTest, OfferedFieldsDependOnTheKindOfBlock)
{
    UseTestTerminal();
    DGraphicBlock graphic(1);
    DSystemBlock system(991);
    // The class is graphic but the number is reserved, and the number is enough to withhold the
    // cursor field.
    DGraphicBlock reserved(992);
    EXPECT_TRUE(graphic.GetHeaderField(DBlock::kPreloadBlock).IsAvailable());
    EXPECT_TRUE(graphic.GetHeaderField(DBlock::kCursorColor).IsAvailable());
    EXPECT_FALSE(system.GetHeaderField(DBlock::kPreloadBlock).IsAvailable());
    EXPECT_FALSE(reserved.GetHeaderField(DBlock::kCursorThickness).IsAvailable());
    // Not offering a field does not stop its check: the test model hides the password, yet a
    // password of six characters still validates.
    EXPECT_FALSE(graphic.GetHeaderField(DBlock::kPassword).IsAvailable());
}

TEST_F(BlockTest, CopyBlockTakesTheHeaderButKeepsNumberAndObjects)
{
    UseTestTerminal();
    auto source = SampleBlock(7);
    DGraphicBlock target(3);
    target.AddTail(std::make_unique<DGraphicBlock>(50));  // any object stands for the block's own
    target.CopyBlock(*source);

    EXPECT_EQ(target.GetNumber(), 3u);
    EXPECT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(target.GetNameField().GetText(), "Pumps");
    EXPECT_EQ(target.GetStatusWord(), 129u);
    EXPECT_EQ(target.GetKeyField()->GetLower(9)->GetText(), "LAST");
    // Number and objects are what CopyBlock leaves alone. Once they are brought into line, the
    // blocks must be equal, and as the comparison includes the key definitions, key 3 must have
    // been copied as well.
    target.SetNumber(7);
    target.DeleteAll();
    EXPECT_TRUE(target.IsEquivalent(*source));
}

TEST_F(BlockTest, CopiesCompareEqualAndAKeyFieldTextMakesADifference)
{
    UseTestTerminal();
    auto source = SampleBlock(4);
    DGraphicBlock copy;
    copy.CopyFrom(*source);
    EXPECT_TRUE(copy.IsEquivalent(*source));

    copy.GetKeyField()->ReformatUpperText(0, "GO");
    EXPECT_FALSE(copy.IsEquivalent(*source));

    DGraphicBlock other;
    other.CopyFrom(*source);
    // One key has come over with the copy. Adding a second one changes nothing but the key
    // definitions, which is enough to make the blocks differ.
    ASSERT_EQ(other.GetKeyContainer()->GetCount(), 1u);
    static_cast<DKeyContainer&>(*other.GetKeyContainer()).AddKey(5);
    EXPECT_FALSE(other.IsEquivalent(*source));

    // Number and header are the same as in the source, so only the kind of block is left to tell
    // them apart.
    DTextBlock text(4);
    text.CopyBlock(*source);
    EXPECT_FALSE(text.IsEquivalent(*source));  // blocks of other kinds never match
}

TEST_F(BlockTest, ArchiveRoundTripKeepsHeaderKeyFieldAndBytes)
{
    UseTestTerminal();
    auto block = SampleBlock(12);
    const std::vector<std::uint8_t> bytes = Store(*block);
    std::unique_ptr<DBase> loaded = Load(bytes);
    ASSERT_NE(dynamic_cast<DGraphicBlock*>(loaded.get()), nullptr);
    EXPECT_TRUE(loaded->IsEquivalent(*block));
    // The key field has to belong to the loaded block, not to the one it was stored from.
    EXPECT_EQ(static_cast<DBlock&>(*loaded).GetKeyField()->GetParent(), loaded.get());
    EXPECT_EQ(static_cast<DBlock&>(*loaded).GetKeyContainer()->GetCount(), 1u);
    EXPECT_EQ(Store(*loaded), bytes);
}

TEST_F(BlockTest, TextFormRoundTripKeepsHeaderAndKeyFieldTexts)
{
    UseTestTerminal();
    auto block = SampleBlock(12);
    const std::string text = TextForm(*block);
    EXPECT_NE(text.find("Upper_0=RUN"), std::string::npos);
    EXPECT_NE(text.find("Lower_9=LAST"), std::string::npos);

    DGraphicBlock read;
    // The target starts as an empty block, so its number, texts and key definition can only come
    // from the text.
    ReadFirstSectionInto(text, read);
    EXPECT_EQ(read.GetNumber(), 12u);
    EXPECT_EQ(read.GetKeyContainer()->GetCount(), 1u);
    EXPECT_TRUE(read.IsEquivalent(*block));
    EXPECT_EQ(TextForm(read), text);
}

TEST_F(BlockTest, ReadingSkipsNestedSectionsOfKindsTheBlockRefuses)
{
    UseTestTerminal();
    auto block = SampleBlock(2);
    std::string text = TextForm(*block);
    const std::size_t keyField = text.find("    [[KeyField]]");
    // Inserting at npos would throw, so the test stops here if the section is missing.
    ASSERT_NE(keyField, std::string::npos);
    // The unwanted section has a section of its own inside and stands before the key field. The
    // reader must skip both levels and then carry on, which the text "STOP" below proves.
    text.insert(keyField, "    [[TextBlock]]\n    No=9\n\n    [[[Symbol]]]\n    Name=X\n\n");

    DGraphicBlock read;
    ReadFirstSectionInto(text, read);
    EXPECT_EQ(read.GetCount(), 0u);
    EXPECT_EQ(read.GetKeyField()->GetLower(0)->GetText(), "STOP");
}

TEST_F(BlockTest, KeyFieldTextsOfMissingKeysGoOnlyWhenTheChangeIsApplied)
{
    UseTestTerminal();  // eight key-field keys
    DKeyField keys;
    EXPECT_EQ(keys.GetRowCount(), 1u);
    // Entries count from zero, so eight keys cover the entries 0 to 7: "EIGHT" is the last text
    // with a key, "NINE" and "TEN" have none.
    keys.ReformatLowerText(7, "EIGHT");
    keys.ReformatLowerText(8, "NINE");
    keys.ReformatUpperText(9, "TEN");

    // This call only reports; the text of entry 8 is still there after it.
    EXPECT_TRUE(keys.PurgeUnsupported(false));
    EXPECT_EQ(keys.GetLower(8)->GetText(), "NINE");
    keys.PurgeUnsupported(true);
    EXPECT_EQ(keys.GetLower(7)->GetText(), "EIGHT");
    EXPECT_EQ(keys.GetLower(8)->GetText(), "");
    EXPECT_EQ(keys.GetUpper(9)->GetText(), "");
    EXPECT_FALSE(keys.PurgeUnsupported(false));
}

// The number of text rows is a setting of the key field, not the bytes it takes in the terminal.
TEST_F(BlockTest, AKeyFieldsRowCountIsNotItsMemorySize)
{
    UseTestTerminal();
    DKeyField keys;
    keys.SetRowCount(2);
    keys.RecalcSize();
    EXPECT_EQ(keys.GetRowCount(), 2u);
    // A recalculated size of zero next to a row count of two shows that the two values are kept
    // apart.
    EXPECT_EQ(keys.GetSize(), 0u);  // the test model's adapters count no memory
}

TEST_F(BlockTest, KeyFieldWithoutTerminalKeepsSizeZero)
{
    DKeyField keys;
    // With the test terminal a new key field has one row. Without a terminal there is no model to
    // take the number from, and it stays at zero.
    EXPECT_EQ(keys.GetRowCount(), 0u);
    EXPECT_FALSE(keys.IsSupportedByTerminal());
}

TEST_F(BlockTest, SystemBlocksAreNamedByTheirReservedNumber)
{
    UseTestTerminal();
    // The test model has no block 997, yet the name is there: it comes from the number and not
    // from the model. Number 992 has no name and gives an empty text.
    EXPECT_EQ(DSystemBlock(997).GetNameField().GetText(), "Contrast");
    EXPECT_EQ(DSystemBlock(990).GetNameField().GetText(), "Alarms");
    EXPECT_EQ(DSystemBlock(992).GetNameField().GetText(), "");
    EXPECT_EQ(DSystemBlock(993).GetTypeDisplayName(), "System block 993");
}

} // namespace
