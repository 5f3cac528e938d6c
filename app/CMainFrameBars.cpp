// The main frame's bars and palettes: made, placed and retitled, and the controls on the palettes.
#include "app/CMainFrame.h"

#include "app/CMainFrameParts.h"
#include "app/COstMdiChildWnd.h"
#include "app/ToolBarRows.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/COemCharComboBox.h"
#include "uikit/COstToolBar.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/LanguageBarImages.h"
#include "uikit/PaletteControlTarget.h"
#include "uikit/ScreenFit.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include <span>
#include <utility>

using namespace CMainFrameParts;

namespace {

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

} // namespace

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
