#pragma once

#include "model/DBlockObject.h"
#include "model/GrRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class DEnumerated;
class DFColor;
class DFFont;
class DFLineWidth;
class DFPattern;
class DGrGroup;
class DGrObject;
class DGraphicBlock;
class GraphObjectEditor;
class PrintContext;
class TDisplay;

// What the adapter of a graphic kind does for the editor: gives a newly placed object its initial
// size, and paints an object into the current terminal screen with its family's drawing kit.
class TGrKindAdapter
{
public:
    virtual ~TGrKindAdapter() = default;
    virtual void InitNewObject(DGrObject& object) = 0;
    virtual void Paint(DGrObject& object) = 0;
};

// The base of every object on a graphic block. It holds the position (display pixels, top-left
// corner); each intermediate base decides where width and height come from, and every geometry
// operation here is written with the four size operations, so it works for every kind.
class DGrObject : public DBlockObject
{
public:
    static const RuntimeClass kRuntimeClass;

    // Resize handle kinds: 1 and 2 are a line's end points, 3 to 10 the edges and corners.
    enum HandleKind : int {
        kHandleLineStart = 1, kHandleLineEnd, kHandleTop, kHandleBottom, kHandleRight, kHandleLeft,
        kHandleTopLeft, kHandleTopRight, kHandleBottomLeft, kHandleBottomRight
    };

    ~DGrObject() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override { Assign(static_cast<const DGrObject&>(source)); }
    bool IsEquivalent(const DBase& other) const override;
    // "Block <n>: <type>, [x,y]"; -1 for an object on no graphic block.
    std::string GetTypeDisplayName() const override;
    // After a model change: frames the model lacks or refuses, colours of a two-colour model, and
    // the fit to the new display.
    bool PurgeUnsupported(bool apply) override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // Not on the reserved block 992 of the current terminal; false on no graphic block.
    bool IsOrdinaryBlockMember() const override;

    virtual void SetX(std::int32_t x) { m_x.SetValue(x); }
    virtual std::int32_t GetX() const { return m_x.GetValue(); }
    virtual void SetY(std::int32_t y) { m_y.SetValue(y); }
    virtual std::int32_t GetY() const { return m_y.GetValue(); }
    virtual void SetWidth(std::int32_t) {}
    virtual std::int32_t GetWidth() const { return 1; }
    virtual void SetHeight(std::int32_t) {}
    virtual std::int32_t GetHeight() const { return 1; }
    // Set through the width and height, so a kind that keeps its size answers the unchanged edge.
    virtual std::int32_t SetRight(std::int32_t right);
    virtual std::int32_t GetRight() const { return GrClamp(std::int64_t(GetX()) + GetWidth() - 1); }
    virtual std::int32_t SetBottom(std::int32_t bottom);
    virtual std::int32_t GetBottom() const { return GrClamp(std::int64_t(GetY()) + GetHeight() - 1); }
    virtual GrPoint GetBottomRight() const { return {GetRight(), GetBottom()}; }
    virtual GrRect GetRect() const { return {GetX(), GetY(), GetRight(), GetBottom()}; }
    // Moves and sizes the object, then shrinks it in steps of 2 pixels and moves it until its
    // painted area lies on the display.
    virtual void SetRect(const GrRect& rect);
    virtual void SetCorners(const GrPoint& topLeft, const GrPoint& bottomRight);
    virtual void GetCorners(GrPoint& topLeft, GrPoint& bottomRight) const;

    // Overlap with the painted area; edges that only touch do not count.
    virtual bool IntersectsRect(const GrRect& rect) const;
    bool IntersectsRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;
    // Whether the point lies in the painted area, edges included.
    virtual bool HitTest(const GrPoint& point) const;
    bool HitTest(std::int32_t x, std::int32_t y) const { return HitTest(GrPoint(x, y)); }
    // Whether the object's own rectangle (not the painted area) lies within the rectangle.
    bool IsInsideRect(const GrRect& rect) const;

    // Handle index 0 to 7 on the object's own rectangle: its kind and point; false for others.
    virtual bool GetHandle(int index, int& kind, GrPoint& point) const;
    // Moves the edge or corner of a handle kind to the point; the opposite edge stays.
    virtual bool DragHandle(int kind, GrPoint point);

    virtual bool IsFreeSize() const { return false; }
    virtual bool IsFixedSize() const { return false; }
    virtual bool IsTextObject() const { return false; }
    virtual bool IsPrimitive() const { return false; }
    virtual bool IsStatic() const { return false; }

    // The toolbar properties: a getter fills the field and answers true when the object has the
    // property; a setter takes the field's value and answers true when it has it.
    virtual bool GetPattern(DFPattern&) const { return false; }
    virtual bool GetLineWidth(DFLineWidth&) const { return false; }
    virtual bool GetBgColor(DFColor&) const { return false; }
    virtual bool GetFgColor(DFColor&) const { return false; }
    // A setter of the font also refits the object's size to its texts in that font.
    virtual bool GetFont(DFFont&) const { return false; }
    virtual bool SetFont(const DFFont&) { return false; }
    // The font alone, for callers that apply the rectangle themselves afterwards.
    virtual bool SetFontNoRefit(const DFFont&) { return false; }
    // Applies the object's rectangle again so that its size is recomputed.
    virtual bool RefitRect() { return false; }
    virtual bool SetPattern(const DFPattern&) { return false; }
    virtual bool SetLineWidth(const DFLineWidth&) { return false; }
    virtual bool SetBgColor(const DFColor&) { return false; }
    virtual bool SetFgColor(const DFColor&) { return false; }

    // The area the object paints; kinds whose drawing reaches past the rectangle answer more.
    virtual GrRect GetBoundingRect() const { return GetRect(); }
    // String id of the kind's display name.
    virtual unsigned GetKindNameId() const { return 11168; }
    virtual bool IsGroup() const { return false; }
    // Whether the editor may run the double-click action on the object.
    virtual bool IsOutsideSpecialBlock() const { return IsOrdinaryBlockMember(); }

    // Drawing into the current terminal screen (the drawing pass's frame buffer). Draw paints the
    // object through PaintByAdapter; a group passes it on to its members, a symbol draws itself.
    virtual void Draw() { PaintByAdapter(); }
    // Whoever paints a block draws the static layer of every object first, then the dynamic one,
    // so that dynamic objects lie above static ones.
    virtual void DrawIfStatic() { if (IsStatic()) Draw(); }
    virtual void DrawIfDynamic() { if (!IsStatic()) Draw(); }
    // The current model's adapter of the kind paints the object; nothing without one.
    virtual void PaintByAdapter();

    // The double-click action of the editor: the object's property dialog; true when accepted.
    virtual bool ActionAt(const GrPoint& point);
    // The current model's adapter of the kind gives a newly placed object its initial size;
    // nothing without a terminal or adapter.
    void InitByAdapter();

    // The next object of a series continuing A and B by the same step, as A's kind continues it;
    // null when A or B is missing, the user refuses the project's growth by A's size or the new
    // object cannot be made. positionAdjusted tells that it was moved to stay on the display;
    // ioEmptied that an address which changes from A to B could not be continued and was left
    // empty.
    static std::unique_ptr<DGrObject> CreateSeriesNext(const DGrObject* a, const DGrObject* b, bool& ioEmptied,
                                                       bool& positionAdjusted);

    // -1, 0 or 1 by y, then x, then type id: the order of printed lists.
    int CompareByPosition(const DGrObject& other) const;

    // The nearest graphic block above the object; null when none.
    DGraphicBlock* GetGraphicBlock() const;
    DGrGroup* GetGroup() const { return m_group; }
    void SetGroup(DGrGroup* group) { m_group = group; }
    GraphObjectEditor* GetEditor() const { return m_editor; }
    void SetEditor(GraphObjectEditor* editor) { m_editor = editor; }

    // Copies the block-object part, the position and the editor link.
    void Assign(const DGrObject& other);

    // The lines of the kinds' printed documentation; each answers false when printing is to stop.
    // A blank line, then "<TITLE>  [x,y]" as a label line.
    bool PrintTitleLineById(PrintContext& context, unsigned titleId) const;
    // "<NAME>\t[  x,  y]\t<text 1>\t<text 2>\t<text 3>".
    bool PrintListingLineById(PrintContext& context, unsigned nameId, std::string_view text1, std::string_view text2,
                              std::string_view text3) const;
    // The same with texts of any letters (a 16-bit language's).
    bool PrintListingLineById(PrintContext& context, unsigned nameId, std::u16string_view text1,
                              std::u16string_view text2, std::u16string_view text3) const;
    // "   <text 1>\t<text 2>\t<text 3>\t<text 4>".
    static bool PrintColumnsLine(PrintContext& context, std::string_view text1, std::string_view text2 = {},
                                 std::string_view text3 = {}, std::string_view text4 = {});
    // "   <text>" for a line of any letters.
    static bool PrintColumnsLine(PrintContext& context, std::u16string_view text);
    // "\t<label>\t: None|Raised|Inset"; nothing where the model lacks the frame field.
    static bool PrintFrameLineById(PrintContext& context, unsigned labelId, const DEnumerated& frame);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    DGrObject() = default;
    DGrObject(std::int32_t x, std::int32_t y);

    // The display size in pixels; 1 x 1 without a terminal.
    static void GetDisplaySize(std::int32_t& width, std::int32_t& height);

    // The series of this object (A) and b: a copy of b one step beyond it, each address that
    // changes from A to b stepped on by the driver, or left empty (ioEmptied) where it cannot; of
    // another kind than A, the copy stays at b's place.
    virtual std::unique_ptr<DGrObject> ContinueSeries(const DGrObject& b, bool& ioEmptied,
                                                      bool& positionAdjusted) const;
    // A new object of this kind holding a copy of b; null when the user refuses the project's
    // growth by this object's size or the object cannot be made.
    std::unique_ptr<DGrObject> MakeSeriesCopy(const DGrObject& b) const;
    // Moves next to 2b - this on both axes, kept on the display with its far edge at least margin
    // pixels inside the last column or row, then sets its corners again.
    void PlaceInSeries(DGrObject& next, const DGrObject& b, std::int32_t margin, bool& positionAdjusted) const;

private:
    DInteger m_x{"x"};
    DInteger m_y{"y"};
    DGrGroup* m_group = nullptr;    // not owned: the group that holds the object
    GraphObjectEditor* m_editor = nullptr; // not owned: the editor that opened its property sheet
};
