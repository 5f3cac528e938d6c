#include "model/DGrDigFill.h"
#include "model/DGrEllipse.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DGrValueKinds.h"
#include "tests/model/GraphicTestSupport.h"

#include <climits>

namespace {

// Positions and sizes a file or a pasted clipboard may hold: the whole 32-bit range.
struct ExtremeCase
{
    const char* name;
    std::int32_t x, y, width, height;
};

constexpr ExtremeCase kExtremes[] = {
    {"largest position", INT_MAX, INT_MAX, 50, 40},
    {"smallest position", INT_MIN, INT_MIN, 50, 40},
    {"largest size", 10, 10, INT_MAX, INT_MAX},
    {"smallest size", 10, 10, INT_MIN, INT_MIN},
    {"largest position and size", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {"smallest position, largest size", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"largest position, smallest size", INT_MAX, INT_MAX, INT_MIN, INT_MIN},
    {"one edge each way", INT_MIN, INT_MAX, -1, 1},
};

template <class Kind>
std::unique_ptr<DGrObject> Make()
{
    return std::make_unique<Kind>();
}

struct KindRow
{
    const char* name;
    std::unique_ptr<DGrObject> (*make)();
    bool sizedByTheBase;  // takes any size and keeps the base's display fit and series step
};

// Kinds of every way of keeping a size: primitives, stored, fixed, square, font-fitted and texts.
const KindRow kKinds[] = {
    {"rectangle", &Make<DGrRectangle>, true},       {"ellipse", &Make<DGrEllipse>, true},
    {"bar", &Make<DGrAnaBar>, true},                {"clock", &Make<DGrClockAnalog>, true},
    {"line", &Make<DGrLine>, false},                {"analog fill", &Make<DGrAnaFill>, false},
    {"key box", &Make<DGrKeyBox>, false},           {"touch key", &Make<DGrTouchKey>, false},
    {"digital fill", &Make<DGrDigFill>, false},     {"static symbol", &Make<DGrStaticSymbol>, false},
    {"static text", &Make<DGrStaticText>, false},
};

// The text with the value of each key's line replaced; keys the kind does not write are left out.
std::string WithValues(std::string text, std::initializer_list<std::pair<const char*, std::int32_t>> values)
{
    for (const auto& [key, value] : values) {
        const std::string line = std::string("\n") + key + "=";
        const std::size_t at = text.find(line);
        if (at == std::string::npos)
            continue;
        const std::size_t from = at + line.size();
        text.replace(from, text.find('\n', from) - from, std::to_string(value));
    }
    return text;
}

bool Within(std::int64_t value, std::int64_t last)
{
    return value >= 0 && value <= last;
}

class GrExtremeGeometryTest : public GraphicTest
{
protected:
    // Each kind read from a text form holding the case's position and size; the text must come
    // back as it went in.
    template <class Check>
    void ForEachRead(Check check)
    {
        for (const KindRow& kind : kKinds)
            for (const ExtremeCase& row : kExtremes) {
                SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
                const std::string text = WithValues(WriteTextForm(*kind.make()), {{"x", row.x}, {"y", row.y},
                                                                                  {"xSize", row.width},
                                                                                  {"ySize", row.height}});
                std::unique_ptr<DGrObject> read = kind.make();
                ASSERT_TRUE(ReadTextForm(text, *read));
                EXPECT_EQ(WriteTextForm(*read), text);
                check(kind, row, *read);
            }
    }
    std::unique_ptr<DGrObject> CopyOf(const DGrObject& object)
    {
        std::unique_ptr<DBase> copy = object.CreateNew();
        copy->CopyFrom(object);
        return std::unique_ptr<DGrObject>(static_cast<DGrObject*>(copy.release()));
    }

    const GrRect m_display{0, 0, 319, 239};
};

TEST_F(GrExtremeGeometryTest, EdgesOfObjectsAtTheLimitsStopAtTheLimits)
{
    ForEachRead([&](const KindRow&, const ExtremeCase&, DGrObject& object) {
        const std::int64_t right = std::int64_t(object.GetX()) + object.GetWidth() - 1;
        const std::int64_t bottom = std::int64_t(object.GetY()) + object.GetHeight() - 1;
        EXPECT_EQ(object.GetRight(), std::clamp<std::int64_t>(right, INT32_MIN, INT32_MAX));
        EXPECT_EQ(object.GetBottom(), std::clamp<std::int64_t>(bottom, INT32_MIN, INT32_MAX));
        EXPECT_EQ(object.IsInsideRect(m_display), Within(object.GetX(), 319) && Within(right, 319) &&
                                                      Within(object.GetY(), 239) && Within(bottom, 239));

        // What the editor asks of every object and does with it; the sanitizer build checks the
        // arithmetic of every kind.
        object.HitTest(GrPoint(160, 120));
        object.IntersectsRect(m_display);
        int kind = 0;
        GrPoint point;
        for (int handle = 0; object.GetHandle(handle, kind, point); ++handle)
            object.HitTest(point);
        for (int handle = DGrObject::kHandleLineStart; handle <= DGrObject::kHandleBottomRight; ++handle)
            for (const GrPoint to : {GrPoint(INT_MAX, INT_MAX), GrPoint(INT_MIN, INT_MIN)})
                CopyOf(object)->DragHandle(handle, to);
        CopyOf(object)->PurgeUnsupported(true);
        CopyOf(object)->SetRect(object.GetRect());
    });
}

TEST_F(GrExtremeGeometryTest, ModelChangeBringsObjectsAtTheLimitsOntoTheDisplay)
{
    ForEachRead([&](const KindRow& kind, const ExtremeCase&, DGrObject& object) {
        if (!kind.sizedByTheBase)
            return;
        object.PurgeUnsupported(true);
        EXPECT_TRUE(object.IsInsideRect(m_display)) << object.GetX() << "," << object.GetY() << " "
                                                    << object.GetWidth() << "x" << object.GetHeight();
    });
}

TEST_F(GrExtremeGeometryTest, SeriesFromObjectsAtTheLimitsStepsOntoTheDisplay)
{
    ForEachRead([&](const KindRow& kind, const ExtremeCase&, DGrObject& a) {
        const std::unique_ptr<DGrObject> b = CopyOf(a);
        b->SetX(a.GetX() < 0 ? INT_MAX : INT_MIN);
        b->SetY(a.GetY() < 0 ? INT_MAX : INT_MIN);
        bool ioEmptied = true;
        bool adjusted = false;
        const std::unique_ptr<DGrObject> next = DGrObject::CreateSeriesNext(&a, b.get(), ioEmptied, adjusted);
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(ioEmptied);
        EXPECT_TRUE(adjusted);
        // Twice b less a lies far beyond either edge: the step stops where the object fits.
        if (kind.sizedByTheBase && Within(next->GetWidth(), 320) && Within(next->GetHeight(), 240)) {
            EXPECT_TRUE(next->IsInsideRect(m_display)) << next->GetX() << "," << next->GetY();
        }
    });
}

} // namespace
