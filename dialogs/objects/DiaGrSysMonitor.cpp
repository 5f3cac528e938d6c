/*
 * Runs a small dialog in which two colour buttons edit the "BgColor" and "TextColor" fields of a
 * system monitor object. PreInitDialog moves the values of a private copy to the buttons, Validate
 * moves them back and checks the copy, and StoreData hands the copy to the object. GetBinding
 * links button, variable and field for these transfers.
 */
#include "dialogs/objects/DiaGrSysMonitor.h"

#include "core/StringTable.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QHBoxLayout>
#include <QLayout>

namespace {

constexpr unsigned kStringTitle = 34120;
constexpr unsigned kStringBg = 34121;
constexpr unsigned kStringText = 34122;

// Null when the key is unknown or its field is not a colour.
DFColor* ColorField(DGrSysMonitor& object, const char* key)
{
    return dynamic_cast<DFColor*>(object.FindField(key));
}

} // namespace

// Keeps a reference to the object, which must therefore outlive the dialog.
DiaGrSysMonitor::DiaGrSysMonitor(DGrSysMonitor& object, QWidget* parent)
    : CDiaGeneral(parent), m_object(object), m_bgButton(new CColorSelectButton(ToQt(LoadResString(kStringBg)), this)),
      m_textButton(new CColorSelectButton(ToQt(LoadResString(kStringText)), this)), m_bgColor("BgColor"),
      m_textColor("TextColor")
{
    // The copy is not placed in the block.
    m_copy.CopyFrom(object);
    setWindowTitle(ToQt(LoadResString(kStringTitle)));
    SetControlId(m_bgButton, kBgButton);
    SetControlId(m_textButton, kTextButton);
    DialogBuilder builder(*this);
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->addWidget(m_bgButton);
    buttons->addWidget(m_textButton);
    layout()->addWidget(row);
    builder.OkCancel();
}

DiaGrSysMonitor::~DiaGrSysMonitor() = default;

CColorSelectButton* DiaGrSysMonitor::GetButton(int id) const
{
    return id == kBgButton ? m_bgButton : id == kTextButton ? m_textButton : nullptr;
}

// Index 0 is the background and 1 the text; for other indices, or a missing field, it returns
// false and leaves the binding untouched. The bound field belongs to m_copy, not to the object
// being edited.
bool DiaGrSysMonitor::GetBinding(int index, ControlBinding& binding)
{
    const char* key = index == 0 ? "BgColor" : index == 1 ? "TextColor" : nullptr;
    DFColor* field = key ? ColorField(m_copy, key) : nullptr;
    if (!field)
        return false;
    binding.SetDialog(this);
    binding.SetVariable9(index == 0 ? m_bgColor : m_textColor);
    binding.SetField9(*field);
    binding.SetControl(index == 0 ? m_bgButton : m_textButton);
    return true;
}

void DiaGrSysMonitor::DoDataExchange(DataExchange& dx)
{
    DDX_ColorSelectButton(dx, m_bgButton, m_bgColor);
    DDX_ColorSelectButton(dx, m_textButton, m_textColor);
}

void DiaGrSysMonitor::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    DataToControls();
}

bool DiaGrSysMonitor::Validate()
{
    if (!ValidateBindings())
        return false;
    // Must come before Verify, which would otherwise judge the copy without the latest choices.
    ControlsToData();
    return m_copy.Verify(0);
}

void DiaGrSysMonitor::StoreData()
{
    // Repeats the transfer done in Validate, so storing does not rely on that call having come
    // just before.
    ControlsToData();
    m_object.CopyFrom(m_copy);
    m_object.SetModified(true);
}

// The caller owns the returned dialog, which is created without a parent.
std::unique_ptr<QDialog> DiaGrSysMonitor::Create(DBase& object, int)
{
    auto* monitor = dynamic_cast<DGrSysMonitor*>(&object);
    return monitor ? std::make_unique<DiaGrSysMonitor>(*monitor) : nullptr;
}
