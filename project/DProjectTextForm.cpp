// The project's text form: writing and reading the project's section and its parts' sections, and
// the import and export of a whole project file with the report of what its reading changed.
#include "project/DProject.h"

#include "platform/AtomicFile.h"
#include "core/BinaryData.h"
#include "core/BrandTexts.h"
#include "core/GlobalSwitches.h"
#include "core/ModelQueries.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarmContainer.h"
#include "model/DDriverConfig.h"
#include "model/DIONamingContainer.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/ClockDriverRule.h"
#include "project/DMain.h"
#include "project/DProjectParts.h"
#include "project/ReadLossCheck.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace DProjectParts;

namespace {

constexpr const char* kOlderVersion = "an older version";
constexpr unsigned kStringReading = 650;
constexpr unsigned kStringFile = 24100;

// Two retired models read as their successors; 0 for every other model.
std::uint32_t SuccessorOfRetiredModel(std::uint32_t modelId)
{
    return modelId == 89 ? 90 : modelId == 91 ? 92 : 0;
}

} // namespace

bool DProject::WriteText(TextFormFile& file)
{
    ScopedCurrentProject current(this);
    m_distrCompany.SetText(GetProgramVersion().distrCompany);
    ReadDriverConfigurations();
    m_ctrlUnit.SetText("");
    m_ctrlUnitVersion.SetText("");
    RefreshDriverFields();
    if (m_terminal && !m_terminal->SupportsDriverDownload())
        SyncLegacySettings(false);
    StoreNameSources();

    const ScopedSteadyFieldAdapters steady;  // writing the parts changes neither model nor adapters
    bool ok = DBase::WriteText(file);
    for (Part part : kTextOrder)
        if (ok && m_parts[part])
            ok = WriteNestedSection(file, *m_parts[part]);
    return ok;
}

bool DProject::ReadText(TextFormFile& file)
{
    ScopedCurrentProject current(this);
    DBase::ReadText(file);
    if (m_productVersion.GetText() != GetProgramVersion().productVersion)
        SetProgressTitle(LoadResString(kStringReading) + "... (" + m_productVersion.GetText() + " " +
                         LoadResString(kStringFile) + ")");
    std::unique_ptr<Terminal> terminal = CreateTerminalByName(m_terminalName.GetText());
    if (!terminal) {
        ShowMessage("Project contains unknown terminal", {}, MessageIcon::Exclamation);
        return false;
    }
    SetTerminal(std::move(terminal), true);
    SelectStoredDrivers(StoredForm::Text);
    SelectDriver(DriverSelection(), 8);
    // The setup was made for the model the project started with; a file without a setup section
    // gets the one a setup section of its own model starts from, so its next save reads back alike.
    InstallPart(kSetup, MakePart(kSetup, false));

    bool ok = ReadChildSections(file);
    ReconnectNameSources();
    if (!m_supportsLoadable.GetValue())
        SyncLegacySettings(true);

    std::uint32_t modelId = 0;
    DriverSelection slot1;
    GetModelAndDriverInfo(modelId, slot1, 1);
    if (const std::uint32_t successor = SuccessorOfRetiredModel(modelId)) {
        ChangeTerminal(successor, slot1, DriverSelection());
        AdaptPartsToTerminal();
    }
    // Controller 1's clock that controller 1's driver cannot give is read as the terminal's clock:
    // the save writes the new value, which the report says.
    if (const auto* setup = Get<DSetup>(kSetup)) {
        const DSetupClock::UseTermClockField& use = setup->GetClock().m_useTermClock;
        const std::string stored = use.GetText();
        if (ApplyClockDriverSupport(*this))
            file.Report().NoteChanged(TextFormLoadReport::Change::ClockNotGivenByDriver, 0,
                                      std::string(use.GetKeyName()) + "=" + stored, use.GetText());
    }
    return ok;
}

// The project's child sections: each known part replaces the project's own. Sections of kinds
// without a class here, and of kinds the project holds no part of, are kept as they stand.
bool DProject::ReadChildSections(TextFormFile& file)
{
    std::unique_ptr<DBase> pending;
    std::size_t sectionLine = 0;
    std::bitset<kPartCount> read;
    // Alarms the model cannot hold are not kept when the adaptation to this same model follows the
    // read and would remove them.
    const bool dropsUnsupportedAlarms =
        m_adaptsAfterRead && m_terminal && SuccessorOfRetiredModel(m_terminal->GetModelId()) == 0;
    return ReadNestedSections(
        file, *this,
        [&](std::uint32_t type) {
            pending = CreateObjectOfType(type);
            if (pending)
                pending->SetParent(this);
            if (auto* alarms = dynamic_cast<DAlarmContainer*>(pending.get()))
                alarms->SetDropsUnsupported(dropsUnsupportedAlarms);
            sectionLine = file.GetLineNumber();
            return pending.get();
        },
        [&](DBase& child) {
            int slot = 0;
            if (auto* config = dynamic_cast<DDriverConfig*>(&child))
                slot = config->m_driverIndex.GetValue();
            else if (auto* names = dynamic_cast<DIONamingContainer*>(&child))
                slot = names->m_driverIndex.GetValue();
            else if (auto* alarms = dynamic_cast<DAlarmContainer*>(&child))
                alarms->SetDropsUnsupported(false);  // read: the project's alarms from now on
            for (int part = 0; part < kPartCount; ++part) {
                const PartRow& row = kPartRows[part];
                if (row.type != child.GetType() || (row.slot != 0 && row.slot != slot))
                    continue;
                // A part given twice: the one read last is the project's.
                if (read[std::size_t(part)])
                    file.Report().NoteChanged(TextFormLoadReport::Change::RepeatedSection, sectionLine,
                                              child.GetKeyNameOfType() ? child.GetKeyNameOfType() : "");
                read.set(std::size_t(part));
                InstallPart(Part(part), std::move(pending));
                // The roles the file gives settle on this model's ports; roles free of conflict stay.
                if (auto* setup = Get<DSetup>(Part(part)))
                    setup->GetPortSel().AssignPort(nullptr, 0);
                if (auto* config = Get<DDriverConfig>(Part(part)); config && config->GetCount() > 0)
                    if (DriverDll* driver = GetSlotDriver(slot))
                        config->ApplyToDriver(driver);
                return true;
            }
            return false;
        });
}

namespace {

// Entries of the project's own section that every save sets anew.
bool IsSetBySave(std::string_view line)
{
    for (std::string_view key : {"DistrCompany=", "ProductName=", "ProductVersion=", "SupportsLoadable=", "CtrlUnit=",
                                 "CtrlUnitVersion="})
        if (line.starts_with(key))
            return true;
    return false;
}

// A section that is not saved is not kept either: the report does not say so of its kind.
void NoteNotSaved(std::size_t number, std::string_view line, TextFormLoadReport& report)
{
    report.NoteChanged(TextFormLoadReport::Change::NotSaved, number, line);
    const std::string_view section = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!section.starts_with('['))
        return;
    const std::string_view name = section.substr(section.find_first_not_of('['));
    std::erase(report.keptKinds, std::string(name.substr(0, name.find(']'))));
}

std::string BinaryDataAt(std::size_t offset)
{
    return "not a project file (binary data at byte " + std::to_string(offset) + ")";
}

// Why a file without a project section is no project file.
std::string WhyNoProjectFile(std::string_view text)
{
    if (text.empty())
        return "the file is empty";
    if (const auto binary = std::find_if(text.begin(), text.end(), IsBinaryByte); binary != text.end())
        return BinaryDataAt(std::size_t(binary - text.begin()));
    return std::string("not a project file (no [") + KeyNameOfType(kTypeProject) + "] section)";
}

// Whether line is the project's section line: "[" (any number, after blanks and tabs) and the
// project's key name, in any case, up to "]".
bool IsProjectSectionLine(std::string_view line)
{
    const std::size_t open = line.find_first_not_of(" \t");
    if (open == std::string_view::npos || line[open] != '[')
        return false;
    line.remove_prefix(std::min(line.find_first_not_of('[', open), line.size()));
    const std::size_t close = line.find(']');
    return close != std::string_view::npos && AnsiEqualsNoCase(line.substr(0, close), KeyNameOfType(kTypeProject));
}

// The first bytes of a file that holds binary data before its project section tell it: such a file
// is refused before it is read whole, as a file of any size could be.
void RefuseBinaryHead(const std::string& path)
{
    constexpr std::size_t kHeadSize = 4096;
    const std::string head = ReadFileHead(path, kHeadSize);
    for (std::size_t start = 0; start < head.size();) {
        const std::size_t end = std::min(head.find('\n', start), head.size());
        const std::string_view line = std::string_view(head).substr(start, end - start);
        if (IsProjectSectionLine(line))
            return;
        if (const auto binary = std::find_if(line.begin(), line.end(), IsBinaryByte); binary != line.end())
            throw FileError(path, FileError::Cause::Generic, BinaryDataAt(start + std::size_t(binary - line.begin())));
        start = end + 1;
    }
}

std::vector<std::string_view> NonBlankLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// A line that holds more than blanks and tabs.
bool HoldsText(std::string_view line)
{
    return line.find_first_not_of(" \t") != std::string_view::npos;
}

// How many times each line stands among lines.
std::unordered_map<std::string_view, int> LineCounts(const std::vector<std::string_view>& lines)
{
    std::unordered_map<std::string_view, int> counts;
    for (std::string_view line : lines)
        ++counts[line];
    return counts;
}

// Takes one of the line from counts; false when none is left.
bool TakeOne(std::unordered_map<std::string_view, int>& counts, std::string_view line)
{
    const auto found = counts.find(line);
    if (found == counts.end() || found->second == 0)
        return false;
    --found->second;
    return true;
}

} // namespace

// The lines of the project's section (from firstLine, at offset start of text) that a save would not
// write back as they stand, each noted once: whatever the reader or the adaptation to the terminal
// changed without a note of its own. Lines are compared as a whole, wherever they stand. The other
// way round, the lines the save adds are noted where they show the read lost what the file had.
void DProject::NoteLinesNotSaved(std::string_view text, std::size_t start, std::size_t firstLine,
                                 TextFormLoadReport& report)
{
    TextFormFile saved;
    saved.OpenMemory();
    WriteText(saved);
    std::unordered_map<std::string_view, int> written = LineCounts(NonBlankLines(saved.Text()));
    const std::unordered_set<std::size_t> noted(report.notedLines.begin(), report.notedLines.end());
    std::size_t number = firstLine;
    for (std::string_view line : NonBlankLines(text.substr(start))) {
        if (HoldsText(line) && !TakeOne(written, line) && !IsSetBySave(line) && !noted.contains(number))
            NoteNotSaved(number, line, report);
        ++number;
    }
    NoteLinesLostByRead(text.substr(start), firstLine, saved.Text(), report);
    // Values are noted as the reader meets them and these lines after the whole read: the user reads
    // them all in file order.
    std::stable_sort(report.changed.begin(), report.changed.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
}

bool DProject::ImportTextForm(const std::string& path, TextFormLoadReport* report)
{
    ScopedSwitchOff sizeAccounting(&SetSizeAccounting);
    m_productVersion.SetText(kOlderVersion);
    m_supportsLoadable.SetValue(false);

    RefuseBinaryHead(path);
    TextFormFile file;
    file.Open(path, true);
    m_fileForm = file.ReadForm();
    // Sections outside the project's own are not read: each is noted with what is nested in it.
    const auto noteOutside = [&file] {
        file.Report().NoteSkipped(TextFormLoadReport::Skip::WrongLevel, file.GetLineNumber(), file.GetLine());
        const unsigned depth = file.GetSectionDepth();
        while (file.NextLine() || !file.IsEnd())
            if (file.IsSection() && file.GetSectionDepth() <= depth)
                return;
    };
    bool found = false;
    std::size_t projectStart = 0;
    std::size_t projectLine = 0;
    file.NextLine();
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
        } else if (AnsiEqualsNoCase(file.GetSectionNameView(), KeyNameOfType(kTypeProject))) {
            found = true;
            projectStart = file.GetLineStart();
            projectLine = file.GetLineNumber();
            break;
        } else {
            noteOutside();
        }
    }
    if (!found)
        throw FileError(path, FileError::Cause::Generic, WhyNoProjectFile(file.Text()));
    file.NextLine();
    file.Enter();
    bool read = false;
    {
        // The project adapts itself to its model right after the read (below).
        m_adaptsAfterRead = true;
        struct ClearAfterRead
        {
            bool& flag;
            ~ClearAfterRead() { flag = false; }
        } clear{m_adaptsAfterRead};
        read = ReadText(file);
    }
    file.Leave();
    if (!read)
        return false;
    while (!file.IsEnd()) {
        if (file.IsSection())
            noteOutside();
        else
            file.NextLine();
    }
    ScopedCurrentProject current(this);
    BuiltTextIndex();
    UpdateLanguageTexts();
    {
        // Symbols keep their sizes while the project adapts; a cancel must not leave it off.
        ScopedSwitchOff symbolSizes(&SetSymbolSizeRecalc);
        AdaptPartsToTerminal();
    }
    // A scheme whose file is missing here keeps its name: the project still names it when saved.
    const std::string scheme = m_colorScheme.GetText();
    if (!LoadColorScheme(scheme) && !scheme.empty() && m_colorScheme.GetText() == scheme && m_terminal &&
        m_terminal->HasColors())
        file.Report().missingColorScheme = scheme;
    file.Report().colorSchemeProblems = m_colorSchemeProblems;
    if (report) {
        NoteLinesNotSaved(file.Text(), projectStart, projectLine, file.Report());
        *report = std::move(file.Report());
    }
    // The sizes are counted once, here: reading and adapting the project leave them to this.
    SetSizeAccounting(true);
    RecalcSize();
    return true;
}

DProject::ExportResult DProject::ExportTextForm(const std::string& path)
{
    ScopedCurrentProject current(this);
    EndTextBlockTyping();
    m_supportsLoadable.SetValue(true);
    const std::string programVersion = GetProgramVersion().productVersion;
    if (const DMain* main = GetMain(); main && main->stampVersion)
        m_productVersion.SetText(programVersion);
    if (m_productVersion.GetText() != programVersion) {
        const std::string question = "File was created with " + m_productVersion.GetText() + ".\n" +
                                     "File will be saved as a " + programVersion + " file.\n" +
                                     "Do you still want to save?";
        if (ShowMessage(question, {}, MessageIcon::Question, MessageButtons::YesNo, MessageResult::Yes) !=
            MessageResult::Yes)
            return ExportResult::Declined;
        m_productVersion.SetText(programVersion);
    }
    m_productName.SetText(GetProgramVersion().productName);

    TextFormFile file;
    file.Open(path, false);
    file.SetForm(m_fileForm);
    try {
        std::string header = m_terminal ? GetProductText(m_terminal->GetBrand(), kProductImportExportHeader)
                                        : GetProductText(TerminalBrand::Tarvik, kProductImportExportHeader);
        file.WriteLineNoIndent(header);
        file.WriteBlankLine();
        if (!WriteText(file))
            throw FileError(path, FileError::Cause::Generic, "the project could not be written");
        file.Close();
    } catch (...) {
        file.Abort();
        throw;
    }
    return ExportResult::Saved;
}

