/*
 * Adds an origin choice to the signal-driven size tab: four radio buttons around a picture,
 * carried as an index from 0 to 3 while the function stores 1 to 4. The choice depends on whether
 * the object also has a move function, which is edited on another tab. The page therefore looks
 * for one in the container on loading, on storing and when it is shown, and disables every origin
 * but upper left while one is there.
 */
#include "dialogs/objects/CSizeFuncPage.h"

#include "core/ObjectTypeIds.h"
#include "model/DFunc.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using D = FuncDefault;

// Row order is also the index into the base page's edits and values. A new function for an 80 by
// 40 object starts with maximum sizes of 80 and 40 and signal ranges of 0 to 100.
const FuncTabLayout kSizeLayout = {
    564,
    kTypeSizeFunc,
    "&Width",
    "&Height",
    {{
        {"MinX", 1401, "Min width:", 0, D::Zero, false},
        {"MinY", 1403, "Min height:", 1, D::Zero, false},
        {"MaxX", 1407, "Max width:", 0, D::Width, false},
        {"MaxY", 1405, "Max height:", 1, D::Height, false},
        {"ValLow_X", 1438, "Value min width:", 0, D::Zero, true},
        {"ValHigh_X", 1439, "Value max width:", 0, D::Hundred, true},
        {"ValLow_Y", 1406, "Value min height:", 1, D::Zero, true},
        {"ValHigh_Y", 1417, "Value max height:", 1, D::Hundred, true},
    }},
};

// Radio buttons in the order of the origin values 1 to 4, placed at the corners of the picture.
struct OriginButton
{
    int id;
    const char* caption;
    int row;
    int column;
};
constexpr OriginButton kOrigins[] = {
    {1412, "Lower left", 2, 0}, {1413, "Upper left", 0, 0}, {1414, "Upper right", 0, 2}, {1415, "Lower right", 2, 2}};
constexpr int kOriginPicture = 369;
// An index into kOrigins, so the matching stored origin is 2.
constexpr int kUpperLeft = 1;

} // namespace

CSizeFuncPage::CSizeFuncPage(DBase& object, QWidget* parent) : CPropertyPageFunc(kSizeLayout, object, parent)
{
    auto* group = new QGroupBox(QStringLiteral("Origin"), this);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < m_origins.size(); ++i) {
        m_origins[i] = DialogBuilder::Make<QRadioButton>(*group, kOrigins[i].id);
        m_origins[i]->setText(QString::fromLatin1(kOrigins[i].caption));
        grid->addWidget(m_origins[i], kOrigins[i].row, kOrigins[i].column);
        connect(m_origins[i], &QRadioButton::clicked, this, [this] {
            if (!m_signals[0].IsEmpty())
                MarkEdited();
        });
    }
    auto* picture = DialogBuilder::Make<QPushButton>(*group, kOriginPicture);
    picture->setFlat(true);
    picture->setEnabled(false);
    grid->addWidget(picture, 1, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
}

void CSizeFuncPage::Load()
{
    if (!m_object || !m_object->SupportsSizeDynamics())
        return;
    CPropertyPageFunc::Load();
    // The base Load has already read the origin, before the size function is told of the move
    // function, so it is read and shown a second time below.
    if (auto* size = static_cast<DSizeFunc*>(m_function); size && FindInContainer(kTypeMoveFunc))
        size->SetMovePresent(true);
    // The origin follows the function the object now holds.
    DataToVariables();
    UpdateData(false);
}

void CSizeFuncPage::DataToVariables()
{
    if (!m_function)
        return;
    CPropertyPageFunc::DataToVariables();
    const std::uint32_t origin = static_cast<DSizeFunc*>(m_function)->GetOrigin().GetValue();
    // A stored 3 becomes index 2. A value outside 1 to 4 gives -1, and VariablesToData then does
    // not write the origin.
    m_origin = origin >= 1 && origin <= 4 ? int(origin) - 1 : -1;
}

void CSizeFuncPage::VariablesToData()
{
    CPropertyPageFunc::VariablesToData();
    auto* size = static_cast<DSizeFunc*>(m_function);
    if (size && m_origin >= 0)
        size->GetOrigin().SetValue(std::uint32_t(m_origin + 1));
    // The origin shown may predate a move function added on the other tab.
    if (size && FindInContainer(kTypeMoveFunc))
        size->SetMovePresent(true);
}

void CSizeFuncPage::SetDefaults()
{
    CPropertyPageFunc::SetDefaults();
    m_origin = 0;
}

// Runs once m_function is null, so clearing both signals puts the defaults back into the edits and
// the origin buttons.
void CSizeFuncPage::FunctionDeleted()
{
    SetDefaults();
    UpdateData(false);
}

void CSizeFuncPage::DoDataExchange(DataExchange& dx)
{
    CPropertyPageFunc::DoDataExchange(dx);
    dx.Radio({m_origins[0], m_origins[1], m_origins[2], m_origins[3]}, m_origin);
}

void CSizeFuncPage::OnShowPage(bool shown)
{
    if (shown)
        ApplyOriginRule();
}

void CSizeFuncPage::ApplyOriginRule()
{
    if (!m_object)
        return;
    m_container = m_object->GetFuncContainer();
    const bool moves = FindInContainer(kTypeMoveFunc) != nullptr;
    auto* size = static_cast<DSizeFunc*>(FindInContainer(kTypeSizeFunc));
    // Upper left is forced when a move function meets no size function, or one whose flag differs
    // from the one last seen here. In Qt setChecked does not emit clicked, so the handler that
    // marks an edit does not run.
    if (moves && (!size || size->IsMovePresent() != m_sawMove)) {
        m_origin = kUpperLeft;
        for (std::size_t i = 0; i < m_origins.size(); ++i)
            m_origins[i]->setChecked(int(i) == kUpperLeft);
    }
    if (size)
        m_sawMove = size->IsMovePresent();
    const bool held = moves || m_sawMove;
    for (std::size_t i = 0; i < m_origins.size(); ++i)
        if (int(i) != kUpperLeft)
            m_origins[i]->setEnabled(!held);
}
