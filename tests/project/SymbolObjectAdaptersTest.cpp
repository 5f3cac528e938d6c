/*
 * Checks how the terminal models' adapters write, read back, size and validate the static, digital
 * and multiple symbol objects. Helpers build a terminal model by name and a sample object, then
 * pass the object through the adapter that the model gives for its type, using a transfer message
 * as the carrier. The expected records are literal text, so a change in field order or in the
 * coordinate arithmetic shows up as a string difference. Each test makes its model the current
 * terminal before it touches an adapter, and the model has to outlive that scope.
 */
#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrSymbols.h"
#include "core/Validation.h"
#include "model/DGrKind.h"
#include "model/DGrSymbolKinds.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/support/FrameData.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<Terminal> Model(std::string_view name)
{
    // The class registry is asked first; a name it does not know yields an empty creator and falls
    // through to MakeModel.
    const TerminalCreator create = TerminalModelClasses().Find(name);
    return create ? create() : MakeModel(name);
}

enum class Kind { Static, Digital, Multi };

std::unique_ptr<DGrDynResize> MakeEmpty(Kind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. The return after the switch covers a value outside the
    // enumeration.
    switch (kind) {
    case Kind::Static: return std::make_unique<DGrStaticSymbol>();
    case Kind::Digital: return std::make_unique<DGrDigSymbol>();
    case Kind::Multi: return std::make_unique<DGrMultiSymbol>();
    }
    return nullptr;
}

// The objects of the golden records: at (10, 20), a stored size of 20 x 10, object number 7.
std::unique_ptr<DGrDynResize> MakeSample(Kind kind)
{
    // The position, size and number are set through the common base. The casts below then fill in
    // the fields that belong to one kind, and a cast that does not match gives null and is
    // skipped.
    std::unique_ptr<DGrDynResize> object = MakeEmpty(kind);
    object->SetX(10);
    object->SetY(20);
    object->SetStoredWidth(20);
    object->SetStoredHeight(10);
    object->GetObjectId().SetValue(7);
    if (auto* symbol = dynamic_cast<DGrStaticSymbol*>(object.get()))
        symbol->m_symbol.SetText("PUMP");
    if (auto* digital = dynamic_cast<DGrDigSymbol*>(object.get())) {
        digital->m_symbolOff.SetText("OFF");
        digital->m_symbolOn.SetText("ON");
        digital->m_man.SetValue(1);
        digital->m_securityLevel.SetValue(2);
    }
    if (auto* multi = dynamic_cast<DGrMultiSymbol*>(object.get()))
        for (int i = 0; i < DGrMultiSymbol::kSymbolCount; ++i)
            multi->m_symbols[std::size_t(i)].SetText("M" + std::to_string(i + 1));
    return object;
}

// The name lines of a multiple symbol's record, both ends included: Names(1, 3) gives
// "M1\nM2\nM3\n". The texts must match those MakeSample stores, where index i holds "M" followed
// by i + 1.
std::string Names(int first, int last)
{
    std::string names;
    for (int i = first; i <= last; ++i)
        names += "M" + std::to_string(i) + "\n";
    return names;
}

// Writes the object into a newly begun message and returns the data collected there. The result 1
// is expected because the whole record has to fit in this one message.
std::string Write(ObjectAdapter& adapter, DBase& object)
{
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    EXPECT_EQ(adapter.WriteObject(message, object), 1);
    return SentData(message);
}

// Wraps the record in a frame and lets the adapter read it. The function returns void because
// ASSERT_TRUE needs that; a failed assertion leaves only this helper, and the calling test goes on
// with an unread object.
void Read(ObjectAdapter& adapter, const std::string& record, DBase& into)
{
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SY", record)));
    EXPECT_EQ(adapter.ReadObject(reply, into), 1);
}

struct GoldenCase
{
    Kind kind;
    const char* model;
    const char* tag;
    std::string record;
    // Expected memory size; 0 means that this row does not check it.
    std::uint32_t size;
    std::string upload = {};  // what the terminal sends back, where it differs from the record
};

// Each kind's record on a model of each family and its resizable and 16-name variants: tag,
// payload, memory size; read back into a new object, it writes the same record again.
TEST(SymbolObjectAdapters, GoldenRecordsReadBackEqual)
{
    const std::string m8 = Names(1, 8);
    // On the scalable models the size travels as the far corner, not as width and height: x 10 +
    // width 20 - 1 = 29 and y 20 + height 10 - 1 = 29, hence the two equal numbers. The 16-name
    // model appends names 9 to 16 after the object number, so the part before them matches the
    // 8-name layout.
    const GoldenCase cases[] = {
        // The oldest family's terminal sends one more number before the object number.
        {Kind::Static, "ZAV90_110", "SY", "10\n20\nPUMP\n7\n", 12, "10\n20\nPUMP\n0\n7\n"},
        {Kind::Static, "ZAVJ700_100", "SB", "10\n20\nPUMP\n7\n", 0},
        {Kind::Static, "TARVIK90_420", "SB", "10\n20\nPUMP\n29\n29\n7\n", 0},
        {Kind::Digital, "ZAV90_110", "DS", "10\n20\n\n0\nOFF\nON\n1\n", 24},
        {Kind::Digital, "ZAVJ700_100", "DS", "10\n20\n\n0\nOFF\nON\n1\n2\n7\n", 0},
        {Kind::Digital, "TARVIK90_420", "DS", "10\n20\n\n0\nOFF\nON\n1\n2\n29\n29\n0\n7\n", 0},
        {Kind::Multi, "ZAV90_110", "MS", "10\n20\n\n0\n\n0\n" + m8 + "0\n0\n7\n", 75},
        {Kind::Multi, "ZAVJ700_100", "MS", "10\n20\n\n0\n\n\n0\n" + m8 + "7\n", 0},
        {Kind::Multi, "TARVIK70_410", "MS", "10\n20\n\n0\n\n\n0\n" + m8 + "29\n29\n7\n", 0},
        {Kind::Multi, "TARVIK90_420", "MS", "10\n20\n\n0\n\n\n0\n" + m8 + "29\n29\n7\n" + Names(9, 16), 0},
        {Kind::Multi, "ZAVJ300_100", "MS", "10\n20\n\n0\n\n0\n\n0\n" + m8 + "7\n", 0},
        {Kind::Multi, "TARVIK30_410", "MS", "10\n20\n\n0\n\n0\n\n0\n" + m8 + "29\n29\n7\n", 0},
    };
    for (const GoldenCase& c : cases) {
        const std::unique_ptr<Terminal> model = Model(c.model);
        // Declared after the model, so it is destroyed first and the current terminal never points
        // to a deleted model.
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(std::string(c.model) + " " + c.tag);
        std::unique_ptr<DGrDynResize> object = MakeSample(c.kind);
        ObjectAdapter* adapter = model->GetObjectHandler(object->GetType());
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(GetRecordTagOfObject(*model, *object), c.tag);
        EXPECT_EQ(Write(*adapter, *object), c.record);
        if (c.size) {
            EXPECT_EQ(adapter->GetMemorySize(*object), c.size);
        }

        // Reading starts from an empty object, so every value in the second record must come from
        // the frame and none from the sample.
        std::unique_ptr<DGrDynResize> read = MakeEmpty(c.kind);
        Read(*adapter, c.upload.empty() ? c.record : c.upload, *read);
        // Compared with the written record even where the upload differs: the extra number must be
        // consumed on reading and must not shift the object number behind it.
        EXPECT_EQ(Write(*adapter, *read), c.record);
        EXPECT_EQ(read->GetX(), 10);
        // A model without scalable symbols sends no corner, so the new object keeps a width of 0.
        EXPECT_EQ(read->GetStoredWidth(), model->HasScalableSymbols() ? 20 : 0);
    }
}

// The counted sizes of the J families: the symbol names' lengths, the model's coordinate,
// reference and record sizes; the multiple symbol only what differs from a new one.
TEST(SymbolObjectAdapters, CountedSizes)
{
    for (const char* name : {"ZAVJ700_100", "TARVIK90_420", "TARVIK30_410"}) {
        const std::unique_ptr<Terminal> model = Model(name);
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(name);
        const std::uint32_t c = std::uint32_t(model->GetPositionSize());
        const std::uint32_t r = std::uint32_t(model->GetIOReferenceSize());
        const std::uint32_t h = GrRecordOverhead(*model);
        // Used as a factor of 0 or 1, so that one formula serves models with and without the size
        // fields.
        const std::uint32_t scaled = model->HasScalableSymbols() ? 1 : 0;
        const std::uint32_t levels = model->GetTFSecurityLevel() ? 2 : 0;
        // Looks the adapter up by the object's own type. The temporaries passed in below live
        // until the end of the full expression, which is long enough for the call.
        const auto sizeOf = [&](DGrDynResize& object) {
            return model->GetObjectHandler(object.GetType())->GetMemorySize(object);
        };
        // "PUMP" counts as 1 + 4, and a scalable model adds two more coordinates for the far
        // corner.
        EXPECT_EQ(sizeOf(*MakeSample(Kind::Static)), 2 * c + 1 + 4 + scaled * 2 * c + h);
        // The 3 and the 2 are the lengths of "OFF" and "ON"; the security level adds its 2 only on
        // models that have one.
        EXPECT_EQ(sizeOf(*MakeSample(Kind::Digital)),
                  r + 2 * c + 1 + 3 + 2 + 5 + levels + scaled * (2 * c + 5) + h);
        auto multi = MakeEmpty(Kind::Multi);
        // Measured before any change, so the last check sees just what the edits add.
        const std::uint32_t fresh = sizeOf(*multi);
        EXPECT_EQ(fresh, 2 + h - (model->HasAdapterKind(AdapterKind::DigitalProperty) ? 2 : 0));
        multi->SetX(5);
        auto& symbols = static_cast<DGrMultiSymbol&>(*multi).m_symbols;
        symbols[0].SetText("AB");
        symbols[15].SetText("LAST");  // counted only where 16 names are sent
        const auto* adapter = dynamic_cast<TOGrSymbolObject*>(model->GetObjectHandler(kTypeGrMultiSymbol));
        ASSERT_NE(adapter, nullptr);
        const int counted = adapter->GetSymbolCount();
        // The changed x adds 1 + c, and a filled name adds 3 plus its length: 5 for "AB" and, with
        // 16 names, 7 for "LAST".
        EXPECT_EQ(sizeOf(*multi), fresh + (1 + c) + (3 + 2) + (counted == 16 ? 3 + 4 : 0));
    }
}

struct CheckCase
{
    Kind kind;
    const char* model;
    std::vector<std::pair<GrRole, std::string>> names;  // role, then the text ("*" a built-in symbol)
    int code;
    int badEntry;  // the failing field: the entry-th of names' roles, -1 for none
};

// Whole-object checks: blank names, unknown names, bitmap files and their lengths, the security
// level after the names.
TEST(SymbolObjectAdapters, ObjectChecks)
{
    using R = GrRole;
    // The order of checks matters to the codes: "TOOLONGNAME" is no known symbol either, yet its
    // length is reported first. One name is enough for a digital symbol, as the first row shows.
    const CheckCase cases[] = {
        {Kind::Digital, "ZAVJ700_100", {{R::SymbolOn, "*"}}, kValid, -1},
        {Kind::Digital, "ZAVJ700_100", {}, kErrFieldBlank, 0},
        {Kind::Digital, "ZAV90_110", {{R::SymbolOff, "NOSUCH"}}, kErrSymbolNotFound, 0},
        {Kind::Multi, "TARVIK90_420", {}, kErrFieldBlank, 0},
        {Kind::Multi, "TARVIK90_420", {{R::Symbol, "*"}, {R::Symbol, "NOSUCH"}}, kErrSymbolNotFound, 1},
        {Kind::Static, "TARVIK90_420", {{R::Symbol, "ABCD.BMP"}}, kValid, -1},
        {Kind::Static, "TARVIK90_420", {{R::Symbol, "ABCDEFGHI.bmp"}}, kErrStringTooLong, 0},
        {Kind::Static, "TARVIK90_420", {{R::Symbol, "AB-D.BMP"}}, kErrInvalidCharacter, 0},
        {Kind::Static, "TARVIK70_420", {{R::Symbol, "ABCD.BMP"}}, kErrInvalidCharacter, 0},
        {Kind::Static, "ZAVJ700_100", {{R::Symbol, ""}}, kErrFieldBlank, 0},
        {Kind::Static, "ZAVJ700_100", {{R::Symbol, "TOOLONGNAME"}}, kErrStringTooLong, 0},
        {Kind::Static, "ZAVJ700_100", {{R::Symbol, "NOSUCH"}}, kErrSymbolNotFound, 0},
        {Kind::Static, "ZAVJ700_100", {{R::Symbol, "*"}}, kValid, -1},
    };
    for (const CheckCase& c : cases) {
        const std::unique_ptr<Terminal> model = Model(c.model);
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(std::string(c.model) + " " + (c.names.empty() ? "" : c.names.back().second));
        // Taken from the model under test, so that "*" stands for a name this model really knows.
        const BuiltInSymbol* builtIn = model->GetBuiltInSymbol(0);
        ASSERT_NE(builtIn, nullptr);
        std::unique_ptr<DGrDynResize> object = MakeEmpty(c.kind);
        std::vector<const DDataField*> fields;
        int entry = 0;
        for (const auto& [role, text] : c.names) {
            // Only the Symbol role is numbered: its first entry goes to index 0, the next to index
            // 1. The on and off names are single fields and use index 0.
            DDataField* field = GrKind::FindField(*object, role, role == R::Symbol ? entry++ : 0);
            ASSERT_NE(field, nullptr);
            field->SetText(text == "*" ? std::string(builtIn->name) : text);
            fields.push_back(field);
        }
        const auto* rules = dynamic_cast<const TGrKindRules*>(model->GetObjectHandler(object->GetType()));
        ASSERT_NE(rules, nullptr);
        const DDataField* bad = nullptr;
        EXPECT_EQ(rules->ValidateObject(*object, bad), c.code);
        // With no names in the row, fields is empty and entry 0 is out of range; the blank error
        // is then expected on the kind's first name field, the off name for a digital symbol.
        const DDataField* expected = c.badEntry < 0                 ? nullptr
                                     : std::size_t(c.badEntry) < fields.size() ? fields[std::size_t(c.badEntry)]
                                     : GrKind::FindField(*object, c.kind == Kind::Digital ? R::SymbolOff : R::Symbol);
        // Compares addresses, so the very field of this object must be reported, not one with
        // equal text. A valid object must leave the pointer null.
        EXPECT_EQ(bad, expected);
    }

    // After its names the J digital symbol checks its security level.
    const std::unique_ptr<Terminal> model = Model("ZAVJ700_100");
    ScopedCurrentTerminal current(model.get());
    DGrDigSymbol digital;
    // A valid name is needed here, since a blank one would end the check before the security level
    // is reached.
    digital.m_symbolOn.SetText(model->GetBuiltInSymbol(0)->name);
    digital.m_securityLevel.SetValue(9);
    const DDataField* bad = nullptr;
    EXPECT_EQ(dynamic_cast<const TGrKindRules*>(model->GetObjectHandler(kTypeGrDigSymbol))->ValidateObject(digital, bad),
              kErrSecurityLevel);
    EXPECT_EQ(bad, &digital.m_securityLevel);
}

// Without a stored size the size fields go as 0 and read back as none.
TEST(SymbolObjectAdapters, UnstoredSizeGoesAsZero)
{
    const std::unique_ptr<Terminal> model = Model("TARVIK90_420");
    ScopedCurrentTerminal current(model.get());
    std::unique_ptr<DGrDynResize> object = MakeSample(Kind::Digital);
    // Only the width is cleared; the height of 10 stays, which shows that each direction is
    // handled by itself.
    object->SetStoredWidth(0);
    ObjectAdapter& adapter = *model->GetObjectHandler(kTypeGrDigSymbol);
    const std::string record = Write(adapter, *object);
    // The right edge goes as 0, while the bottom edge is still 20 + 10 - 1 = 29.
    EXPECT_EQ(record, "10\n20\n\n0\nOFF\nON\n1\n2\n0\n29\n0\n7\n");
    DGrDigSymbol read;
    // Starts from a width other than 0, so the 0 expected below can only come from the record. The
    // height comes back as 29 - 20 + 1 = 10.
    read.SetStoredWidth(5);
    Read(adapter, record, read);
    EXPECT_EQ(read.GetStoredWidth(), 0);
    EXPECT_EQ(read.GetStoredHeight(), 10);
}

} // namespace
