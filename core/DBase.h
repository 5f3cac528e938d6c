#pragma once

#include "core/DNumericFields.h"
#include "core/DTextFields.h"
#include "core/Printable.h"
#include "core/RuntimeClass.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Archive;
class BlockReferenceSink;
class DBase;
class DFuncContainer;
class DIOValue;
class DMultiLangString;
class IOReferenceCollector;
struct KeptSection;
struct LevelMemory;
class ObjectAdapter;
class TextFormFile;
class TransferMessage;

struct FieldRef;

// A whole class level's table at once, for walks over every field: an enumerator that builds its
// table anyway may hand all of it out in one call (count then stops being -1).
struct FieldBatch
{
    FieldRef* refs = nullptr;
    int capacity = 0;
    int count = -1;
    bool fixed = false;  // the table is the same whatever the object's values (FieldRef::SelectWhole)
};

// One field of an object as its class's field table hands it out, with what the generic
// operations do with it.
struct FieldRef
{
    DDataField* field = nullptr;
    bool inText = true;
    bool inArchive = true;
    bool inComparison = true;  // false: never counts as a difference
    int repeatIndex = -1;      // 0, 1 ... for a group of fields sharing one key ("key_N")
    FieldBatch* batch = nullptr;  // set by a walk that takes the whole table when it is offered

    // Takes entry index of a level's table; false past its end.
    bool Select(std::span<DDataField* const> table, int index)
    {
        if (index < 0 || index >= int(table.size()))
            return false;
        field = table[index];
        return true;
    }
    // The same, and a walk that asks for the whole table (batch) takes all of it in this call: for
    // tables of the object's own member fields, the same for every object of the class, whose
    // entries the enumerator does not adjust after the pick.
    bool SelectWhole(std::span<DDataField* const> table, int index)
    {
        if (batch && int(table.size()) <= batch->capacity) {
            for (std::size_t i = 0; i < table.size(); ++i)
                batch->refs[i] = FieldRef{table[i]};
            batch->count = int(table.size());
            batch->fixed = true;
        }
        return Select(table, index);
    }
};

// A class level's field table: fills ref with field index of object (an object of that level's
// class); false past the last field. The index order is the order of the archive, the text form,
// copies and comparisons.
using FieldEnumerator = bool (*)(DBase& object, int index, FieldRef& ref);

// The root of every data object of a project. It owns the four fields every object has, the size
// the object takes in terminal memory, its link to the container that holds it and its optional
// dynamics. Archive, copy, compare and the terminal-change reset are written once here and walk the
// field tables of the class levels: a class adds its fields by overriding GetFieldEnumerator, and
// extends an operation by calling its base class's version, then working on its own level.
class DBase : public Printable
{
public:
    static constexpr std::uint32_t kTagAlive = 0xABCD;
    static constexpr std::uint32_t kTagDestroyed = 0xDCBA;
    static const RuntimeClass kRuntimeClass;

    virtual ~DBase();
    DBase(const DBase&) = delete;
    DBase& operator=(const DBase&) = delete;

    virtual const RuntimeClass& GetRuntimeClass() const { return kRuntimeClass; }
    // Stores or loads the object (the archive says which): the DBase fields, the dynamics flag, the
    // size, the parent link and the dynamics. Derived classes call it first.
    virtual void Serialize(Archive& archive);
    // Alive, not modified, valid; no parent, own size 0, no dynamics.
    virtual void Initialize();
    virtual void CopyFrom(const DBase& source) { CopyFromBody(source); }
    // Bytes in terminal memory: the own size; containers add their children's.
    virtual std::uint32_t GetSize() const { return m_ownSize; }
    // Containers keep their children's total with it; a leaf ignores it.
    virtual void AdjustChildrenSize(int) {}
    // Whether the current terminal has the object's kind.
    virtual bool IsSupportedByTerminal() const;
    virtual bool SupportsDigitalDynamics() const { return false; }
    virtual bool SupportsAnalogDynamics() const { return false; }
    virtual bool SupportsEvents() const { return false; }
    virtual bool SupportsSizeDynamics() const { return false; }
    virtual bool SupportsMoveDynamics() const { return false; }
    // The object's checks; the context word goes down unchanged to children and sub-objects.
    virtual bool Verify(std::uint32_t context);
    virtual bool IsValid() { return Verify(0); }
    // The object type id; 0 for abstract levels.
    virtual std::uint32_t GetType() const { return 0; }
    virtual bool IsEquivalent(const DBase& other) const { return IsSameType(other); }
    // Download and upload through the adapter of the object's kind; a model without the kind
    // skips the object with success.
    virtual bool WriteToTerminal(TransferMessage& message);
    virtual bool ReadFromTerminal(TransferMessage& message);
    // Writes the object once more after its record was cut back into the next frame: it keeps the
    // number the download gave it, so that its record and its dynamics still carry the same one.
    bool WriteAgainToTerminal(TransferMessage& message);
    // Runs the object's property sheet (the one registered for its type, core/PropertySheets.h);
    // true when the user accepted it. Types without one answer false.
    virtual bool EditProperties(int page);
    // A new empty object of the same class; null when the type has no creation function.
    virtual std::unique_ptr<DBase> CreateNew() const;
    // The type's display text in the OEM code page; "Undefined" for an unknown type.
    virtual std::string GetTypeDisplayName() const;
    // The same as the user reads it: a multi-language text it holds is in the current language's
    // letters, 8-bit or 16-bit, never its library reference. Views, the listing and the check lists
    // show this one.
    virtual std::u16string GetShownName() const;
    // After a model change: with apply, removes or resets what the new model lacks; without, says
    // whether anything would change.
    virtual bool PurgeUnsupported(bool) { return false; }
    // Recomputes the own size from the terminal's adapter (and the dynamics).
    virtual void RecalcSize();
    // The field table of class level `level`, counted from the most derived class; null past the
    // DBase level or for a negative level.
    virtual FieldEnumerator GetFieldEnumerator(int level) const;
    // The object's section in the text form: the section line, the fields from the DBase level
    // down to the most derived class, then the dynamics one level deeper.
    virtual bool WriteText(TextFormFile& file);
    virtual bool WriteFieldsText(TextFormFile& file);
    // Reads the object's lines, the file standing on the first line after its section line and at
    // that section's depth; lines that no field takes are ignored. Always true for a leaf.
    virtual bool ReadText(TextFormFile& file);
    // Offers the current line to the fields, most derived level first; true when one took it.
    virtual bool ReadFieldText(TextFormFile& file);
    // A multi-language text the object keeps outside its field tables (a text object's fixed
    // text); the walks over an object's texts take it in after its fields.
    virtual DMultiLangString* GetUnlistedText() { return nullptr; }
    // An object held outside the fields and children whose texts are still this object's own (a
    // block's key field); the walks over an object's texts take it in after its children, so a
    // copy, a paste or an undo step carries its texts along.
    virtual DBase* GetHeldTextObject() { return nullptr; }
    virtual bool IsOrdinaryBlockMember() const { return true; }
    virtual bool IsOrdinaryBlock() const { return true; }
    // Records every I/O address field of every level, then the dynamics' references (the dynamics
    // then name this object as their parent). False when a reference could not be recorded.
    virtual bool CollectIOReferences(IOReferenceCollector& collector);
    // Converts the I/O addresses of every level to the current driver's notation; the first
    // address that cannot be converted ends the check with false. Then the dynamics' check.
    virtual bool CheckIOAddresses();
    // Reports to sink the block jumps of the macros that the object's events run; the object's
    // own answer is false (containers answer whether any child answered true).
    virtual bool LinkMacroEvents(BlockReferenceSink& sink);
    // Gives every colour field the current project's colour scheme colour of its type and key;
    // true when any field was set.
    virtual bool ApplyColorScheme();
    // The number of the macro an event runs; false for objects that run none.
    virtual bool GetRunMacroNumber(std::uint32_t&) const { return false; }
    // The number of a block; BlockReferenceSink::kNoBlock for anything else.
    virtual std::uint32_t GetBlockNumber() const;

    // The key name of the object's type; null for an unknown type.
    const char* GetKeyNameOfType() const;
    // Setting stamps ModTime and marks every ancestor modified too; clearing touches only this.
    void SetModified(bool modified);
    bool IsModified() const { return (m_flags & kModified) != 0; }
    // False when a constructor could not complete; creators test it before using the object.
    bool IsValidFlagSet() const { return (m_flags & kValid) != 0; }
    void ClearValidFlag() { m_flags &= ~kValid; }
    std::uint32_t GetTag() const { return m_tag; }
    bool IsSameType(const DBase& other) const { return GetType() == other.GetType(); }

    DBase* GetParent() const { return m_parent; }
    // The container (or owner) that holds the object; containers keep it.
    void SetParent(DBase* parent) { m_parent = parent; }
    std::uint32_t GetOwnSize() const { return m_ownSize; }

    // Parts of the text form this object read but could not build, in file order: nested sections
    // and entry lines no field took; the text form writes them back unchanged in their places.
    void KeepSection(std::string text, unsigned position, unsigned blankLinesBefore = 1);
    // An entry line no field took, after the position entries read before it.
    void KeepEntry(std::string line, unsigned position);
    const std::vector<KeptSection>* GetKeptSections() const { return m_kept.get(); }

    DFuncContainer* GetFuncContainer() const { return m_funcContainer.get(); }
    // Installs dynamics (the object becomes their parent) and hands back the ones it replaces.
    std::unique_ptr<DFuncContainer> SetFuncContainer(std::unique_ptr<DFuncContainer> container);

    DFTimeStamp& GetCreateTime() { return m_createTime; }
    DFTimeStamp& GetModTime() { return m_modTime; }
    DFMultiString& GetDoc() { return m_doc; }
    DUnsigned& GetObjectId() { return m_objectId; }
    const DUnsigned& GetObjectId() const { return m_objectId; }

    // The current model's adapter for the object's type; null without one.
    ObjectAdapter* GetAdapter() const;

    // The generic walkers, one class level at a time.
    DBase& CopyFromBody(const DBase& source);
    // Every field of the level that goes into the archive, in index order.
    void SerializeFields(Archive& archive, FieldEnumerator enumerator);
    // True when no field of the level differs. With difference reporting on, every difference is
    // reported and the walk goes on; otherwise the first difference ends it.
    bool CompareFields(const DBase& other, FieldEnumerator enumerator) const;
    void CopyFields(const DBase& source, FieldEnumerator enumerator);
    // A failed comparison reported to the verify list (text may be empty: "Difference found").
    bool ReportIfFailed(bool result, std::string_view text) const;
    // While a project test runs: reports a failed check, and failing dynamics under "Dynamics".
    bool ReportCheckResult(bool result);
    // While a project test runs: an empty field is reported as "not connected to an IO".
    bool CheckFieldNotEmpty(const DDataField& field);
    // After a model change: resets the fields of the level that the new model lacks, or gains, to
    // the values a new object of the class has. Does nothing without a previous terminal. True
    // when a field was reset (without apply: would be).
    bool ApplyTerminalDefaults(bool apply, FieldEnumerator enumerator);
    // The same against a new object of the class that the caller made: a class whose table follows
    // its values gives it the values this object keeps. Positions where the tables name different
    // fields are passed over.
    bool ApplyTerminalDefaults(bool apply, FieldEnumerator enumerator, DBase& fresh);

    // Writes the entries of one level's fields that go into the text form and exist on the
    // current terminal (block names always).
    bool WriteLevelText(TextFormFile& file, FieldEnumerator enumerator);
    // Offers the current line to one level's fields; the first field that takes it wins. What the
    // reader remembers of each level (the index after its last matched field, and which field each
    // key names) makes that one attempt per line.
    static bool ReadFieldFromText(TextFormFile& file, DBase& object, FieldEnumerator enumerator);

    // The listing of classes that print all their fields: a blank line, the type's name, then
    // "\t<key>\t: <value>" for every available field with a value, most derived level first.
    bool PrintFieldTable(PrintContext& context);
    // One listing line "\t<label>\t: <yes or no text>" in the body font, wrapped in its column.
    static bool PrintYesNoLine(PrintContext& context, std::string_view label, std::string_view yesText,
                               std::string_view noText, bool flag);
    static bool PrintYesNoLineText(PrintContext& context, std::string_view label, bool flag);
    static bool PrintYesNoLineId(PrintContext& context, unsigned labelId, bool flag);
    static bool PrintChoiceLine(PrintContext& context, unsigned labelId, unsigned yesId, unsigned noId, bool flag);
    // "\t<label>\t<address listing>" for an I/O field that exists and has an address; nothing else.
    static bool PrintListingLine(PrintContext& context, std::string_view label, DIOValue& ioField,
                                 std::string_view text);
    static bool PrintListingLineId(PrintContext& context, unsigned labelId, DIOValue& ioField, std::string_view text);
    // "<address> [I<index register>] [<data type>] <text>\t<name> " in ANSI, as listings print it
    // (the address and the name are held in the OEM set, text is given in ANSI); the name shortened
    // to fit width - 10 in the body font when width is not 0.
    static std::string FormatFieldListing(PrintContext& context, DIOValue& ioField, std::string_view text,
                                          std::int32_t width);
    static std::string FormatYesNo(std::string_view yesText, std::string_view noText, bool flag);
    // "YES" or "NO".
    static std::string FormatYesNoText(bool flag);

    // Fills ref with field index of a (const) object.
    static bool GetFieldRef(const DBase& object, FieldEnumerator enumerator, int index, FieldRef& ref);
    // One level's whole table into refs (at most capacity), when its enumerator hands it out in
    // one call; the number of fields, 0 when the enumerator only answers field by field. fixed, when
    // given, tells whether the table is the same for every object of the class whatever its values.
    static int GetFieldTable(DBase& object, FieldEnumerator enumerator, FieldRef* refs, int capacity,
                             bool* fixed = nullptr);

protected:
    DBase();
    bool IsPrintedForTerminal() const override { return IsSupportedByTerminal(); }
    void SetOwnSize(std::uint32_t size) { m_ownSize = size; }

private:
    static constexpr std::size_t kMaxLevels = 8;
    void KeepEntryLine(TextFormFile& file, unsigned entriesBefore);
    void Keep(KeptSection kept);
    // The same over several levels, in the order given, with what the reader remembers of each;
    // lastLevel is the level that took the previous line, and becomes the one that takes this.
    static bool ReadFieldFromLevels(TextFormFile& file, DBase& object, const FieldEnumerator* levels,
                                    LevelMemory* const* memories, std::size_t count, std::size_t& lastLevel);
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    static bool CanShareTable(const DBase& a, const DBase& b, FieldEnumerator enumerator);

    static constexpr std::uint32_t kModified = 1;
    static constexpr std::uint32_t kValid = 2;

    std::uint32_t m_flags = 0;
    std::uint32_t m_tag = 0;
    DBase* m_parent = nullptr;    // not owned
    std::uint32_t m_ownSize = 0;
    DFTimeStamp m_createTime{"CreateTime"};
    DFTimeStamp m_modTime{"ModTime", m_createTime};  // made with the object, as m_createTime
    DFMultiString m_doc{"Doc"};
    DUnsigned m_objectId{"ObjectId"};
    std::unique_ptr<DFuncContainer> m_funcContainer;
    std::unique_ptr<std::vector<KeptSection>> m_kept;  // null while there are none
};
