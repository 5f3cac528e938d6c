#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DFColor.h"
#include "core/DNumericFields.h"
#include "core/TextFormFile.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/TextFormTestSupport.h"
#include "uikit/ControlBinding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

// One rule for every number of the terminal's setup: a value the settings dialogs take is one the
// project file gives back. For every model, every setup object and every number field it offers,
// the values around the ends of the usual ranges and the field's own value go through the dialogs'
// own check; each value it takes is written in the text form and read back, unchanged and without a
// word in the open's report.
namespace {

// The values tried on a field of that kind.
template <typename T>
std::vector<T> Candidates()
{
    if constexpr (std::is_floating_point_v<T>)
        return {-1.7e300, -1.0, 0.0, 0.5, 1.0, 1.7e300};
    else if constexpr (std::is_signed_v<T>)
        return {std::numeric_limits<T>::min(), -32769, -32768, -1, 0, 1, 255, 32767, 32768, 65535, 65536, 99999,
                std::numeric_limits<T>::max()};
    else
        return {0, 1, 15, 16, 255, 256, 32767, 32768, 65535, 65536, 99999, std::numeric_limits<T>::max()};
}

// The field at the same place in another object of the same class.
DDataField* FieldAt(DBase& object, int level, int index)
{
    FieldRef ref;
    return DBase::GetFieldRef(object, object.GetFieldEnumerator(level), index, ref) ? ref.field : nullptr;
}

// The object and, in turn, every object it holds (no setup object is a map).
void CollectObjects(DBase& object, std::vector<DBase*>& objects)
{
    objects.push_back(&object);
    if (auto* list = dynamic_cast<DContainer*>(&object))
        for (const auto& child : list->Children())
            CollectObjects(*child, objects);
}

class SetupFieldRanges : public ShippedDriversTest
{
protected:
    // Each candidate of one number field of object at (level, index) that the dialogs' check takes;
    // every one must come back from the text form as it went in.
    template <typename Field, typename Variable>
    void TryField(DBase& object, int level, int index, const std::string& where)
    {
        using Value = decltype(std::declval<Field>().GetValue());
        std::vector<Value> values = Candidates<Value>();
        values.push_back(static_cast<Field&>(*FieldAt(object, level, index)).GetValue());  // the model's own
        for (const Value value : values) {
            auto probe = object.CreateNew();
            probe->CopyFrom(object);
            auto& field = static_cast<Field&>(*FieldAt(*probe, level, index));
            Variable variable{};
            ControlBinding binding;
            binding.SetFieldOfClass(field);
            if constexpr (std::is_same_v<Variable, DFColor>) {
                variable.SetValue(value);
                binding.SetVariable9(variable);
            } else {
                variable = Variable(value);
                if constexpr (std::is_same_v<Field, DUnsignedLong>)
                    binding.SetField5(field);
                if constexpr (std::is_same_v<Variable, double>)
                    binding.SetVariable8(variable);
                else if constexpr (std::is_signed_v<Variable>)
                    binding.SetVariable3(variable);
                else
                    binding.SetVariable4(variable);
            }
            if (!binding.IsValid())
                continue;
            ++m_taken;
            field.SetValue(value);
            auto back = object.CreateNew();
            const TextFormLoadReport report = ReadFirstSectionInto(TextForm(*probe), *back);
            const auto& read = static_cast<const Field&>(*FieldAt(*back, level, index));
            EXPECT_EQ(read.GetValue(), value) << where << " " << value;
            EXPECT_EQ(report.changedCount, 0u) << where << " " << value << "\n" << report.Describe();
        }
    }

    std::size_t m_taken = 0;
    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(SetupFieldRanges, EveryNumberTheSettingsDialogsTakeComesBackFromTheProjectFile)
{
    std::set<std::uint32_t> models;
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        models.insert(row.id);
    std::size_t fields = 0;
    for (const std::uint32_t model : models) {
        if (!NewProjectFor(m_main, model))
            continue;
        std::vector<DBase*> objects;
        for (int ordinal = 1; ordinal <= int(DSetup::kSubObjectCount); ++ordinal)
            CollectObjects(GetProjectSetup()->GetSubObject(DSetup::Ordinal(ordinal)), objects);
        for (DBase* object : objects)
            for (int level = 0; FieldEnumerator enumerator = object->GetFieldEnumerator(level); ++level) {
                FieldRef ref;
                for (int index = 0; DBase::GetFieldRef(*object, enumerator, index, ref); ++index) {
                    const DDataField& field = *ref.field;
                    if (!ref.inText || !field.IsAvailable())
                        continue;
                    const char* kind = object->GetKeyNameOfType();
                    const std::string where = "model " + std::to_string(model) + " " + (kind ? kind : "?") + " " +
                                              field.GetKeyName();
                    const std::size_t taken = m_taken;
                    if (dynamic_cast<const DFColor*>(&field))
                        TryField<DFColor, DFColor>(*object, level, index, where);
                    else if (dynamic_cast<const DUnsigned*>(&field))
                        TryField<DUnsigned, std::uint32_t>(*object, level, index, where);
                    else if (dynamic_cast<const DUnsignedLong*>(&field))
                        TryField<DUnsignedLong, std::uint32_t>(*object, level, index, where);
                    else if (dynamic_cast<const DInteger*>(&field))
                        TryField<DInteger, std::int32_t>(*object, level, index, where);
                    else if (dynamic_cast<const DDouble*>(&field))
                        TryField<DDouble, double>(*object, level, index, where);
                    else
                        continue;
                    ++fields;
                    EXPECT_GT(m_taken, taken) << where << ": the dialogs take none of the values tried";
                }
            }
    }
    EXPECT_GT(fields, 100u);
}

} // namespace
