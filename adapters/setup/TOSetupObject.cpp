/*
 * Holds what the setup adapters share: reading a field as an integer, checking a list of fields in
 * order, and checking I/O addresses. ValidateInOrder hands each field to the virtual
 * ValidateField, so a family's override decides which check applies. Nothing is stored between
 * calls; a result leaves through the return code and the failing pointer.
 */
#include "adapters/setup/TOSetupObject.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/Validation.h"
#include "core/DNumericFields.h"

int TOSetupObject::ValidateObject(DBase&, DDataField*& failing)
{
    failing = nullptr;
    return 0;
}

// Tries the numeric, enumerated and boolean types in turn and returns the first match. A double
// loses its fraction (2.9 gives 2, -2.9 gives -2). Other field types, such as text, give 0, which
// a caller can't tell from a real 0.
std::int64_t TOSetupObject::FieldValue(const DDataField& field)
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

int TOSetupObject::ValidateInOrder(std::span<DDataField* const> fields, DDataField*& failing, bool onlyUsed)
{
    failing = nullptr;
    for (DDataField* field : fields) {
        if (onlyUsed && !IsFieldUsed(*field))
            continue;
        if (const int code = ValidateField(*field); code != 0) {
            // Only this exit sets failing, so a non-null pointer goes with a code other than 0.
            failing = field;
            return code;
        }
    }
    return 0;
}

namespace {

enum class IOKind { Word, Bit };

// The generic I/O check of the adapters: a blank address passes; one that the controller's driver
// rejects (or that has no driver) gives 1009; then the driver must call it a word or a bit.
int CheckIOOfKind(DDataField& field, IOKind kind)
{
    auto* io = dynamic_cast<DIOValue*>(&field);
    if (!io || io->IsEmpty())
        return kValid;
    // The qualified name runs DIOValue's own check even where a derived class overrides it.
    if (!io->DIOValue::IsAddressAccepted(*io))
        return kErrInvalidIO;
    if (kind == IOKind::Word)
        return io->IsAnalog() ? kValid : kErrIONotWord;
    return io->IsDigital() ? kValid : kErrIONotBit;
}

} // namespace

int TOSetupObject::CheckWordIO(DDataField& field)
{
    return CheckIOOfKind(field, IOKind::Word);
}

int TOSetupObject::CheckBitIO(DDataField& field)
{
    return CheckIOOfKind(field, IOKind::Bit);
}

// Tests the first register fully, then only the far end: with count 3, the address 3 past the
// first must be accepted, and those between are not looked at.
int TOSetupObject::CheckWordIORange(DDataField& field, int count)
{
    if (const int code = CheckWordIO(field); code != kValid)
        return code;
    auto* io = dynamic_cast<DIOValue*>(&field);
    // CheckWordIO also passes blank and non-I/O fields, which have no address to offset.
    if (!io || io->IsEmpty())
        return kValid;
    const DIOValue last = io->Offset(count);
    // An offset that leaves the address unchanged counts as not formed, so count must be at least
    // 1.
    const bool formed = last.GetAddress() != io->GetAddress();
    return formed && io->DIOValue::IsAddressAccepted(last) ? kValid : kErrEndIOAboveBound;
}
