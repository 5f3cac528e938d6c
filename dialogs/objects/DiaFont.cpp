#include "dialogs/objects/DiaFont.h"

#include "core/DFFont.h"
#include "core/ModelQueries.h"
#include "core/StringTable.h"
#include "dialogs/objects/SecurityLevelPair.h"
#include "model/DGrObject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr unsigned kIdResizable = 21096;
constexpr const char* kDefaultSize = "8x8";
// The 3D effect radios give the relief 0, 1, 2; the shadow radios the shadow 0, 3, 4.
constexpr std::uint32_t kShadowOfRadio[] = {0, 3, 4};

bool HasScalableFonts()
{
    const ModelQueries* model = GetCurrentModel();
    return model && model->HasScalableFonts();
}

// More than two colours on the current display.
bool HasColourEffects()
{
    const ModelQueries* model = GetCurrentModel();
    return model && model->GetMaxColorIndex() >= 2;
}

void Check(QRadioButton* radio)
{
    radio->setChecked(true);
}

// The index of the checked radio of three; -1 when none is.
int CheckedOf(QRadioButton* const* radios)
{
    for (int i = 0; i < 3; ++i)
        if (radios[i]->isChecked())
            return i;
    return -1;
}

} // namespace

DiaFont::DiaFont(GraphicObjectSheet& sheet, unsigned captionId) : GraphicSheetPage(sheet, captionId) {}

GraphicSheetPage* DiaFont::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaFont(sheet, captionId);
}

void DiaFont::BuildControls(DialogBuilder& builder)
{
    builder.Group("Fontsize");
    m_fixed = builder.Radio(1459, "&Fixed");
    m_resizable = builder.Radio(1457, "&Resizable");
    m_size = builder.Combo(422, {}, true);
    builder.Group("Style");
    m_italic = builder.Check(1429, "&Italic");
    m_underline = builder.Check(1430, "&Underline");
    builder.Group("3D Effect");
    m_effects[0] = builder.Radio(1460, "&None");
    m_effects[1] = builder.Radio(1461, "R&aised");
    m_effects[2] = builder.Radio(1462, "&Sunken");
    builder.Group("Shadow");
    m_effects[3] = builder.Radio(1463, "N&one");
    m_effects[4] = builder.Radio(1464, "U&p");
    m_effects[5] = builder.Radio(1465, "&Down");
    builder.EndGroup();
    connect(m_fixed, &QRadioButton::clicked, this, [this] { OnFontKind(); });
    connect(m_resizable, &QRadioButton::clicked, this, [this] { OnFontKind(); });
}

bool DiaFont::HasProportional() const
{
    return m_font && m_font->IsAvailable();
}

bool DiaFont::HasFixed() const
{
    return m_fixedFont && m_fixedFont->IsAvailable();
}

void DiaFont::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    const DGrObject& copy = Sheet().GetWorkingCopy();
    m_font = dynamic_cast<DFFont*>(FindFieldOfKind(copy, kKindFont));
    m_fixedFont = m_font ? nullptr : dynamic_cast<DFFixedFont*>(FindFieldOfKind(copy, kKindFixedFont));
    if (HasProportional()) {
        FillSizes(*m_font);
        // "Resizable" on a terminal without scalable fonts is no free size: it is shown as a cell size.
        const bool resizable = m_font->IsResizable();
        if (!resizable)
            m_size->setEditText(ToQt(m_font->GetSizeText()));
        Check(resizable ? m_resizable : m_fixed);
        m_italic->setChecked(m_font->GetItalic());
        m_underline->setChecked(m_font->GetUnderline());
        Check(m_effects[std::min<std::uint32_t>(m_font->GetRelief(), 2)]);
        const std::uint32_t shadow = m_font->GetShadow();
        Check(m_effects[3 + (shadow == 3 ? 1 : shadow == 4 ? 2 : 0)]);
    } else if (HasFixed()) {
        FillSizes(*m_fixedFont);
        m_size->setEditText(ToQt(m_fixedFont->GetSizeText()));
        Check(m_fixed);
    }
    ApplyEnabling();
}

void DiaFont::FillSizes(const DFFixedFont& field)
{
    // The cell sizes the terminal shows, in the fixed order; the free size is chosen by the radio.
    const std::string resizable = LoadResString(kIdResizable);
    m_size->clear();
    for (int i = 0;; ++i) {
        const std::string name = field.GetSizeChoice(i);
        if (name.empty() || name == resizable)
            break;
        if (field.IsValidText(name))
            m_size->addItem(ToQt(name));
    }
}

void DiaFont::OnFontKind()
{
    if (!m_resizable->isChecked() && m_size->currentText().isEmpty()) {
        const int index = m_size->findText(QString::fromLatin1(kDefaultSize), Qt::MatchExactly);
        m_size->setCurrentIndex(index);
        m_size->setEditText(QString::fromLatin1(kDefaultSize));
    }
    ApplyEnabling();
    SetModified(true);
}

void DiaFont::ApplyEnabling()
{
    const bool resizable = m_resizable->isChecked();
    const bool proportional = HasProportional();
    const bool any = proportional || HasFixed();
    m_fixed->setEnabled(any);
    m_resizable->setEnabled(proportional && HasScalableFonts());
    m_size->setEnabled(!resizable && any);
    m_italic->setEnabled(resizable && proportional);
    m_underline->setEnabled(resizable && proportional);
    const bool effects = resizable && proportional && HasColourEffects();
    for (QRadioButton* radio : m_effects)
        radio->setEnabled(effects);
}

bool DiaFont::OnKillActive()
{
    if (IsCreated())
        Store();
    return GraphicSheetPage::OnKillActive();
}

void DiaFont::Store()
{
    // A field the terminal does not offer showed nothing, so it keeps what it holds.
    const std::string size = FromQt(m_size->currentText());
    if (HasProportional()) {
        if (!m_resizable->isChecked()) {
            // A size typed into the list is taken as typed; the cell width and height follow it.
            m_font->SetSize(size);
            return;
        }
        m_font->SetSize(LoadResString(kIdResizable));
        m_font->SetItalic(m_italic->isChecked());
        m_font->SetUnderline(m_underline->isChecked());
        // A group with no radio checked leaves its part as it was.
        if (const int relief = CheckedOf(m_effects); relief >= 0)
            m_font->SetRelief(std::uint32_t(relief));
        if (const int shadow = CheckedOf(m_effects + 3); shadow >= 0)
            m_font->SetShadow(kShadowOfRadio[shadow]);
    } else if (HasFixed()) {
        m_fixedFont->SetSize(size);
    }
}
