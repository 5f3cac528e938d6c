#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DGrDynamic.h"
#include "model/ItemFields.h"

#include <cstddef>
#include <memory>
#include <vector>

class DGrGroup;

// The record of one group member: it owns the member object and remembers the corners the member
// had when it joined the group, from which every later layout of the group starts.
class DGrGroupObject : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;

    DGrGroupObject();
    // Records the object's current corners and becomes its parent.
    explicit DGrGroupObject(std::unique_ptr<DGrObject> object);
    // Clears the member's owning group and deletes it.
    ~DGrGroupObject() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    // The corners, then the member object (polymorphic; none for an empty record).
    void Serialize(Archive& archive) override;
    // The corners and a copy of the source's member.
    void CopyFrom(const DBase& source) override;
    bool IsSupportedByTerminal() const override { return true; }
    std::uint32_t GetType() const override { return kTypeGrGroupObject; }
    bool IsEquivalent(const DBase& other) const override;
    // The record's section, then the member's one level deeper.
    bool WriteText(TextFormFile& file) override;
    // The corners, then every nested section of a known type becomes the member; the last wins.
    bool ReadText(TextFormFile& file) override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrGroupObject>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    virtual unsigned GetKindNameId() const { return 14892; }

    DGrObject* GetObject() const { return m_object.get(); }
    // Installs a member (the record becomes its parent) and hands back the one it replaces.
    std::unique_ptr<DGrObject> SetObject(std::unique_ptr<DGrObject> object);
    // Lets go of the member without deleting it; its owning group is cleared.
    std::unique_ptr<DGrObject> ReleaseObject();
    GrPoint GetOrgTopLeft() const { return {m_xOrgTL.GetValue(), m_yOrgTL.GetValue()}; }
    GrPoint GetOrgBottomRight() const { return {m_xOrgBR.GetValue(), m_yOrgBR.GetValue()}; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    DInteger m_xOrgTL{"xOrgTL"};
    DInteger m_yOrgTL{"yOrgTL"};
    DInteger m_xOrgBR{"xOrgBR"};
    DInteger m_yOrgBR{"yOrgBR"};
    std::unique_ptr<DGrObject> m_object;
};

// Several graphic objects bound into one that is selected, moved, resized, copied and stored as a
// whole. The group remembers its rectangle of the moment its members were recorded; a move or a
// resize maps every member from its recorded corners onto the new rectangle, so repeated resizing
// never accumulates rounding errors. Groups nest.
class DGrGroup : public DGrDynFreeSize
{
public:
    using Records = std::vector<std::unique_ptr<DGrGroupObject>>;

    static const RuntimeClass kRuntimeClass;

    DGrGroup();
    // The rectangle is also the recorded one.
    DGrGroup(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    ~DGrGroup() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    // The member records are stored without their parent link, which is put back afterwards.
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    // The sum of the members' sizes: on the terminal only the members exist.
    std::uint32_t GetSize() const override;
    bool IsSupportedByTerminal() const override { return true; }
    bool Verify(std::uint32_t context) override;
    std::uint32_t GetType() const override { return kTypeGrGroup; }
    bool IsEquivalent(const DBase& other) const override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrGroup>(); }
    // Removes the members the new model lacks and sub-groups left without objects.
    bool PurgeUnsupported(bool apply) override;
    bool CheckIOAddresses() override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    void RecalcSize() override;

    void SetRect(const GrRect& rect) override;
    bool ActionAt(const GrPoint& point) override;
    bool IsStatic() const override;
    // Each member, head to tail, does the same.
    void Draw() override;
    void DrawIfStatic() override;
    void DrawIfDynamic() override;
    GrRect GetBoundingRect() const override;
    unsigned GetKindNameId() const override { return 14891; }
    bool IsGroup() const override { return true; }

    virtual bool WriteMembersText(TextFormFile& file);
    virtual bool ReadMembersText(TextFormFile& file);

    // Membership: the group takes the object and records its current corners.
    bool AddObject(std::unique_ptr<DGrObject> object);
    bool AddObjectAtHead(std::unique_ptr<DGrObject> object);
    // Iteration over the member objects (records without an object are passed over); the position
    // is the caller's, -1 after the end.
    DGrObject* GetFirstObject(std::ptrdiff_t& position) const;
    DGrObject* GetNextObject(std::ptrdiff_t& position) const;
    DGrObject* GetLastObject(std::ptrdiff_t& position) const;
    DGrObject* GetPrevObject(std::ptrdiff_t& position) const;
    DGrGroupObject* FindRecord(const DGrObject* object) const;
    // Deletes a direct member with its record.
    bool RemoveMember(const DGrObject* object);
    // The same, searching sub-groups when the object is no direct member.
    bool RemoveMemberDeep(const DGrObject* object);
    // Puts a new object in the old one's record and deletes the old one; a kind that replaces
    // itself after a model change uses it. False only for an empty group.
    bool ReplaceMember(const DGrObject* oldObject, std::unique_ptr<DGrObject> newObject);
    // Deletes every record; with keep the members survive and are handed back (Ungroup).
    std::vector<std::unique_ptr<DGrObject>> RemoveAllMembers(bool keep);
    // Leaf objects: sub-groups count with their own leaves.
    std::size_t CountObjects() const;
    // Appends the leaf objects, members from the last to the first, descending into sub-groups.
    void CollectObjects(std::vector<DGrObject*>& list) const;
    // The first member hit (head to tail); a hit sub-group answers for its own leaves.
    DGrObject* FindObjectAt(const GrPoint& point) const;
    bool HasStaticText() const;
    const Records& GetRecords() const { return m_records; }
    DFName& GetNameField() { return m_name; }
    const DFName& GetNameField() const { return m_name; }

    // Places every member the terminal supports from its recorded corners onto the current
    // rectangle.
    void LayoutMembers();
    // The recorded rectangle becomes the current one (after the members were refitted).
    void RecordLayout();

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    void Adopt(DGrGroupObject& record);
    // The index of a record; the record count when it is not one of the group's.
    std::size_t IndexOfRecord(const DGrGroupObject* record) const;
    void DeleteRecord(std::size_t index);

    DInteger m_xOrg{"xOrg"};
    DInteger m_yOrg{"yOrg"};
    DInteger m_xOrgSize{"xOrgSize"};
    DInteger m_yOrgSize{"yOrgSize"};
    DFName m_name;
    Records m_records;
};
