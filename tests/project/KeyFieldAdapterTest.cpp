/*
 * Pins down what the key-field adapter sends and what it chooses to draw. A model object is
 * filled, written through the adapter into a message and read back into a second object, so an
 * error in either direction shows. Further tests compare memory size and offered fields across
 * three adapter variants, and the labels chosen for a given row count. The variants are found by
 * name among the registered creators and run against a terminal that is made current for the scope
 * of the test.
 */
#include "adapters/core/TOKeyField.h"
#include "core/DMultiLangString.h"
#include "model/DKeyField.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/BlockTestSupport.h"
#include "tests/project/ShippedDriverProjects.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // TOKeyField, 8 key-field keys

// Returns null, besides recording a failure, when no creator has the name, so a caller must check
// the result before using it.
std::unique_ptr<TOKeyField> MakeKeyFieldAdapter(const char* variant, Terminal& model)
{
    AdapterCreator create = AdapterCreators().Find(variant);
    EXPECT_NE(create, nullptr) << variant;
    std::unique_ptr<ObjectAdapter> adapter = create ? create(model) : nullptr;
    return std::unique_ptr<TOKeyField>(dynamic_cast<TOKeyField*>(adapter.release()));
}

// Walks all kEntryCount entries, so a label that lands at a wrong index shows up in the
// comparison. An entry with A below and B above gives "A/B;".
std::string Labels(DKeyField& keyField)
{
    std::string text;
    for (int i = 0; i < DKeyField::kEntryCount; ++i)
        text.append(keyField.GetLower(i)->GetText()).append("/").append(keyField.GetUpper(i)->GetText()).append(";");
    return text;
}

class KeyFieldAdapter : public ShippedDriverProjects
{
};

// Six key-field keys, only key 3 labelled: with "ShowEmpty" every other label goes as a space, without it as nothing.
TEST_F(KeyFieldAdapter, RecordsWithAndWithoutShowEmptyReadBack)
{
    DProject& project = NewProject(kTarvik30_400);
    auto* adapter = dynamic_cast<TOKeyField*>(project.GetTerminal()->GetAdapter(AdapterKind::KeyField));
    ASSERT_NE(adapter, nullptr);
    // The record is the row count, then the lower and upper label of key after key: the four
    // labels of keys 0 and 1 come before PUMP and ON of key 2.
    for (const auto& [showEmpty, golden] :
         {std::pair{true, std::string("2\n \n \n \n \nPUMP\nON\n \n \n \n \n \n \n")},
          std::pair{false, std::string("2\n\n\n\n\nPUMP\nON\n\n\n\n\n\n\n")}}) {
        SCOPED_TRACE(showEmpty);
        DKeyField keyField;
        keyField.SetRowCount(2);
        keyField.SetShowEmpty(showEmpty);
        keyField.GetLower(2)->SetText("PUMP");
        keyField.GetUpper(2)->SetText("ON");
        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        ASSERT_EQ(adapter->WriteObject(message, keyField), 1);
        message.BuildFrame();
        const auto bytes = message.GetSendBytes();
        const auto start = bytes.begin() + std::ptrdiff_t(message.GetHeaderLength());
        EXPECT_EQ(std::string(start, start + std::ptrdiff_t(message.GetDataLength())), golden);

        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(bytes));
        DKeyField read;
        // Starts from another row count, so that the 2 expected below must come from the record.
        read.SetRowCount(1);
        ASSERT_EQ(adapter->ReadObject(reply, read), 1);
        EXPECT_EQ(read.GetRowCount(), 2u);
        EXPECT_EQ(Labels(read), Labels(keyField));
    }
}

// 2 bytes, and the label length + 2 for each label that is not empty.
TEST_F(KeyFieldAdapter, SizesOfTheThreeVariants)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> model = CreateModel<BlockTestTerminal>();
    // Declared after the model and so destroyed before it: the model is still alive when the scope
    // ends.
    ScopedCurrentTerminal current(model.get());
    DKeyField keyField;
    keyField.GetLower(0)->SetText("A");
    keyField.GetUpper(0)->SetText("B");
    keyField.GetLower(7)->SetText("C");
    keyField.GetLower(8)->SetText("beyond the range");
    for (const auto& [variant, size, showEmpty] :
         {std::tuple{"TOKeyField", 26u, true}, std::tuple{"TOKeyField_J200", 26u, false},
          std::tuple{"TOKeyField_J100", 23u, false}}) {
        SCOPED_TRACE(variant);
        const std::unique_ptr<TOKeyField> adapter = MakeKeyFieldAdapter(variant, *model);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->GetMemorySize(keyField), size);
        EXPECT_EQ(adapter->IsFieldOffered(keyField, DKeyField::kShowEmpty), showEmpty);
    }
}

struct LabelCase
{
    std::uint32_t rows;
    bool showEmpty;
    const char* drawn;  // key:line for each label drawn
};

// Which labels are drawn on which line, by the number of lines and "ShowEmpty".
TEST_F(KeyFieldAdapter, LabelChoiceFollowsTheSizeAndShowEmpty)
{
    NewProject(kTarvik30_400);
    const LabelCase cases[] = {
        {0, true, ""},
        {1, false, "0:0 2:0 "},
        {1, true, "0:0 1:0 2:0 "},
        {2, false, "0:0 1:1 2:0 2:1 "},
        {2, true, "0:0 0:1 1:0 1:1 2:0 2:1 "},
    };
    DKeyField keyField;
    keyField.GetLower(0)->SetText("L0");
    keyField.GetUpper(1)->SetText("U1");
    keyField.GetLower(2)->SetText("L2");
    keyField.GetUpper(2)->SetText("U2");
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + (c.showEmpty ? " shown empty" : ""));
        keyField.SetRowCount(c.rows);
        keyField.SetShowEmpty(c.showEmpty);
        std::string drawn;
        // The 3 limits the choice to keys 0 to 2. The joined text also fixes the order, by key and
        // then by line.
        for (const TOKeyField::Label& label : TOKeyField::ChooseLabels(keyField, 3))
            drawn.append(std::to_string(label.key)).append(":").append(std::to_string(label.line)).append(" ");
        EXPECT_EQ(drawn, c.drawn);
    }
}

} // namespace
