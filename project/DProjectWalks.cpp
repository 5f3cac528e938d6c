#include "project/DProject.h"

#include "core/LibraryPath.h"
#include "core/ProjectServices.h"
#include "model/CLangTool.h"
#include "model/DColorScheme.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacroKey.h"
#include "model/DMacrosContainer.h"
#include "model/DTextLibrary.h"
#include "model/DUnicodeCharacters.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"

#include <QString>

#include <filesystem>

namespace {

using Part = DProject::Part;

// The parts each project-wide walk asks, in its order.
constexpr Part kCheckIOOrder[] = {
    DProject::kSetup,         DProject::kBlockList,     DProject::kAlarms,        DProject::kTimeChannels,
    DProject::kKeys,          DProject::kLeds,          DProject::kAlarmGroups,   DProject::kPasswords,
    DProject::kTextLibrary,   DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,      DProject::kMacros,
    DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
};

constexpr Part kRecalcOrder[] = {
    DProject::kSetup,       DProject::kPasswords,   DProject::kBlockList,  DProject::kAlarms,
    DProject::kTimeChannels, DProject::kKeys,       DProject::kLeds,       DProject::kSymbols,
    DProject::kAlarmGroups, DProject::kTextLibrary, DProject::kMacros,     DProject::kRecipeSignals,
    DProject::kDataExchange, DProject::kLoggers,
};

constexpr Part kLinkOrder[] = {
    DProject::kMacros,        DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
    DProject::kSetup,         DProject::kPasswords,     DProject::kBlockList,     DProject::kTimeChannels,
    DProject::kAlarms,        DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kDocHeader,     DProject::kPrintSettings, DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,
};

constexpr const char* kCurrentDefaultScheme = "[Current default]";

// A scheme name from a project file names a file in the colour folder and nothing else.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

bool DProject::CheckIOAddresses()
{
    ScopedCurrentProject current(this);
    bool result = true;
    for (Part part : kCheckIOOrder)
        if (DBase* object = m_parts[part].get())
            result = object->CheckIOAddresses() && result;
    return result;
}

void DProject::RecalcSize()
{
    ScopedCurrentProject current(this);
    for (Part part : kRecalcOrder)
        if (DBase* object = m_parts[part].get()) {
            object->SetParent(nullptr);  // each part sums itself; the project adds them up
            object->RecalcSize();
            object->SetParent(this);
        }
    auto* library = Get<DTextLibrary>(kTextLibrary);
    if (m_unicode && library)
        m_unicode->RecalcSize(*library, m_langTool && m_langTool->IsUnicode());
}

bool DProject::LinkMacroEvents(BlockReferenceSink& sink)
{
    ScopedCurrentProject current(this);
    bool result = false;
    for (Part part : kLinkOrder)
        if (DBase* object = m_parts[part].get())
            result = object->LinkMacroEvents(sink) || result;
    return result;
}

bool DProject::GetMacroJumpTargets(std::uint32_t macro, std::vector<std::uint32_t>& blocks)
{
    auto* macros = Get<DMacrosContainer>(kMacros);
    DMacroEventContainer* found = macros ? macros->FindByNumber(macro) : nullptr;
    if (!found)
        return false;
    constexpr std::uint32_t kBlockJumpStep = 11;
    for (const auto& child : found->Children())
        if (auto* step = dynamic_cast<DMacroKey*>(child.get()); step && step->m_type.GetValue() == kBlockJumpStep)
            blocks.push_back(step->m_blockNo.GetValue());
    return true;
}

bool DProject::FindSchemeColor(std::uint32_t type, std::string_view key, std::uint32_t& colour)
{
    if (!m_colorSchemeObject)
        return false;
    const std::size_t entry = DColorScheme::FindEntry(type, key);
    if (entry == DColorScheme::kNoEntry)
        return false;
    colour = m_colorSchemeObject->GetColor(entry);
    return true;
}

bool DProject::LoadColorScheme(std::string name)
{
    ScopedCurrentProject current(this);
    m_colorSchemeProblems.clear();
    if (m_colorSchemeObject) {
        m_colorSchemeObject.reset();
        m_colorScheme.SetText("");
    }
    if (name == kCurrentDefaultScheme || !m_terminal || !m_terminal->HasColors())
        return false;
    if (!IsPlainFileName(name)) {
        m_colorScheme.SetText("");
        return false;
    }
    // The name is a project text; the file is named by it in the file system's own letters. The
    // user's scheme of that name is read, else the shipped one.
    LibraryPath filePath;
    if (filePath.FindColorFile(m_terminal->GetFamilyName(),
                               FilePathFromQt(QString::fromStdU16String(AnsiToUtf16(name + ".clr")))) == 0)
        return false;
    const std::filesystem::path& file = filePath.GetPath();
    m_colorScheme.SetText(name);
    // A missing file keeps the name: the built-in colours stand in, and the project still names its
    // scheme when saved. Anything else of that name is read, and told as what it is when it is no
    // file to read.
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return false;
    auto scheme = std::make_unique<DColorScheme>();
    m_colorSchemeProblems =
        DColorScheme::DescribeProblems(file, scheme->LoadFile(file, m_terminal->GetMaxColorIndex()));
    m_colorSchemeObject = std::move(scheme);
    return true;
}
