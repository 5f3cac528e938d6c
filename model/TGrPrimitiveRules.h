#pragma once

#include "model/GrRect.h"

#include <cstdint>

class DDataField;
class DGrPrimitive;
class ObjectAdapter;

// What the adapters of the four drawing primitives (line, arc, ellipse, rectangle) decide. An
// adapter variant derives from TObject and from the rules of its kind and overrides what its family
// changes; an adapter that does not derive from them answers as written here, which are the values
// of the kinds' base adapters.
class TGrPrimitiveRules
{
public:
    virtual ~TGrPrimitiveRules() = default;

    // The values a new object of the kind starts with.
    virtual void SetDefaults(DGrPrimitive&) const {}
    // The kind's size rules applied to a requested rectangle before it is placed on the display.
    virtual GrRect FitRect(const DGrPrimitive&, const GrRect& rect) const { return rect; }
    // The area the kind paints.
    virtual GrRect GetBoundingRect(const DGrPrimitive& object) const;
    // The whole-object check: line width, pattern and colour where the terminal offers them, then
    // the line width with a pattern other than solid (1038). The first failing code and its field.
    virtual int ValidateObject(const DGrPrimitive& object, const DDataField*& badField) const;

    // The current terminal's rules for a primitive type: the adapter's own, the kind's base rules
    // for an adapter (or a kind of the model) that answers none, null when the model lacks the kind.
    static const TGrPrimitiveRules* Of(std::uint32_t type);

protected:
    // The checks of the kind's own fields, between the colour and the line style.
    virtual int ValidateKindFields(const DGrPrimitive&, const DDataField*&) const { return 0; }
};

// A new line is 1 pixel wide and solid.
class TGrLineRules : public TGrPrimitiveRules
{
public:
    void SetDefaults(DGrPrimitive& object) const override;
};

// An arc is drawn in an even rectangle at least as high as its line; it runs from 180 to 360
// degrees when new and its start must lie before its end (1006).
class TGrArcRules : public TGrPrimitiveRules
{
public:
    void SetDefaults(DGrPrimitive& object) const override;
    GrRect FitRect(const DGrPrimitive& object, const GrRect& rect) const override;
    int ValidateObject(const DGrPrimitive& object, const DDataField*& badField) const override;
    virtual bool IsStartAngleUsed(const DDataField&) const { return true; }
    virtual bool IsEndAngleUsed(const DDataField&) const { return true; }
};

// An ellipse is drawn in an odd rectangle at least as high as its line.
class TGrEllipseRules : public TGrPrimitiveRules
{
public:
    GrRect FitRect(const DGrPrimitive& object, const GrRect& rect) const override;
};

// A rectangle keeps its painted line on the display; it may have a frame.
class TGrRectangleRules : public TGrPrimitiveRules
{
public:
    GrRect FitRect(const DGrPrimitive& object, const GrRect& rect) const override;
    GrRect GetBoundingRect(const DGrPrimitive& object) const override;
    virtual bool IsFrameUsed(const DDataField&) const { return true; }
    // The terminal's frame types.
    virtual int ValidateFrame(const DDataField& candidate) const;

protected:
    int ValidateKindFields(const DGrPrimitive& object, const DDataField*& badField) const override;
};
