/*
 * Prints one macro and enumerates its name and number. PrintBody has two layouts: the compact one
 * gives each step a label and the text from DescribeEvent, the full one prints a table whose rows
 * are built by PrintStepLine. Both follow the list order of the steps. Names of jump targets are
 * looked up in the block container while printing, so a row shows the block's present name.
 */
#include "model/DMacroEventContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"

const RuntimeClass DMacroEventContainer::kRuntimeClass = {"DMacroEventContainer", 0, &DContainer::kRuntimeClass,
                                                          &DMacroEventContainer::Create};

namespace {

constexpr unsigned kIdsEvent = 534;
constexpr unsigned kIdsMacro = 21159;
constexpr unsigned kIdsFunction = 29616;
constexpr unsigned kIdsIO = 581;
constexpr unsigned kIdsValue = 29617;
constexpr unsigned kIdsName = 29618;
constexpr unsigned kIdsMissingBlock = 28012;

constexpr int kStepLineStyle = PrintContext::kWrap;

} // namespace

bool DMacroEventContainer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& macro = static_cast<DMacroEventContainer&>(object);
    // The steps are children of the container and not fields, so they do not appear here.
    return FieldTable().Add(macro.m_name).Add(macro.m_no).Select(index, ref);
}

bool DMacroEventContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.macros != 0;
}

bool DMacroEventContainer::PrintStepLine(PrintContext& context, DMacroKey& step)
{
    const std::uint32_t type = step.m_type.GetValue();
    std::string function = step.m_type.GetText();
    if (type == kKeyFunctionIO && step.m_ioEventType.IsAvailable())
        function.append(" ").append(step.m_ioEventType.GetText());
    std::string io;
    std::string value;
    std::string name;
    // The source of the value column depends on the step's type. An I/O step whose event carries
    // no value matches none of the branches and leaves the column blank.
    if (type == kKeyFunctionIO && HasEventValue(step.m_ioEventType.GetValue()))
        value = step.m_eventValue.GetText();
    else if (type == kKeyFunctionBlockJump)
        value = std::to_string(step.m_blockNo.GetValue());
    else if ((type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet)
             && step.m_value.IsAvailable())
        value = std::to_string(step.m_value.GetValue());
    if (type == kKeyFunctionBlockJump) {
        const DBlockContainer* blocks = GetBlockContainer();
        // A missing container and an unknown block number end alike: the row prints the
        // missing-block text in place of a name.
        DBlock* block = blocks ? blocks->FindBlock(step.m_blockNo.GetValue()) : nullptr;
        name = block ? OemToAnsi(block->GetNameField().GetText()) : LoadResString(kIdsMissingBlock);
    } else if (type == kKeyFunctionIO && !step.m_io.IsEmpty()) {
        std::uint32_t dataType = 0;
        std::uint16_t indexRegister = 0;
        // Fills both the address and the name column. The data type and index register are
        // demanded by the call but not printed.
        step.m_io.SplitAddress(io, dataType, indexRegister, name);
        io = OemToAnsi(io);
        name = OemToAnsi(name);
    }
    std::string line = "\t";
    // Blank columns still get their tab, so later ones keep their place. Step 3 jumping to block
    // 12 gives a tab, "3", a tab, ":" with the function, an empty I/O column, "12" and the block's
    // name.
    line.append(std::to_string(step.GetNumber())).append("\t:").append(function);
    line.append("\t").append(io).append("\t").append(value).append("\t").append(name);
    return context.PrintText(line, kStepLineStyle);
}

bool DMacroEventContainer::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    std::vector<DMacroKey*> steps;
    for (const auto& child : Children())
        steps.push_back(static_cast<DMacroKey*>(child.get()));
    if (selection.compact) {
        PrintTabStops stops{9, 12, 150};
        ScopedTabStops installed(context, stops);
        bool printed = context.PrintRule(false) && context.PrintLabelValueLine(OemToAnsi(m_name.GetText()), {});
        // The print call has to stand left of the ||. With the operands swapped, a successful
        // heading would short-circuit it and no step would print. The result is true as soon as
        // the heading or one step was printed.
        for (DMacroKey* step : steps)
            printed = context.PrintLabelText(LoadResString(kIdsEvent) + " " + std::to_string(step->GetNumber()),
                                             step->DescribeEvent())
                      || printed;
        return printed;
    }
    PrintTabStops stops{9, 12, 30, 25, 15, 50};
    ScopedTabStops installed(context, stops);
    // Starts with a tab and uses the same column order as PrintStepLine; a change to one needs the
    // same change in the other and in the stops.
    const std::string columns = std::string("\t") + LoadResString(kIdsEvent) + "\t" + LoadResString(kIdsFunction) + "\t"
                                + LoadResString(kIdsIO) + "\t" + LoadResString(kIdsValue) + "\t"
                                + LoadResString(kIdsName);
    bool printed = context.PrintRule(false)
                   && context.PrintLabelValueLine(LoadResString(kIdsMacro) + ":   " + OemToAnsi(m_name.GetText()), {})
                   && context.PrintColumnHeadings(columns);
    // As in the compact layout, the call comes first so that a row is attempted whatever the
    // earlier results were.
    for (DMacroKey* step : steps)
        printed = PrintStepLine(context, *step) || printed;
    return printed;
}
