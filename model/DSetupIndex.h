#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <array>

// Up to eight index registers: controller registers the terminal reads as "Index register" 1 to 8.
class DSetupIndex final : public DSetupLeaf<DSetupIndex>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupIndex;
    static constexpr int kRegisterCount = 8;
    static const RuntimeClass kRuntimeClass;

    // One register; the text form writes the eight as "IO_0" ... "IO_7".
    class IOField : public SetupIOField<kType, DIOValueSystem>
    {
    public:
        explicit IOField(int index = 0) : SetupIOField("IO"), m_index(std::uint16_t(index)) {}
        int GetIndex() const { return m_index; }

    private:
        std::uint16_t m_index;
    };

    DSetupIndex();

    // The offered registers that hold an address, numbered from 1.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    std::array<IOField, kRegisterCount> m_registers{IOField(0), IOField(1), IOField(2), IOField(3),
                                                    IOField(4), IOField(5), IOField(6), IOField(7)};
};
