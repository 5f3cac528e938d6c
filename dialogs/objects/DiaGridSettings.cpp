/*
 * Shows the grid settings in a modal dialog and stores them on OK. The grid can be given as pixel
 * spacing or as a number of divisions of the current display; the mode decides which pair is
 * entered, and Derive computes the other from it. PreInitDialog loads the members, UpdateData
 * moves values between members and controls, Validate tries the result on a copy, and StoreData
 * writes it, saves it and redraws the views.
 */
#include "dialogs/objects/DiaGridSettings.h"

#include "core/Validation.h"
#include "editors/graphic/GridSettings.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The change hint the views redraw on; the grid shares it with the texts.
constexpr int kHintRedraw = 4;

// The current display's pixel size; 0 by 0 without a terminal.
std::pair<std::uint32_t, std::uint32_t> DisplaySize()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return {0, 0};
    return {std::uint32_t(display->GetPixelWidth()), std::uint32_t(display->GetPixelHeight())};
}

// The edits in the order of DiaGridSettings::m_edits, with their captions.
struct EditRow
{
    int id;
    int labelId;
    const char* caption;
};
// Spacing comes first, then divisions, each with Y before X. The constructor, DoDataExchange and
// EnableControls index the edits by this order.
constexpr EditRow kEdits[] = {
    {DiaGridSettings::kIdSpacingY, 557, "&Vertical:"},
    {DiaGridSettings::kIdSpacingX, 561, "&Horizontal spacing:"},
    {DiaGridSettings::kIdDivisionsY, 571, "&Vertical:"},
    {DiaGridSettings::kIdDivisionsX, 573, "&Horizontal spacing:"},
};

} // namespace

DiaGridSettings::DiaGridSettings(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(ToQt("Grid settings"));
    DialogBuilder builder(*this);
    m_snapCheck = builder.Check(kIdSnap, "&Grid");
    m_invisibleCheck = builder.Check(kIdInvisible, "Invisible");
    m_spacingRadio = builder.Radio(kIdSpacingMode, "Spacing");
    m_divisionsRadio = builder.Radio(kIdDivisionsMode, "Divisions");
    for (int i = 0; i < 4; ++i) {
        if (i == 0)
            builder.Group("Spacing (in pixels)");
        if (i == 2)
            builder.Group("Divisions");
        m_edits[i] = builder.Edit(kEdits[i].id, kEdits[i].caption);
        for (QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == m_edits[i])
                SetControlId(label, kEdits[i].labelId);
    }
    builder.OkCancel();
    connect(m_snapCheck, &QAbstractButton::clicked, this, [this] { EnableControls(); });
    connect(m_spacingRadio, &QAbstractButton::clicked, this, [this] { SetMode(0); });
    connect(m_divisionsRadio, &QAbstractButton::clicked, this, [this] { SetMode(1); });
    // Indexed by the edit being left, naming the value to recompute: leaving edit 0, the vertical
    // spacing, renews the vertical divisions.
    const Derived leaving[] = {Derived::DivisionsY, Derived::DivisionsX, Derived::SpacingY, Derived::SpacingX};
    for (int i = 0; i < 4; ++i)
        connect(m_edits[i], &QLineEdit::editingFinished, this, [this, what = leaving[i]] { Derive(what); });
}

DiaGridSettings::~DiaGridSettings() = default;

bool DiaGridSettings::Run()
{
    DiaGridSettings dialog;
    return dialog.exec() == QDialog::Accepted;
}

void DiaGridSettings::DoDataExchange(DataExchange& dx)
{
    dx.Check(m_snapCheck, m_snap);
    dx.Check(m_invisibleCheck, m_invisible);
    dx.Radio({m_spacingRadio, m_divisionsRadio}, m_modeChoice);
    dx.Text(m_edits[0], m_spacingY);
    dx.Text(m_edits[1], m_spacingX);
    dx.Text(m_edits[2], m_divisionsY);
    dx.Text(m_edits[3], m_divisionsX);
}

void DiaGridSettings::PreInitDialog()
{
    const GridSettings& grid = GetGridSettings();
    m_snap = grid.IsActive();
    m_spacingX = grid.GetSpacingX();
    m_spacingY = grid.GetSpacingY();
    m_divisionsX = grid.GetDivisionsX();
    m_divisionsY = grid.GetDivisionsY();
    m_invisible = grid.IsInvisible();
    m_modeChoice = m_mode = grid.GetMode();
}

void DiaGridSettings::OnPostInit()
{
    DeriveByMode();
    EnableControls();
}

void DiaGridSettings::SetMode(int mode)
{
    // Set before EnableControls, which reads it to choose the enabled pair.
    m_mode = mode;
    EnableControls();
}

void DiaGridSettings::EnableControls()
{
    // Fetches the check box state first, or m_snap would still hold the value from before the
    // click.
    UpdateData(true);
    const bool snap = m_snap != 0;
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setEnabled(snap && (i < 2 ? m_mode == 0 : m_mode == 1));
    for (QAbstractButton* button : {m_invisibleCheck, m_spacingRadio, m_divisionsRadio})
        button->setEnabled(snap);
    if (snap)
        m_edits[m_mode == 1 ? 2 : 0]->setFocus();
}

void DiaGridSettings::Derive(Derived what)
{
    // What was typed must reach the members first, since the closing UpdateData(false) rewrites
    // the controls from them.
    UpdateData(true);
    const auto [width, height] = DisplaySize();
    switch (what) {
    case Derived::SpacingX:
        // With 0 divisions the old spacing is kept, avoiding a division by zero; the opposite
        // direction gives 0 divisions for 0 spacing.
        if (m_divisionsX != 0)
            m_spacingX = width / m_divisionsX;
        break;
    case Derived::SpacingY:
        if (m_divisionsY != 0)
            m_spacingY = height / m_divisionsY;
        break;
    case Derived::DivisionsX:
        // Integer division drops the remainder: a width of 320 at spacing 50 gives 6 divisions,
        // and 6 divisions would give back 53.
        m_divisionsX = m_spacingX != 0 ? width / m_spacingX : 0;
        break;
    case Derived::DivisionsY:
        m_divisionsY = m_spacingY != 0 ? height / m_spacingY : 0;
        break;
    }
    UpdateData(false);
}

void DiaGridSettings::DeriveByMode()
{
    if (m_mode == 1) {
        Derive(Derived::SpacingX);
        Derive(Derived::SpacingY);
    } else {
        Derive(Derived::DivisionsX);
        Derive(Derived::DivisionsY);
    }
}

bool DiaGridSettings::Validate()
{
    // SetSpacing takes the spacing only, so in divisions mode it has to be brought up to date
    // before the trial.
    DeriveByMode();
    // Tried on a copy: a refused OK leaves the grid as it was, also after Cancel.
    GridSettings trial = GetGridSettings();
    if (trial.SetSpacing(m_snap != 0, std::int32_t(m_spacingX), std::int32_t(m_spacingY), m_invisible != 0))
        return true;
    GetValidationText(kErrOutOfRange);
    return false;
}

void DiaGridSettings::StoreData()
{
    GridSettings& grid = GetGridSettings();
    // Same arguments as the trial in Validate, so the answer is not looked at again. Spacing and
    // mode are both set before the save, and the views are told last so that they redraw with the
    // new grid.
    grid.SetSpacing(m_snap != 0, std::int32_t(m_spacingX), std::int32_t(m_spacingY), m_invisible != 0);
    grid.SetMode(m_modeChoice);
    SaveGridSettings();
    Host().UpdateActiveDocumentViews(nullptr, kHintRedraw, nullptr);
}
