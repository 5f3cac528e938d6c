/*
 * Holds one record that names a controller address, with its comment, datatype and tag data.
 * Records are allocated from one shared pool and reach generic code through a field table. An
 * address and name are checked by way of a temporary DIOValue, and its texts are then written
 * back, through the parent list if there is one.
 */
#include "model/DIONaming.h"

#include "core/ChildNodePool.h"
#include "core/ControllerAddressing.h"
#include "core/PrintContext.h"
#include "core/ProjectServices.h"
#include "model/DIONamingContainer.h"
#include "platform/TextConversion.h"

const RuntimeClass DIONaming::kRuntimeClass = {"DIONaming", 0, &DBase::kRuntimeClass, &DIONaming::Create};

namespace {

// Never destroyed: records may be deleted during the program's own shutdown.
ChildNodePool& RecordPool()
{
    static ChildNodePool* pool = new ChildNodePool;
    return *pool;
}

} // namespace

void* DIONaming::operator new(std::size_t bytes)
{
    return RecordPool().Allocate(bytes, alignof(DIONaming));
}

// Size and alignment must match those given to Allocate, since the pool is told both again on
// release.
void DIONaming::operator delete(void* record, std::size_t bytes) noexcept
{
    RecordPool().Release(record, bytes, alignof(DIONaming));
}

bool DIONaming::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& n = static_cast<DIONaming&>(object);
    return FieldTable()
        .Add(n.m_address)
        .Add(n.m_name)
        .Add(n.m_comment)
        .Add(n.m_tagBridgeName)
        .Add(n.m_datatype)
        .Add(n.m_tagID)
        .Add(n.m_index)
        .Select(index, ref);
}

std::unique_ptr<DIONaming> DIONaming::MakeCopy() const
{
    auto copy = std::make_unique<DIONaming>(m_controller);
    copy->CopyFrom(*this);
    return copy;
}

// Empty when the record has no datatype, the controller has no driver, or the driver does not know
// the datatype.
std::string DIONaming::GetDatatypeText() const
{
    ControllerAddressing* driver = GetDatatype() ? GetControllerDriver(m_controller) : nullptr;
    std::string name, display;
    std::uint16_t order = 0;
    if (!driver || !driver->GetDatatypeString(GetDatatype(), name, display, order))
        return {};
    return display;
}

bool DIONaming::CheckIOAddresses()
{
    // The check works on a separate value, so a failure leaves the record as it was.
    DIOValue value;
    value.SetController(GetDefaultController());
    value.SetText(GetAddress());
    value.SetName(GetName());
    if (!value.CheckIO())
        return false;
    // A record of a list is filed under its texts: the list changes them.
    if (auto* list = dynamic_cast<DIONamingContainer*>(GetParent())) {
        list->ChangeAddress(*this, value.GetAddress());
        list->ChangeName(*this, value.GetName());
    } else {
        SetAddress(value.GetAddress());
        SetName(value.GetName());
    }
    return true;
}

std::string DIONaming::GetListingLine() const
{
    // The texts are joined in OEM form and converted once; an empty comment still leaves its tab.
    return OemToAnsi(GetName() + '\t' + GetAddress() + '\t' + GetComment());
}

bool DIONaming::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    return context.PrintText(GetListingLine(), PrintContext::kWrap);
}
