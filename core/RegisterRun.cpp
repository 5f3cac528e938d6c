/*
 * Steps a copy of the field's address forward one register at a time; a count of 4 gives at most
 * three references, and those recorded before a failure are not taken back here.
 */
#include "core/RegisterRun.h"

#include "core/DIOValue.h"
#include "core/IOReferenceCollector.h"

bool AddRegisterRun(IOReferenceCollector& collector, DBase& object, DIOValue& field, std::uint32_t count)
{
    if (field.IsEmpty())
        return count < 2;
    DIOValue address(field);
    for (std::uint32_t k = 1; k < count; ++k) {
        DIOValue next = address.Offset(1);
        if (next.IsEmpty() || next.GetAddress() == address.GetAddress() || !next.IsValid())
            return false;
        if (!collector.AddReference(next, object, field))
            return false;
        address = next;
    }
    return true;
}
