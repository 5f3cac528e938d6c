#pragma once

#include "model/DGrObject.h"

// Graphic objects that can show controller values and carry dynamics.
class DGrDynamic : public DGrObject
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }

protected:
    DGrDynamic() = default;
    DGrDynamic(std::int32_t x, std::int32_t y) : DGrObject(x, y) {}

    // For the kinds whose size follows from their text: sets the rectangle of the two corners and
    // anchors the text at the first corner, where a drag started, whichever way it went; then keeps
    // the object on the display.
    void PlaceTextAtFirstCorner(const GrPoint& first, const GrPoint& second);
    // Moves the object onto the display by its own size: to 0 before an edge, back by what its far
    // side reaches past the display.
    void MoveOntoDisplay();
};

// A stored width and height ("xSize", "ySize") and the field table level that holds them; the
// bases differ in who may set them and whether they are the object's size.
class DGrStoredSize : public DGrDynamic
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;

    std::int32_t GetStoredWidth() const { return m_xSize.GetValue(); }
    std::int32_t GetStoredHeight() const { return m_ySize.GetValue(); }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    DGrStoredSize(std::int32_t x, std::int32_t y, std::int32_t size);
    // Stores the size without asking the kind.
    void StoreSize(std::int32_t width, std::int32_t height);

private:
    DInteger m_xSize{"xSize"};
    DInteger m_ySize{"ySize"};
};

// Width and height stored and freely settable; 50 x 50 when new.
class DGrDynFreeSize : public DGrStoredSize
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::int32_t GetWidth() const override { return GetStoredWidth(); }
    std::int32_t GetHeight() const override { return GetStoredHeight(); }
    void SetWidth(std::int32_t width) override { StoreSize(width, GetHeight()); }
    void SetHeight(std::int32_t height) override { StoreSize(GetWidth(), height); }
    bool IsFreeSize() const override { return true; }
    void SetDefaultSize() { StoreSize(50, 50); }

protected:
    DGrDynFreeSize(std::int32_t x = 0, std::int32_t y = 0) : DGrStoredSize(x, y, 50) {}
};

// Kept square: setting either side sets both; placed on the display without shrinking.
class DGrSquareSize : public DGrDynFreeSize
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void SetWidth(std::int32_t side) override { SetSide(side); }
    void SetHeight(std::int32_t side) override { SetSide(side); }
    void SetSide(std::int32_t side) { StoreSize(side, side); }
    void SetRect(const GrRect& rect) override;

protected:
    using DGrDynFreeSize::DGrDynFreeSize;
};

// A stored size the user cannot set: the kind writes it from its symbol or the terminal.
class DGrDynFixSize : public DGrStoredSize
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::int32_t GetWidth() const override { return GetStoredWidth(); }
    std::int32_t GetHeight() const override { return GetStoredHeight(); }
    bool IsFixedSize() const override { return true; }

protected:
    DGrDynFixSize(std::int32_t x = 0, std::int32_t y = 0) : DGrStoredSize(x, y, 0) {}
};

// Objects that show a symbol (digital and multiple symbols, OPC objects, static symbols): their
// kinds compute width and height from the symbol and, where the terminal scales symbols, from
// the stored size, which starts at 0 x 0. A marker that is neither stored nor copied serves the
// kinds' drawing.
class DGrDynResize : public DGrStoredSize
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    // The size cannot be set where the terminal cannot scale symbols.
    bool IsFixedSize() const override;

    void SetStoredWidth(std::int32_t width) { StoreSize(width, GetStoredHeight()); }
    void SetStoredHeight(std::int32_t height) { StoreSize(GetStoredWidth(), height); }
    void SetMarker(std::uint8_t marker) { m_marker = marker; }
    std::uint8_t GetMarker() const { return m_marker; }

protected:
    DGrDynResize(std::int32_t x = 0, std::int32_t y = 0) : DGrStoredSize(x, y, 0) {}

private:
    std::uint8_t m_marker = 0;
};
