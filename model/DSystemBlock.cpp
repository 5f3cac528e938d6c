/*
 * Sets up, checks and compares blocks that have reserved numbers. Both constructors apply the
 * defaults of the current model's system block rules, and the numbered one then adds its number
 * and default name. Verify asks the same rules, so its result depends on the model current at the
 * call.
 */
#include "model/DSystemBlock.h"

#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/TBlockRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"

#include <array>

namespace {

struct ReservedName
{
    std::uint32_t number;
    unsigned stringId;
};

constexpr std::array kReservedNames = {
    ReservedName{990, 14423}, ReservedName{991, 14424}, ReservedName{993, 14425},
    ReservedName{997, 14426}, ReservedName{998, 14427}, ReservedName{999, 14429},
};

constexpr unsigned kIdsHeaderInSystemBlock = 14430;

} // namespace

const RuntimeClass DSystemBlock::kRuntimeClass = {"DSystemBlock", 0, &DBlock::kRuntimeClass,
                                                   [] { return std::unique_ptr<DBase>(new DSystemBlock); }};

DSystemBlock::DSystemBlock()
{
    InitializeSystemBlock();
}

DSystemBlock::DSystemBlock(std::uint32_t number) : DBlock(number)
{
    InitializeSystemBlock();
    // Set again after the defaults, so that the number holds whatever they wrote. The name comes
    // from the table: 991 loads string 14424, while 992 has no entry and gets an empty name.
    SetNumber(number);
    GetNameField().ReformatText(AnsiToOem(DefaultName(number)));
}

void DSystemBlock::InitializeSystemBlock()
{
    // Without such rules the block keeps what DBlock gave it.
    if (const TSystemBlockRules* rules =
            TSystemBlockRules::Of(FindCurrentAdapter(kTypeSystemBlock), CurrentModelHasKind(kTypeSystemBlock)))
        rules->SetSystemBlockDefaults(*this);
}

std::string DSystemBlock::DefaultName(std::uint32_t number)
{
    for (const ReservedName& reserved : kReservedNames)
        if (reserved.number == number)
            return LoadResString(reserved.stringId);
    return {};
}

// Only the header: keys, key field and objects are not checked here.
bool DSystemBlock::Verify(std::uint32_t)
{
    const TSystemBlockRules* rules =
        TSystemBlockRules::Of(FindCurrentAdapter(kTypeSystemBlock), CurrentModelHasKind(kTypeSystemBlock));
    int badField = 0;
    // Without rules the result passed on is false, the same as for a block that fails.
    return ReportCheckResult(rules && GetValidationText(rules->ValidateBlock(*this, badField)));
}

bool DSystemBlock::IsEquivalent(const DBase& other) const
{
    const bool equal = DBlock::IsEquivalent(other);
    // Adds a line that tells which block differs, ending in its number, such as 990; the result
    // itself stays that of DBlock.
    if (!equal)
        ReportIfFailed(false, LoadResString(kIdsHeaderInSystemBlock) + " " + std::to_string(GetNumber()));
    return equal;
}

bool DSystemBlock::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSystemBlock::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}
