/*
 * Holds the placement and size storage shared by the dynamic graphic objects. Text kinds come in
 * through PlaceTextAtFirstCorner, which fits the rectangle, anchors by the resulting size and ends
 * in MoveOntoDisplay; square objects use that last step after setting their sides. Size setters
 * write through StoreSize, while storing, copying and comparing run the base first and then the
 * two-field table.
 */
#include "model/DGrDynamic.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

// The null last entry stands where a creatable class such as DGrEllipse gives its factory
// function.
const RuntimeClass DGrDynamic::kRuntimeClass = {"DGrDynamic", 0, &DGrObject::kRuntimeClass, nullptr};
const RuntimeClass DGrStoredSize::kRuntimeClass = {"DGrStoredSize", 0, &DGrDynamic::kRuntimeClass, nullptr};
const RuntimeClass DGrDynFreeSize::kRuntimeClass = {"DGrDynFreeSize", 0, &DGrStoredSize::kRuntimeClass, nullptr};
const RuntimeClass DGrSquareSize::kRuntimeClass = {"DGrSquareSize", 0, &DGrDynFreeSize::kRuntimeClass, nullptr};
const RuntimeClass DGrDynFixSize::kRuntimeClass = {"DGrDynFixSize", 0, &DGrStoredSize::kRuntimeClass, nullptr};
const RuntimeClass DGrDynResize::kRuntimeClass = {"DGrDynResize", 0, &DGrStoredSize::kRuntimeClass, nullptr};

void DGrDynamic::PlaceTextAtFirstCorner(const GrPoint& first, const GrPoint& second)
{
    GrRect rect(first, second);
    rect.Normalize();
    SetRect(rect);
    // The size is read only now because the fit can change it. Dragged left from first.x 10 with a
    // width of 25, x becomes -14, which MoveOntoDisplay then raises to 0.
    SetX(second.x <= first.x ? GrClamp(std::int64_t(first.x) - GetWidth() + 1) : first.x);
    SetY(second.y <= first.y ? GrClamp(std::int64_t(first.y) - GetHeight() + 1) : first.y);
    MoveOntoDisplay();
}

void DGrDynamic::MoveOntoDisplay()
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    // The sum is made in 64 bits, as x plus width could overflow 32.
    if (GetX() < 0)
        SetX(0);
    else if (std::int64_t(GetX()) + GetWidth() >= width)
        SetX(GrClamp(std::int64_t(width) - GetWidth()));
    if (GetY() < 0)
        SetY(0);
    else if (std::int64_t(GetY()) + GetHeight() >= height)
        SetY(GrClamp(std::int64_t(height) - GetHeight()));
}

DGrStoredSize::DGrStoredSize(std::int32_t x, std::int32_t y, std::int32_t size) : DGrDynamic(x, y)
{
    StoreSize(size, size);
}

void DGrStoredSize::StoreSize(std::int32_t width, std::int32_t height)
{
    m_xSize.SetValue(width);
    m_ySize.SetValue(height);
}

bool DGrStoredSize::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& sized = static_cast<DGrStoredSize&>(object);
    DDataField* const fields[] = {&sized.m_xSize, &sized.m_ySize};
    return ref.Select(fields, index);
}

FieldEnumerator DGrStoredSize::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrDynamic::GetFieldEnumerator(level - 1);
}

void DGrStoredSize::Serialize(Archive& archive)
{
    DGrDynamic::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrStoredSize::CopyFrom(const DBase& source)
{
    DGrDynamic::CopyFrom(source);
    CopyFields(source, &EnumFields);
}

bool DGrStoredSize::IsEquivalent(const DBase& other) const
{
    return DGrDynamic::IsEquivalent(other) && CompareFields(other, &EnumFields);
}

void DGrSquareSize::SetRect(const GrRect& rect)
{
    SetX(rect.Left());
    SetY(rect.Top());
    SetWidth(rect.Width());
    // Either setter writes both sides, so the height set last decides: a rectangle of 40 x 30
    // gives a square of 30.
    SetHeight(rect.Height());
    MoveOntoDisplay();
}

bool DGrDynResize::IsFixedSize() const
{
    const Terminal* terminal = GetCurrentTerminal();
    // Having no current terminal counts as having one that cannot scale.
    return !terminal || !terminal->HasScalableSymbols();
}
