// Feeds arbitrary text to the object text-form reader of a tree of containers, as a damaged project
// file or a foreign clipboard text would arrive.
#include "core/DContainer.h"
#include "core/DEnumerated.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DataClassRegistry.h"
#include "core/TextFormFile.h"

namespace {

// A leaf with fields of several kinds, two of them under the same name, so that reading has to
// tell repeated keys apart.
class DFuzzLeaf : public DBase
{
public:
    std::uint32_t GetType() const override { return kTypeAlarm; }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        // Level 0 is this class's own fields; higher levels go to the base class, counted from 0
        // again there.
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DFuzzLeaf>(); }

    DUnsigned m_number{"Number"};

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& leaf = static_cast<DFuzzLeaf&>(object);
        // The position in this array is the field's index, and the repeat index below depends on
        // it: moving either name field means changing that line too.
        DDataField* const fields[] = {&leaf.m_number, &leaf.m_name, &leaf.m_name2, &leaf.m_parity, &leaf.m_ratio,
                                      &leaf.m_flag,   &leaf.m_long};
        if (!ref.Select(fields, index))
            return false;
        // Both name fields have the key "Name": index 1 is its occurrence 0, index 2 its
        // occurrence 1. The other fields get -1.
        ref.repeatIndex = index == 1 ? 0 : index == 2 ? 1 : -1;
        return true;
    }

    DString m_name{"Name"};
    DString m_name2{"Name"};
    DFParity m_parity;
    DDouble m_ratio{"Ratio"};
    DBoolean m_flag{"Flag"};
    DUnsignedLong m_long{"Long"};
};

// Accepting its own type lets lists nest as deeply as the input asks, with maps and leaves at each
// level.
class DFuzzList : public DContainer
{
public:
    std::uint32_t GetType() const override { return kTypeAlarmContainer; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DFuzzList>(); }
    bool AcceptsChildType(std::uint32_t type) const override
    {
        return type == kTypeAlarm || type == kTypeAlarmContainer || type == kTypeTextLibrary;
    }
};

class DFuzzMap : public DMapContainer
{
public:
    std::uint32_t GetType() const override { return kTypeTextLibrary; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DFuzzMap>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarm; }
    std::int32_t GetChildKey(const DBase& child) const override
    {
        // The cast relies on AcceptsChildType admitting kTypeAlarm alone, which the creators below
        // make as DFuzzLeaf. Numbers above 2147483647 turn into negative keys: 4294967295 becomes
        // -1.
        return std::int32_t(static_cast<const DFuzzLeaf&>(child).m_number.GetValue());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The stand-in classes only while this input is read: a replay runs other targets in the same process.
    ScopedTypeCreator leaves{kTypeAlarm, &DFuzzLeaf::Create};
    ScopedTypeCreator lists{kTypeAlarmContainer, &DFuzzList::Create};
    ScopedTypeCreator maps{kTypeTextLibrary, &DFuzzMap::Create};
    // An object created for this type still reports kTypeAlarm from GetType(), and neither
    // container lists kTypeEvent among the types it accepts.
    ScopedTypeCreator events{kTypeEvent, &DFuzzLeaf::Create};

    TextFormFile file;
    file.OpenText(std::string(reinterpret_cast<const char*>(data), size));
    DFuzzList root;
    file.NextLine();
    // Entered whatever the first line holds: it is not tested for being a section.
    file.Enter();
    root.ReadText(file);

    // Whatever was read can be written again.
    TextFormFile out;
    // The written text is not compared with the input; the write only has to finish.
    out.OpenMemory();
    root.WriteText(out);
    return 0;
}
