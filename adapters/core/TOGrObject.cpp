/*
 * Holds numeric checks for graphic objects: the marks of a scale against its value range, and
 * whether a value has a magnitude a float can carry.
 */
#include "adapters/core/TOGrObject.h"

#include "core/DNumericFields.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"

#include <cmath>

namespace {

double DoubleOf(const DDataField& field)
{
    if (auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

} // namespace

int TOGrObject::CheckScale(DDataField& division, DDataField& tic, const DDataField& minimum,
                           const DDataField& maximum, DDataField*& failing, int mostMarks)
{
    // The absolute difference lets a scale run downwards, from 100 to 0 for instance.
    const double range = std::fabs(DoubleOf(maximum) - DoubleOf(minimum));
    const double d = DoubleOf(division);
    const double t = DoubleOf(tic);
    int code = kValid;
    // A tic of 0 means no tics. With a range of 100 and mostMarks 50, a tic of 1 is too many (100
    // > 50), 2 passes and 101 exceeds the range.
    if (t != 0) {
        if (t > range)
            code = kErrScaleTic;
        else if (range > t * mostMarks)
            code = kErrTooManyScaleTics;
        if (code != kValid)
            failing = &tic;
    }
    if (d != 0) {
        int step = kValid;
        if (d > range)
            step = kErrScaleDivision;
        else if (range > d * mostMarks)
            step = kErrTooManyScaleDivisions;
        if (step != kValid) {
            code = step;
            failing = &division;
        }
    }
    // Each later check overwrites code and failing, so this one wins over a division error, which
    // wins over a tic error.
    if (d != 0 && t != 0 && d < t) {
        code = kErrScaleTicksAboveDivision;
        failing = &tic;
    }
    return code;
}

int TOGrObject::CheckFloatRange(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude > 3.4e38)
        return kErrAbsTooLarge;
    return value != 0 && magnitude < 1e-37 ? kErrAbsTooSmall : kValid;
}
