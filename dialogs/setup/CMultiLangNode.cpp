/*
 * Gives the nodes of the language tree their labels, menus and operations, working on the tables
 * and settings of the current project. A node borrows its table, parent and settings, and fetches
 * the project and its language tool anew for each operation, doing without them when they are
 * absent. Label parts that depend on the tool's choices are worked out in the constructor, so the
 * tree makes nodes anew when such a choice changes. Operations change the project and mark it
 * modified; inserting and removing tree nodes is left to the tree.
 */
#include "dialogs/setup/CMultiLangNode.h"

#include "core/StringTable.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/FrameworkHost.h"

namespace {

constexpr unsigned kStringDelete = 933;
constexpr unsigned kStringUserLanguage = 941;
constexpr unsigned kStringSystemLanguage = 942;
constexpr unsigned kStringUserDefined = 943;
constexpr unsigned kStringRename = 945;
constexpr unsigned kStringFontSize = 14504;
constexpr unsigned kStringLanguage = 14981;
constexpr unsigned kStringCharacterSet = 14982;
constexpr int kBuiltInSystemLanguages = 10;  // a system language value from 10 on is user-defined

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

CLangTool* Tool()
{
    DProject* project = GetProject();
    return project ? project->GetLangTool() : nullptr;
}

// Null without a project or when no user-defined system language is stored under that index.
// Callers use it both to fetch the table and to test whether a language has one of its own.
DTextLibraryTable* SystemTable(int index)
{
    DProject* project = GetProject();
    if (!project)
        return nullptr;
    const auto& tables = project->BuiltTextIndex().SystemTables();
    const auto found = tables.find(index);
    return found == tables.end() ? nullptr : found->second;
}

void MarkModified()
{
    if (DProject* project = GetProject())
        project->MarkModified();
    Host().SetActiveDocumentModified(true);
}

} // namespace

// The tree, the table and the parent must outlive the node, which keeps plain references to them.
// m_languageChoices has to be filled before the switch, as the system-language case takes its text
// from there.
CMultiLangNode::CMultiLangNode(MultiLangNodeTree& tree, int kind, DTextLibraryTable* table, CMultiLangNode* parent)
    : m_tree(tree), m_kind(kind), m_table(table), m_parent(parent), m_setup(nullptr)
{
    DProject* project = GetProject();
    DSetup* setup = project ? project->Get<DSetup>(DProject::kSetup) : nullptr;
    m_setup = setup ? &setup->GetMultiLanguage() : nullptr;
    if (CLangTool* tool = Tool())
        for (const ChoiceList::Entry& entry : tool->FillBuiltInSystemLanguageCombo(0).entries)
            m_languageChoices.push_back(entry.text);

    switch (m_kind) {
    case kLanguage: m_text = GetLanguageName(); break;
    case kCharSet: m_text = Tool() ? Tool()->GetCharSetName(GetLanguageTable()) : std::string(); break;
    case kSystemLanguage:
        if (m_table) {
            m_text = OemToAnsi(m_table->m_descr.GetText());
        } else {
            bool builtIn = false;
            const int command = Tool() ? Tool()->GetSystemLanguageCommand(GetLanguageTable(), builtIn) : 0;
            // A built-in choice is the distance of its command from the first system-language
            // command: the base plus 2 is entry 2. A command below the base wraps to a huge
            // unsigned number, so the one comparison rejects both ends of the range.
            const std::size_t choice = std::size_t(command - CLangTool::kCmdSystemLanguage);
            if (builtIn && choice < m_languageChoices.size())
                m_text = m_languageChoices[choice];
        }
        break;
    default: break;
    }
}

CMultiLangNode::~CMultiLangNode() = default;

DSetupMultiLanguage* CMultiLangNode::Setup() const
{
    return m_setup;
}

// For a system-language node m_table is the system language's own table, so the user language has
// to come from the parent. The root has no language and gets null.
DTextLibraryTable* CMultiLangNode::GetLanguageTable() const
{
    if (m_kind == kLanguage)
        return m_table;
    if ((m_kind == kSystemLanguage || m_kind == kCharSet) && m_parent)
        return m_parent->m_table;
    return nullptr;
}

int CMultiLangNode::GetLanguageIndex() const
{
    return DSetupMultiLanguage::GetLanguageIndex(GetLanguageTable());
}

std::string CMultiLangNode::GetLanguageName() const
{
    const DTextLibraryTable* table = GetLanguageTable();
    return table ? OemToAnsi(table->m_descr.GetText()) : std::string();
}

std::string CMultiLangNode::GetDisplayText() const
{
    switch (m_kind) {
    case kRoot: return LoadResString(kStringUserLanguage) + " " + (m_setup ? m_setup->m_io.GetText() : std::string());
    case kLanguage: {
        std::string text = "(";
        text.append(std::to_string(GetLanguageIndex())).append(") ").append(GetLanguageName());
        return text;
    }
    case kSystemLanguage: {
        // A user-defined system language shows a fixed text in place of its name. The font size is
        // added just for a Unicode language and is read from the tool at each call, so a new font
        // needs no new node.
        std::string text = LoadResString(kStringSystemLanguage) + " :" + (m_table ? LoadResString(kStringUserDefined) : m_text);
        const DTextLibraryTable* language = GetLanguageTable();
        if (language && language->IsUniCode() && Tool())
            text += " (" + LoadResString(kStringFontSize) + " " + Tool()->GetFontField(GetLanguageTable()) + ")";
        return text;
    }
    case kCharSet: return LoadResString(kStringCharacterSet) + " :" + m_text;
    default: return {};
    }
}

int CMultiLangNode::GetImage() const
{
    switch (m_kind) {
    case kLanguage: return 1;
    case kCharSet: return 2;
    case kSystemLanguage: return 3;
    default: return 0;
    }
}

void CMultiLangNode::CreateChildren()
{
    // AddNode calls CreateChildren for the nodes made below as well; this test ends that recursion
    // after one level.
    if (m_kind != kLanguage)
        return;
    m_tree.AddNode(kCharSet, nullptr, this);
    // Stays true without a tool, so the system-language node then gets a null table like a
    // built-in one.
    bool builtIn = true;
    if (Tool())
        Tool()->GetSystemLanguageCommand(m_table, builtIn);
    m_tree.AddNode(kSystemLanguage, builtIn || !Tool() ? nullptr : Tool()->GetUserSystemLanguageTable(m_table), this);
}

bool CMultiLangNode::CanAddLanguage(bool doIt)
{
    DProject* project = GetProject();
    if ((m_kind != kRoot && m_kind != kLanguage) || !project ||
        project->GetTextTableCount() >= DSetupMultiLanguage::kLanguageCount)
        return false;
    // Without doIt nothing is started: the answer is just whether there is room for another
    // language.
    return !doIt || m_tree.RunLanguageWizard();
}

bool CMultiLangNode::Delete(bool doIt)
{
    // Changes the project alone; the tree's nodes still stand afterwards, and the caller has to
    // rebuild them.
    DProject* project = GetProject();
    // A system-language node also stands for its language's own user-defined system language when
    // the language uses a built-in one, so that its menu's delete item always does something.
    if (!project || (!m_table && !(m_kind == kSystemLanguage && SystemTable(GetLanguageIndex()))))
        return false;
    if (!doIt)
        return true;
    if (ShowMessage("Selected language will be deleted. Proceed?", {}, MessageIcon::Exclamation,
                    MessageButtons::YesNo, MessageResult::No) != MessageResult::Yes)
        return false;
    // The language's own user-defined system language (of its index) goes, whichever it uses; the
    // language falls back to the first built-in one unless it keeps a built-in one of its choice.
    const int index = GetLanguageIndex();
    // Asked before anything is removed, because the steps below reset the very setting this answer
    // comes from.
    bool builtIn = true;
    if (CLangTool* tool = Tool())
        tool->GetSystemLanguageCommand(GetLanguageTable(), builtIn);
    // Languages that used the removed table are released only when the removal succeeded, so that
    // none keeps a value for a table that is gone.
    if (SystemTable(index) && project->RemoveLanguage(index))
        ReleaseSystemLanguage(index);
    // Goes before RemoveTextTable, since the setting is found through the language's table. A
    // system-language node whose language uses a built-in one skips this and keeps that choice.
    if (m_setup && (!builtIn || m_kind == kLanguage))
        m_setup->SetSysLangValue(GetLanguageTable(), 0);
    if (m_kind == kLanguage)
        project->RemoveTextTable(index);
    if (CLangTool* tool = Tool())
        tool->SetMenuBuilt(false);
    MarkModified();
    if (m_kind == kLanguage)
        Host().ResetLanguageBox();
    return true;
}

void CMultiLangNode::ReleaseSystemLanguage(int systemIndex)
{
    if (!m_setup)
        return;
    // A stored value is 10 plus the index for a user-defined system language: with systemIndex 3
    // the entries holding 13 go back to 0, and the others stay.
    for (auto& value : m_setup->m_sysLangs)
        if (value.GetValue() == std::uint32_t(kBuiltInSystemLanguages + systemIndex))
            value.SetValue(0);
}

bool CMultiLangNode::BeginRename(bool doIt)
{
    if (m_kind != kLanguage || !m_table)
        return false;
    if (doIt)
        m_tree.SetEditingLabel(true);
    return true;
}

bool CMultiLangNode::Rename(const std::string& text)
{
    if (m_kind != kLanguage || !m_table)
        return false;
    const std::string name = Trimmed(text);
    // The limit comes from the text field of a temporary library text; 0 means no limit. The
    // length is counted before the conversion to the OEM code page.
    const std::size_t limit = DTextLibraryText().m_text.GetMaxLength();
    if (limit > 0 && name.size() > limit) {
        ShowMessage("Name too long", {}, MessageIcon::Exclamation);
        return false;
    }
    // The table keeps its name in the OEM code page, so the comparisons with stored names use the
    // converted text. An empty or unchanged name is refused without a message.
    const std::string oem = AnsiToOem(name);
    if (name.empty() || oem == m_table->m_descr.GetText())
        return false;
    // The node itself is left out, and system-language nodes don't count, since one of them may
    // rightly carry its language's name. Names that differ in letter case are different names
    // here.
    for (const auto& node : m_tree.Nodes())
        if (node.get() != this && node->m_kind == kLanguage && node->m_table &&
            node->m_table->m_descr.GetText() == oem) {
            ShowMessage("Name already used", {}, MessageIcon::Exclamation);
            return false;
        }
    m_table->m_descr.SetText(oem);
    // Its own user-defined system language carries the language's name.
    const int index = GetLanguageIndex();
    // Language 2 uses its own system language when its value is 12. With another value the table
    // of that index, if there is one, keeps its old name. The test of index comes first because it
    // is used as a subscript.
    if (m_setup && index >= 0 &&
        m_setup->m_sysLangs[std::size_t(index)].GetValue() == std::uint32_t(kBuiltInSystemLanguages + index))
        if (DTextLibraryTable* system = SystemTable(index))
            system->m_descr.SetText(oem);
    m_text = name;
    MarkModified();
    m_tree.UpdateItems();
    Host().ResetLanguageBox();
    return true;
}

// A language node gets the character sets and system languages as submenus, while the two child
// nodes get their own choices directly in the menu. Headings of submenus carry the id 0. The calls
// with false ask whether a command applies and change nothing.
LanguageMenu CMultiLangNode::BuildContextMenu()
{
    LanguageMenu menu;
    CLangTool* tool = Tool();
    if (CanAddLanguage(false))
        menu.push_back({kCmdNewLanguage, "New language", false, false, {}});
    if (m_kind == kLanguage && m_table && tool) {
        LanguageMenuItem charSets{0, LoadResString(kStringCharacterSet), false, false, {}};
        tool->FillCharSetMenu(m_table, charSets.popup);
        LanguageMenuItem systems{0, LoadResString(kStringSystemLanguage), false, false, {}};
        FillSystemLanguageMenu(systems.popup);
        menu.push_back(std::move(charSets));
        menu.push_back(std::move(systems));
    }
    if ((m_kind == kCharSet || m_kind == kSystemLanguage) && tool) {
        if (m_kind == kCharSet)
            tool->FillCharSetMenu(GetLanguageTable(), menu);
        else
            FillSystemLanguageMenu(menu);
        menu.push_back({});
    }
    if (m_kind == kLanguage && Delete(false))
        menu.push_back({kCmdDeleteLanguage, LoadResString(kStringDelete) + LoadResString(kStringLanguage), false, false, {}});
    if (m_kind == kLanguage)
        menu.push_back({kCmdRename, LoadResString(kStringRename), false, false, {}});
    menu.push_back({kCmdProperties, "&Properties", false, false, {}});
    return menu;
}

void CMultiLangNode::FillSystemLanguageMenu(LanguageMenu& menu)
{
    CLangTool* tool = Tool();
    DTextLibraryTable* language = GetLanguageTable();
    if (!tool || !language)
        return;
    // The answer tells whether the language is a Unicode one, which decides whether font sizes are
    // offered.
    const bool unicode = tool->FillSystemLanguageMenu(language, menu);
    const bool ownSystem = SystemTable(GetLanguageIndex()) != nullptr;
    if (ownSystem || unicode)
        menu.push_back({});
    if (unicode) {
        LanguageMenuItem fonts{0, LoadResString(kStringFontSize), false, false, {}};
        tool->FillFontMenu(fonts.popup, language);
        // An empty popup would be shown as a plain item.
        if (!fonts.popup.empty())
            menu.push_back(std::move(fonts));
    }
    // Offered whenever the language has its own user-defined system language, even while it uses a
    // built-in one; Delete accepts the same case.
    if (ownSystem)
        menu.push_back({kCmdDeleteSystemLanguage, LoadResString(kStringDelete) + LoadResString(kStringLanguage), false,
                        false, {}});
}
