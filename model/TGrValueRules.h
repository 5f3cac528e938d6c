#pragma once

#include "model/GrRect.h"

#include <cstdint>

class DDataField;
class GrValueFields;

// What the adapters of the value-showing graphic kinds (bars, meters, numbers, strings, clocks)
// decide: the fields that their own queries offer, the value checks per field, the object check,
// the defaults of a new object, rectangle fitting, the drawn extent, the meter's scale circle and
// the digital clock's width, the numeric table's size. A family's adapter derives from TObject and from these rules and
// overrides what it changes; an adapter that does not answers as the base adapters written here.
// The kind is the object's (or the field owner's) type id.
class TGrValueRules
{
public:
    virtual ~TGrValueRules() = default;

    // The own query of a field: the bargraph's pattern applies; colours, the meter's bar settings
    // and the clock's AM/PM do not.
    virtual bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const;
    // The validator of a field for a temporary copy holding the proposed value.
    virtual int ValidateField(std::uint32_t kind, const DDataField& candidate) const;
    // The kind's fields in its check order (each where it applies), then its range test. The
    // first failing code and its field; a 1001 lets the next check run.
    virtual int ValidateObject(GrValueFields& object, DDataField*& badField) const;
    // The values a new object of the kind starts with.
    virtual void SetDefaults(GrValueFields& object) const;
    // The rectangle a free-size kind takes for a requested one.
    virtual GrRect FitRect(const GrValueFields&, const GrRect& rect) const { return rect; }
    // What the kind paints: the analog fill marks 2 pixels around its anchor, the others fill
    // their rectangle.
    virtual GrRect GetBoundingRect(const GrValueFields& object) const;
    // The meter's scale circle in a rectangle: centred, its radius half the shorter side less the
    // frame's 4 pixels; the rectangle that holds the arc of that circle (the upper half for
    // angles up to 180 degrees).
    virtual void GetScaleCircle(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                                std::int32_t& radius) const;
    virtual GrRect FitToArc(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius) const;
    // The characters of a sample clock text from the weekday ("Mon"), the date ("14-12-26") and
    // the time ("20:30:00") the clock shows, separated by blanks; at least 1.
    virtual std::uint32_t GetClockCharCount(const GrValueFields& clock) const;
    // The numeric table's width (x) and height (y): Columns x Rows text fields of its character
    // count in its font (the item frame adds 12 less the font's class on each axis), each with 4
    // pixels of spacing, 1 pixel more, and 10 with a table frame.
    virtual GrPoint GetTableSize(const GrValueFields& table) const;
    // Places the numeric table at the rectangle with the largest font the model accepts whose
    // table fits it and the display width (the smallest accepted one when none does), then moves
    // it onto the display.
    virtual void FitTableToRect(GrValueFields& table, const GrRect& rect) const;

    // The current model's rules for a kind; null when the model lacks it.
    static const TGrValueRules* Of(std::uint32_t kind);
};
