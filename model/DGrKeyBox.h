#pragma once

#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "model/DGrDynamic.h"
#include "model/GraphicFieldKinds.h"

#include <cstdint>
#include <memory>
#include <optional>

// A column of function keys beside the display: Positions keys, each one key row high, where the
// terminal divides its display height into key rows. The key-box adapter keeps it on the rows. On a
// model with touch keys but no key boxes it turns itself into touch keys.
class DGrKeyBox : public DGrDynFreeSize
{
public:
    class BgColorField : public DFBgColor
    {
    public:
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };
    class PositionsField : public DFPosition
    {
    public:
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };

    static const RuntimeClass kRuntimeClass;

    // The adapter gives a new key box its defaults.
    DGrKeyBox();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrKeyBox; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrKeyBox>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The adapter's object check; without an adapter the check fails.
    bool Verify(std::uint32_t context) override;
    // On a model with touch keys and no key boxes, a key box in a container or group becomes
    // Positions touch keys (at least one) and is deleted; otherwise the graphic object's purge and
    // the reset of the fields the model does not offer.
    bool PurgeUnsupported(bool apply) override;
    // Key boxes are not printed.
    bool PrintBody(PrintContext&, CPageData&, const PrintSelection&) override { return true; }

    // Geometry on the key rows, through the adapter (its base answers on a model without one).
    GrRect GetRect() const override;
    void SetRect(const GrRect& rect) override;
    // The adapter's rows height where the model has key boxes, else the stored height.
    std::int32_t GetHeight() const override;
    // The centre of key row index.
    void GetKeyCenter(std::uint32_t index, std::int32_t& x, std::int32_t& y) const;

    bool IsStatic() const override { return true; }
    unsigned GetKindNameId() const override { return 30204; }
    bool GetBgColor(DFColor& colour) const override;
    bool SetBgColor(const DFColor& colour) override;

    BgColorField& GetBgColorField() { return m_bgColor; }
    const BgColorField& GetBgColorField() const { return m_bgColor; }
    PositionsField& GetPositionsField() { return m_positions; }
    const PositionsField& GetPositionsField() const { return m_positions; }

    // Puts key box in the place of object, in the object's group or its parent container, at the
    // object's x and y, and fits the key box's rectangle to the key rows; the object is deleted.
    // The placed key box; null, and nothing changed, for an object in no group and no container.
    static DGrKeyBox* ReplaceObject(DGrObject& object, std::unique_ptr<DGrKeyBox> keyBox);
    // The same with a new default key box of the given number of keys (none: the default's).
    static DGrKeyBox* ReplaceWithDefault(DGrObject& object, std::optional<std::uint32_t> positions);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    bool Adapt(bool apply);
    // Puts the touch keys in the key box's place and hands the key box, now owned by no one, back.
    std::unique_ptr<DBase> ConvertToTouchKeys();

    BgColorField m_bgColor;
    PositionsField m_positions;
};
