/*
 * Edits a project's terminal model, its two controller drivers and its colour scheme, and applies
 * them together on OK. The dialog works on its own copies (model id, two driver slots, scheme
 * name), which OnPostInit fills from the project and the choice dialogs change. Validate checks
 * the copies and calls ApplyChange, which alters the project; StoreData then saves the user's
 * defaults if m_applied was set. For a new project the constructor makes one at once, Validate
 * replaces it by one of the chosen model, and the destructor deletes it when nothing was applied.
 * Terminal models are made afresh from the model id wherever one is needed.
 */
#include "app/CDiaProjSet.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/setup/CDiaSelectPLC.h"
#include "dialogs/setup/CDialogSelectTerminal.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverDll.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlockContainer.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"
#include "platform/UserInteraction.h"
#include "project/ClockDriverRule.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/NewProjectDefaults.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CColorButton.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {

// A "Change..." button as wide as its text, at the right of its group under the text it changes:
// across the whole group, the coloured one of controller 2 would read as a bar.
QPushButton* ChangeButton(DialogBuilder& builder, int id)
{
    QPushButton* button = builder.Button(id, "Change...");
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The layout used is that of the button's parent, so this must be called between Group and
    // EndGroup. The fixed size policy set above keeps the button at the width of its text.
    button->parentWidget()->layout()->setAlignment(button, Qt::AlignRight);
    return button;
}

constexpr unsigned kStringTerminalChange = 18003;
constexpr unsigned kStringControllerNotSupported = 19001;
constexpr unsigned kStringObjectsDeleted = 34900;
constexpr const char* kSchemeSection = "ColorScheme";

// The scheme last chosen for a model. The settings name its file, in the file system's letters;
// the dialog and the project hold the name as project text.
std::string LastSchemeOfModel(const std::string& modelName)
{
    return FromQt(FilePathToQt(Profile::GetFilePath(kSchemeSection, modelName)));
}

// Converts the opposite way to LastSchemeOfModel; the two have to stay a pair, or a stored name
// would not match the listed one.
void KeepLastSchemeOfModel(const std::string& modelName, const std::string& scheme)
{
    Profile::WriteFilePath(kSchemeSection, modelName, FilePathFromQt(ToQt(scheme)));
}

CDiaProjSet::Runner& InstalledRunner()
{
    // Empty until SetRunner is called, and DoModal then runs the dialog in the usual way.
    static CDiaProjSet::Runner runner;
    return runner;
}

// The view kinds that show one kind of object: such a view closes when the new model has no
// adapter for its objects.
struct ViewObjectRow
{
    int viewKind;
    std::uint32_t type;
};
// A view kind without a row here stays open through a model change. Two kinds may share one object
// type, as the language library and its cross reference do.
constexpr ViewObjectRow kViewObjects[] = {
    {kViewGraphicBlock, kTypeGraphicBlock}, {kViewFunctionKeys, kTypeKey},        {kViewLed, kTypeLED},
    {kViewAlarm, kTypeAlarm},               {kViewTimeChannel, kTypeTimeChannel}, {kViewSymbolManager, kTypeSymbol},
    {kViewTextBlock, kTypeTextBlock},       {kViewAlarmGroup, kTypeAlarmGroup},
    {kViewTextLibrary, kTypeTextLibrary},   {kViewTextLibraryTable, kTypeTextLibraryTable},
    {kViewLanguageLibrary, kTypeSetupMultiLanguage}, {kViewLangXref, kTypeSetupMultiLanguage},
    {kViewLoggers, kTypeLogger},
};

// The setup objects that a model change gives the new model's defaults when the new model has
// them and the previous one had not, in this order.
struct SetupDefaultRow
{
    DSetup::Ordinal ordinal;
    AdapterKind adapter;
};
constexpr SetupDefaultRow kSetupDefaults[] = {
    {DSetup::kIndex, AdapterKind::SetupIndex},     {DSetup::kSystemSignals, AdapterKind::SetupSystemSignals},
    {DSetup::kClock, AdapterKind::SetupClock},     {DSetup::kCountry, AdapterKind::SetupCountry},
    {DSetup::kOnline, AdapterKind::SetupOnline},   {DSetup::kAlarm, AdapterKind::SetupAlarm},
    {DSetup::kUI, AdapterKind::SetupUI},           {DSetup::kPrinter, AdapterKind::SetupPrinter},
    {DSetup::kPLCPort, AdapterKind::PLCPort},      {DSetup::kNetPort, AdapterKind::NetPort},
    {DSetup::kPTNPort, AdapterKind::PTNPort},      {DSetup::kDisk, AdapterKind::SetupDisk},
    {DSetup::kDataBuffert, AdapterKind::SetupDataBuffert},
};

// A catalogue entry's text is offered only for models this program can make.
bool IsOffered(const CatalogueEntry& entry)
{
    // The terminal is made just to see whether that works and is destroyed at once.
    return CreateTerminal(entry.modelId) != nullptr;
}

// The model accepts a driver that opens for it with the selection's protocol and PLC model.
bool SupportsSelection(const Terminal& terminal, const DriverSelection& selection)
{
    // The driver is opened as a test and released again before the function returns.
    return OpenDriverForSelection(selection, int(terminal.GetModelId())) != nullptr;
}

std::string DriverText(const DriverSelection& selection)
{
    return selection.IsEmpty() ? std::string() : selection.GetProtocol() + "/" + selection.GetModel();
}

// Every block, and every object each holds, takes the project's colour scheme.
void ApplySchemeToTree(DBase& object)
{
    // The object itself comes first, then its children, down through each nested container.
    object.ApplyColorScheme();
    if (auto* container = dynamic_cast<DContainer*>(&object))
        for (const auto& child : container->Children())
            ApplySchemeToTree(*child);
}

// The document that holds project; null when none does.
COstWinDoc* DocumentOf(const DProject* project)
{
    COstWinApp* app = AfxGetApp();
    if (!app || !app->GetDocTemplate() || !project)
        return nullptr;
    // Projects are compared by address, so a project that no document holds, such as one just
    // made, gives null.
    for (const auto& document : app->GetDocTemplate()->GetDocuments())
        if (document->GetProject() == project)
            return document.get();
    return nullptr;
}

// Closes the views of document that show objects the model has no adapter for; the block list is
// opened first when such a view is the document's last.
void CloseUnsupportedViews(COstWinDoc& document, Terminal& model)
{
    // A copy of the list, because closing a frame below takes its view out of the document while
    // the loop runs.
    const std::vector<CView*> views = document.GetViews();
    for (CView* view : views) {
        auto* frame = dynamic_cast<COstMdiChildWnd*>(GetParentFrame(*view));
        if (!frame)
            continue;
        bool unsupported = false;
        for (const ViewObjectRow& row : kViewObjects)
            unsupported = unsupported || (row.viewKind == frame->GetViewKind() && !model.GetObjectHandler(row.type));
        if (!unsupported)
            continue;
        // Asked anew for each view, since earlier rounds may have closed some. Opening the block
        // list first means the document isn't left without a view.
        if (document.GetViews().size() == 1)
            OpenOrActivateView(kViewBlockList);
        frame->CloseWithoutAsking();
    }
}

// Whether applying the model to project would remove or change anything: the query pass runs with
// the model installed for its duration, and the project is left exactly as it was.
bool WouldPurge(DProject& project, std::unique_ptr<Terminal> model)
{
    // The project hands back its own model, which stays in previous until Restore returns it.
    std::unique_ptr<Terminal> previous = project.SetTerminal(std::move(model), false);
    struct Restore
    {
        DProject& project;
        std::unique_ptr<Terminal>& previous;
        // Runs on a normal return as well as when the query throws, so the trial model doesn't
        // stay in the project.
        ~Restore() { project.SetTerminal(std::move(previous), true); }
    } restore{project, previous};
    // Declared after restore and therefore released before it: the guard lets go of the previous
    // model while that model is still in place here.
    ScopedPreviousTerminal previousModel(previous.get());
    return project.PurgeUnsupported(false);
}

} // namespace

CDiaProjSet::CDiaProjSet(QWidget* parent) : CDiaProjSet(false, parent)
{
}

CDiaProjSet::CDiaProjSet(bool newProject, QWidget* parent)
    : CDiaGeneral(parent), m_newProject(newProject), m_project(GetProject())
{
    if (m_newProject) {
        // Remembered before NewProject, so DeleteCreatedProject can make it the current project
        // again.
        m_previousProject = GetProject();
        if (DMain* main = GetMain(); main && main->NewProject()) {
            m_createdProject = main->GetCurrentProject();
            m_project = m_createdProject;
        }
    }
    Build();
}

CDiaProjSet::~CDiaProjSet()
{
    // Covers Cancel and a failed OK alike. Once m_applied is set the created project is kept.
    if (m_newProject && !m_applied)
        DeleteCreatedProject();
}

CDiaProjSet::Runner CDiaProjSet::SetRunner(Runner runner)
{
    // Returns the runner installed before, so a caller can put it back afterwards.
    return std::exchange(InstalledRunner(), std::move(runner));
}

int CDiaProjSet::DoModal()
{
    if (InstalledRunner())
        return InstalledRunner()(*this);
    return RunSetupDialog(*this);
}

void CDiaProjSet::Build()
{
    setWindowTitle(QStringLiteral("Project Settings"));
    DialogBuilder b(*this);
    b.Group("&Terminal", kTerminalGroup);
    m_modelText = b.Label({}, kModelText);
    connect(ChangeButton(b, kChangeTerminal), &QPushButton::clicked, this, [this] { OnChangeTerminal(); });
    b.EndGroup();
    b.Label("Controller systems");
    b.Group("Controller &1", kController1Group);
    m_driver1Text = b.Label({}, kDriver1Text);
    connect(ChangeButton(b, kChangeController1), &QPushButton::clicked, this, [this] { OnChangeController1(); });
    b.EndGroup();
    m_controller2Group = b.Group("Controller &2", kController2Group);
    m_driver2Text = b.Label({}, kDriver2Text);
    m_changeController2 = ChangeButton(b, kChangeController2);
    connect(m_changeController2, &QPushButton::clicked, this, [this] { OnChangeController2(); });
    b.EndGroup();
    m_schemeGroup = b.Group("&Color scheme", kSchemeGroup);
    m_schemeText = b.Label({}, kSchemeText);
    m_changeScheme = ChangeButton(b, kChangeScheme);
    connect(m_changeScheme, &QPushButton::clicked, this, [this] { OnChangeColorScheme(); });
    b.EndGroup();
    // The lists behind the statics stay hidden: the choice dialogs read and fill them.
    m_modelList = b.Combo(kModelList);
    m_schemeList = b.Combo(kSchemeList);
    m_driver1Edit = b.Edit(kDriver1Edit);
    // Though hidden, these widgets hold live data: the model list goes to the terminal dialog, and
    // SelectScheme reads the scheme name from the scheme list.
    for (QWidget* hidden : {static_cast<QWidget*>(m_modelList), static_cast<QWidget*>(m_schemeList),
                            static_cast<QWidget*>(m_driver1Edit)})
        hidden->hide();
    b.OkCancel();
}

void CDiaProjSet::OnPostInit()
{
    // Controller 2's button is drawn in the colours of the design; it replaces the plain one.
    if (CColorButton* button = CColorButton::Attach(kChangeController2, *this, QColor(0, 0, 0x80), Qt::white,
                                                    Qt::white, QColor(0x80, 0x80, 0x80), 2)) {
        m_changeController2 = button;
        connect(button, &QPushButton::clicked, this, [this] { OnChangeController2(); });
    }
    // Without a project (no model could be made) the catalogue's first model and its driver.
    if (m_project) {
        // Both calls fill the same model id; they differ in the controller whose driver they
        // return.
        m_project->GetModelAndDriverInfo(m_modelId, m_slot1, 1);
        m_project->GetModelAndDriverInfo(m_modelId, m_slot2, 2);
    } else if (std::optional<CatalogueEntry> first = GetTerminalCatalogueEntry(0)) {
        m_modelId = first->modelId;
        if (std::unique_ptr<Terminal> model = CreateTerminal(m_modelId)) {
            const DriverSelectionTexts driver = model->GetDefaultDriver();
            m_slot1 = DriverSelection(driver.driverId, driver.protocol, driver.model);
        }
    }
    m_modelList->clear();
    // Runs until the catalogue has no entry at that index. Entries that can't be made are skipped,
    // so catalogue and list positions may differ, and the row just added is found as count() - 1.
    for (int i = 0; std::optional<CatalogueEntry> entry = GetTerminalCatalogueEntry(i); ++i)
        if (IsOffered(*entry)) {
            m_modelList->addItem(ToQt(entry->text));
            if (entry->modelId == m_modelId) {
                m_modelList->setCurrentIndex(m_modelList->count() - 1);
                m_modelDisplayName = entry->text;
            }
        }
    m_modelName = GetTerminalModelRegistry().GetModelName(m_modelId);
    m_modelText->setText(ToQt(m_modelDisplayName));

    std::string modelText, driverText;
    if (m_project)
        m_project->GetDriverVersionText(modelText, driverText, 1);
    m_driver1Edit->setText(ToQt(driverText));
    m_driver1Text->setText(ToQt(driverText));
    // Emptied so that controller 1's text doesn't appear for controller 2 when there is no project
    // to ask.
    driverText.clear();
    if (m_project)
        m_project->GetDriverVersionText(modelText, driverText, 2);
    m_driver2Text->setText(ToQt(driverText));

    std::unique_ptr<Terminal> model = CreateTerminal(m_modelId);
    UpdateColorSchemeControls(model.get());
    // The name is looked for in three places in turn: the project, the scheme last chosen for this
    // model, and the default. Just the project's own name may be added to the list when its file
    // is missing.
    if (model && model->HasColors()) {
        std::string name = m_project ? m_project->m_colorScheme.GetText() : std::string();
        if (name.empty())
            name = LastSchemeOfModel(m_modelName);
        if (name.empty())
            name = CurrentDefaultSchemeName();
        SelectScheme(name, m_project && !m_project->m_colorScheme.GetText().empty());
    }
    // Has to follow the lines that set controller 2's text, because it empties that text and the
    // slot when the model or driver 1 allows no second controller.
    if (model)
        UpdateController2Controls(*model);
}

// A null terminal is treated like a model without colours: the controls are disabled and the list
// and chosen name emptied.
void CDiaProjSet::UpdateColorSchemeControls(const Terminal* terminal)
{
    const bool schemes = terminal && terminal->HasColors();
    if (schemes)
        ListColorSchemeFiles(*m_schemeList, *terminal);
    else
        m_schemeList->clear();
    m_schemeList->setEnabled(schemes);
    m_schemeGroup->setEnabled(schemes);
    m_changeScheme->setEnabled(schemes && HasColorSchemeDialog());
    if (!schemes) {
        m_schemeName.clear();
        m_schemeText->clear();
    }
}

void CDiaProjSet::SelectScheme(const std::string& name, bool keepUnlisted)
{
    // The project's own scheme stays listed when its file is missing, so OK keeps it.
    if (keepUnlisted && !name.empty() && m_schemeList->findText(ToQt(name), Qt::MatchExactly) < 0)
        m_schemeList->addItem(ToQt(name));
    const int index = m_schemeList->findText(ToQt(name), Qt::MatchExactly);
    // A name that is not listed falls back to the first entry. The scheme name is then read back
    // from the list, so it holds what is really selected, or nothing when the list is empty.
    m_schemeList->setCurrentIndex(index >= 0 ? index : 0);
    m_schemeName = FromQt(m_schemeList->currentText());
    m_schemeText->setText(m_schemeList->currentText());
}

void CDiaProjSet::UpdateController2Controls(const Terminal& terminal)
{
    // Two things must agree: the model supports a second controller, and the driver in slot 1
    // opens for the model and answers exactly 1 for "DRIVER 1". If either is missing, it stays
    // false.
    bool available = false;
    if (terminal.SupportsSecondController())
        if (std::unique_ptr<DriverDll> driver = OpenDriverForSelection(m_slot1, int(terminal.GetModelId())))
            available = driver->GetDriverSupportsTerminal("DRIVER 1") == 1;
    m_controller2Group->setEnabled(available);
    m_changeController2->setEnabled(available);
    if (!available) {
        m_driver2Text->clear();
        // The slot is emptied along with the text; otherwise OK would still pass on a second
        // driver that the dialog no longer shows.
        m_slot2 = DriverSelection();
    }
}

void CDiaProjSet::OnChangeTerminal()
{
    CDialogSelectTerminal dialog;
    dialog.SetTerminalList(*m_modelList, m_modelDisplayName);
    if (RunSetupDialog(dialog))
        ApplyTerminalSelection(dialog.GetTerminalName());
}

void CDiaProjSet::ApplyTerminalSelection(const std::string& displayName)
{
    const std::optional<CatalogueEntry> entry = FindCatalogueEntryByText(displayName);
    std::unique_ptr<Terminal> model = entry ? CreateTerminal(entry->modelId) : nullptr;
    // An unknown name or a model that can't be made leaves every field as it was.
    if (!model)
        return;
    m_modelDisplayName = displayName;
    m_modelText->setText(ToQt(displayName));
    m_modelList->setCurrentIndex(m_modelList->findText(ToQt(displayName), Qt::MatchExactly));
    m_modelId = entry->modelId;
    m_modelName = GetTerminalModelRegistry().GetModelName(m_modelId);
    // The scheme list must be rebuilt for the new model before SelectScheme looks a name up in it.
    UpdateColorSchemeControls(model.get());
    m_schemeList->setCurrentIndex(-1);
    if (model->HasColors()) {
        // The project's own scheme is not consulted here, since it was chosen for the model the
        // project has now.
        std::string name = LastSchemeOfModel(m_modelName);
        if (name.empty())
            name = CurrentDefaultSchemeName();
        SelectScheme(name);
    }
    // May empty controller 2. Controller 1's driver is kept even if the new model doesn't take it;
    // Validate checks that on OK.
    UpdateController2Controls(*model);
}

bool CDiaProjSet::ChooseController(int controller)
{
    std::unique_ptr<Terminal> model = CreateTerminal(m_modelId);
    if (!model)
        return false;
    // The dialog gets both slots, whichever controller is being changed.
    CDiaSelectPLC dialog(*model, m_slot1, m_slot2, controller);
    if (!RunSetupDialog(dialog))
        return false;
    SetSelection(controller, dialog.GetSelection());
    return true;
}

void CDiaProjSet::SetSelection(int controller, const DriverSelection& selection)
{
    const QString text = ToQt(DriverText(selection));
    // Any number other than 1 means controller 2.
    if (controller != 1) {
        m_slot2 = selection;
        m_driver2Text->setText(text);
        return;
    }
    m_slot1 = selection;
    m_driver1Text->setText(text);
    m_driver1Edit->setText(text);
    // Whether controller 2 may be used depends on driver 1, so a new driver 1 can enable it or
    // empty its slot.
    if (std::unique_ptr<Terminal> model = CreateTerminal(m_modelId))
        UpdateController2Controls(*model);
}

void CDiaProjSet::OnChangeController1()
{
    ChooseController(1);
}

void CDiaProjSet::OnChangeController2()
{
    ChooseController(2);
}

void CDiaProjSet::OnChangeColorScheme()
{
    std::unique_ptr<Terminal> model = CreateTerminal(m_modelId);
    if (!m_project || !model || !HasColorSchemeDialog())
        return;
    const Terminal* current = m_project->GetTerminal();
    // True when the project has no model, its model has no colours, or its family differs from the
    // selected one. The dialog may show a model that the project doesn't have yet.
    const bool disableApply = !current || !current->HasColors() || current->GetFamilyName() != model->GetFamilyName();
    // The scheme dialog works on this copy, so leaving it without a choice keeps m_schemeName.
    std::string name = m_schemeName;
    bool chosen = false;
    {
        // The scheme dialog works on the selected model; the project gets its own back afterwards,
        // also when the dialog throws.
        Terminal* shown = model.get();
        // The project takes ownership of the model here and model becomes null. The plain pointer
        // taken before stays valid until Restore swaps the models back at the end of this block.
        std::unique_ptr<Terminal> previous = m_project->SetTerminal(std::move(model), false);
        struct Restore
        {
            DProject& project;
            std::unique_ptr<Terminal>& previous;
            ~Restore() { project.SetTerminal(std::move(previous), true); }
        } restore{*m_project, previous};
        ScopedCurrentProject current(m_project);
        chosen = RunColorSchemeDialog(*shown, name, disableApply);
    }
    if (!chosen)
        return;
    m_schemeName = name;
    // The files are listed again, as the dialog may have added some. A second model is needed
    // because the first went to the project and was destroyed on the way back.
    if (std::unique_ptr<Terminal> listed = CreateTerminal(m_modelId))
        ListColorSchemeFiles(*m_schemeList, *listed);
    SelectScheme(m_schemeName);
}

void CDiaProjSet::DeleteCreatedProject()
{
    // Cleared before anything else, so a second call, for instance from the destructor after
    // Validate, finds nothing to delete.
    DProject* created = std::exchange(m_createdProject, nullptr);
    DMain* main = GetMain();
    if (!created || !main)
        return;
    if (DContainer::Position position = main->Find(created)) {
        // The created project is the current one while it is being deleted; the previous one
        // becomes current right after.
        SetProject(created);
        main->DeleteAt(position);
    }
    SetProject(m_previousProject);
    // Without this m_project would point to the deleted project.
    if (m_project == created)
        m_project = nullptr;
}

bool CDiaProjSet::Validate()
{
    // Reset on each OK, so an attempt that fails leaves the dialog marked as not applied.
    m_applied = false;
    std::unique_ptr<Terminal> model = CreateTerminal(m_modelId);
    if (!model)
        return false;
    // Refused before anything is made or changed.
    if (!SupportsSelection(*model, m_slot1) ||
        (model->SupportsSecondController() && !m_slot2.IsEmpty() && !SupportsSelection(*model, m_slot2))) {
        // A second driver is tested just when the model supports one and the slot is filled; an
        // empty slot 2 is accepted.
        SetPendingMessage(LoadResString(kStringControllerNotSupported));
        return false;
    }
    if (m_newProject) {
        // One new project only: the one the dialog made before goes first.
        DeleteCreatedProject();
        DMain* main = GetMain();
        // The project made by the constructor supplied the starting values; this one is made for
        // the model and driver chosen since. If that fails, the previous project becomes current
        // again and the dialog has no created project.
        if (!main || !main->NewProjectFor(m_modelId, m_slot1)) {
            SetProject(m_previousProject);
            return false;
        }
        m_createdProject = main->GetCurrentProject();
        m_project = m_createdProject;
    }
    if (!m_project)
        return false;
    ScopedCurrentProject current(m_project);
    try {
        // True also comes back when the user declines the question about deleted objects. The
        // dialog then counts as valid, and m_applied, still false, tells that nothing was changed.
        return ApplyChange();
    } catch (const UserCancel&) {
        return false;  // no driver at all: the project said so and stays as it was
    }
}

bool CDiaProjSet::ApplyChange()
{
    DProject& project = *m_project;
    // The old model and drivers are read before anything is altered, since the later steps depend
    // on which of the three differ.
    std::uint32_t oldModel = 0;
    DriverSelection old1, old2;
    project.GetModelAndDriverInfo(oldModel, old1, 1);
    project.GetModelAndDriverInfo(oldModel, old2, 2);
    const bool modelChanged = oldModel != m_modelId;
    const bool changed1 = old1 != m_slot1;
    const bool changed2 = old2 != m_slot2;
    // Null for a new project, which no document holds yet at this point.
    COstWinDoc* document = m_newProject ? nullptr : DocumentOf(&project);

    // The question comes before anything changes: Cancel leaves the project as it was.
    if (modelChanged && !m_newProject && WouldPurge(project, CreateTerminal(m_modelId)) &&
        ShowMessage(LoadResString(kStringObjectsDeleted), LoadResString(kStringTerminalChange),
                    MessageIcon::Exclamation, MessageButtons::OkCancel, MessageResult::Ok) != MessageResult::Ok)
        return true;

    WaitCursor wait;
    // The previous model and controller 1's previous driver stay at hand while objects adapt.
    std::unique_ptr<Terminal> previousModel = CreateTerminal(oldModel);
    std::unique_ptr<DriverDll> previousDriver = OpenDriverForSelection(old1, int(oldModel));
    // Set as a pair or not at all: if either the old model or its driver can't be made, both
    // guards get null. They are declared after the objects they point to and so are released
    // first.
    ScopedPreviousTerminal previousTerminal(previousModel && previousDriver ? previousModel.get() : nullptr);
    ScopedPreviousDriver previousAddressing(previousModel && previousDriver ? previousDriver.get() : nullptr);

    // An existing project with another model goes through ChangeModel. A new project, or one
    // keeping its model, takes the shorter way through ChangeTerminal.
    if (modelChanged && !m_newProject) {
        std::unique_ptr<Terminal> closing = CreateTerminal(m_modelId);
        // Done before the change, so that views of objects the new model can't hold are gone when
        // those objects are. The model made here serves just to ask which types it handles.
        if (document && closing)
            CloseUnsupportedViews(*document, *closing);
        if (project.ChangeModel(m_modelId, m_slot1, m_slot2) != DProject::ModelChange::Changed)
            return false;
    } else if (!project.ChangeTerminal(m_modelId, m_slot1, m_slot2)) {
        return false;
    }
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    if (m_newProject) {
        ApplyFunctionKeyDefaults(project);
        // Comes before the port defaults below; in the other order it could overwrite them.
        if (setup)
            setup->Initialize();
    }
    // Runs once for each controller whose driver differs. With driver 1 unchanged and driver 2
    // new, just controller 2's port gets defaults and the settings of port 1 stay.
    for (const auto& [controller, changed] : {std::pair{1, changed1}, std::pair{2, changed2}})
        if (changed && setup)
            setup->ApplyControllerPortDefaults(controller);
    if (modelChanged && !m_newProject) {
        // The comparison below needs the old model, so without it or its driver no defaults are
        // set.
        if (previousModel && previousDriver) {
            ApplyFunctionKeyDefaults(project);
            Terminal* now = project.GetTerminal();
            if (setup && now && now->HasAdapterKind(AdapterKind::Setup))
                for (const SetupDefaultRow& row : kSetupDefaults)
                    if (now->HasAdapterKind(row.adapter) && !previousModel->HasAdapterKind(row.adapter))
                        if (auto* object = dynamic_cast<DSetupObject*>(&setup->GetSubObject(row.ordinal)))
                            object->Initialize();
        }
        // The order of the three hints matters: views hear that the model is changing before they
        // hear that it has changed.
        UpdateActiveDocumentViews(nullptr, kHintModelChanging);
        UpdateActiveDocumentViews(nullptr, kHintProjectChanged);
        UpdateActiveDocumentViews(nullptr, kHintModelChanged);
    }
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMenuRefresh();
    // An existing project with a new driver has its I/O addresses and its ports checked again; a
    // new project skips this.
    if (!m_newProject && (changed1 || changed2)) {
        project.CheckIOAddresses();
        UpdateActiveDocumentViews(nullptr, kHintDriverChanged);
        if (setup)
            setup->GetPortSel().CheckPortConflict();
    }
    if (Terminal* now = project.GetTerminal())
        now->ResetLineStyle();
    project.ReadDriverConfigurations();
    // The setup defaults applied above may have named the controller's clock again.
    ApplyClockDriverSupport(project);

    bool schemeChanged = false;
    const Terminal* now = project.GetTerminal();
    if (!now || !now->HasColors()) {
        // Compared before the name is cleared below. A project that had no scheme stays unchanged
        // in this respect.
        schemeChanged = !project.m_colorScheme.GetText().empty();
        // Loading keeps an unloaded name (a file keeps what it holds); a model change drops it.
        project.LoadColorScheme(std::string());
        project.m_colorScheme.SetText(std::string());
    } else {
        if (!m_modelName.empty())
            KeepLastSchemeOfModel(m_modelName, m_schemeName);
        // The change is judged by the project's own name before and after loading, not by the name
        // asked for.
        const std::string schemeBefore = project.m_colorScheme.GetText();
        project.LoadColorScheme(m_schemeName);
        schemeChanged = project.m_colorScheme.GetText() != schemeBefore;
        ShowColorSchemeProblems(project.GetColorSchemeProblems());
        if (m_newProject) {
            if (auto* groups = project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups)) {
                // The default group and the blocks were made before the scheme was loaded. The
                // group is made anew and the block tree walked, so both follow the scheme.
                groups->RemoveDefaultGroup();
                groups->CreateDefaultGroup();
            }
            if (DBase* blocks = project.GetPart(DProject::kBlockList))
                ApplySchemeToTree(*blocks);
        }
    }
    project.RecalcSize();
    // OK with nothing changed leaves the project as it was, unmarked.
    if (!m_newProject && (modelChanged || changed1 || changed2 || schemeChanged))
        project.SetModified(true);
    // Set as the last step: each earlier return and an exception leave it false, which StoreData,
    // the destructor and RunNewProjectSettings rely on.
    m_applied = true;
    return true;
}

void CDiaProjSet::StoreData()
{
    // A declined change leaves the user's defaults as they were.
    if (!m_applied)
        return;
    if (!m_modelName.empty())
        Profile::WriteString("General", "Terminal", m_modelName);
    // Controller 1's driver becomes the user's default; controller 2's is not saved.
    m_slot1.SaveAsDefault();
}

bool RunNewProjectSettings()
{
    CDiaProjSet dialog(true);
    // Both tests are needed: 1 says the dialog was accepted, IsApplied that the project took the
    // settings. When it was not applied, the dialog's destructor removes the created project on
    // return.
    return dialog.DoModal() == 1 && dialog.IsApplied();
}

void RegisterProjectSettingsDialog()
{
    // Each request gets a fresh dialog in the mode for an existing project; new projects go
    // through RunNewProjectSettings.
    RegisterSetupDialog(SetupDialog::ProjectSettings,
                        [](const SetupDialogArguments&) { return std::make_unique<CDiaProjSet>(); });
}
