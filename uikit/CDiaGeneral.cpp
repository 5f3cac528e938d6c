/*
 * Drives a dialog that edits an object through bindings, from its first show to its close. The
 * first setVisible(true) runs OnInitDialog, which loads the controls and leaves the modified mark
 * clear; accept goes through ApplyChanges and closes only when that succeeds. The hooks defined
 * here do nothing or accept, so a derived dialog overrides just the steps it needs. The flags
 * m_initialised and m_palettesHidden keep one-time steps from running twice.
 */
#include "uikit/CDiaGeneral.h"

#include "core/DMultiLangString.h"
#include "model/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DataExchange.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ModificationTracker.h"
#include "uikit/ValidationReport.h"

namespace {

constexpr QStringView kModifiedMark = u" *";

} // namespace

CDiaGeneral::CDiaGeneral(QWidget* parent)
    : QDialog(parent), m_tracker(new ModificationTracker(*this, [this] {
          // The flag is read at each report of a change, so SetModificationTracking takes effect
          // at once.
          if (m_tracking)
              SetModified(true);
      }))
{
}

CDiaGeneral::~CDiaGeneral() = default;

bool CDiaGeneral::GetBinding(int, ControlBinding&)
{
    // An empty list: a loop over the bindings stops at index 0.
    return false;
}

namespace {

// The library text number a multi-language binding shows; 0 for other bindings and local texts.
std::uint32_t LibraryTextNumber(const ControlBinding& binding)
{
    if (binding.GetFieldKind() != kFieldMultiLang || !binding.GetField())
        return 0;
    // The kind check above is what makes this cast valid.
    return static_cast<const DMultiLangString*>(binding.GetField())->GetValue().GetTextNumber();
}

} // namespace

bool CDiaGeneral::IsDuplicateName(int index, const ControlBinding& binding)
{
    DProject* project = GetProject();
    if (!project || !project->IsUnicodeCharacterSet())
        return false;
    if (const CLangTool* tool = project->GetLangTool(); tool && tool->IsMultiLanguageActive())
        return false;
    const std::uint32_t number = LibraryTextNumber(binding);
    // Bindings without a library text all give 0 and would otherwise count as duplicates of each
    // other.
    if (number == 0)
        return false;
    ControlBinding other;
    // The binding's own index is skipped, or it would match itself; the loop ends when GetBinding
    // returns false.
    for (int i = 0; GetBinding(i, other); ++i)
        if (i != index && LibraryTextNumber(other) == number)
            return true;
    return false;
}

void CDiaGeneral::DoDataExchange(DataExchange&) {}
void CDiaGeneral::PreInitDialog() {}
void CDiaGeneral::OnPostInit() {}
bool CDiaGeneral::Validate() { return true; }
void CDiaGeneral::StoreData() {}
void CDiaGeneral::AfterApply() {}

bool CDiaGeneral::UpdateData(bool saving)
{
    DataExchange exchange(saving);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

bool CDiaGeneral::ValidateBindings()
{
    ControlBinding failing;
    if (AreBindingsValid(failing))
        return true;
    if (QWidget* control = failing.GetControl())
        control->setFocus();
    return false;
}

void CDiaGeneral::setVisible(bool visible)
{
    if (visible && !m_initialised) {
        // Set before the hooks run, so that a hook that shows the dialog does not start the
        // initialisation again.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CDiaGeneral::OnInitDialog()
{
    Host().HideFloatingPalettes();
    m_palettesHidden = true;
    m_tracker->Attach();
    PreInitDialog();
    UpdateData(false);
    SetModified(false);
    OnPostInit();
    // OnPostInit may fill controls and so set the mark again; only the user's changes should show.
    SetModified(false);
}

void CDiaGeneral::RestorePalettes()
{
    // An Apply followed by Cancel must not restore twice: the count belongs to nested dialogs.
    if (m_palettesHidden) {
        m_palettesHidden = false;
        Host().RestoreFloatingPalettes();
    }
}

bool CDiaGeneral::ApplyChanges()
{
    if (!UpdateData(true))
        return false;
    if (!Validate()) {
        // The report goes to the focused control, which ValidateBindings has made the failing one.
        ReportValidationFailure(focusWidget());
        return false;
    }
    // Reads the controls again, so that a correction Validate made in a control reaches the member
    // variables before StoreData.
    UpdateData(true);
    RestorePalettes();
    StoreData();
    if (MarksDocumentModified() && !m_editsWorkingCopy)
        Host().SetActiveDocumentModified(true);
    if (IsReferenceViewOpen())
        AfterApply();
    return true;
}

void CDiaGeneral::accept()
{
    if (ApplyChanges())
        QDialog::accept();
}

void CDiaGeneral::done(int result)
{
    QDialog::done(result);
    // After OK the palettes are already back and this does nothing; after Cancel it restores them.
    RestorePalettes();
}

void CDiaGeneral::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    QString caption = windowTitle();
    // The old mark goes first, so a second one is not added: "Data *" has 6 characters and loses
    // 2, leaving "Data".
    if (caption.size() >= 2 && caption.endsWith(kModifiedMark))
        caption.chop(2);
    if (modified)
        caption += kModifiedMark;
    setWindowTitle(caption);
}
