#pragma once

#include "core/DFColor.h"
#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

#include <cstdint>
#include <vector>

// A named bitmap of the project's symbol library, shown by graphic objects by name. The bitmap is
// kept as the packed device-independent bitmap block the project file holds.
class DSymbol final : public DFieldItem<DSymbol, DBase, kTypeSymbol>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr std::uint32_t kNoMaskColor = 65535;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeSymbol>;

    Field<DFName> m_name{"Name"};
    DEnumerated m_source;
    BlockNoKind m_blockNo{"BlockNo"};
    DUnsigned m_x{"x"};
    DUnsigned m_y{"y"};
    DString m_filename{"Filename"};
    DUnsigned m_xSize{"xSize"};
    DUnsigned m_ySize{"ySize"};
    DString m_dateCreated{"DateCreated"};
    DString m_comment{"Comment"};
    Field<DFColor> m_maskColor{"MaskColor", kNoMaskColor};
    DString m_category{"Category"};
    Field<DEnumerated> m_nbrOfColors;
    Field<DFName> m_longName{"LongName"};

    DSymbol();

    // Set by the symbol library before a download or a comparison; not stored.
    bool IsInUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }

    const std::vector<std::uint8_t>& GetBitmap() const { return m_bitmap; }
    void SetBitmapBytes(std::vector<std::uint8_t> bytes) { m_bitmap = std::move(bytes); }

    // The fields, then the bitmap block: its 32-bit byte count (0 without bitmap) and its bytes.
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    // Equal fields and equal bitmaps ("Bitmap differs").
    bool IsEquivalent(const DBase& other) const override;
    // The model's check of the symbol (name, size).
    bool Verify(std::uint32_t context) override;
    // "Symbol" and the name.
    std::string GetTypeDisplayName() const override;

    // In verify mode only the name, the size and the mask colour are compared.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    std::vector<std::uint8_t> m_bitmap;
    bool m_inUse = false;
};
