/*
 * Works out the offset and gain that map a controller value range onto a panel value range, and
 * writes them to edits of the caller. OnPostInit fills the dialog from the caller's windows or
 * numbers and runs the existing scaling backwards to propose a controller range. Typing in a range
 * edit then runs Recalculate, which solves for a new scaling. StoreData sends the dialog's texts
 * back along the same routes. The dialog keeps plain pointers to its sources, so these must stay
 * alive until StoreData has run.
 */
#include "dialogs/objects/CDiaOffsetGainCalc.h"

#include "core/StringTable.h"
#include "dialogs/objects/OffsetGainMath.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr unsigned kStringTitle = 34100;
constexpr unsigned kStringInput = 34101;
constexpr unsigned kStringLower = 34102;
constexpr unsigned kStringUpper = 34103;
constexpr unsigned kStringControllerRange = 34104;
constexpr unsigned kStringPanelRange = 34105;
constexpr unsigned kStringOutput = 34106;
constexpr unsigned kStringOffset = 34107;
constexpr unsigned kStringGain = 34108;

// The first matching widget type decides. qobject_cast gives null for a null pointer, so a missing
// window yields an empty text just as an unsupported widget does.
std::string WindowText(const QWidget* window)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(window))
        return FromQt(edit->text());
    if (const auto* combo = qobject_cast<const QComboBox*>(window))
        return FromQt(combo->currentText());
    if (const auto* label = qobject_cast<const QLabel*>(window))
        return FromQt(label->text());
    return {};
}

// Counterpart of WindowText with the same order of types. setEditText works through the combo's
// line edit, so a combo that is not editable keeps its text; a null window is ignored.
void SetWindowText(QWidget* window, const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(window))
        edit->setText(ToQt(text));
    else if (auto* combo = qobject_cast<QComboBox*>(window))
        combo->setEditText(ToQt(text));
    else if (auto* label = qobject_cast<QLabel*>(window))
        label->setText(ToQt(text));
}

QLineEdit* AddEdit(QGridLayout& grid, QWidget& parent, int id, int row, int column)
{
    auto* edit = DialogBuilder::Make<QLineEdit>(parent, id);
    grid.addWidget(edit, row, column);
    return edit;
}

} // namespace

// The low and the high end are described separately, so one may come from a window and the other
// from a number. The sources are only remembered here and first read in OnPostInit.
CDiaOffsetGainCalc::CDiaOffsetGainCalc(QWidget* lowWindow, QWidget* highWindow, QWidget* offsetEdit,
                                       QWidget* gainEdit, QWidget* parent, double* lowDouble, double* highDouble,
                                       std::int32_t* lowInteger, std::int32_t* highInteger)
    : CDiaGeneral(parent), m_low{lowWindow, lowDouble, lowInteger, {}},
      m_high{highWindow, highDouble, highInteger, {}}, m_offsetEdit(offsetEdit), m_gainEdit(gainEdit)
{
    setWindowTitle(ToQt(LoadResString(kStringTitle)));
    DialogBuilder builder(*this);
    auto* input = builder.Group(LoadResString(kStringInput));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQt(LoadResString(kStringLower)), input), 0, 1);
    grid->addWidget(new QLabel(ToQt(LoadResString(kStringUpper)), input), 0, 3);
    grid->addWidget(new QLabel(ToQt(LoadResString(kStringControllerRange)), input), 1, 0);
    AddEdit(*grid, *input, kControllerLow, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), input), 1, 2);
    AddEdit(*grid, *input, kControllerHigh, 1, 3);
    grid->addWidget(new QLabel(ToQt(LoadResString(kStringPanelRange)), input), 2, 0);
    AddEdit(*grid, *input, kPanelLow, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), input), 2, 2);
    AddEdit(*grid, *input, kPanelHigh, 2, 3);
    // The range edits sit in a grid of their own, added below the rows the group already has; the
    // column span of -1 stretches it to the right edge.
    if (auto* layout = qobject_cast<QGridLayout*>(input->layout()))
        layout->addLayout(grid, layout->rowCount(), 0, 1, -1);
    builder.EndGroup();
    builder.Group(LoadResString(kStringOutput));
    builder.Edit(kOffset, LoadResString(kStringOffset));
    builder.Edit(kGain, LoadResString(kStringGain));
    builder.EndGroup();
    builder.OkCancel();
    // Only the user's typing recomputes (textEdited), not the texts the program sets.
    for (int id : {kPanelLow, kPanelHigh, kControllerLow, kControllerHigh})
        connect(Edit(id), &QLineEdit::textEdited, this, &CDiaOffsetGainCalc::Recalculate);
}

QLineEdit* CDiaOffsetGainCalc::Edit(int id) const
{
    return Control<QLineEdit>(*this, id);
}

// Fills one panel edit and its number from the first source present. An end with no source returns
// early: value keeps its initial 0.0 and the edit gets no text.
void CDiaOffsetGainCalc::SetUpEnd(End& end, int id, double& value)
{
    // The text is kept exactly as shown, since ReturnEnd compares texts and not numbers: 5 changed
    // to 5.0 counts as a change.
    if (end.window)
        end.shown = WindowText(end.window);
    else if (end.real)
        end.shown = OffsetGainMath::Format(*end.real);
    else if (end.integer)
        end.shown = std::to_string(*end.integer);
    else
        return;
    Edit(id)->setText(ToQt(end.shown));
    // The caller's own number stays exact; a window's text is read as it stands.
    if (end.real && !end.window)
        value = *end.real;
    else if (end.integer && !end.window)
        value = *end.integer;
    else
        value = OffsetGainMath::ReadNumber(end.shown).value_or(0.0);
}

void CDiaOffsetGainCalc::OnPostInit()
{
    CDiaGeneral::OnPostInit();
    // Both panel ends must be known before the controller range can be derived from them below.
    SetUpEnd(m_low, kPanelLow, m_panelLow);
    SetUpEnd(m_high, kPanelHigh, m_panelHigh);
    const std::string offset = WindowText(m_offsetEdit);
    const std::string gain = WindowText(m_gainEdit);
    Edit(kOffset)->setText(ToQt(offset));
    Edit(kGain)->setText(ToQt(gain));
    // An offset or gain text that gives no number counts as 0 here, while its edit still shows the
    // text as it was.
    m_offset = OffsetGainMath::ReadNumber(offset).value_or(0.0);
    m_gain = OffsetGainMath::ReadNumber(gain).value_or(0.0);
    // A gain of 0 maps every controller value onto one panel value: no controller range follows.
    const OffsetGainMath::Scaling scaling{m_gain, m_offset};
    if (auto low = OffsetGainMath::ControllerValue(m_panelLow, scaling)) {
        m_controllerLow = *low;
        Edit(kControllerLow)->setText(ToQt(OffsetGainMath::Format(*low)));
    }
    if (auto high = OffsetGainMath::ControllerValue(m_panelHigh, scaling)) {
        m_controllerHigh = *high;
        Edit(kControllerHigh)->setText(ToQt(OffsetGainMath::Format(*high)));
    }
    // Filling the edits is no change by the user, so the modified state is cleared after it. From
    // here on Recalculate may run.
    SetModified(false);
    m_initialised = true;
}

void CDiaOffsetGainCalc::Recalculate()
{
    if (!m_initialised)
        return;
    // All four texts are read again at each keystroke, not just the one being typed in. A caller's
    // exact double thereby gives way to what its edit shows, so the result follows the visible
    // numbers.
    const auto panelLow = OffsetGainMath::ReadNumber(FromQt(Edit(kPanelLow)->text()));
    const auto panelHigh = OffsetGainMath::ReadNumber(FromQt(Edit(kPanelHigh)->text()));
    const auto controllerLow = OffsetGainMath::ReadNumber(FromQt(Edit(kControllerLow)->text()));
    const auto controllerHigh = OffsetGainMath::ReadNumber(FromQt(Edit(kControllerHigh)->text()));
    // A text that is no number computes nothing.
    if (!panelLow || !panelHigh || !controllerLow || !controllerHigh)
        return;
    m_panelLow = *panelLow, m_panelHigh = *panelHigh;
    m_controllerLow = *controllerLow, m_controllerHigh = *controllerHigh;
    // When Solve finds no scaling for the ranges, the offset and gain last shown stay in their
    // edits, and StoreData would hand those back.
    const auto scaling = OffsetGainMath::Solve(m_panelLow, m_panelHigh, m_controllerLow, m_controllerHigh);
    if (!scaling)
        return;
    m_gain = scaling->gain;
    m_offset = scaling->offset;
    Edit(kGain)->setText(ToQt(OffsetGainMath::Format(m_gain)));
    Edit(kOffset)->setText(ToQt(OffsetGainMath::Format(m_offset)));
}

// Sends one panel end back by the route SetUpEnd took: window, then double, then integer. A text
// that does not read as the needed kind of number leaves the caller's number as it was.
void CDiaOffsetGainCalc::ReturnEnd(const End& end, int id)
{
    const std::string text = FromQt(Edit(id)->text());
    // An end the user left as shown goes back untouched.
    if (text == end.shown)
        return;
    if (end.window) {
        SetWindowText(end.window, text);
    } else if (end.real) {
        if (auto value = OffsetGainMath::ReadNumber(text))
            *end.real = *value;
    } else if (end.integer) {
        if (auto value = OffsetGainMath::ReadInteger(text))
            *end.integer = *value;
    }
}

void CDiaOffsetGainCalc::StoreData()
{
    // Offset and gain are taken from the edits, not from m_offset and m_gain, so the caller gets
    // what is visible. Unlike the panel ends they are written back even when unchanged.
    SetWindowText(m_offsetEdit, FromQt(Edit(kOffset)->text()));
    SetWindowText(m_gainEdit, FromQt(Edit(kGain)->text()));
    ReturnEnd(m_low, kPanelLow);
    ReturnEnd(m_high, kPanelHigh);
    // The values go to the calling page: its sheet holds them until OK or Apply, so the change
    // marks the page and the sheet, not yet the document.
    for (QWidget* window = parentWidget(); window; window = window->parentWidget())
        if (auto* page = qobject_cast<CPropertyPageGeneral*>(window)) {
            // Only the nearest page above the dialog is marked; with no such page among the
            // parents nothing is.
            page->SetModified(true);
            break;
        }
}
