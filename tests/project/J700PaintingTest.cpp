#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrTrend.h"
#include "core/FieldChecks.h"
#include "core/ObjectTypeTable.h"
#include "drawing/DrawingSession.h"
#include "model/DGrPrimitive.h"
#include "model/DGrStaticText.h"
#include "model/DGrTouchKey.h"
#include "model/DGrTrend.h"
#include "model/DGrValueObject.h"
#include "model/DKeyField.h"
#include "platform/Clock.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/canvas/PlotLayout.h"
#include "raster/canvas/RasterPrimitives.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

constexpr std::uint32_t kTarvik70_400 = 113;  // J700 family
constexpr std::uint32_t kTarvik91_400 = 116;  // J900 family with touch keys
constexpr std::uint32_t kTarvik30_400 = 111;  // J300 family
constexpr std::uint32_t kTarvik60_400 = 112;  // J600: the J300 family with key boxes and numeric tables

// The symbol kinds draw themselves through their own adapters' symbols; the group only passes on.
const std::set<std::uint32_t> kNotHere = {kTypeGrGroup, kTypeGrStaticSymbol, kTypeGrDigSymbol, kTypeGrMultiSymbol};

// The objects a J-family graphic block takes, one default object of each kind, placed in a grid of
// cells as the editor places them; the kinds that cover the display's edge come first, so that the
// others are drawn over them.
std::vector<std::unique_ptr<DGrObject>> OneOfEveryKind(const DBlock& block, int displayWidth)
{
    std::vector<std::unique_ptr<DGrObject>> objects;
    for (const ObjectTypeRow& row : ObjectTypeRows()) {
        if (kNotHere.contains(row.typeId) || !block.AcceptsChildType(row.typeId))
            continue;
        std::unique_ptr<DBase> made = CreateObjectOfType(row.typeId);
        auto* object = dynamic_cast<DGrObject*>(made.get());
        if (!object)
            continue;
        made.release();
        objects.emplace_back(object);
    }
    std::stable_partition(objects.begin(), objects.end(), [](const std::unique_ptr<DGrObject>& object) {
        return object->GetType() == kTypeGrSysMonitor || object->GetType() == kTypeGrKeyBox;
    });
    const int columns = std::max(displayWidth / 110, 1);
    int place = 0;
    for (const std::unique_ptr<DGrObject>& object : objects) {
        object->InitByAdapter();
        if (auto* label = dynamic_cast<DGrStaticText*>(object.get()))
            label->GetTextField().SetText("Label");
        if (auto* key = dynamic_cast<DGrTouchKey*>(object.get()))
            key->GetTextField(0).SetText("KEY");
        const bool edge = object->GetType() == kTypeGrSysMonitor || object->GetType() == kTypeGrKeyBox;
        const GrPoint at{edge ? displayWidth / 2 : 110 * (place % columns) + 4, edge ? 4 : 80 * (place / columns) + 4};
        if (object->GetType() == kTypeGrLine) {
            object->SetCorners(at, {at.x + 60, at.y + 40});
        } else {
            object->SetX(at.x);
            object->SetY(at.y);
            if (dynamic_cast<DGrPrimitive*>(object.get())) {  // drawn by dragging: no size of their own
                object->SetWidth(61);
                object->SetHeight(41);
            }
        }
        object->SetRect(object->GetRect());  // fitted as the editor fits a placed object
        if (!edge)
            ++place;
    }
    return objects;
}

class J700BlockPainting : public ShippedDriverProjects
{
protected:
    void TearDown() override
    {
        Clock::ResetLocalTime();
        ShippedDriverProjects::TearDown();
    }

    // A project of the model with a graphic block of every kind drawn as its editor draws it: each
    // object through its draw operation, from the tail to the head.
    std::string DrawEveryKind(std::uint32_t modelId)
    {
        DProject& project = NewProject(modelId);
        DGraphicBlock* block = NewGraphicBlock(project);
        EXPECT_NE(block, nullptr);
        if (!block)
            return {};
        const int width = GetDisplayPixelWidth();
        std::vector<std::unique_ptr<DGrObject>> objects = OneOfEveryKind(*block, width);
        EXPECT_GE(objects.size(), 20u);
        TestDrawing drawing(std::uint32_t(width), std::uint32_t(GetDisplayPixelHeight()), 0);
        for (const std::unique_ptr<DGrObject>& object : objects)
            object->Draw();
        return DumpScreen(drawing.screen);
    }

    // The same objects on a display too small to hold them side by side: each drawn alone on a
    // cleared screen of the J300 block background (white, colour 15), and its bounding rectangle
    // dumped under a line with the kind's key name. A model given as current is made current over
    // the project's own (the base models serve only as bases of later ones: no project of theirs
    // can be made).
    std::string DrawEachKindAlone(std::uint32_t modelId, Terminal* current = nullptr)
    {
        DProject& project = NewProject(modelId);
        std::optional<ScopedCurrentTerminal> over;
        if (current)
            over.emplace(current);
        DGraphicBlock* block = NewGraphicBlock(project);
        EXPECT_NE(block, nullptr);
        if (!block)
            return {};
        const int width = GetDisplayPixelWidth(), height = GetDisplayPixelHeight();
        std::vector<std::unique_ptr<DGrObject>> objects = OneOfEveryKind(*block, width);
        EXPECT_GE(objects.size(), 20u);
        std::string dump;
        for (const std::unique_ptr<DGrObject>& object : objects) {
            TestDrawing drawing(std::uint32_t(width), std::uint32_t(height), 15);
            object->Draw();
            const GrRect area = object->GetBoundingRect();
            dump += std::string("# ") + KeyNameOfType(object->GetType()) + "\n";
            for (int y = std::max(area.Top(), 0); y <= std::min(area.Bottom(), height - 1); ++y) {
                for (int x = std::max(area.Left(), 0); x <= std::min(area.Right(), width - 1); ++x)
                    dump += "0123456789abcdef"[drawing.screen.GetPixelValue(x, y) & 15];
                dump += '\n';
            }
        }
        return dump;
    }

    SyntheticGlyphs m_glyphs;
};

TEST_F(J700BlockPainting, EveryKindOfAJ700AndAJ900BlockDrawsThroughItsAdapter)
{
    m_glyphs.Pattern();
    Clock::SetLocalTime({2024, 5, 17, 14, 35, 9, 5});
    ResetCanvas();
    ExpectGolden("j700-block.txt", DrawEveryKind(kTarvik70_400));
    ExpectGolden("j900-block.txt", DrawEveryKind(kTarvik91_400));
    ResetCanvas();
}

TEST_F(J700BlockPainting, EveryKindOfAJ300AndAJ600BlockDrawsThroughItsAdapter)
{
    m_glyphs.Pattern();
    Clock::SetLocalTime({2024, 5, 17, 14, 35, 9, 5});
    ResetCanvas();
    ExpectGolden("j300-block.txt", DrawEachKindAlone(kTarvik30_400));
    ExpectGolden("j600-block.txt", DrawEachKindAlone(kTarvik60_400));
    ResetCanvas();
}

TEST_F(J700BlockPainting, EveryKindOfABaseModelBlockDrawsThroughItsAdapter)
{
    m_glyphs.Pattern();
    Clock::SetLocalTime({2024, 5, 17, 14, 35, 9, 5});
    ResetCanvas();
    const std::unique_ptr<Terminal> base = CreateModel<ZAV90_110>();
    ExpectGolden("zav90-block.txt", DrawEachKindAlone(kTarvik30_400, base.get()));
    ResetCanvas();
}

// A block's key field shows its labels beside the screen's bottom edge when the block is rendered.
TEST_F(J700BlockPainting, ARenderedJ300BlockShowsItsKeyLabels)
{
    m_glyphs.Pattern();
    DProject& project = NewProject(kTarvik30_400);
    DGraphicBlock* block = NewGraphicBlock(project);
    ASSERT_TRUE(block && block->GetKeyField());
    const PackedDib empty = RenderBlockToDib(*block);
    block->GetKeyField()->GetLower(0)->SetText("F1");
    const PackedDib labelled = RenderBlockToDib(*block);
    const int width = int(GetDibWidth(empty)), height = int(GetDibHeight(empty));
    int changedTop = height, changed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetDibPixel(empty, x, y) != GetDibPixel(labelled, x, y)) {
                ++changed;
                changedTop = std::min(changedTop, y);
            }
    EXPECT_GT(changed, 0);
    EXPECT_GE(changedTop, height - 16);  // on the bottom rows only
}

// A bar whose frame, scale and box are off shows only its outline in the background colour.
TEST_F(J700BlockPainting, ABarWithoutFrameScaleOrBoxIsAnOutline)
{
    DProject& project = NewProject(kTarvik70_400);
    DGraphicBlock* block = NewGraphicBlock(project);
    ASSERT_NE(block, nullptr);
    std::unique_ptr<DBase> made = CreateObjectOfType(kTypeGrAnaBar);
    auto* bar = dynamic_cast<DGrObject*>(made.get());
    auto* fields = dynamic_cast<GrValueFields*>(made.get());
    ASSERT_TRUE(bar && fields);
    bar->InitByAdapter();
    bar->SetX(2);
    bar->SetY(3);
    fields->SetNumber("Frame", 0);
    fields->SetNumber("Scale", 0);
    fields->SetNumber("Box", 0);
    fields->SetNumber("BgColor", 9);
    TestDrawing drawing(200, 200, 0);
    bar->Draw();
    const GrRect rect = bar->GetRect();
    for (std::uint32_t y = 0; y < 200; ++y)
        for (std::uint32_t x = 0; x < 200; ++x) {
            const int px = int(x), py = int(y);
            const bool edge = (px == rect.Left() || px == rect.Right()) && py >= rect.Top() && py <= rect.Bottom();
            const bool side = (py == rect.Top() || py == rect.Bottom()) && px >= rect.Left() && px <= rect.Right();
            ASSERT_EQ(drawing.screen.GetPixelValue(px, py), edge || side ? 9 : 0) << px << "," << py;
        }
}

// The pixels of a drawing, kept after its pass.
struct Picture
{
    explicit Picture(const ColorScreen& screen) : width(int(screen.GetWidth())), height(int(screen.GetHeight()))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(screen.GetPixelValue(x, y));
    }
    int At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    int width, height;
    std::vector<std::uint8_t> pixels;
};

// One object of a kind drawn alone on a screen of the model's display in colour 15, by the object's
// own draw operation; set gives it its fields first.
struct PreviewCase
{
    const char* name;
    std::uint32_t model;
    const std::function<Terminal*()> over;  // a model made current over the project's; null: none
    std::uint32_t type;
    std::function<void(DGrObject&)> set;
    // Checks the preview; gets the object and the screen.
    std::function<void(DGrObject&, const Picture&)> check;
};

void SetField(DGrObject& object, const char* key, std::int64_t value)
{
    DDataField* field = GrFieldOfKey(object, key);
    ASSERT_NE(field, nullptr) << key;
    SetFieldValue(*field, value);
}

// Every pixel of the screen is the colour of the reference picture, drawn alone on a screen of the
// same size and background.
void ExpectPicture(const Picture& shown, const std::function<void()>& reference)
{
    TestDrawing drawing(std::uint32_t(shown.width), std::uint32_t(shown.height), 15);
    reference();
    int differences = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (const int expected = drawing.screen.GetPixelValue(x, y); shown.At(x, y) != expected && ++differences <= 5)
                ADD_FAILURE() << x << "," << y << ": " << shown.At(x, y) << " for " << expected;
    EXPECT_EQ(differences, 0);
}

// The mark of a fill point: the point and four two-pixel strokes, an X of nine pixels in colour 0.
void ExpectFillPointMark(const Picture& shown, int x, int y)
{
    ExpectPicture(shown, [x, y] {
        for (const GrPoint p : {GrPoint(x, y), GrPoint(x - 1, y - 1), GrPoint(x - 2, y - 2), GrPoint(x - 1, y + 1),
                                GrPoint(x - 2, y + 2), GrPoint(x + 1, y - 1), GrPoint(x + 2, y - 2),
                                GrPoint(x + 1, y + 1), GrPoint(x + 2, y + 2)})
            PlotPixel(p.x, p.y, 0);
    });
}

class PreviewsPerFamily : public J700BlockPainting
{
protected:
    void Check(const PreviewCase& c)
    {
        SCOPED_TRACE(c.name);
        NewProject(c.model);
        std::unique_ptr<Terminal> over(c.over ? c.over() : nullptr);
        std::optional<ScopedCurrentTerminal> current;
        if (over)
            current.emplace(over.get());
        std::unique_ptr<DBase> made = CreateObjectOfType(c.type);
        auto* object = dynamic_cast<DGrObject*>(made.get());
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->IsSupportedByTerminal());
        object->InitByAdapter();
        c.set(*object);
        std::optional<Picture> shown;
        {
            TestDrawing drawing(std::uint32_t(GetDisplayPixelWidth()), std::uint32_t(GetDisplayPixelHeight()), 15);
            object->Draw();
            shown.emplace(drawing.screen);
        }
        c.check(*object, *shown);
    }
};

TEST_F(PreviewsPerFamily, EachFamilyDrawsTheObjectAsItsTerminalShowsIt)
{
    m_glyphs.Pattern();
    ResetCanvas();
    Clock::SetLocalTime({2024, 5, 17, 14, 35, 9, 5});
    const auto placed = [](std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom) {
        return [=](DGrObject& object) { object.SetRect(GrRect(x, y, right, bottom)); };
    };
    const auto framed = [placed](int frame, bool filled, int lineWidth) {
        return [=](DGrObject& object) {
            placed(10, 12, 70, 50)(object);
            SetField(object, "Frame", frame);
            SetField(object, "Filled", filled);
            SetField(object, "LineWidth", lineWidth);
            SetField(object, "FgColor", 9);
        };
    };
    const auto atPoint = [](DGrObject& object) {
        object.SetX(10);
        object.SetY(20);
    };
    const PreviewCase cases[] = {
        // A raised or inset rectangle is its own bevel box: its colour, its fill, its line width deep.
        {"J700 raised rectangle", kTarvik70_400, {}, kTypeGrRectangle, framed(1, false, 3),
         [](DGrObject&, const Picture& shown) {
             ExpectPicture(shown, [] { DrawBevelBox(10, 12, 70, 50, 9, false, 3, true); });
         }},
        {"J700 inset filled rectangle", kTarvik70_400, {}, kTypeGrRectangle, framed(2, true, 1),
         [](DGrObject&, const Picture& shown) {
             ExpectPicture(shown, [] { DrawBevelBox(10, 12, 70, 50, 9, true, 1, false); });
         }},
        {"J700 digital fill", kTarvik70_400, {}, kTypeGrDigFill, atPoint,
         [](DGrObject&, const Picture& shown) { ExpectFillPointMark(shown, 10, 20); }},
        {"J700 analog fill", kTarvik70_400, {}, kTypeGrAnaFill, atPoint,
         [](DGrObject&, const Picture& shown) { ExpectFillPointMark(shown, 10, 20); }},
        // An invisible touch key shows a one-pixel outline in colour 0 over its own frame.
        {"J900 invisible touch key", kTarvik91_400, {}, kTypeGrTouchKey,
         [placed](DGrObject& object) {
             placed(20, 30, 120, 90)(object);
             auto& key = static_cast<DGrTouchKey&>(object);
             key.GetButtonTypeField().SetValue(DGrTouchKey::kFaceInvisible);
             key.GetTextField(0).SetText("");
         },
         [](DGrObject& object, const Picture& shown) {
             const GrRect key = object.GetRect();
             for (int x = key.Left(); x <= key.Right(); ++x)
                 for (int y : {key.Top(), key.Bottom()})
                     ASSERT_EQ(shown.At(x, y), 0) << x << "," << y;
             for (int y = key.Top(); y <= key.Bottom(); ++y)
                 for (int x : {key.Left(), key.Right()})
                     ASSERT_EQ(shown.At(x, y), 0) << x << "," << y;
         }},
        // The first J700 generation's trend shows two straight curves a quarter in from the plot's
        // top and bottom, none of the later generations' six.
        {"J700 two-curve trend", kTarvik70_400, [] { return CreateModel<ZAVJ700_100>().release(); }, kTypeGrTrend,
         [placed](DGrObject& object) {
             placed(10, 10, 229, 169)(object);
             SetField(object, "BgColor", 7);
             SetField(object, "ScaleColor", 0);
             SetField(object, "Grid", 0);
             auto& trend = static_cast<DGrTrend&>(object);
             for (int curve = 0; curve < DGrTrend::kCurves; ++curve)
                 trend.GetPlotColor(curve).SetValue(curve < 2 ? std::uint32_t(10 + curve) : 12u);
         },
         [](DGrObject& object, const Picture& shown) {
             auto& trend = static_cast<DGrTrend&>(object);
             const auto* adapter = dynamic_cast<const TOGrTrend*>(GetCurrentTerminal()->GetObjectHandler(kTypeGrTrend));
             ASSERT_NE(adapter, nullptr);
             int font = 0;
             const GrRect rect = trend.GetRect();
             const PlotRect plot =
                 adapter->GetPlotArea(trend, {rect.Left(), rect.Top(), rect.Right(), rect.Bottom()}, font);
             const int q = (plot.bottom - plot.top) / 4;
             TestDrawing curves(std::uint32_t(shown.width), std::uint32_t(shown.height), 15);
             DrawRasterLine(std::int16_t(plot.left + 1), std::int16_t(plot.top + q), std::int16_t(plot.right - 1),
                            std::int16_t(plot.bottom - q), 10);
             DrawRasterLine(std::int16_t(plot.left + 1), std::int16_t(plot.bottom - q), std::int16_t(plot.right - 1),
                            std::int16_t(plot.top + 2 * q), 11);
             for (int y = 0; y < shown.height; ++y)
                 for (int x = 0; x < shown.width; ++x) {
                     const int curve = curves.screen.GetPixelValue(x, y);
                     const int pixel = shown.At(x, y);
                     if (curve == 10 || curve == 11)
                         ASSERT_EQ(pixel, curve) << x << "," << y;
                     else
                         ASSERT_TRUE(pixel < 10 || pixel > 12) << x << "," << y << ": " << pixel;
                 }
         }},
    };
    for (const PreviewCase& c : cases)
        Check(c);
    ResetCanvas();
}

} // namespace
