#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

// One symbolic I/O name of the project's own list: an address of a controller with its name,
// comment and tag-server identity. The texts are held in the OEM code page.
class DIONaming final : public DFieldItem<DIONaming, DBase, kTypeIONaming>
{
public:
    static const RuntimeClass kRuntimeClass;

    explicit DIONaming(std::uint32_t controller = 1) : m_controller(controller) {}

    // Records are cut from blocks shared by every name list, in the order they are made: a list
    // of thousands read from a file lies in neighbouring memory, and walks over it do not wait for
    // a cache miss at every record.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* record, std::size_t bytes) noexcept;

    DString m_address{"IONamingAddress"};
    DString m_name{"IONamingName"};
    DString m_comment{"IONamingComment"};
    DString m_tagBridgeName{"TagBridgeName"};
    DUnsignedLong m_datatype{"Datatype"};
    DUnsignedLong m_tagID{"TagID"};
    DUnsigned m_index{"Index"};

    // A copy of the record for the same controller.
    std::unique_ptr<DIONaming> MakeCopy() const;

    // A record in a list is filed under its address and name: change them through the list
    // (DIONamingContainer::ChangeAddress, ChangeName), or before the record is added to one.
    void SetAddress(std::string_view text) { m_address.SetText(text); }
    void SetName(std::string_view text) { m_name.SetText(text); }
    void SetComment(std::string_view text) { m_comment.SetText(text); }
    void SetTagBridgeName(std::string_view text) { m_tagBridgeName.SetText(text); }
    void SetDatatype(std::uint32_t type) { m_datatype.SetValue(type); }
    void SetTagID(std::uint32_t id) { m_tagID.SetValue(id); }
    const std::string& GetAddress() const { return m_address.GetString(); }
    const std::string& GetName() const { return m_name.GetString(); }
    const std::string& GetComment() const { return m_comment.GetString(); }
    const std::string& GetTagBridgeName() const { return m_tagBridgeName.GetString(); }
    std::uint32_t GetDatatype() const { return m_datatype.GetValue(); }
    std::uint32_t GetTagID() const { return m_tagID.GetValue(); }
    std::uint32_t GetIndex() const { return m_index.GetValue(); }

    // The controller (1, 2 or 8) whose address this is; not stored.
    std::uint32_t GetController() const { return m_controller; }
    void SetController(std::uint32_t controller) { m_controller = controller; }

    // The display name of the data type from the controller's driver; empty for type 0 or
    // without a driver.
    std::string GetDatatypeText() const;

    // After a driver change: the address is re-expressed from the previous driver's notation (as
    // an I/O value of the project's default controller) and the name taken from it; false when
    // the conversion failed (the record stays).
    bool CheckIOAddresses() override;

    // The record's line of the name-list listing: name, tab, address, tab, comment, in ANSI.
    std::string GetListingLine() const;

    bool IsSupportedByTerminal() const override { return true; }
    bool Verify(std::uint32_t) override { return true; }
    // The listing line, wrapped in its column when too long.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    std::uint32_t m_controller;
};
