/*
 * Stores objects as bytes and rebuilds them, in the one direction its constructor sets. Numbers go
 * low byte first, and reads check that enough input is left. A class or object is written in full
 * the first time and takes the next index; later mentions are tags with that index. Loading must
 * hand out indexes in the same order as storing, or later tags would name the wrong entry. Bad
 * input throws an ArchiveError with the position.
 */
#include "core/Archive.h"

#include "core/DBase.h"
#include "core/RuntimeClass.h"
#include "platform/Exceptions.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// The high bit of a 16-bit tag marks a class. The value 0x7FFF announces a 32-bit tag instead,
// whose own top bit has that meaning.
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::size_t kMaxClassNameLength = 63;  // the framework's class name buffer holds 64 bytes

} // namespace

Archive::Archive() : m_storing(true)
{
}

Archive::Archive(std::span<const std::uint8_t> bytes) : m_storing(false), m_in(bytes)
{
    m_loadTable.emplace_back();  // index 0: the null object
}

Archive::~Archive() = default;

std::uint64_t Archive::GetPosition() const
{
    return m_storing ? m_out.size() : m_pos;
}

void Archive::Fail(const std::string& what) const
{
    throw ArchiveError(GetPosition(), what);
}

void Archive::Need(std::size_t bytes) const
{
    // Compared by subtraction because m_pos + bytes could wrap for a huge length. The reads here
    // advance m_pos only after this check, so the difference stays valid.
    if (bytes > m_in.size() - m_pos)
        Fail("unexpected end of the archive");
}

void Archive::WriteByte(std::uint8_t value)
{
    m_out.push_back(value);
}

void Archive::WriteWord(std::uint16_t value)
{
    m_out.push_back(std::uint8_t(value));
    m_out.push_back(std::uint8_t(value >> 8));
}

void Archive::WriteDWord(std::uint32_t value)
{
    WriteWord(std::uint16_t(value));
    WriteWord(std::uint16_t(value >> 16));
}

void Archive::WriteDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    WriteDWord(std::uint32_t(bits));
    WriteDWord(std::uint32_t(bits >> 32));
}

void Archive::WriteString(std::string_view text)
{
    const std::size_t length = text.size();
    // A length equal to a marker takes the next wider form: 254 is one byte, 255 becomes FF FF 00,
    // and 65535 becomes FF FF FF followed by four bytes.
    if (length < 0xFF) {
        WriteByte(std::uint8_t(length));
    } else if (length < 0xFFFF) {
        WriteByte(0xFF);
        WriteWord(std::uint16_t(length));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDWord(std::uint32_t(length));
    }
    m_out.insert(m_out.end(), text.begin(), text.end());
}

void Archive::WriteCount(std::uint32_t count)
{
    // 0xFFFF marks the long form, so a count of 65535 already takes six bytes.
    if (count < 0xFFFF) {
        WriteWord(std::uint16_t(count));
    } else {
        WriteWord(0xFFFF);
        WriteDWord(count);
    }
}

std::uint8_t Archive::ReadByte()
{
    Need(1);
    return m_in[m_pos++];
}

std::uint16_t Archive::ReadWord()
{
    Need(2);
    const std::uint16_t value = std::uint16_t(m_in[m_pos] | (m_in[m_pos + 1] << 8));
    m_pos += 2;
    return value;
}

std::uint32_t Archive::ReadDWord()
{
    // Read in a statement of its own, since C++ does not fix which operand of | is evaluated
    // first.
    const std::uint32_t low = ReadWord();
    return low | (std::uint32_t(ReadWord()) << 16);
}

double Archive::ReadDouble()
{
    const std::uint64_t low = ReadDWord();
    return std::bit_cast<double>(low | (std::uint64_t(ReadDWord()) << 32));
}

std::string Archive::ReadString()
{
    std::size_t length = ReadByte();
    if (length == 0xFF) {
        length = ReadWord();
        if (length == 0xFFFF)
            length = ReadDWord();
    }
    // Checked before the string is built, so a corrupt length fails instead of reading past the
    // input.
    Need(length);
    std::string text(reinterpret_cast<const char*>(m_in.data() + m_pos), length);
    m_pos += length;
    return text;
}

std::uint32_t Archive::ReadCount()
{
    const std::uint16_t count = ReadWord();
    return count != 0xFFFF ? count : ReadDWord();
}

// Classes and objects share one counter. When loading, each number taken goes with one entry
// pushed to m_loadTable, so that index and position agree.
std::uint32_t Archive::NextIndex()
{
    return m_mapCount++;
}

void Archive::WriteTag(std::uint32_t index, bool isClass)
{
    // Class index 5 becomes 0x8005. Index 0x7FFF needs the long form: as an object it would equal
    // the escape value, and with the class bit it would equal kNewClassTag.
    if (index < kBigObjectTag) {
        WriteWord(std::uint16_t(isClass ? (kClassTag | index) : index));
    } else {
        WriteWord(kBigObjectTag);
        WriteDWord(isClass ? (kBigClassTag | index) : index);
    }
}

void Archive::WriteClass(const RuntimeClass& runtimeClass)
{
    if (auto known = m_storeMap.find(&runtimeClass); known != m_storeMap.end()) {
        WriteTag(known->second, true);
        return;
    }
    const std::string_view name = runtimeClass.name;
    WriteWord(kNewClassTag);
    WriteWord(runtimeClass.schema);
    WriteWord(std::uint16_t(name.size()));
    m_out.insert(m_out.end(), name.begin(), name.end());
    m_storeMap[&runtimeClass] = NextIndex();
}

void Archive::WriteObject(DBase* object)
{
    if (!object) {
        WriteWord(kNullTag);
        return;
    }
    if (auto known = m_storeMap.find(object); known != m_storeMap.end()) {
        WriteTag(known->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Registered before Serialize, so that the object's own contents can refer back to it and take
    // higher indexes.
    m_storeMap[object] = NextIndex();
    object->Serialize(*this);
}

void Archive::WriteReference(const DBase* object)
{
    auto known = object ? m_storeMap.find(object) : m_storeMap.end();
    // A target that has not been written yet is stored as null, so the order of writing decides
    // which links survive.
    if (known == m_storeMap.end())
        WriteWord(kNullTag);
    else
        WriteTag(known->second, false);
}

const RuntimeClass& Archive::LoadNewClass()
{
    const std::uint16_t schema = ReadWord();
    const std::uint16_t length = ReadWord();
    if (length > kMaxClassNameLength)
        Fail("class name too long");
    Need(length);
    const std::string name(reinterpret_cast<const char*>(m_in.data() + m_pos), length);
    m_pos += length;
    const RuntimeClass* runtimeClass = FindRuntimeClass(name);
    if (!runtimeClass)
        Fail("unknown class \"" + name + "\"");
    if (runtimeClass->schema != schema)
        Fail("class \"" + name + "\" has schema " + std::to_string(schema));
    NextIndex();
    m_loadTable.push_back({runtimeClass, nullptr, false});
    return *runtimeClass;
}

const RuntimeClass* Archive::ReadClassOrIndex(std::uint32_t& objectIndex)
{
    const std::uint16_t tag = ReadWord();
    // Brings both forms to 32 bits: 0x8005 becomes 0x80000005, and 0x0005 stays 5. kNewClassTag
    // also ends up with the class bit and is picked out below.
    const std::uint32_t longTag = tag == kBigObjectTag ? ReadDWord() : ((tag & kClassTag) << 16) | (tag & ~kClassTag);
    if (!(longTag & kBigClassTag)) {
        objectIndex = longTag;
        // Null tells the caller that the tag named an object, whose index is now in objectIndex.
        return nullptr;
    }
    if (tag == kNewClassTag)
        return &LoadNewClass();
    // Objects share the table with classes but have a null runtimeClass, so an object's index is
    // refused here.
    const std::uint32_t classIndex = longTag & ~kBigClassTag;
    if (classIndex >= m_loadTable.size() || !m_loadTable[classIndex].runtimeClass)
        Fail("bad class index " + std::to_string(classIndex));
    return m_loadTable[classIndex].runtimeClass;
}

std::unique_ptr<DBase> Archive::ReadObject(const RuntimeClass* expected)
{
    std::uint32_t objectIndex = 0;
    const RuntimeClass* runtimeClass = ReadClassOrIndex(objectIndex);
    if (!runtimeClass) {
        if (objectIndex == kNullTag)
            return nullptr;
        // An object is handed out once, as a unique_ptr to its owner; a further mention can only
        // be read as a link by ReadReference.
        Fail("object " + std::to_string(objectIndex) + " stored twice");
    }
    if (expected && !runtimeClass->IsDerivedFrom(*expected))
        Fail(std::string("\"") + runtimeClass->name + "\" where \"" + expected->name + "\" is expected");
    if (!runtimeClass->create)
        Fail(std::string("abstract class \"") + runtimeClass->name + "\"");

    std::unique_ptr<DBase> object = runtimeClass->create();
    // Taken after the class's index and before the contents are read, matching WriteObject. The
    // entry's true marks the object as still being read.
    const std::uint32_t index = NextIndex();
    m_loadTable.push_back({nullptr, object.get(), true});
    try {
        object->Serialize(*this);
    } catch (...) {
        m_loadTable[index] = {};  // the object dies with the exception; nothing may link to it
        throw;
    }
    // Ends the time in which links to the object are accepted. The caller owns it from here and
    // may destroy it, which would leave the table's pointer dangling.
    m_loadTable[index].inProgress = false;
    return object;
}

DBase* Archive::ReadReference(const RuntimeClass* expected)
{
    std::uint32_t objectIndex = 0;
    if (ReadClassOrIndex(objectIndex))
        Fail("object record where a link is expected");
    if (objectIndex == kNullTag)
        return nullptr;
    if (objectIndex >= m_loadTable.size() || !m_loadTable[objectIndex].object)
        Fail("bad object index " + std::to_string(objectIndex));
    const LoadEntry& entry = m_loadTable[objectIndex];
    // Only an object whose Serialize is still running passes, so the returned pointer refers to a
    // live object that encloses the link.
    if (!entry.inProgress)
        Fail("link to object " + std::to_string(objectIndex) + ", which does not enclose it");
    if (expected && !entry.object->GetRuntimeClass().IsDerivedFrom(*expected))
        Fail(std::string("link to a \"") + entry.object->GetRuntimeClass().name + "\"");
    return entry.object;
}

Archive::NestingGuard::NestingGuard(Archive& archive) : m_archive(archive)
{
    // Tested before the count is raised: when a constructor throws, its destructor does not run,
    // and the depth would stay one too high.
    if (m_archive.m_depth >= kMaxNesting)
        m_archive.Fail("objects nested too deeply");
    ++m_archive.m_depth;
}

Archive::NestingGuard::~NestingGuard()
{
    --m_archive.m_depth;
}
