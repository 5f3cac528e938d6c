#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DBase;
struct RuntimeClass;

// The object archive of the data model, byte for byte the framework's format: little-endian words,
// length-prefixed strings, object records that name their class once ("new class": 0xFFFF, schema,
// name) and refer back to it by index afterwards (0x8000 | index), objects written a second time
// as their index, a null object as 0.
//
// One archive either stores (bytes collect in it) or loads (from a byte buffer it borrows); the
// data classes' Serialize routines serve both directions. Every fault of the bytes being loaded
// throws ArchiveError with the offset; nothing is trusted before it is checked.
class Archive
{
public:
    // An archive that stores.
    Archive();
    // An archive that loads bytes; they must outlive the archive.
    explicit Archive(std::span<const std::uint8_t> bytes);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Bytes written so far, or the position of the next byte to read.
    std::uint64_t GetPosition() const;
    const std::vector<std::uint8_t>& GetBytes() const { return m_out; }

    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDWord(std::uint32_t value);
    void WriteDouble(double value);
    void WriteString(std::string_view text);
    // An element count: a word, or 0xFFFF and a double word from 0xFFFF on.
    void WriteCount(std::uint32_t count);

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDWord();
    double ReadDouble();
    std::string ReadString();
    std::uint32_t ReadCount();

    // Writes an object record (class record, then the object's Serialize), or the index of an
    // object this archive has written already, or the null tag.
    void WriteObject(DBase* object);
    // Reads an object record into a new object that the caller owns; null for the null tag. The
    // object must be of class expected (or derived from it) when expected is given. A record that
    // refers back to an object read before is refused: every object has exactly one owner.
    std::unique_ptr<DBase> ReadObject(const RuntimeClass* expected);

    // A borrowed link to another object (an object's parent): the index of an object already
    // written, else the null tag.
    void WriteReference(const DBase* object);
    // Reads such a link: null, or an enclosing object whose record is still being read (so the link
    // cannot form a cycle and cannot outlive its target).
    DBase* ReadReference(const RuntimeClass* expected);

    // Objects nested deeper than this are refused on reading, far beyond the deepest project tree
    // (deeper input would exhaust the stack); the text form keeps the same limit.
    static constexpr int kMaxNesting = 256;

    // Counts nested object loads and refuses input that nests deeper than kMaxNesting.
    class NestingGuard
    {
    public:
        explicit NestingGuard(Archive& archive);
        ~NestingGuard();
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Archive& m_archive;
    };

    [[noreturn]] void Fail(const std::string& what) const;

private:
    struct LoadEntry
    {
        const RuntimeClass* runtimeClass = nullptr;  // set for class entries
        DBase* object = nullptr;                     // set for object entries
        bool inProgress = false;                     // the object's Serialize is still running
    };

    void Need(std::size_t bytes) const;
    void WriteTag(std::uint32_t index, bool isClass);
    void WriteClass(const RuntimeClass& runtimeClass);
    std::uint32_t NextIndex();
    // Reads a tag: a new or known class (returned), or an object index (put in objectIndex).
    const RuntimeClass* ReadClassOrIndex(std::uint32_t& objectIndex);
    const RuntimeClass& LoadNewClass();

    bool m_storing;
    std::vector<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    std::uint32_t m_mapCount = 1;  // index 0 is the null object; classes and objects share the count
    std::unordered_map<const void*, std::uint32_t> m_storeMap;  // class or object -> index
    std::vector<LoadEntry> m_loadTable;
    int m_depth = 0;
};
