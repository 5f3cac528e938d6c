/*
 * Implements four setup objects: the online-change switches, the data buffer, the transparent mode
 * and the recipe directories. Their EnumFields functions hand out the fields by index, and the
 * level walks in DSetupObject use these to archive, copy and compare. The PrintBody functions
 * write a heading and then the field lines, stopping at the first line that fails. The data buffer
 * can also be filled from legacy text, and the recipe directories have their own verification and
 * travel to and from the terminal as a record through the model's adapter.
 */
#include "model/DSetupOnline.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DSetupSystemSignals.h"
#include "model/ItemRecord.h"
#include "model/ProjectAccessors.h"
#include "model/TSetupRules.h"
#include "platform/TextConversion.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <string>
#include <utility>

// The last entry is the factory for the class. DSetupObject has null there because it is abstract.
const RuntimeClass DSetupOnline::kRuntimeClass = {"DSetupOnline", 0, &DSetupObject::kRuntimeClass, &DSetupOnline::Create};
const RuntimeClass DSetupDataBuffert::kRuntimeClass = {"DSetupDataBuffert", 0, &DSetupObject::kRuntimeClass,
                                                       &DSetupDataBuffert::Create};
const RuntimeClass DSetupTranspCfg::kRuntimeClass = {"DSetupTranspCfg", 0, &DSetupObject::kRuntimeClass,
                                                     &DSetupTranspCfg::Create};
const RuntimeClass DSetupRecipeSignals::kRuntimeClass = {"DSetupRecipeSignals", 0, &DSetupObject::kRuntimeClass,
                                                         &DSetupRecipeSignals::Create};

const EnumEntry DSetupTranspCfg::kModes[2] = {{1, "Transparent", 21178}, {2, "Passthrough", 21179}};
const EnumEntry DSetupTranspCfg::kControllers[2] = {{1, "Controller1", 21176}, {2, "Controller2", 21177}};

bool DSetupOnline::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupOnline&>(object);
    // The position in this table is the field's index, and with it its place in the archive, so
    // reordering entries changes the stored form.
    DDataField* const fields[] = {&o.m_timeChannels, &o.m_functionKeys, &o.m_objects, &o.m_leds};
    return ref.Select(fields, index);
}

bool DSetupDataBuffert::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupDataBuffert&>(object);
    // The size comes between the two signals here, although the listing prints it last. The two
    // orders are independent.
    DDataField* const fields[] = {&o.m_ioControl, &o.m_size, &o.m_ioRead};
    return ref.Select(fields, index);
}

bool DSetupTranspCfg::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupTranspCfg&>(object);
    DDataField* const fields[] = {&o.m_mode, &o.m_controller, &o.m_timeOut};
    return ref.Select(fields, index);
}

std::array<SetupTextField<kTypeSetupRecipeSignals>, DSetupRecipeSignals::kDirectoryCount> DSetupRecipeSignals::MakeDirectories()
{
    // Builds the array by expanding one constructor call per index, so that every element gets the
    // same key. The index itself is not used, hence the cast to void; the sequence only sets the
    // count to 32.
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        return std::array{((void)i, SetupTextField<kType>("Directory"))...};
    }(std::make_index_sequence<kDirectoryCount>());
}

bool DSetupRecipeSignals::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupRecipeSignals&>(object);
    if (index == 0) {
        ref.field = &o.m_enableDirectories;
        return true;
    }
    // Index 0 is the switch and the directories follow, shifted by one: index 1 gives
    // m_directories[0], index 32 gives m_directories[31], and 33 ends the enumeration.
    if (index < 1 || index > kDirectoryCount)
        return false;
    ref.field = &o.m_directories[std::size_t(index - 1)];
    return true;
}

bool DSetupOnline::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 15020;
    const std::pair<unsigned, SwitchField*> lines[] = {
        {15021, &m_timeChannels}, {15022, &m_functionKeys}, {15023, &m_objects}, {15024, &m_leds}};
    bool result = PrintListingHeading(context, kTitle);
    // Fields the model does not offer are left out of the listing. Once a line has failed, result
    // stays false and the remaining lines are passed over.
    for (const auto& [label, field] : lines)
        if (result && field->IsAvailable())
            result = PrintYesNoLineId(context, label, field->GetValue());
    return result;
}

bool DSetupDataBuffert::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 15180, kControl = 15181, kRead = 15182, kSize = 15183;
    // The chain of && prints from left to right and stops at the first failure, so the order of
    // the operands is the order of the lines.
    return PrintListingHeading(context, kTitle) && PrintListingLineId(context, kControl, m_ioControl, {}) &&
           PrintListingLineId(context, kRead, m_ioRead, {}) && context.PrintFieldById(kSize, m_size);
}

bool DSetupTranspCfg::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 21184, kMode = 21180, kController = 21181, kTimeOut = 21182;
    return PrintListingHeading(context, kTitle) && context.PrintFieldById(kMode, m_mode) &&
           context.PrintFieldById(kController, m_controller) && context.PrintFieldById(kTimeOut, m_timeOut);
}

int DSetupDataBuffert::ReadLegacyText(TextFormFile& file)
{
    // Stops on the section's own header line, whose name is matched without regard to case. Other
    // sections before it are skipped whole.
    while (!file.IsEnd() && !(file.IsSection() && AnsiEqualsNoCase(file.GetSectionName(), "Datalog")))
        file.NextLine();
    if (file.IsEnd())
        return 0;
    const std::pair<const char*, DDataField*> keys[] = {
        {"logCtrlIO", &m_ioControl}, {"LogSize", &m_size}, {"logRdMapIO", &m_ioRead}};
    // The first NextLine steps off the "Datalog" header; without it the loop would end at once, as
    // that line is itself a section. A following section's header is left as the current line for
    // the caller to go on from.
    for (file.NextLine(); !file.IsEnd() && !file.IsSection(); file.NextLine()) {
        const std::optional<std::string> key = file.GetKey();
        std::string value;
        // Lines without a key or a readable value are passed over, and the loop still advances.
        if (!key || !file.GetValue(value))
            continue;
        // Unknown keys match no entry and are ignored. A key that occurs twice sets its field
        // twice, in file order.
        for (const auto& [name, field] : keys)
            if (AnsiEqualsNoCase(name, *key))
                field->SetText(value);
    }
    return file.IsEnd() ? 0 : 1;
}

bool DSetupRecipeSignals::Verify(std::uint32_t, DDataField*& failing)
{
    failing = nullptr;
    // Must come before the checks: fail takes any pending message as the reason for the present
    // failure, so an old one would hide the right text.
    ClearPendingMessage();
    // A failed check leaves its own message pending (the driver's text of a refused address, a name
    // too long or with a character the terminal does not take); code is the one for a check that
    // left none.
    const auto fail = [&](DDataField& field, int code) {
        // Since failing is a reference, the caller receives the field at fault, which may belong
        // to the system signals object and not to this one.
        failing = &field;
        if (GetPendingMessage().empty())
            GetValidationText(code);
        return ReportCheckResult(false);
    };
    // Without a system signals object this step is skipped and does not count as a failure.
    if (DSetupSystemSignals* signals = GetSetupSystemSignals()) {
        DIOValue* const recipeSignals[] = {&signals->m_ioRecipeCtrl, &signals->m_ioCurrentRecipe,
                                           &signals->m_ioCurrentRecipeDirectory};
        // The first refused address ends the verification, so at most one field is reported, in
        // the order control, current recipe, current directory.
        for (DIOValue* io : recipeSignals)
            if (io->IsAvailable() && !io->IsAddressAccepted(*io))
                return fail(*io, kErrInvalidIO);
    }
    if (m_enableDirectories.IsAvailable() && !DDataField::ValidateWithAdapter(kType, m_enableDirectories))
        return fail(m_enableDirectories, kErrNotValid);
    // Only the first directory name is checked here; the other 31 do not affect the result.
    if (m_directories[0].IsAvailable() && !DDataField::ValidateWithAdapter(kType, m_directories[0]))
        return fail(m_directories[0], kErrNotValid);
    return ReportCheckResult(true);
}

bool DSetupRecipeSignals::WriteToTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = GetAdapter();
    if (!adapter)
        return false;
    // The state and the record code are set before the adapter adds the fields, since the message
    // has to be begun before it can take them.
    message.SetState(kStateRecipeSignals);
    message.BeginMessage(kCodeRecipeSignals);
    // A record whose fields did not all fit is not sent.
    if (adapter->WriteObject(message, *this) == 0)
        return FailRecordTooLarge(message, "RS") != 0;
    return message.SendAndConfirm(GetSize(), false);
}

bool DSetupRecipeSignals::ReadFromTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = GetAdapter();
    if (!adapter)
        return false;
    message.SetState(kStateRecipeSignals);
    message.BeginMessage(kCodeRecipeSignals);
    // The adapter fills this object's fields from the message; a zero result from it is reported
    // as failure.
    return adapter->ReadObject(message, *this) != 0;
}

int DSetupRecipeSignals::GetDirectoryLimit() const
{
    // The cast gives null both for a missing adapter and for one of another kind, and either way
    // the limit is 0. The limit comes from the model and is separate from kDirectoryCount, the
    // number of fields held.
    const auto* adapter = dynamic_cast<const TRecipeSignalsRules*>(GetSetupAdapter());
    return adapter ? adapter->GetDirectoryCount() : 0;
}
