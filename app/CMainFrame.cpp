#include "app/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/CChooseLanguage.h"
#include "app/CDiaDriverDownloadWEB.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "app/MdiClientBanner.h"
#include "app/MenuTable.h"
#include "app/PrintJob.h"
#include "app/ProgramApplication.h"
#include "app/ProjectReadingCommands.h"
#include "app/ToolBarRows.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverDll.h"
#include "model/CLangTool.h"
#include "model/DSetup.h"
#include "model/DSetupCountry.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/COemCharComboBox.h"
#include "uikit/COstFileDialog.h"
#include "uikit/COstToolBar.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIcon.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameworkTexts.h"
#include "uikit/LanguageBarImages.h"
#include "uikit/LanguageMenus.h"
#include "uikit/PaletteControlTarget.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/QtText.h"
#include "uikit/ScreenFit.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CSearchView.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <cstdio>
#include <span>

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kBarState = "BarState4";
// Marks the entries of the Window menu's list of open windows.
constexpr const char* kWindowListEntry = "windowListEntry";

// The "General" flags in the order they are read at creation.
struct FlagSetting
{
    const char* key;
    int GeneralSettings::*member;
    int defaultValue;
};

constexpr FlagSetting kReadFlags[] = {
    {"DisableSizeWarnings", &GeneralSettings::m_disableSizeWarnings, 0},
    {"ShowGraphicBlockPalette", &GeneralSettings::m_showGraphicBlockPalette, 1},
    {"ShowTextBlockPalette", &GeneralSettings::m_showTextBlockPalette, 1},
    {"ShowAlignPalette", &GeneralSettings::m_showAlignPalette, 1},
    {"ShowDiagramPalette", &GeneralSettings::m_showDiagramPalette, 1},
    {"MDIMaximized", &GeneralSettings::m_mdiMaximized, 0},
    {"ShowBackgroundBlock", &GeneralSettings::m_showBackgroundBlock, 1},
    {"ShowTerminalAround", &GeneralSettings::m_showTerminalAround, 1},
    {"ReUseIndex", &GeneralSettings::m_reUseIndex, 1},
    {"ShowToolTips", &GeneralSettings::m_showToolTips, 1},
    {"ShowSymbolEditorPalette", &GeneralSettings::m_showSymbolEditorPalette, 1},
    {"BlockListAsDefault", &GeneralSettings::m_blockListAsDefault, 0},
    {"UseOemFont", &GeneralSettings::m_useOemFont, 0},
};

// The flags written at close, in order.
constexpr std::pair<const char*, int GeneralSettings::*> kWrittenFlags[] = {
    {"ShowGraphicBlockPalette", &GeneralSettings::m_showGraphicBlockPalette},
    {"ShowTextBlockPalette", &GeneralSettings::m_showTextBlockPalette},
    {"ShowAlignPalette", &GeneralSettings::m_showAlignPalette},
    {"ShowDiagramPalette", &GeneralSettings::m_showDiagramPalette},
    {"MDIMaximized", &GeneralSettings::m_mdiMaximized},
    {"ShowBackgroundBlock", &GeneralSettings::m_showBackgroundBlock},
    {"ShowTerminalAround", &GeneralSettings::m_showTerminalAround},
    {"ReUseIndex", &GeneralSettings::m_reUseIndex},
    {"BlockListAsDefault", &GeneralSettings::m_blockListAsDefault},
    {"ShowToolTips", &GeneralSettings::m_showToolTips},
    {"UseOemFont", &GeneralSettings::m_useOemFont},
    {"ShowSymbolEditorPalette", &GeneralSettings::m_showSymbolEditorPalette},
};

constexpr int kStandardButtons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                    ID_EDIT_PASTE, 30255, ID_EDIT_UNDO, 0, ID_FILE_PRINT, ID_APP_ABOUT,
                                    ID_CONTEXT_HELP, 0, 30064, 30051, ID_VIEW_BLOCK_LIST, 30019, 30017};
// The Controller bar: the peripherals, the ports and the controller driver's configuration.
constexpr int kControllerButtons[] = {30161, 0, 30006, 30007, 30009, 0, 30158, 30159, 30160, 0, 30156};
constexpr int kLanguageButtons[] = {30211, 30196, 30284, 30212, 30249, 30251, 30254, 0};
constexpr int kGraphicButtons[] = {
    30027, 30028, 30029, 30052, 30030, 30033, 30032, 30066, 30034, 30035, 30031, 30065, 30036, 30037, 30038,
    30057, 30039, 30040, 30070, 30041, 30047, 30043, 30042, 30044, 30071, 30075, 30048, 30049, 30045, 30046,
    30084, 30085, 30109, 30148, 30185, ID_NOT_USED, 30061, 30062, 30100, 30101, 30074, 30124, ID_NOT_USED,
    ID_NOT_USED, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kRectWizardButtons[] = {30082, 30076, 30083, 30077};
constexpr int kBlockButtons[] = {30113, 30108, 30112, 30114, 30115, 30116,
                                 30118, 30119, 30153, 30061, 30062, ID_NOT_USED};
constexpr int kTextButtons[] = {30067, 30024, 30021, 30022, 30026, 30023, 30025, 30111, ID_NOT_USED, ID_NOT_USED,
                                30061, 30062, 0, 0, 0, 0, 0, 0};
constexpr int kSymbolButtons[] = {30131, 30144, 30183, 30132, 30133, 30134, 30135, 30142, 30143, 30145,
                                  ID_NOT_USED, 30146, 30136, 30137, 30138, 30140, 30139, 30141, 30130, 30061,
                                  30062, 0, 0, 0, 0, 0, 0, 0, 0};

enum class ControlKind { Combo, ColorButton, PushButton, OemCharBox };

// A control on a palette place: kind, command or control id, caption string, and the view kind
// that takes its choice (kViewNone: a command button routed as a menu command).
struct PaletteControl
{
    int bar;
    int position;
    ControlKind kind;
    int commandId;
    unsigned captionId;
    int viewKind;
};

constexpr PaletteControl kPaletteControls[] = {
    {kBarGraphic, 44, ControlKind::Combo, 20012, 0, kViewGraphicBlock},
    {kBarGraphic, 46, ControlKind::Combo, 20013, 0, kViewGraphicBlock},
    {kBarGraphic, 48, ControlKind::Combo, 20014, 0, kViewGraphicBlock},
    {kBarGraphic, 50, ControlKind::ColorButton, 20020, 14400, kViewGraphicBlock},
    {kBarGraphic, 52, ControlKind::ColorButton, 20021, 634, kViewGraphicBlock},
    {kBarGraphic, 54, ControlKind::ColorButton, 20022, 635, kViewGraphicBlock},
    {kBarGraphic, 56, ControlKind::PushButton, 30150, 637, kViewNone},
    {kBarText, 12, ControlKind::OemCharBox, 20018, 0, kViewTextBlock},
    {kBarText, 14, ControlKind::ColorButton, 20023, 634, kViewTextBlock},
    {kBarText, 16, ControlKind::ColorButton, 20024, 635, kViewTextBlock},
    {kBarSymbol, 21, ControlKind::Combo, 20032, 0, kViewSymbolEditor},
    {kBarSymbol, 23, ControlKind::ColorButton, 20033, 634, kViewSymbolEditor},
    {kBarSymbol, 25, ControlKind::ColorButton, 20034, 635, kViewSymbolEditor},
    {kBarSymbol, 27, ControlKind::PushButton, 20035, 636, kViewSymbolEditor},
};

const PaletteControl* FindPaletteControl(int controlId)
{
    for (const PaletteControl& control : kPaletteControls)
        if (control.commandId == controlId)
            return &control;
    return nullptr;
}

// The bars with their titles, retitled after the menu language changed.
constexpr std::pair<int, unsigned> kBarTitles[] = {
    {kBarStandard, 21328}, {kBarController, 652}, {kBarLanguage, 14981}, {kBarGraphic, 898},
    {kBarRectWizard, 897}, {kBarAlign, 896},      {kBarBlock, 900},      {kBarText, 899},
    {kBarSymbol, 901},
};

struct PaletteSpec
{
    int bar;
    unsigned titleId;
    std::span<const int> buttons;
    int columns;        // 0: the default
    bool fixedSize;     // a fixed palette does not dock
};

// The floating palettes.
const PaletteSpec kPaletteSpecs[] = {
    {kBarGraphic, 898, kGraphicButtons, 4, true},
    {kBarRectWizard, 897, kRectWizardButtons, 0, false},
    {kBarAlign, 896, {}, 0, false},
    {kBarBlock, 900, kBlockButtons, 3, false},
    {kBarText, 899, kTextButtons, 3, true},
    {kBarSymbol, 901, kSymbolButtons, 3, true},
};

const PaletteSpec* FindPaletteSpec(int barId)
{
    for (const PaletteSpec& spec : kPaletteSpecs)
        if (spec.bar == barId)
            return &spec;
    return nullptr;
}

constexpr int kIdPatternBox = 20012;
constexpr int kIdLineWidthBox = 20013;
constexpr int kIdSymbolLineWidthBox = 20032;

constexpr int kStatusPanes[] = {ID_PANE_TERMINAL, ID_PANE_DRIVER, ID_PANE_PROJECT_SIZE, ID_INDICATOR_OVR};

constexpr unsigned kStringAbout = 623;
constexpr unsigned kStringSize = 15502;
constexpr unsigned kStringSystemLanguage = 942;
constexpr unsigned kStringFontSize = 14504;
constexpr unsigned kStringCharacterSet = 14982;
constexpr unsigned kStringCloseProjects = 621;
constexpr unsigned kStringChooseUnicodeFont = 915;
constexpr unsigned kStringWhyUnicodeFont = 916;
constexpr const char* kUnicodeFontKey = "UnicodeFontFaceName";
constexpr int kUnicodeFontPoints = 16;
// The place of "&Country settings..." in the Setup menu.
constexpr int kCountrySettingsPosition = 2;

QString StringText(unsigned id)
{
    return ToQt(LoadResString(id));
}

// The menu text of a command with its accelerator: the active table's when it has one.
QString MenuText(int id)
{
    const std::string translated = LoadResString(kMenuTextBase + unsigned(id));
    const char* text = translated.empty() ? CommandMenuText(id) : translated.c_str();
    return ToQt(text ? text : "");
}

// Removes the action of a command from a menu and its sub-menus; true when found.
bool RemoveCommand(QMenu* menu, int id, bool withSeparatorBelow = false)
{
    if (!menu)
        return false;
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->menu() && RemoveCommand(action->menu(), id, withSeparatorBelow))
            return true;
        if (action->property("commandId").toInt() == id && !action->isSeparator()) {
            menu->removeAction(action);
            if (withSeparatorBelow && i + 1 < actions.size() && actions[i + 1]->isSeparator())
                menu->removeAction(actions[i + 1]);
            return true;
        }
    }
    return false;
}

void ForEachCommandAction(QMenu* menu, const std::function<void(QAction*)>& visit)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            ForEachCommandAction(action->menu(), visit);
        else if (!action->isSeparator())
            visit(action);
    }
}

// The display name of the project's terminal model and the name and version of the driver of its
// default controller.
void DriverVersionTexts(DProject& project, std::string& terminalText, std::string& driverText)
{
    if (Terminal* terminal = project.GetTerminal())
        terminalText = terminal->GetDisplayName();
    DriverDll* driver = project.GetControllerDriver(project.GetDefaultController());
    std::string name;
    std::uint32_t version = 0;
    std::uint32_t code = 0;
    if (driver && driver->GetDriverInfo(name, version, code))
        driverText = name + " " + FormatDriverVersion(version);
}

} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    ReadSettings();
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    // Closing the active window activates the one used before it, as MDI programs do.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);
    new MdiClientBanner(*m_mdiArea, MdiClientBanner::BannerText(GetVersionText(), COstWinApp::IsInternalBuild()));
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    // A shortcut acts on the window active now, not on the state of the last idle update.
    QCoreApplication::instance()->installEventFilter(this);

    CreateStatusBar();
    CreateToolBars();
    BuildMenus();
    ShowFrameMenu();
    setWindowTitle(ToQt(GetProgramVersion().fileDescription));
    setWindowIcon(NamedIcon("program"));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::ReadSettings()
{
    for (const FlagSetting& flag : kReadFlags)
        this->*flag.member = Profile::GetInt(kGeneral, flag.key, flag.defaultValue);
}

void CMainFrame::WriteSettings() const
{
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d", desktop.right() + 1, desktop.bottom() + 1);
    Profile::WriteString(kGeneral, "ScreenSize", text);
    const QRect normal = normalGeometry();
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", normal.left(), normal.top(), normal.left() + normal.width(),
                  normal.top() + normal.height());
    Profile::WriteString(kGeneral, "AppWindow", text);
    Profile::WriteInt(kGeneral, "Maximized", isMaximized() ? 1 : 0);
    const std::pair<const char*, QWidget*> bars[] = {{"ShowToolBar", GetToolBar(kBarStandard)},
                                                     {"ShowToolBarController", GetToolBar(kBarController)},
                                                     {"ShowToolBarLanguage", GetToolBar(kBarLanguage)},
                                                     {"ShowStatusBar", m_statusBar}};
    for (auto [key, bar] : bars)
        Profile::WriteInt(kGeneral, key, bar && !bar->isHidden() ? 1 : 0);
    for (auto [key, member] : kWrittenFlags)
        Profile::WriteInt(kGeneral, key, this->*member);
    Profile::WriteString(kBarState, "State", saveState().toBase64().toStdString());
}

void CMainFrame::CreateStatusBar()
{
    m_statusBar = new CIconStatusBar(this);
    for (int pane : kStatusPanes)
        m_statusBar->AddTextPane(pane);
    m_statusBar->AddIconPane(ID_PANE_TAG_SERVER);
    m_statusBar->SetPaneEnabled(ID_PANE_TAG_SERVER, false);
    setStatusBar(m_statusBar);
}

void CMainFrame::CreateToolBars()
{
    const auto actionOf = [this](int id) { return Action(id); };
    const struct { int bar; unsigned titleId; std::span<const int> buttons; } bars[] = {
        {kBarStandard, 21328, kStandardButtons},
        {kBarController, 652, kControllerButtons},
        {kBarLanguage, 14981, kLanguageButtons},
    };
    for (const auto& spec : bars) {
        auto* bar = new COstToolBar(StringText(spec.titleId), spec.bar, this);
        bar->SetButtons(spec.buttons, actionOf);
        addToolBar(Qt::TopToolBarArea, bar);
        m_toolBars[spec.bar] = bar;
    }
    // The Language bar's buttons show its own pictures, in the order of its buttons.
    for (std::size_t image = 0; image < std::size(kLanguageButtons); ++image)
        if (kLanguageButtons[image])
            Action(kLanguageButtons[image])->setIcon(LanguageBarImage(int(image)));
    m_toolBars[kBarLanguage]->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_languageBox = new QComboBox(m_toolBars[kBarLanguage]);
    m_languageBox->setObjectName(QStringLiteral("Control20016"));
    m_languageBox->setMinimumWidth(6 * 24);
    m_languageBox->setEnabled(false);
    m_toolBars[kBarLanguage]->addWidget(m_languageBox);
    // The country settings have no menu item: the Language bar opens them.
    QAction* country = Action(30001);
    country->setText(QStringLiteral("Language"));
    country->setToolTip(QStringLiteral("Language"));
    country->setStatusTip(QStringLiteral("Define language and character settings"));
    m_toolBars[kBarLanguage]->addAction(country);
    connect(m_languageBox, &QComboBox::activated, this, [this] { OnLanguageSelected(); });
    new ToolBarRows(*this, {m_toolBars[kBarStandard], m_toolBars[kBarController], m_toolBars[kBarLanguage]});
}

// A palette is made when it is first asked for (shown, or a control on it wanted): most runs never
// show most of them, and a start makes none.
CPaletteBar* CMainFrame::MakePalette(int barId)
{
    const PaletteSpec* found = FindPaletteSpec(barId);
    if (!found)
        return nullptr;
    const PaletteSpec& spec = *found;
    const auto actionOf = [this](int id) { return Action(id); };
    auto* palette = new CPaletteBar(StringText(spec.titleId), spec.bar, this);
    palette->SetButtons(spec.buttons, actionOf);
    if (spec.columns > 0)
        palette->SetColumns(spec.columns);
    palette->setAllowedAreas(spec.fixedSize ? Qt::NoDockWidgetArea : Qt::AllDockWidgetAreas);
    m_palettes[spec.bar] = palette;
    for (const PaletteControl& control : kPaletteControls)
        if (control.bar == spec.bar)
            palette->PlaceControl(control.position, MakePaletteControl(control.commandId));

    // Where the user left it in an earlier run, it comes back there (the wizard hidden all the same).
    if (restoreDockWidget(palette)) {
        if (spec.bar == kBarRectWizard)
            palette->hide();
        return palette;
    }
    // Else floated at the right edge of the work area, the small ones left of the Graphic one; as it
    // shows, a palette is kept inside the work area with its frame.
    const QRect desktop = WorkArea(this);
    const int right = desktop.right();
    const int height = desktop.height();
    const QSize size = palette->sizeHint();
    if (spec.bar == kBarRectWizard || spec.bar == kBarAlign) {
        const int graphicWidth = GetPalette(kBarGraphic)->sizeHint().width();
        const int x = graphicWidth > size.width() ? right - size.width() - 5
                                                  : (right - graphicWidth - 5) - size.width() - 5;
        PlacePalette(*palette, height / 3 - size.height() / 2, x);
    } else {
        PlacePalette(*palette, height / 2 - size.height() / 2, right - size.width() - 5);
    }
    return palette;
}

QWidget* CMainFrame::MakePaletteControl(int id)
{
    const PaletteControl& control = *FindPaletteControl(id);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Combo: {
        auto* combo = new QComboBox;
        combo->setMaxVisibleItems(12);
        if (id == kIdPatternBox)
            combo->addItems({StringText(11000), StringText(11001)});
        if (id == kIdLineWidthBox || id == kIdSymbolLineWidthBox)
            for (int width = 1; width <= 10; ++width)
                combo->addItem(QString::number(width));
        // A choice in a box goes to the active editor of the box's kind.
        connect(combo, &QComboBox::activated, this, [this, id] { OnPaletteControl(id); });
        widget = combo;
        break;
    }
    case ControlKind::OemCharBox: {
        auto* box = new COemCharComboBox;
        connect(box, &QComboBox::activated, this, [this, id] { OnPaletteControl(id); });
        widget = box;
        break;
    }
    case ControlKind::ColorButton: {
        // The frame opens the colour selection itself; the button only shows the colour.
        auto* button = new CColorSelectButtonModeLess(StringText(control.captionId));
        button->m_markParentModified = false;
        connect(button, &QPushButton::clicked, this, [this, id] { OnPaletteColorButton(id); });
        widget = button;
        break;
    }
    case ControlKind::PushButton: {
        auto* button = new QToolButton;
        if (control.viewKind == kViewNone) {
            button->setDefaultAction(Action(id));
        } else {
            connect(button, &QToolButton::clicked, this, [this, id] {
                activateWindow();
                OnPaletteControl(id);
            });
        }
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setText(StringText(control.captionId));
        widget = button;
        break;
    }
    }
    widget->setObjectName(QStringLiteral("Control%1").arg(id));
    widget->setFont(m_statusBar->font());
    return widget;
}

void CMainFrame::PlacePalette(CPaletteBar& palette, int y, int x)
{
    addDockWidget(Qt::RightDockWidgetArea, &palette);
    // Hidden before it floats: a floating dock that was not hidden shows itself as a window at once.
    palette.hide();
    palette.setFloating(true);
    palette.move(x, y);
}

QAction* CMainFrame::Action(int id)
{
    auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    const QString text = MenuText(id);
    auto* action = new QAction(this);
    action->setProperty("commandId", id);
    action->setText(text.section(QLatin1Char('\t'), 0, 0));
    if (const QString accelerator = text.section(QLatin1Char('\t'), 1); !accelerator.isEmpty())
        action->setShortcut(QKeySequence(accelerator));
    action->setIcon(CommandIcon(id));
    // The bars show the pictures; the menus stay plain.
    action->setIconVisibleInMenu(false);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions[id] = action;
    return action;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (auto& [id, action] : m_actions)
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
                UpdateCommandUI(action);
    }
    return QMainWindow::eventFilter(watched, event);
}

COstMdiChildWnd* CMainFrame::GetActiveChildFrame() const
{
    return dynamic_cast<COstMdiChildWnd*>(m_mdiArea->currentSubWindow());
}

bool CMainFrame::RouteCommand(int id)
{
    try {
        if (ReadsWholeProject(id))
            CommitTypingInEveryProject();
        if (CView* view = GetActiveView(); view && view->OnCommand(id))
            return true;
        if (COstWinDoc* document = GetActiveDocument(); document && document->OnCommand(id))
            return true;
        if (Commands().Execute(*this, id))
            return true;
        COstWinApp* app = AfxGetApp();
        return app && app->OnCommand(id);
    } catch (...) {
        ReportInternalError(CommandName(id), std::current_exception());
    }
    return true;
}

std::u16string CMainFrame::CommandName(int id) const
{
    const auto found = m_actions.find(id);
    if (found == m_actions.end())
        return AnsiToUtf16(std::to_string(id));
    // The menu text without its mnemonic marks and its shortcut.
    QString text = found->second->text().section(QLatin1Char('\t'), 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&')).toStdU16String();
}

void CMainFrame::PostCommand(int id)
{
    QTimer::singleShot(0, this, [this, id] {
        if (IsCommandEnabled(id))
            RouteCommand(id);
    });
}

bool CMainFrame::IsCommandEnabled(int id)
{
    CCmdUI ui(id);
    return UpdateCommand(ui) && ui.IsEnabled();
}

bool CMainFrame::UpdateCommand(CCmdUI& ui)
{
    CView* view = GetActiveView();
    COstWinDoc* document = GetActiveDocument();
    COstWinApp* app = AfxGetApp();
    return (view && view->OnUpdateCommand(ui)) || (document && document->OnUpdateCommand(ui)) ||
           Commands().Update(*this, ui) || (app && app->OnUpdateCommand(ui));
}

void CMainFrame::UpdateCommandUI(QAction* action)
{
    const int id = action->property("commandId").toInt();
    CCmdUI ui(id);
    if (!UpdateCommand(ui))
        ui.Enable(false);
    action->setEnabled(ui.IsEnabled());
    if (ui.Checked()) {
        action->setCheckable(true);
        action->setChecked(*ui.Checked());
    }
    if (ui.Text())
        action->setText(QString::fromStdU16String(*ui.Text()));
    if (ui.Visible())
        action->setVisible(*ui.Visible());
}

void CMainFrame::UpdateCommandUI()
{
    RefreshLanguageMenu();
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* child = dynamic_cast<COstMdiChildWnd*>(window); child && child->GetView())
            child->GetView()->OnIdleUpdate();
    for (auto& [id, action] : m_actions)
        UpdateCommandUI(action);
    // A popup inside a document menu asks the update of its first item whether it is offered.
    CView* view = GetActiveView();
    COstWinDoc* document = GetActiveDocument();
    for (QMenu* popup : m_documentPopups)
        for (QAction* entry : popup->actions())
            if (QMenu* sub = entry->menu(); sub && !sub->actions().isEmpty()) {
                CCmdUI ui(sub->actions().front()->property("commandId").toInt(), true);
                const bool answered = ui.GetId() > 0 && ((view && view->OnUpdateCommand(ui)) ||
                                                         (document && document->OnUpdateCommand(ui)));
                if (answered && ui.PopupEnabled())
                    entry->setEnabled(*ui.PopupEnabled());
            }
    UpdatePaletteControls();
    UpdateLanguageBox();
    UpdateStatusPanes();
}

// A palette control follows the active view's update of its id; one the view does not answer for
// keeps its state.
void CMainFrame::UpdatePaletteControls()
{
    CView* view = GetActiveView();
    if (!view)
        return;
    for (const PaletteControl& control : kPaletteControls) {
        CCmdUI ui(control.commandId);
        if (view->OnUpdateCommand(ui))
            if (auto* widget = findChild<QWidget*>(QStringLiteral("Control%1").arg(control.commandId)))
                widget->setEnabled(ui.IsEnabled());
    }
}

void CMainFrame::RefreshLanguageMenu()
{
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    if (tool && tool->RefreshLanguageMenu())
        RebuildLanguageMenu();
}

QMenu* CMainFrame::GetCountrySettingsPopup()
{
    QMenu* setup = GetPopup(MenuKind::Document, kPopupSetup);
    const QList<QAction*> items = setup ? setup->actions() : QList<QAction*>();
    return items.size() > kCountrySettingsPosition ? items[kCountrySettingsPosition]->menu() : nullptr;
}

void CMainFrame::RebuildLanguageMenu()
{
    QMenu* country = GetCountrySettingsPopup();
    if (!country)
        return;
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    if (!tool || project->BuiltTextIndex().GetTextTableCount() >= 2) {
        country->setEnabled(false);
        return;
    }
    country->setEnabled(true);
    country->clear();
    for (QMenu* popup : std::exchange(m_countryPopups, {}))
        delete popup;

    LanguageMenu charSets;
    LanguageMenu systemLanguages;
    tool->FillCharSetMenu(nullptr, charSets);
    const bool unicodeLanguage = tool->FillSystemLanguageMenu(nullptr, systemLanguages);
    QMenu* systemPopup = AddLanguagePopup(StringText(kStringSystemLanguage), systemLanguages);
    if (unicodeLanguage) {
        LanguageMenu fonts;
        tool->FillFontMenu(fonts, nullptr);
        systemPopup->addMenu(AddLanguagePopup(StringText(kStringFontSize), fonts));
    }
    country->addMenu(AddLanguagePopup(StringText(kStringCharacterSet), charSets));
    country->addMenu(systemPopup);
    menuBar()->update();
}

QMenu* CMainFrame::AddLanguagePopup(const QString& title, const LanguageMenu& items)
{
    auto* popup = new QMenu(title, this);
    m_countryPopups.push_back(popup);
    AppendLanguageMenu(*popup, items, [this](int id) { return Action(id); });
    return popup;
}

CView* CMainFrame::OpenView(int viewKind)
{
    COstMdiChildWnd* active = GetActiveChildFrame();
    COstWinDoc* document = active ? active->GetDocument() : nullptr;
    COstWinApp* app = AfxGetApp();
    if (!document || !app || !app->GetDocTemplate()) {
        ShowMessage(FrameworkText(kAfxCommandFailure), {}, MessageIcon::Exclamation);
        return nullptr;
    }
    const int previousKind = GetNextViewKind();
    SetNextViewKind(viewKind);
    COstMdiChildWnd* frame = app->GetDocTemplate()->CreateNewFrame(*document);
    SetNextViewKind(previousKind);
    if (!frame)
        return nullptr;
    COstDocTemplate::InitialUpdateFrame(*frame, *document, true);
    return frame->GetView();
}

void CMainFrame::PostMenuRefresh()
{
    if (m_menuRefreshPosted)
        return;
    m_menuRefreshPosted = true;
    QTimer::singleShot(0, this, [this] { AdaptMenu(); });
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* next = dynamic_cast<COstMdiChildWnd*>(window);
    COstMdiChildWnd* previous = std::exchange(m_activeChild, next);
    if (previous == next)
        return;
    const bool previousClosed = previous && !m_mdiArea->subWindowList().contains(previous);
    if (previous && !previousClosed)
        previous->OnMDIActivate(false, next);
    if (next)
        next->OnMDIActivate(true, previousClosed ? nullptr : previous);
    else
        PostMenuRefresh();
    // A closed window cannot hide its palette itself: the palettes follow the window activated now.
    if (previousClosed)
        ReapplyPaletteRules();
}

void CMainFrame::FillWindowList(QMenu& popup)
{
    for (QAction* action : popup.actions())
        if (action->property(kWindowListEntry).toBool()) {
            popup.removeAction(action);
            action->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    popup.addSeparator()->setProperty(kWindowListEntry, true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title;
        QAction* entry = popup.addAction(text);
        entry->setProperty(kWindowListEntry, true);
        // Only the active window carries a check mark, as in every MDI program.
        const bool isActive = window == m_mdiArea->activeSubWindow();
        entry->setCheckable(isActive);
        entry->setChecked(isActive);
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window) {
                if (window->isMinimized())
                    window->showNormal();
                m_mdiArea->setActiveSubWindow(window);
            }
        });
    }
}

void CMainFrame::BuildMenus()
{
    m_framePopups = BuildMenu(MenuKind::Frame);
    SetAboutText();
}

// The document menu is made when a project window first needs it (or a caller asks for one of its
// popups): a start without a project shows only the frame's menu, and the document menu's commands
// are reachable only through it.
const std::vector<QMenu*>& CMainFrame::DocumentPopups()
{
    if (m_documentPopups.empty())
        m_documentPopups = BuildMenu(MenuKind::Document);
    return m_documentPopups;
}

std::vector<QMenu*> CMainFrame::BuildMenu(MenuKind kind)
{
    std::vector<QMenu*> popups;
    for (const PopupTitle& title : MenuPopups(kind)) {
        auto* popup = new QMenu(title.stringId ? StringText(title.stringId) : ToQt(title.title), this);
        connect(popup, &QMenu::aboutToShow, this, [this, popup] {
            ForEachCommandAction(popup, [this](QAction* action) { UpdateCommandUI(action); });
        });
        popups.push_back(popup);
    }
    // The Window menu ends with the list of open windows, the active one checked.
    if (kind == MenuKind::Document)
        connect(popups[kPopupWindow], &QMenu::aboutToShow, this,
                [this, popup = popups[kPopupWindow]] { FillWindowList(*popup); });
    std::map<std::pair<int, std::string>, QMenu*> subPopups;
    for (const MenuRow& row : MenuRows(kind)) {
        QMenu* menu = popups[row.popup];
        std::string path;
        for (std::string_view rest = row.path; !rest.empty();) {
            const std::string_view name = rest.substr(0, rest.find('/'));
            rest = name.size() < rest.size() ? rest.substr(name.size() + 1) : std::string_view{};
            path.append("/").append(name);
            QMenu*& sub = subPopups[{row.popup, path}];
            if (!sub) {
                const unsigned titleId = SubPopupTitleId(name);
                sub = menu->addMenu(titleId ? StringText(titleId) : ToQt(name));
            }
            menu = sub;
        }
        if (row.id == kEmptySubPopup)
            continue;
        if (row.id == 0) {
            menu->addSeparator();
        } else if (row.id == ID_FILE_MRU_FILE1) {
            for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
                menu->addAction(Action(id));
        } else {
            menu->addAction(Action(row.id));
        }
    }
    return popups;
}

void CMainFrame::SetAboutText()
{
    Action(ID_APP_ABOUT)->setText(ToQt(LoadResString(kStringAbout) + " " + GetProgramVersion().fileDescription));
}

QMenu* CMainFrame::GetPopup(MenuKind kind, int position)
{
    const std::vector<QMenu*>& popups = kind == MenuKind::Frame ? m_framePopups : DocumentPopups();
    return position >= 0 && position < int(popups.size()) ? popups[position] : nullptr;
}

std::vector<QMenu*> CMainFrame::MenuBarPopups() const
{
    std::vector<QMenu*> shown;
    for (QAction* action : menuBar()->actions())
        if (action->menu())
            shown.push_back(action->menu());
    return shown;
}

void CMainFrame::ShowFrameMenu()
{
    menuBar()->clear();
    for (QMenu* popup : m_framePopups)
        menuBar()->addMenu(popup);
}

// This build's brand offers neither the ORLAN naming nor the data buffer, disk, modem and OBC items.
void CMainFrame::RemoveBrandItems()
{
    if (m_brandItemsRemoved)
        return;
    m_brandItemsRemoved = true;
    const std::vector<QMenu*>& popups = DocumentPopups();
    RemoveCommand(popups[kPopupFile], ID_ORLAN_IO_NAMING, true);
    for (int id : {ID_SETUP_DATABUFFER, ID_SETUP_DISK, ID_SETUP_MODEM})
        RemoveCommand(popups[kPopupSetup], id);
    RemoveCommand(popups[kPopupGraphicObject], ID_OBC_OBJECT);
}

void CMainFrame::ShowDocumentMenu(int viewKind)
{
    SetAboutText();
    RemoveBrandItems();
    RefreshLanguageMenu();
    if (viewKind == kViewGraphicBlock && Profile::GetString(kGeneral, "OPCObject", "No") != "Yes")
        RemoveCommand(DocumentPopups()[kPopupGraphicObject], ID_OBC_OBJECT);
    static const bool historicalLogger = Profile::GetString(kGeneral, "U30HistoricalLogger") == "Yes";
    if (!historicalLogger)
        RemoveCommand(DocumentPopups()[kPopupFunctions], ID_DATA_LOGGER);

    // The view popups of the kind stay; the others are taken off the bar.
    const auto keeps = [viewKind](int popup) {
        switch (popup) {
        case kPopupGraphicObject:
        case kPopupGraphicLayout: return viewKind == kViewGraphicBlock;
        case kPopupTextObject: return viewKind == kViewTextBlock;
        case kPopupAlarmObject: return viewKind == kViewAlarm;
        case kPopupBlockManager: return viewKind == kViewBlockDiagram;
        case kPopupDraw: return viewKind == kViewSymbolEditor;
        default: return true;
        }
    };
    menuBar()->clear();
    const std::vector<QMenu*>& popups = DocumentPopups();
    for (int popup = 0; popup < int(popups.size()); ++popup)
        if (keeps(popup))
            menuBar()->addMenu(popups[popup]);
}

void CMainFrame::AdaptMenu()
{
    m_menuRefreshPosted = false;
    COstMdiChildWnd* child = GetActiveChildFrame();
    const int viewKind = child ? child->GetViewKind() : kViewNone;
    if (!m_firstAdaptationDone) {
        m_firstAdaptationDone = true;
        const std::string state = Profile::GetString(kBarState, "State");
        if (!state.empty())
            restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
        if (CPaletteBar* wizard = ExistingPalette(kBarRectWizard))
            wizard->hide();
        ReapplyPaletteRules();
    }
    if (viewKind == kViewNone) {
        ReapplyPaletteRules();
        ShowFrameMenu();
        return;
    }
    ShowDocumentMenu(viewKind);
}

std::string CMainFrame::ProjectSizeText(const DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal)
        return {};
    const std::uint32_t bytes = project->GetSize();
    const std::uint32_t kilobytes = bytes / 1024 + (bytes % 1024 > 512 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%s %u/%u kB ", LoadResString(kStringSize).c_str(), kilobytes,
                  terminal->GetProjectMemorySize() / 1024);
    return text;
}

void CMainFrame::SetPaneText(int paneId, const std::string& text)
{
    std::string& shown = m_paneTexts[paneId];
    if (shown == text)
        return;
    shown = text;
    m_statusBar->SetPaneText(paneId, ToQt(text));
    m_statusBar->SetPaneTipText(paneId, ToQt(text));
}

void CMainFrame::UpdateStatusPanes()
{
    DProject* project = GetProject();
    std::string terminalText;
    std::string driverText;
    if (project)
        DriverVersionTexts(*project, terminalText, driverText);
    SetPaneText(ID_PANE_TERMINAL, terminalText);
    SetPaneText(ID_PANE_DRIVER, driverText);
    SetPaneText(ID_PANE_PROJECT_SIZE, ProjectSizeText(project));
    // The overwrite indicator shows its text while the active view says it is on.
    CView* view = GetActiveView();
    CCmdUI overwrite(ID_INDICATOR_OVR);
    const bool on = view && view->OnUpdateCommand(overwrite) && overwrite.IsEnabled();
    SetPaneText(ID_INDICATOR_OVR, on ? LoadResString(ID_INDICATOR_OVR) : std::string());
}

void CMainFrame::SetPaneTipText(int paneId, const std::string& text)
{
    m_statusBar->SetPaneTipText(paneId, ToQt(text));
}

void CMainFrame::SetTagServerOnline(bool online)
{
    m_statusBar->SetIconState(online);
}

CPaletteBar* CMainFrame::GetPalette(int barId)
{
    CPaletteBar* palette = ExistingPalette(barId);
    return palette ? palette : MakePalette(barId);
}

CPaletteBar* CMainFrame::ExistingPalette(int barId) const
{
    auto found = m_palettes.find(barId);
    return found == m_palettes.end() ? nullptr : found->second;
}

QWidget* CMainFrame::GetControl(int commandId)
{
    // A control on a palette is there once its palette is made.
    if (const PaletteControl* control = FindPaletteControl(commandId))
        GetPalette(control->bar);
    return findChild<QWidget*>(QStringLiteral("Control%1").arg(commandId));
}

COstToolBar* CMainFrame::GetToolBar(int barId) const
{
    auto found = m_toolBars.find(barId);
    return found == m_toolBars.end() ? nullptr : found->second;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    WriteSettings();
    COstWinApp* app = AfxGetApp();
    if (app && app->GetDocTemplate() && !app->GetDocTemplate()->CloseAllDocuments(true)) {
        event->ignore();
        return;
    }
    event->accept();
}

CommandMap<CMainFrame>& CMainFrame::Commands()
{
    static CommandMap<CMainFrame> commands = [] {
        CommandMap<CMainFrame> map;
        // The framework's bar toggles and window arrangement.
        const auto toggleBar = [](QWidget* bar) {
            if (bar)
                bar->setVisible(bar->isHidden());
        };
        const auto tickBar = [](QWidget* bar, CCmdUI& ui) { ui.SetCheck(bar && !bar->isHidden()); };
        map.Add(ID_VIEW_TOOLBAR, [toggleBar](CMainFrame& frame) { toggleBar(frame.GetToolBar(kBarStandard)); },
                [tickBar](CMainFrame& frame, CCmdUI& ui) { tickBar(frame.GetToolBar(kBarStandard), ui); });
        map.Add(ID_VIEW_STATUS_BAR, [toggleBar](CMainFrame& frame) { toggleBar(frame.m_statusBar); },
                [tickBar](CMainFrame& frame, CCmdUI& ui) { tickBar(frame.m_statusBar, ui); });
        map.Add(ID_WINDOW_CASCADE, [](CMainFrame& frame) { CascadeChildFrames(frame.MdiArea()); });
        map.Add(ID_WINDOW_TILE_HORZ, [](CMainFrame& frame) { frame.MdiArea().tileSubWindows(); });
        map.Add(ID_WINDOW_ARRANGE, [](CMainFrame& frame) { frame.MdiArea().tileSubWindows(); });
        map.Add(
            ID_WINDOW_NEW,
            [](CMainFrame& frame) {
                if (COstMdiChildWnd* child = frame.GetActiveChildFrame())
                    frame.OpenView(child->GetViewKind());
            },
            [](CMainFrame& frame, CCmdUI& ui) { ui.Enable(frame.GetActiveChildFrame() != nullptr); });
        map.Add(ID_APP_EXIT, [](CMainFrame& frame) { frame.close(); });
        map.Add(ID_FILE_PRINT_SETUP, [](CMainFrame&) { RunPrintSetup(); });
        for (auto [id, bar] : {std::pair{30177, kBarController}, std::pair{30179, kBarLanguage}})
            map.Add(id, [toggleBar, bar = bar](CMainFrame& frame) { toggleBar(frame.GetToolBar(bar)); },
                    [tickBar, bar = bar](CMainFrame& frame, CCmdUI& ui) { tickBar(frame.GetToolBar(bar), ui); });
        map.Add(
            30182,
            [](CMainFrame& frame) {
                frame.m_useOemFont = frame.m_useOemFont ? 0 : 1;
                UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
            },
            [](CMainFrame& frame, CCmdUI& ui) { ui.SetCheck(frame.m_useOemFont != 0); });
        map.Add(30197, [](CMainFrame& frame) { frame.OnChooseUnicodeFont(); });
        map.Add(
            30196,
            [](CMainFrame& frame) {
                frame.m_showIndex = !frame.m_showIndex;
                frame.OnLanguageSelected();
            },
            [](CMainFrame& frame, CCmdUI& ui) {
                DProject* project = GetProject();
                const bool offered = project && project->IsUnicodeCharacterSet();
                if (!offered)
                    frame.m_showIndex = false;
                ui.Enable(offered);
                ui.SetCheck(frame.m_showIndex);
                frame.ShowLanguageButtonImage(30196, frame.m_indexImage, frame.m_showIndex ? 7 : 1);
            });
        map.Add(
            30284, [](CMainFrame&) { DProject::ToggleReUseIndex(); },
            [](CMainFrame& frame, CCmdUI& ui) {
                DProject* project = GetProject();
                if (!project) {
                    ui.Enable(false);
                    return;
                }
                frame.m_reUseIndex = project->IsReUseIndexOn() ? 1 : 0;
                ui.SetCheck(frame.m_reUseIndex != 0);
                frame.ShowLanguageButtonImage(30284, frame.m_reuseImage, frame.m_reUseIndex ? 2 : 8);
                ui.Enable(project->IsUnicodeCharacterSet() && !frame.m_showIndex);
            });
        // The default controller; 30290 only shows that the internal variables are the default.
        for (auto [id, controller] : {std::pair{30175, 1u}, std::pair{30176, 2u}, std::pair{30290, 8u}})
            map.Add(
                id,
                [controller = controller](CMainFrame&) {
                    if (DProject* project = GetProject(); project && controller != 8)
                        project->SetDefaultController(controller);
                },
                [controller = controller](CMainFrame&, CCmdUI& ui) {
                    DProject* project = GetProject();
                    ui.SetCheck(project && project->GetDefaultController() == controller);
                    ui.Enable(project && controller != 8 && project->GetControllerDriver(controller));
                });
        map.Add(30165, [](CMainFrame& frame) { frame.OnUpdateDrivers(false); });
        map.Add(30166, [](CMainFrame& frame) { frame.OnUpdateDrivers(true); });
        map.Add(30168, [](CMainFrame& frame) { frame.OnMenuLanguage(); });
        map.Add(30069, [](CMainFrame&) { RunSetupDialog(SetupDialog::GraphEditor); },
                [](CMainFrame&, CCmdUI& ui) { ui.Enable(HasSetupDialog(SetupDialog::GraphEditor)); });
        map.Add(30255, [](CMainFrame& frame) { frame.OnFind(); },
                [](CMainFrame&, CCmdUI& ui) {
                    auto* view = dynamic_cast<CFormViewGeneral*>(GetActiveView());
                    ui.Enable(view && view->CanFind());
                });
        // The country settings popups: the current project's language tool takes them for its
        // current language and says which it offers.
        using Range = std::pair<int, int>;
        for (auto [first, last] : {Range{CLangTool::kCmdCharSet, CLangTool::kCmdUserSystemLanguage - 1},
                                   Range{CLangTool::kCmdUserDefined, CLangTool::kCmdUserDefined},
                                   Range{CLangTool::kCmdUnicodeSubset, CLangTool::kCmdFont + 4}})
            for (int id = first; id <= last; ++id)
                map.Add(
                    id,
                    [id](CMainFrame& frame) {
                        DProject* project = GetProject();
                        CLangTool* tool = project ? project->GetLangTool() : nullptr;
                        if (tool && tool->OnMenuCommand(id, nullptr)) {
                            SetActiveDocumentModified(true);
                            frame.RefreshLanguageMenu();
                        }
                    },
                    [id](CMainFrame&, CCmdUI& ui) {
                        DProject* project = GetProject();
                        ui.Enable(project && project->GetLangTool() && project->GetLangTool()->IsCommandEnabled(id));
                    });
        // Changes only the documents opened later; open windows keep their views.
        map.Add(
            ID_USE_BLOCK_LIST,
            [](CMainFrame& frame) {
                frame.m_blockListAsDefault = frame.m_blockListAsDefault ? 0 : 1;
                if (COstWinApp* app = AfxGetApp(); app && app->GetDocTemplate())
                    app->GetDocTemplate()->SetViewClass(frame.m_blockListAsDefault ? kViewBlockList
                                                                                   : kViewBlockDiagram);
            },
            [](CMainFrame& frame, CCmdUI& ui) { ui.SetCheck(frame.m_blockListAsDefault != 0); });
        return map;
    }();
    return commands;
}

void CMainFrame::ShowLanguageButtonImage(int id, int& shown, int image)
{
    if (shown == image)
        return;
    shown = image;
    Action(id)->setIcon(LanguageBarImage(image));
}

// ---- Palette controls

void CMainFrame::OnPaletteControl(int controlId)
{
    const PaletteControl* control = FindPaletteControl(controlId);
    COstMdiChildWnd* child = GetActiveChildFrame();
    if (!control || !child || child->GetViewKind() != control->viewKind)
        return;
    if (auto* target = dynamic_cast<PaletteControlTarget*>(child->GetView()))
        target->OnPaletteControl(controlId);
}

void CMainFrame::OnPaletteColorButton(int controlId)
{
    const PaletteControl* control = FindPaletteControl(controlId);
    COstMdiChildWnd* child = GetActiveChildFrame();
    if (!control || !child || child->GetViewKind() != control->viewKind || !child->GetView())
        return;
    auto* button = findChild<CColorSelectButtonModeLess*>(QStringLiteral("Control%1").arg(controlId));
    activateWindow();
    if (button && button->PickColor())
        OnPaletteControl(controlId);
}

// ---- Language box

void CMainFrame::ResetLanguageBox()
{
    m_languageBoxProject = nullptr;
}

void CMainFrame::UpdateLanguageBox()
{
    DProject* project = GetProject();
    // Any multi-language project, 8-bit languages too: the box is the one way to make another
    // language current.
    const bool enabled = project && project->IsMultiLanguageEnabled();
    m_languageBox->setEnabled(enabled);
    if (!enabled) {
        ResetLanguageBox();
        return;
    }
    if (m_languageBoxProject == project)
        return;
    m_languageBoxProject = project;
    m_languageBox->clear();
    for (int index = 0; index < 10; ++index) {
        std::string name;
        if (project->GetTextTableName(index, name))
            m_languageBox->addItem(ToQt(name), index);
    }
    SelectCurrentLanguage();
}

void CMainFrame::SelectCurrentLanguage()
{
    DProject* project = GetProject();
    const DTextLibraryTable* current = project ? project->BuiltTextIndex().GetCurrentTextTable() : nullptr;
    for (int item = 0; item < m_languageBox->count(); ++item)
        if (current && project->FindTextTable(m_languageBox->itemData(item).toInt()) == current) {
            m_languageBox->setCurrentIndex(item);
            return;
        }
    m_languageBox->setCurrentIndex(-1);
}

void CMainFrame::OnLanguageSelected()
{
    DProject* project = GetProject();
    const int item = m_languageBox->findText(m_languageBox->currentText(), Qt::MatchExactly);
    if (!project || item < 0)
        return;
    const int index = m_languageBox->itemData(item).toInt();
    const DTextLibraryTable* table = project->FindTextTable(index);
    if (!table)
        return;
    // An edit in progress goes into the language it was made in.
    if (COstWinDoc* document = GetActiveDocument())
        document->CommitPendingEdits();
    project->SelectTextTable(index, true);
    // The lists and edits show a Unicode language in a font of their own: chosen when such a
    // language is first made current.
    if (project->IsUnicodeCharacterSet() && Profile::GetString(kGeneral, kUnicodeFontKey).empty())
        AskUnicodeFontFaceName();
    for (int hint : {kHintProjectChanged, kHintAlarmGroupsChanged, kHintMultiLanguageSaved})
        UpdateActiveDocumentViews(nullptr, hint);
    // The country setup names the language the terminal starts with: that of the language's
    // character set, where the model has a system language of that name (no TARVIK 20 starts in
    // French); else the start language stays.
    if (DSetup* setup = GetProjectSetup()) {
        DEnumerated& startLanguage = setup->GetCountry().m_language;
        const std::string name = setup->GetMultiLanguage().GetLanguageName(table);
        if (startLanguage.IsValidText(name))
            startLanguage.SetText(name);
    }
    UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
}

// ---- Fonts

bool CMainFrame::OnChooseUnicodeFont()
{
    QFont font(ToQt(Profile::GetString(kGeneral, kUnicodeFontKey)), kUnicodeFontPoints);
    QFontDialog dialog(font, this);
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Profile::WriteString(kGeneral, kUnicodeFontKey, FromQt(dialog.selectedFont().family()));
    UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
    return true;
}

std::string CMainFrame::AskUnicodeFontFaceName()
{
    ShowMessage(LoadResString(kStringWhyUnicodeFont), LoadResString(kStringChooseUnicodeFont),
                MessageIcon::Information);
    User().RunDialog(DialogRequest{DialogKind::UnicodeFont});
    const std::string face = Profile::GetString(kGeneral, kUnicodeFontKey);
    return face.empty() ? "Times New Roman" : face;
}

// ---- Driver update

void CMainFrame::OnUpdateDrivers(bool fromDisk)
{
    DMain* main = GetMain();
    if (main && main->GetCount() > 0) {
        ShowMessage(LoadResString(kStringCloseProjects), {}, MessageIcon::Stop);
        return;
    }
    std::string listPath;
    if (fromDisk) {
        COstFileDialog dialog(true, QStringLiteral("osd"), {}, this);
        dialog.AddFilter(QStringLiteral("Driver File"), QStringLiteral("*.osd"), true);
        if (dialog.exec() != QDialog::Accepted || dialog.GetFileName().isEmpty())
            return;
        listPath = FilePathFromQt(dialog.GetFileName());
    }
    CDiaDriverDownloadWEB download(listPath, this);
    download.LoadList();
    download.exec();
}

// ---- Menu language

void CMainFrame::RetitleBars()
{
    for (auto [bar, titleId] : kBarTitles) {
        QWidget* widget = GetToolBar(bar) ? static_cast<QWidget*>(GetToolBar(bar)) : ExistingPalette(bar);
        if (widget)
            widget->setWindowTitle(StringText(titleId));
    }
    for (const PaletteControl& control : kPaletteControls)
        if (control.captionId)
            if (auto* button = findChild<QAbstractButton*>(QStringLiteral("Control%1").arg(control.commandId)))
                button->setText(StringText(control.captionId));
}

void CMainFrame::RebuildMenus()
{
    Profile::WriteString(kBarState, "State", saveState().toBase64().toStdString());
    menuBar()->clear();
    for (std::vector<QMenu*>* popups : {&m_framePopups, &m_documentPopups, &m_countryPopups})
        for (QMenu* popup : std::exchange(*popups, {}))
            delete popup;
    for (auto& [id, action] : m_actions)
        action->setText(MenuText(id).section(QLatin1Char('\t'), 0, 0));
    m_brandItemsRemoved = false;
    BuildMenus();
    if (DProject* project = GetProject(); project && project->GetLangTool())
        RebuildLanguageMenu();
    AdaptMenu();
    menuBar()->update();
}

void CMainFrame::OnMenuLanguage()
{
    CChooseLanguage dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RetitleBars();
    delete m_searchView.data();
    RebuildMenus();
}

// ---- Find

CSearchView* CMainFrame::GetSearchView() const
{
    return m_searchView.data();
}

void CMainFrame::OnFind()
{
    if (!m_searchView)
        m_searchView = new CSearchView(this);
    m_searchView->show();
    m_searchView->raise();
    m_searchView->activateWindow();
    m_searchView->Attach();
}
