/*
 * Edits an alarm banner's general settings. The kRows table binds the plain fields to their
 * controls, while the index register and the alarm group are handled by hand, as their lists
 * depend on the terminal and the project. OnPostInit fills those two lists, and StoreSelections
 * carries their choices back into the sheet's working copy. A project without groups may be
 * offered a "DEFAULT" entry; Validate or Commit creates that group just before storing the
 * selections, and the destructor removes it if no commit followed.
 */
#include "dialogs/objects/DiaGrAlarmBannerGeneral.h"

#include "core/DDataField.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "dialogs/objects/DiaInput.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DGrTerminalKinds.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TFunction.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>

namespace {

constexpr unsigned kStringAll = 739;
constexpr int kIdIndexList = 334;
constexpr int kIdGroupList = 610;
constexpr int kIdGroupLabel = 611;
constexpr int kIdActiveOnly = 551;
constexpr int kIdSortDescending = 558;
constexpr int kIdRepeatCount = 557;
constexpr int kIdBackground = 570;
constexpr const char* kDefaultGroup = "DEFAULT";

using K = PageRowKind;

// Each row ties a field key to a control id, so every id here needs its control in BuildControls:
// "Positions" is edit 222 with label 151. "Index" and "GroupName" have no row because
// StoreSelections writes them.
const PageRow kRows[] = {
    {K::Check, "ShowSymbol", 0, 556, nullptr},
    {K::Check, "ShowDate", 0, 347, nullptr},
    {K::Check, "ShowTime", 0, 346, nullptr},
    {K::Check, "ShowDayOfWeek", 0, 345, nullptr},
    {K::Unsigned, "Positions", 0, 222, nullptr, 151, &IsDigitOrBlank, 5},
    {K::Unsigned, "ListLineNo", 0, 553, nullptr, 552, &IsDigitOrBlank, 5},
    {K::Color, "BgColor", 0, kIdBackground, nullptr},
    {K::Radios, "Frame", 0, 404, nullptr, 0, nullptr, 0, &RadioIsValue, &RadioIsValue, {196, 554, 555}},
    {K::Check, "ShowActiveOnly", 0, kIdActiveOnly, nullptr},
    {K::Check, "ShowRepeatCount", 0, kIdRepeatCount, nullptr},
    {K::Check, "SortDescending", 0, kIdSortDescending, nullptr},
};

DAlarmGroupContainer* Groups()
{
    return GetAlarmGroupContainer();
}

// Decides whether group names are read and written as wide text; having no project counts as no.
bool MultiLanguageActive()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageActive();
}

bool MultiLanguageEnabled()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageEnabled();
}

// Clears a banner's group: all groups.
void ClearGroupName(DFGroupName& name)
{
    name.SetTextNumber(0);
    if (MultiLanguageActive())
        name.SetWideTextEx(u"", false);
    else
        name.SetTextEx("", false);
}

} // namespace

// The wide or narrow choice is taken once here, so the list entries and the name compared with
// them are in the same form.
DiaGrAlarmBannerGeneral::DiaGrAlarmBannerGeneral(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId), m_rows(kRows), m_wideNames(MultiLanguageActive())
{
}

DiaGrAlarmBannerGeneral::~DiaGrAlarmBannerGeneral()
{
    // A "DEFAULT" made for a commit that was then refused goes again with the sheet.
    if (m_defaultMade && !m_committed)
        if (DAlarmGroupContainer* groups = Groups())
            groups->RemoveDefaultGroup();
}

GraphicSheetPage* DiaGrAlarmBannerGeneral::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrAlarmBannerGeneral(sheet, captionId);
}

void DiaGrAlarmBannerGeneral::Register()
{
    // Static because its address is handed on: the steps must outlive this call.
    static const GraphicSheetSteps steps = [] {
        GraphicSheetSteps s;
        s.preInit = &PrepareAccessPage;
        s.beforeStore = &Commit;
        return s;
    }();
    SetGraphicPageFactory("DiaGrAlarmBannerGeneral", &Make);
    SetGraphicSheetSteps(kTypeGrAlarmBanner, &steps);
}

void DiaGrAlarmBannerGeneral::PrepareAccessPage(GraphicObjectSheet& sheet)
{
    // A sheet without this page, or with another type of page under that name, is left alone.
    if (auto* access = dynamic_cast<DiaInput*>(sheet.FindPage("DiaInputMini")))
        access->SetAcknowledge(true);
}

void DiaGrAlarmBannerGeneral::Commit(GraphicObjectSheet& sheet)
{
    auto* page = dynamic_cast<DiaGrAlarmBannerGeneral*>(sheet.FindPage("DiaGrAlarmBannerGeneral"));
    if (!page || !page->IsCreated())
        return;
    // The group comes first: StoreGroup leaves the banner's name unchanged for the offered entry
    // until m_defaultMade is set. Setting m_committed afterwards keeps the destructor from
    // removing the new group.
    page->MakeOfferedDefault();
    page->StoreSelections();
    page->m_committed = true;
}

DGrAlarmBanner& DiaGrAlarmBannerGeneral::Copy() const
{
    // The cast is unchecked, so the page may be used just on sheets whose object is an alarm
    // banner.
    return static_cast<DGrAlarmBanner&>(Sheet().GetWorkingCopy());
}

void DiaGrAlarmBannerGeneral::BuildControls(DialogBuilder& builder)
{
    TagLabelOf(*this, builder.Edit(553, "&List line number:"), 552);
    m_index = builder.Combo(kIdIndexList, "Index:");
    TagLabelOf(*this, builder.Edit(222, "&Positions:"), 151);
    m_groups = builder.Combo(kIdGroupList, "Alarm &group:");
    // FillGroupList finds the label by this id to enable or disable it together with the list.
    TagLabelOf(*this, m_groups, kIdGroupLabel);
    builder.Check(345, "Show Day of the &week");
    builder.Check(347, "Show &Date");
    builder.Check(346, "Show &Time");
    builder.Check(556, "Show S&ymbol");
    m_activeOnly = builder.Check(kIdActiveOnly, "Show A&ctive alarms only");
    m_sortDescending = builder.Check(kIdSortDescending, "Sort descending");
    m_repeatCount = builder.Check(kIdRepeatCount, "Show R&epeat count");
    builder.Group("&Border style", 404);
    builder.Radio(196, "&None");
    builder.Radio(554, "&Raised");
    builder.Radio(555, "&Sunken");
    builder.EndGroup();
    auto* background = new CColorSelectButton(ToQt("BG"), this);
    SetControlId(background, kIdBackground);
    layout()->addWidget(background);
    m_rows.Attach(*this);
    connect(m_activeOnly, &QCheckBox::clicked, this, [this] { UpdateCheckEnabling(); });
}

bool DiaGrAlarmBannerGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    return m_rows.GetBinding(Copy(), index, binding);
}

void DiaGrAlarmBannerGeneral::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx);
}

void DiaGrAlarmBannerGeneral::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    LimitTexts(this);
    FillIndexList();
    FillGroupList();
    UpdateCheckEnabling();
}

void DiaGrAlarmBannerGeneral::FillIndexList()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TIndexFunction* registers = terminal ? terminal->GetIndexFunction() : nullptr;
    const int count = registers ? registers->GetValue() : 0;
    m_index->clear();
    // With 3 registers the list reads empty, I1, I2, I3 with item values 0 to 3; with none it has
    // no entries at all.
    if (count > 0) {
        // An entry's item value is the register it stands for; the empty entry is none.
        m_index->addItem(QString(), 0);
        for (int i = 1; i <= count; ++i)
            m_index->addItem(QStringLiteral("I") + QString::number(i), i);
    }
    const double index = Copy().GetNumber("Index");
    // A negative index shows the first entry. A register the terminal lacks is not found and
    // leaves nothing selected, which StoreSelections writes as 0.
    m_index->setCurrentIndex(index < 0 ? 0 : m_index->findData(int(index)));
    const DDataField* field = FindFieldOfKey(Copy(), "Index");
    m_index->setEnabled(field && field->IsAvailable());
}

void DiaGrAlarmBannerGeneral::FillGroupList()
{
    const DDataField* field = FindFieldOfKey(Copy(), "GroupName");
    const bool available = field && field->IsAvailable();
    m_groups->setEnabled(available);
    if (QWidget* label = FindControl(*this, kIdGroupLabel))
        label->setEnabled(available);
    // The list stays empty here, and StoreSelections takes an empty list as the sign to keep the
    // stored group.
    if (!available)
        return;
    // Must stay the first entry: an empty group name selects row 0 below.
    m_groups->addItem(ToQt(LoadResString(kStringAll)), kAllGroups);
    DAlarmGroupContainer* groups = Groups();
    const auto shown = [this](const DMultiLangString& name) {
        return m_wideNames ? QString::fromStdU16String(name.GetWideText()) : ToQt(OemToAnsi(name.GetText()));
    };
    // The item value is the group's place in the container, one less than its row: the third group
    // is row 3 with value 2.
    for (std::size_t i = 0; DAlarmGroup* group = groups ? groups->FindGroup(i) : nullptr; ++i)
        m_groups->addItem(shown(group->m_groupName), int(i));
    // A model with alarm groups keeps one: a project without any is offered "DEFAULT", made at OK.
    if (groups && groups->GetCount() == 0 && DAlarmGroup::GetGroupAdapter())
        m_groups->addItem(ToQt(kDefaultGroup), kOfferedDefault);
    const QString name = shown(Copy().GetGroupName());
    if (name.isEmpty()) {
        m_groups->setCurrentIndex(0);
        return;
    }
    // Wide names must match exactly, others without regard to case. With no match nothing is
    // selected, and storing then sets all groups.
    int selected = -1;
    for (int i = 0; i < m_groups->count() && selected < 0; ++i) {
        const QString entry = m_groups->itemText(i);
        if (m_wideNames ? entry == name : EqualsNoCase(entry.toStdU16String(), name.toStdU16String()))
            selected = i;
    }
    m_groups->setCurrentIndex(selected);
}

void DiaGrAlarmBannerGeneral::UpdateCheckEnabling()
{
    UpdateData(true);
    const auto available = [this](const char* key) {
        const DDataField* field = FindFieldOfKey(Copy(), key);
        return field && field->IsAvailable();
    };
    m_activeOnly->setEnabled(available("ShowActiveOnly"));
    m_repeatCount->setEnabled(available("ShowRepeatCount"));
    // Sorting depends on the active-only box, hence the call on each click of it. Disabling leaves
    // the check mark as it was.
    m_sortDescending->setEnabled(m_activeOnly->isChecked() && available("SortDescending"));
}

void DiaGrAlarmBannerGeneral::BeforeStore()
{
    // Creates no group: while "DEFAULT" is still just an offer, the banner keeps its present name.
    StoreSelections();
}

bool DiaGrAlarmBannerGeneral::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    if (!IsCreated())
        return true;
    // The list's register goes into the copy when the page is left, before this check.
    if (const DDataField* index = FindFieldOfKey(Copy(), "Index"); index && !index->IsValid()) {
        result.control = m_index;
        return false;
    }
    // Made after the index check, so that a refused index does not lead to a new group.
    MakeOfferedDefault();
    StoreSelections();
    return true;
}

void DiaGrAlarmBannerGeneral::StoreSelections()
{
    if (!IsCreated())
        return;
    const int index = m_index->currentIndex();
    Copy().SetNumber("Index", index < 0 ? 0 : m_index->itemData(index).toInt());
    if (m_groups->count() == 0)
        return;
    const int selected = m_groups->currentIndex();
    StoreGroup(selected < 0 ? kAllGroups : m_groups->itemData(selected).toInt());
}

// Takes a place in the container, kAllGroups or kOfferedDefault. A place with no group behind it
// clears the name, which means all groups.
void DiaGrAlarmBannerGeneral::StoreGroup(int entry)
{
    DFGroupName& name = Copy().GetGroupName();
    DAlarmGroupContainer* groups = Groups();
    if (entry == kOfferedDefault) {
        // Until it is made (on the way to a commit) the copy keeps its name.
        if (!m_defaultMade)
            return;
        // The group was made in an empty container, so it is at place 0.
        entry = 0;
    }
    DAlarmGroup* group = entry >= 0 && groups ? groups->FindGroup(std::size_t(entry)) : nullptr;
    if (!group) {
        ClearGroupName(name);
        return;
    }
    const DFGroupName& groupName = group->m_groupName;
    const std::uint32_t number = groupName.GetValue().GetTextNumber();
    if (MultiLanguageEnabled() && number != 0) {
        // A library text is named by its number.
        name.SetTextNumber(number);
        return;
    }
    // A local name is stored as text; a name that already reads so is kept as it stands.
    const bool wide = MultiLanguageActive();
    if (wide ? name.GetWideText() == groupName.GetWideText() : name.GetText() == groupName.GetText())
        return;
    name.SetTextNumber(0);
    if (wide)
        name.SetWideTextEx(groupName.GetWideText(), true);
    else
        name.SetTextEx(groupName.GetText(), true);
}

void DiaGrAlarmBannerGeneral::MakeOfferedDefault()
{
    // Does nothing when the entry was not offered or a group exists by now, so Validate and Commit
    // can both call it without making a second group.
    DAlarmGroupContainer* groups = Groups();
    if (m_groups->findData(kOfferedDefault) < 0 || !groups || groups->GetCount() != 0)
        return;
    groups->CreateDefaultGroup();
    // Stays false if no group came of it, and StoreGroup then keeps the old name.
    m_defaultMade = groups->GetCount() != 0;
}
