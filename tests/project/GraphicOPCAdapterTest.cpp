#include "adapters/core/TObject.h"
#include "adapters/graphics/GrRecord.h"
#include "model/DGrSymbolKinds.h"
#include "model/TGrKindRules.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kTarvik70_200 = 98;   // objects keep their symbols' size
constexpr std::uint32_t kTarvik70_410 = 123;  // objects keep a size of their own

class GraphicOPCAdapter : public ShippedDriverProjects
{
protected:
    ObjectAdapter& Adapter(std::uint32_t modelId)
    {
        ObjectAdapter* adapter = NewProject(modelId).GetTerminal()->GetObjectHandler(kTypeGrOPC);
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }
    static std::string Write(ObjectAdapter& adapter, DBase& object)
    {
        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        EXPECT_EQ(adapter.WriteObject(message, object), 1);
        return SentData(message);
    }
};

// An object with a value in every field: the mask in lower case, a stored width, the command
// signal without its type code.
std::unique_ptr<DGrOPC> Sample()
{
    auto opc = std::make_unique<DGrOPC>();
    opc->SetX(10);
    opc->SetY(20);
    opc->m_io.SetText("D2");
    opc->m_symbolOff.SetText("PUMPOFF");
    opc->m_man.SetValue(1);
    opc->m_securityLevel.SetValue(2);
    opc->m_mask.SetText("00ff");
    opc->m_commandIO.SetText("D3");
    opc->m_codeOn.SetValue(7);
    opc->SetStoredWidth(20);
    opc->GetObjectId().SetValue(5);
    return opc;
}

struct GoldenCase
{
    std::uint32_t model;
    bool sample;
    const char* record;
};

// Fields equal to a new object's go empty (an address with its type code); the models that resize
// objects add the right and bottom edges of the stored size before the object number. Each record
// reads back into a new object that writes it again.
TEST_F(GraphicOPCAdapter, GoldenRecordsReadBackEqual)
{
    const GoldenCase cases[] = {
        {kTarvik70_200, false, "\n\n\n\n\n\n\n\n\n\n\n\n0\n"},
        {kTarvik70_410, false, "\n\n\n\n\n\n\n\n\n\n\n\n0\n0\n0\n"},
        {kTarvik70_200, true, "10\n20\nD2\n0\nPUMPOFF\n\n1\n2\n255\nD3\n\n7\n5\n"},
        {kTarvik70_410, true, "10\n20\nD2\n0\nPUMPOFF\n\n1\n2\n255\nD3\n\n7\n29\n0\n5\n"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.record);
        ObjectAdapter& adapter = Adapter(c.model);
        const std::unique_ptr<DGrOPC> opc = c.sample ? Sample() : std::make_unique<DGrOPC>();
        const std::string record = Write(adapter, *opc);
        EXPECT_EQ(record, c.record);

        DGrOPC back;
        Received received(record);
        EXPECT_EQ(adapter.ReadObject(received.message, back), 1);
        EXPECT_EQ(Write(adapter, back), record);
        EXPECT_EQ(back.m_mask.GetText(), c.sample ? "00FF" : "0000");
        EXPECT_EQ(back.GetStoredWidth(), c.sample && c.model == kTarvik70_410 ? 20 : 0);
        EXPECT_EQ(back.m_commandIO.GetText(), c.sample ? "D3" : "");
    }
}

// A record that ends before its twelfth field reads as failed; what came stays stored.
TEST_F(GraphicOPCAdapter, ShortRecordsFailAndKeepWhatCame)
{
    ObjectAdapter& adapter = Adapter(kTarvik70_200);
    Received received("10\n20\nD2\n2\n");
    DGrOPC opc;
    EXPECT_EQ(adapter.ReadObject(received.message, opc), 0);
    EXPECT_EQ(opc.GetX(), 10);
    EXPECT_EQ(opc.m_io.GetText(), "D2");
    EXPECT_EQ(opc.m_mask.GetText(), "0000");
}

// A new object takes 1 byte, the overheads and 1; each field that differs from a new object's costs
// its own term.
TEST_F(GraphicOPCAdapter, SizesCountTheFieldsThatDiffer)
{
    ObjectAdapter& adapter = Adapter(kTarvik70_200);
    const Terminal& model = *m_main.GetCurrentProject()->GetTerminal();
    const std::uint32_t coordinate = std::uint32_t(model.GetPositionSize()) + 1;
    const std::uint32_t reference = std::uint32_t(model.GetIOReferenceSize()) + 1;
    DGrOPC fresh;
    const std::uint32_t base = adapter.GetMemorySize(fresh);
    EXPECT_EQ(base, std::uint32_t(model.GetObjectOverhead() + model.GetObjectOverhead2()) + 2);
    const std::pair<const char*, std::uint32_t> terms[] = {
        {"x", coordinate}, {"IO", reference}, {"CommandIO", reference}, {"SymbolOn", 5 + 3}, {"Man", 2},
        {"SecurityLevel", 3}, {"Mask", 3}, {"CodeOff", 3}, {"CodeOn", 3}};
    for (const auto& [key, term] : terms) {
        DGrOPC opc;
        DDataField* field = GrFieldOfKey(opc, key);
        ASSERT_NE(field, nullptr) << key;
        field->SetText(std::string_view(key) == "SymbolOn" ? "VALVE" : std::string_view(key).ends_with("IO") ? "D4" : "1");
        EXPECT_EQ(adapter.GetMemorySize(opc), base + term) << key;
    }
    // With a size of its own the object's width counts where fonts scale.
    ObjectAdapter& scaling = Adapter(kTarvik70_410);
    DGrOPC sized;
    const std::uint32_t unsized = scaling.GetMemorySize(sized);
    sized.SetStoredWidth(20);
    sized.SetStoredHeight(30);
    const Terminal& scalingModel = *m_main.GetCurrentProject()->GetTerminal();
    EXPECT_EQ(scaling.GetMemorySize(sized), unsized + 2 * (std::uint32_t(scalingModel.GetPositionSize()) + 1));
}

// The object's check through the model's adapter: the first failing step names its field.
TEST_F(GraphicOPCAdapter, ChecksStopAtTheFirstFailingField)
{
    auto* rules = dynamic_cast<TGrKindRules*>(&Adapter(kTarvik70_200));
    ASSERT_NE(rules, nullptr);
    auto symbol = std::make_unique<DSymbol>();
    symbol->m_name.SetText("PUMPON");
    ASSERT_NE(symbol->CreateBlankBitmap(12, 20), 0);
    ASSERT_NE(m_main.GetCurrentProject()->Get<DSymbolContainer>(DProject::kSymbols)->AddSymbolCopy(*symbol), nullptr);
    struct Case
    {
        const char* key;  // set to value, over an object showing PUMPON when on
        const char* value;
        int code;
        const char* failing;
    };
    const Case cases[] = {
        {"SymbolOn", "", kErrFieldBlank, "SymbolOff"}, {"SymbolOn", "PUMPON", kValid, nullptr},
        {"SymbolOff", "NOSUCH", kErrSymbolNotFound, "SymbolOff"}, {"CommandIO", "M5", kErrIONotWord, "CommandIO"},
        {"IO", "M5", kErrIONotWord, "IO"}, {"SecurityLevel", "9", kErrSecurityLevel, "SecurityLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        DGrOPC opc;
        opc.m_symbolOn.SetText("PUMPON");
        GrFieldOfKey(opc, c.key)->SetText(c.value);
        const DDataField* failing = nullptr;
        EXPECT_EQ(rules->ValidateObject(opc, failing), c.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : "", c.failing ? c.failing : "");
    }
}

} // namespace
