/*
 * Supplies the setup objects for user interface, printer and disk with their choice tables, field
 * lists and printed listings. Each EnumFields selects a field by its place in a local array, while
 * the listings choose their own lines or, for the printer, leave the work to the field table. A
 * change of terminal model passes through PurgeUnsupported, which also converts the project's
 * default object colours, though these lie outside the setup objects.
 */
#include "model/DSetupUI.h"

#include "core/ModelQueries.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "model/DGrObject.h"
#include "model/ProjectContents.h"

const RuntimeClass DSetupUI::kRuntimeClass = {"DSetupUI", 0, &DSetupObject::kRuntimeClass, &DSetupUI::Create};
const RuntimeClass DSetupPrinter::kRuntimeClass = {"DSetupPrinter", 0, &DSetupObject::kRuntimeClass,
                                                   &DSetupPrinter::Create};
const RuntimeClass DSetupDisk::kRuntimeClass = {"DSetupDisk", 0, &DSetupObject::kRuntimeClass, &DSetupDisk::Create};

// The first member is the value, and row order does not follow it: StoreAll with 2 stands before
// StoreChanged with 1.
const EnumEntry DSetupUI::kTrendStorages[2] = {{2, "StoreAll", 15149}, {1, "StoreChanged", 15150}};
const EnumEntry DSetupUI::kDelimiters[3] = {{1, "Tab", 21311}, {2, "Semicolon", 21310}, {3, "Comma", 21309}};

const EnumEntry DSetupPrinter::kHandshakes[2] = {{1, "XON/XOFF", 11700}, {2, "RTS/CTS", 11701}};
const EnumEntry DSetupPrinter::kNewLines[4] = {{0, "CR/LF", 11648}, {1, "CR", 11649}, {2, "LF", 11650}, {3, "None", 11651}};
const EnumEntry DSetupPrinter::kGrSizes[4] = {
    {1, "Single", 515}, {2, "Double", 514}, {3, "Triple", 513}, {4, "Quadrouple", 512}};
const EnumEntry DSetupPrinter::kOrientations[2] = {{1, "Portrait", 10352}, {2, "LandScape", 10353}};
const EnumEntry DSetupPrinter::kPrinterTypes[3] = {{1, "None", 10240}, {2, "StandardText", 10241}, {3, "HP PLC 5", 10242}};
const EnumEntry DSetupPrinter::kPrinterPorts[2] = {{1, "NoProtTranspPrinter", 10256}, {2, "Centronics", 10257}};
const EnumEntry DSetupPrinter::kPaperTypes[14] = {
    {1, "A4", 10272}, {2, "A3", 10273}, {3, "Letter", 10274}, {4, "Legal", 10275}, {5, "Ledger", 10276},
    {6, "Executive", 10277}, {7, "Com-10", 10278}, {8, "Monarch", 10279}, {9, "C5", 10280}, {10, "B5", 10281},
    {11, "DL", 10282}, {12, "JIS B5", 10283}, {13, "Hagaki", 10284}, {14, "Ofuku-hagaki", 10285},
};
const EnumEntry DSetupPrinter::kScreenDumps[2] = {{1, "Normal", 10320}, {2, "Inverted", 10321}};

std::optional<std::string> DSetupUI::LuminanceField::GetChoiceText(int index) const
{
    constexpr const char* kPercentages[] = {"0", "25", "50", "75", "100"};
    return index >= 0 && index < int(std::size(kPercentages)) ? kPercentages[index] : "??";
}

namespace {

// Takes a colour into a project default; whether it differed.
bool TakeColor(DFColor& target, const DFColor& value, bool apply)
{
    if (target.IsEqual(value))
        return false;
    // With apply false the target stays as it is, and the result tells whether a change is due.
    if (apply)
        target.CopyFrom(value);
    return true;
}

// The project's default object colours from a VU meter made on the new model, when the project
// moves from a two-colour display to one with more colours.
bool ConvertDefaultColors(bool apply)
{
    const ModelQueries* previous = GetPreviousModel();
    const ModelQueries* current = GetCurrentModel();
    ProjectContents* project = GetProjectContents();
    // A highest colour index of 1 means two colours. A move from 1 to 15 goes on; one from 15 to
    // 255 or from 1 to 1 ends here.
    if (!previous || !current || !project || previous->GetMaxColorIndex() != 1 || current->GetMaxColorIndex() <= 1)
        return false;
    // The meter is made just to be asked for its colours and is destroyed on return. If none is
    // created, the cast below gives null and the defaults stay.
    const std::unique_ptr<DBase> meter = CreateObjectOfType(kTypeGrAnaVU);
    const auto* graphic = dynamic_cast<const DGrObject*>(meter.get());
    if (!graphic || !graphic->IsSupportedByTerminal())
        return false;
    bool changed = false;
    DFColor color;
    if (graphic->GetBgColor(color))
        changed = TakeColor(project->GetDefaultObjectBgColor(), color, apply) || changed;
    // TakeColor stands left of the || so that it runs even when the background has already
    // changed. The other way round, a changed background would leave the foreground unconverted.
    if (graphic->GetFgColor(color))
        changed = TakeColor(project->GetDefaultObjectFgColor(), color, apply) || changed;
    return changed;
}

} // namespace

bool DSetupUI::PurgeUnsupported(bool apply)
{
    // Kept in a variable so that both steps run; with the conversion first in a single ||
    // expression, its true would skip the purge of the fields.
    const bool colors = ConvertDefaultColors(apply);
    return DSetupObject::PurgeUnsupported(apply) || colors;
}

bool DSetupUI::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 15140, kBeep = 15141, kRepeat = 15142, kLuminance = 15143, kSpeed = 15144,
                       kDisplayColor = 15145, kReverse = 15146, kNormal = 15147, kScreenSaveTime = 15148;
    // The chain stops at the first line that fails to print. A switch that is not available counts
    // as success, so the lines after it still come out.
    return PrintListingHeading(context, kTitle) && context.PrintFieldById(kLuminance, m_luminance) &&
           context.PrintFieldById(kSpeed, m_speed) && context.PrintFieldById(kScreenSaveTime, m_screenSaveTime) &&
           (!m_beep.IsAvailable() || PrintYesNoLineId(context, kBeep, m_beep.GetValue())) &&
           (!m_repeat.IsAvailable() || PrintYesNoLineId(context, kRepeat, m_repeat.GetValue())) &&
           (!m_reverse.IsAvailable() || PrintChoiceLine(context, kDisplayColor, kReverse, kNormal, m_reverse.GetValue()));
}

bool DSetupPrinter::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    return PrintFieldTable(context);
}

bool DSetupDisk::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 15170, kSize = 15171, kExtension = 15172, kSeparator = 15173;
    return PrintListingHeading(context, kTitle) && context.PrintFieldById(kSize, m_size) &&
           context.PrintFieldById(kExtension, m_extension) && context.PrintFieldById(kSeparator, m_separator);
}

bool DSetupUI::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupUI&>(object);
    DDataField* const fields[] = {&o.m_beep, &o.m_repeat, &o.m_luminance, &o.m_speed, &o.m_reverse,
                                  &o.m_screenSaveTime, &o.m_bgColor, &o.m_fgColor, &o.m_windowColor,
                                  &o.m_keyDelayTime, &o.m_trendStorage, &o.m_delimiter};
    return ref.Select(fields, index);
}

bool DSetupPrinter::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupPrinter&>(object);
    // An index is a position in this array, so a field put in the middle shifts the index of those
    // behind it.
    DDataField* const fields[] = {&o.m_handshake, &o.m_newLine, &o.m_pageLength, &o.m_grSize,
                                  &o.m_grOrientation, &o.m_textOrientation, &o.m_printerType,
                                  &o.m_printerPort, &o.m_paperType, &o.m_screenDump, &o.m_ioPrinterDisable};
    return ref.Select(fields, index);
}

bool DSetupDisk::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupDisk&>(object);
    DDataField* const fields[] = {&o.m_size, &o.m_extension, &o.m_separator};
    return ref.Select(fields, index);
}
