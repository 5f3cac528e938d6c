#include "adapters/core/TOTxObject.h"
#include "core/DIOValue.h"
#include "model/DTxDynamicKinds.h"
#include "model/TTxDynamicRules.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV50_300.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_200.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TerminalCreator kZav50_230 = &CreateModel<ZAV50_230>;
constexpr TerminalCreator kZav90_100 = &CreateModel<ZAV90_100>;
constexpr TerminalCreator kZavJ50_100 = &CreateModel<ZAVJ50_100>;
constexpr TerminalCreator kZavJ700_200 = &CreateModel<ZAVJ700_200>;
constexpr std::uint32_t kTarvik30_400 = 111;
constexpr TerminalCreator kTarvik30 = &CreateModel<TARVIK30_400>;

// A model made current for a scope, over a project of the shipped FX driver (the older models are
// hidden from File/New).
struct CurrentModel
{
    explicit CurrentModel(TerminalCreator create) : model(create()), scope(model.get()) {}
    std::unique_ptr<Terminal> model;
    ScopedCurrentTerminal scope;
};

// A text kind written through the frame alone: the string object's I/O with its format code, its
// positions and its manual-input flag.
class FrameKind final : public TOTxObject
{
public:
    FrameKind(Terminal& owner, TxFamily family) : TOTxObject(owner, AdapterKind::TxText, family) {}
    void SetDefaults(DTxObject& object) const override
    {
        TTxDynamicRules::Base(int(AdapterKind::TxText))->SetDefaults(static_cast<DTxFieldObject&>(object));
    }
    std::vector<TxRecordField> RecordFields(DTxObject& object) const override
    {
        auto& text = static_cast<DTxFieldObject&>(object);
        return {{text.FindField("IO"), TxItem::IOText},
                {text.FindField("IO"), TxItem::IOFormat},
                {text.FindField("Positions"), TxItem::Number},
                {text.FindField("Man"), TxItem::Flag}};
    }

protected:
    std::uint32_t MemorySize(const DBase* object) const override { return CountedSize(object, true); }
};

class TextObjectFrame : public ShippedDriverProjects
{
protected:
    static DTxText& Fill(DTxText& text)
    {
        text.SetRow(2);
        text.SetCol(5);
        text.FindField("IO")->SetText("D100");
        text.SetNumber("Positions", 6);
        text.SetNumber("Man", 1);
        return text;
    }
};

struct TagCase
{
    TxFamily family;
    AdapterKind kind;
    const char* tag;
};

// Digits in the base and _50_3 families, two letters from the _90 family on; kinds a family lacks
// have no tag.
TEST_F(TextObjectFrame, KindTagsFollowTheFamily)
{
    DProject& project = NewProject(kTarvik30_400);
    const TagCase cases[] = {
        {TxFamily::Base, AdapterKind::TxText, "8"},           {TxFamily::Base50_3, AdapterKind::TxAnaBar, "6"},
        {TxFamily::F90, AdapterKind::TxText, "TX"},           {TxFamily::J, AdapterKind::TxText, "TE"},
        {TxFamily::Base, AdapterKind::TxStaticChar, ""},      {TxFamily::J, AdapterKind::TxLibText, "XT"},
        {TxFamily::Base, AdapterKind::TxStaticString, "??"},  {TxFamily::F90, AdapterKind::TxMultipleChoice, "TM"},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.tag);
        struct Tagged final : TOTxObject
        {
            using TOTxObject::TOTxObject;
            std::uint32_t MemorySize(const DBase*) const override { return 0; }
        } adapter(*project.GetTerminal(), c.kind, c.family);
        EXPECT_EQ(adapter.GetKindTag(), c.tag);
    }
}

struct RecordCase
{
    TerminalCreator model;
    TxFamily family;
    const char* golden;
    std::uint32_t row, column;  // read back
};

// Position, flag and I/O format code by family; each record reads back into an equal object.
TEST_F(TextObjectFrame, FamiliesWriteTheirRecordsAndReadThemBack)
{
    const RecordCase cases[] = {
        {kZav50_230, TxFamily::Base, "D100\n2\n6\nY\n", 0, 0},
        {kZav90_100, TxFamily::F90, "2\n5\nD100\n2\n6\nY\n", 2, 5},
        {kZavJ700_200, TxFamily::J, "2\n5\nD100\n2\n6\n1\n", 2, 5},
        {kTarvik30, TxFamily::J, "2\n5\nD100\n0\n6\n1\n", 2, 5},
    };
    NewProject(kTarvik30_400);
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.golden);
        CurrentModel current(c.model);
        FrameKind adapter(*current.model, c.family);
        DTxText text;
        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        ASSERT_EQ(adapter.WriteObject(message, Fill(text)), 1);
        EXPECT_EQ(SentData(message), c.golden);

        Received reply(c.golden);
        DTxText read;
        ASSERT_EQ(adapter.ReadObject(reply.message, read), 1);
        EXPECT_EQ(read.GetCell(), (TxCell{c.row, c.column}));
        EXPECT_EQ(read.FindField("IO")->GetText(), text.FindField("IO")->GetText());
        EXPECT_EQ(read.GetNumber("Positions"), 6);
        EXPECT_EQ(read.GetNumber("Man"), 1);
    }
}

// A J record that ends after the I/O reference keeps the defaults; an empty field does too. A _90
// record without its column fails and leaves the object where it was.
TEST_F(TextObjectFrame, ShortRecordsReadAsTheFamilySays)
{
    NewProject(kTarvik30_400);
    CurrentModel current(kZavJ700_200);
    FrameKind j(*current.model, TxFamily::J);
    for (const char* data : {"2\n5\nD100\n2\n", "2\n5\nD100\n2\n\n\n"}) {
        SCOPED_TRACE(data);
        Received reply(data);
        DTxText read;
        read.SetNumber("Positions", 3);
        read.SetNumber("Man", 1);
        ASSERT_EQ(j.ReadObject(reply.message, read), 1);
        EXPECT_EQ(read.GetCell(), (TxCell{2, 5}));
        EXPECT_EQ(read.FindField("IO")->GetText(), "D100");
        EXPECT_EQ(read.GetNumber("Positions"), 8);
        EXPECT_EQ(read.GetNumber("Man"), 0);
    }

    FrameKind f90(*current.model, TxFamily::F90);
    Received reply("2\n");
    DTxText read;
    read.SetCell({7, 9});
    EXPECT_EQ(f90.ReadObject(reply.message, read), 0);
    EXPECT_EQ(read.GetCell(), (TxCell{7, 9}));
}

// 1 + 2 + 2 + 1 at the defaults; 3 a changed row, the I/O reference's size + 1, 2 a changed number;
// nothing on a model that counts no object memory.
TEST_F(TextObjectFrame, CountedSizeAgainstTheDefaults)
{
    NewProject(kTarvik30_400);
    std::uint32_t changedSize = 0;
    {
        CurrentModel current(kZavJ700_200);
        Terminal& model = *current.model;
        FrameKind adapter(model, TxFamily::J);
        DTxText text;
        adapter.SetDefaults(text);
        EXPECT_EQ(adapter.GetMemorySize(text), 6u);
        EXPECT_EQ(adapter.GetDefaultMemorySize(), 6u);
        text.SetRow(1);
        text.FindField("IO")->SetText("D100");
        text.SetNumber("Positions", 4);
        changedSize = adapter.GetMemorySize(text);
        EXPECT_EQ(changedSize, 6u + 3 + std::uint32_t(model.GetIOReferenceSize()) + 1 + 2);
    }
    CurrentModel j50(kZavJ50_100);
    FrameKind uncounted(*j50.model, TxFamily::J);
    DTxText text;
    text.SetRow(1);
    EXPECT_EQ(uncounted.GetMemorySize(text), 0u);
}

struct FormatCase
{
    TerminalCreator model;
    const char* address;
    int code;
};

// The driver's data type packed as the model packs it, 0 where I/O texts are driver-formatted;
// reading the code back rebuilds the address with that data type.
TEST_F(TextObjectFrame, IOFormatCodesCarryTheDataType)
{
    const FormatCase cases[] = {
        {kZav50_230, "D100:INT32", 3},  {kZav50_230, "D100:FLOAT", 7},   {kZav90_100, "D100:UINT16", 8},
        {kZavJ700_200, "D100", 2},      {kZav50_230, "M10", 0},          {kTarvik30, "D100:INT32", 0},
    };
    NewProject(kTarvik30_400);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.address);
        CurrentModel current(c.model);
        const Terminal& model = *current.model;
        DIOValue io;
        io.SetText(c.address);
        EXPECT_EQ(model.GetIOFormatCode(io), c.code);

        DIOValue back;
        back.SetText("D100");
        const std::string plain = back.GetText();
        const int done = model.SetIOFormatFromCode(back, c.code);
        if (model.UsesFormattedIO() || c.code == 0) {
            EXPECT_EQ(done, model.UsesFormattedIO() ? 1 : 0);
            EXPECT_EQ(back.GetText(), plain);
        } else {
            EXPECT_EQ(done, 1);
            EXPECT_EQ(back.GetDataType(), io.GetDataType());
        }
    }
}

} // namespace
