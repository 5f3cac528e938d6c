/*
 * Takes fields by their base class and finds the concrete kind by dynamic_cast, so a field of
 * another kind gets a neutral result instead of an error. The address checks share one routine and
 * differ only in the kind they demand. The scale and range checks return a code; CheckScale also
 * points to the failing field.
 */
#include "core/FieldChecks.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/Validation.h"

#include <cmath>

namespace {

enum class IOKind { Any, Word, Bit };

int CheckIOOfKind(DDataField& field, IOKind kind)
{
    auto* io = dynamic_cast<DIOValue*>(&field);
    if (!io || io->IsEmpty())
        return kValid;
    // The qualified call runs DIOValue's own check even where the field's class overrides it. It
    // comes before the kind test, so a rejected address gives kErrInvalidIO whatever kind was
    // asked for.
    if (!io->DIOValue::IsAddressAccepted(*io))
        return kErrInvalidIO;
    switch (kind) {
    case IOKind::Any: return kValid;
    case IOKind::Word: return io->IsAnalog() ? kValid : kErrIONotWord;
    case IOKind::Bit: break;
    }
    return io->IsDigital() ? kValid : kErrIONotBit;
}

double DoubleOf(const DDataField& field)
{
    // Read directly, because FieldValue would cut the fraction: 2.5 would become 2.
    if (auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

} // namespace

int CheckWordIO(DDataField& field)
{
    return CheckIOOfKind(field, IOKind::Word);
}

int CheckBitIO(DDataField& field)
{
    return CheckIOOfKind(field, IOKind::Bit);
}

int CheckIO(DDataField& field)
{
    return CheckIOOfKind(field, IOKind::Any);
}

bool HasIO(const DDataField& field)
{
    auto* io = dynamic_cast<const DIOValue*>(&field);
    return io && !io->IsEmpty();
}

bool IsDigitalIO(const DDataField& field)
{
    auto* io = dynamic_cast<const DIOValue*>(&field);
    return io && io->IsDigital();
}

bool IsAnalogIO(const DDataField& field)
{
    auto* io = dynamic_cast<const DIOValue*>(&field);
    return io && io->IsAnalog();
}

std::int64_t FieldValue(const DDataField& field)
{
    if (auto* number = dynamic_cast<const DRangedField<std::uint32_t>*>(&field))
        return number->GetValue();
    if (auto* number = dynamic_cast<const DRangedField<std::int32_t>*>(&field))
        return number->GetValue();
    if (auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return std::int64_t(number->GetValue());
    if (auto* choice = dynamic_cast<const DEnumerated*>(&field))
        return choice->GetValue();
    if (auto* flag = dynamic_cast<const DBoolean*>(&field))
        return flag->GetValue() ? 1 : 0;
    return 0;
}

void SetFieldValue(DDataField& field, std::int64_t value)
{
    if (auto* number = dynamic_cast<DRangedField<std::uint32_t>*>(&field))
        number->SetValue(std::uint32_t(value));
    else if (auto* signedNumber = dynamic_cast<DRangedField<std::int32_t>*>(&field))
        signedNumber->SetValue(std::int32_t(value));
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(std::uint32_t(value));
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(value != 0);
}

bool FailsAt(int code, DDataField& field, DDataField*& failing)
{
    if (code == kValid || code == kValidNoMessage)
        return false;
    failing = &field;
    return true;
}

int CheckScale(DDataField& division, DDataField& tic, const DDataField& minimum, const DDataField& maximum,
               DDataField*& failing, int mostMarks)
{
    const double range = std::fabs(DoubleOf(maximum) - DoubleOf(minimum));
    const double d = DoubleOf(division);
    const double t = DoubleOf(tic);
    int code = kValid;
    // A tic of 0 skips its checks. For a range of 100 and mostMarks 50, a tic of 1 fails because
    // 100 > 50, while 2 passes because 100 just reaches the limit.
    if (t != 0) {
        if (t > range)
            code = kErrScaleTic;
        else if (range > t * mostMarks)
            code = kErrTooManyScaleTics;
        if (code != kValid)
            failing = &tic;
    }
    if (d != 0) {
        // Kept apart from code, which may already hold the tic's error: a division that passes
        // must not take over failing.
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
    // Runs last and overrides both earlier results: division 5 with tic 10 names the tic field.
    if (d != 0 && t != 0 && d < t) {
        code = kErrScaleTicksAboveDivision;
        failing = &tic;
    }
    return code;
}

int CheckFloatRange(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude > 3.4e38)
        return kErrAbsTooLarge;
    // Zero is exempt from the lower limit, which its magnitude would otherwise fail.
    return value != 0 && magnitude < 1e-37 ? kErrAbsTooSmall : kValid;
}
