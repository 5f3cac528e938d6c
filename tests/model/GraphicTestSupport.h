#pragma once

#include "core/Archive.h"
#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextFormFile.h"
#include "core/TextPrintDevice.h"
#include "model/DGrDynamic.h"
#include "tests/model/BlockTestSupport.h"
#include "tests/support/StandInAdapter.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The block test model (320 x 240 pixels, 16 colours) with the drawing kinds, groups of dynamic
// objects as the test sets, an object limit and the bar graph kind for stand-in dynamic objects.
class GraphicTestTerminal : public BlockTestTerminal
{
public:
    bool IsOption231() const override { return dynamicGroups; }
    int GetCount12() const override { return maxObjects; }

    bool dynamicGroups = true;
    int maxObjects = 0;
    std::uint32_t pixelWidth = 320;
    std::uint32_t pixelHeight = 240;
    std::uint32_t colours = 16;

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = BlockTestTerminal::GetHardwareSpec();
        spec.display->pixelWidth = int(pixelWidth);
        spec.display->pixelHeight = int(pixelHeight);
        spec.display->colorCount = int(colours);
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        for (AdapterKind graphic : {AdapterKind::GrLine, AdapterKind::GrArc, AdapterKind::GrEllipse,
                                    AdapterKind::GrRectangle, AdapterKind::GrPrimitive, AdapterKind::GrAnaBar,
                                    AdapterKind::GrStaticText, AdapterKind::SizeFunc, AdapterKind::MoveFunc})
            if (kind == graphic)
                return "TestGraphicKind";
        return BlockTestTerminal::GetAdapterVariant(kind);
    }
};

// The adapter of every graphic kind of the test model: the root's field answers (every field used,
// every value valid), so the kinds answer with their base rules; an object costs 10 bytes and one
// more per pixel of line width.
class TestGraphicAdapter : public StandInAdapter
{
public:
    using StandInAdapter::StandInAdapter;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::uint32_t GetMemorySize(const DBase& object) override
    {
        DFLineWidth width;
        const auto* graphic = dynamic_cast<const DGrObject*>(&object);
        return 10 + (graphic && graphic->GetLineWidth(width) ? width.GetValue() : 0);
    }
};

// A stand-in dynamic object: a bar graph of free size that counts its deletions.
class TestBar : public DGrDynFreeSize
{
public:
    TestBar(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 50, std::int32_t height = 50)
        : DGrDynFreeSize(x, y)
    {
        SetWidth(width);
        SetHeight(height);
    }
    ~TestBar() override { ++s_deleted; }
    std::uint32_t GetType() const override { return kTypeGrAnaBar; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TestBar>(); }
    unsigned GetKindNameId() const override { return 17135; }

    static inline int s_deleted = 0;
};

inline std::string WriteTextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Reads an object's section from a text, standing where the object's reader starts.
inline bool ReadTextForm(const std::string& text, DBase& object)
{
    TextFormFile file;
    file.OpenText(text);
    while (file.NextLine() && !file.IsSection()) {
    }
    for (unsigned level = 0; level < file.GetSectionDepth(); ++level)
        file.Enter();
    file.NextLine();
    return object.ReadText(file);
}

inline std::unique_ptr<DBase> ArchiveRoundTrip(DBase& object)
{
    Archive out;
    out.WriteObject(&object);
    Archive in(out.GetBytes());
    return in.ReadObject(nullptr);
}

// The graphic tests run on the graphic test model.
class GraphicTest : public BlockTest
{
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(AdapterCreators(), "TestGraphicKind",
                                                                             &CreateAdapter<TestGraphicAdapter>));
        Use(std::make_unique<GraphicTestTerminal>());
    }
    GraphicTestTerminal& Model() { return static_cast<GraphicTestTerminal&>(*m_terminal); }
};

// An object's printout on a 320 x 240 display, whole or in the compact listing form.
inline std::string Listing(Printable& item, bool compact)
{
    PrintSelection selection;
    selection.printAll = 1;
    selection.compact = compact ? 1 : 0;
    TextPrintDevice device;
    PrintDocument(device, item, selection, 320, 240);
    return device.GetText();
}

// Expects the texts in the printout in this order.
inline void ExpectInOrder(const std::string& printed, std::initializer_list<const char*> texts)
{
    std::size_t at = 0;
    for (const char* text : texts) {
        at = printed.find(text, at);
        EXPECT_NE(at, std::string::npos) << text << " in\n" << printed;
        if (at == std::string::npos)
            return;
    }
}

// The keys of the kind's own level, in enumerator order.
inline std::vector<std::string> OwnKeys(DBase& object)
{
    std::vector<std::string> keys;
    const FieldEnumerator enumerator = object.GetFieldEnumerator(0);
    FieldRef ref;
    for (int i = 0; enumerator(object, i, ref); ++i)
        keys.push_back(ref.field->GetKeyName());
    return keys;
}

// The keys of an object's text-form entries, in file order.
inline std::vector<std::string> TextKeys(const std::string& text)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::size_t start = line.find_first_not_of(" \t");
        if (equals != std::string::npos && start < equals)
            keys.push_back(line.substr(start, equals - start));
    }
    return keys;
}
