/*
 * Hosts up to four tabs that edit one shared working copy of a graphic object's functions.
 * OnPostInit opens that copy and then builds the tabs the object supports, since they work in it.
 * Validate makes the size, move and property tabs store and check their input, BeforeWriteBack
 * calls OnOK on the tabs and commits, and AfterWriteBack opens a new copy and reloads them.
 * Cancelling detaches the tabs before the copy is dropped.
 */
#include "dialogs/objects/DiaDynamics.h"

#include "dialogs/objects/CEventPage.h"
#include "dialogs/objects/CMoveFuncPage.h"
#include "dialogs/objects/CPropPage.h"
#include "dialogs/objects/CSizeFuncPage.h"
#include "model/DGrObject.h"
#include "uikit/CTabCtrlGeneral.h"
#include "uikit/DialogBuilder.h"

#include <QLayout>

namespace {

constexpr int kIdTabs = 1485;
constexpr unsigned kCaptionProperty = 21325;
constexpr unsigned kCaptionSize = 21057;
constexpr unsigned kCaptionMove = 21056;
constexpr unsigned kCaptionEvent = 534;

} // namespace

DiaDynamics::DiaDynamics(GraphicObjectSheet& sheet, unsigned captionId) : GraphicSheetPage(sheet, captionId) {}

DiaDynamics::~DiaDynamics() = default;

GraphicSheetPage* DiaDynamics::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaDynamics(sheet, captionId);
}

void DiaDynamics::BuildControls(DialogBuilder&)
{
    m_tabs = DialogBuilder::Make<CTabCtrlGeneral>(*this, kIdTabs);
    layout()->addWidget(m_tabs);
}

void DiaDynamics::OnPostInit()
{
    DGrObject& object = Sheet().GetWorkingCopy();
    m_working.Open(object);
    AddTabs();
    m_tabs->SelectPage(0);
}

// An unsupported tab leaves its pointer null and its index -1, so the other methods test the
// pointers. An object with just size and event support gets size as the first tab and events as
// the second, which is why a Tab value must go through m_tabIndex to reach its page.
void DiaDynamics::AddTabs()
{
    DGrObject& object = Sheet().GetWorkingCopy();
    if (object.SupportsDigitalDynamics() || object.SupportsAnalogDynamics()) {
        m_property = new CPropPage(object, m_tabs);
        m_property->OnInitDialog();
        m_tabIndex[kProperty] = m_tabs->AddPage(m_property, kCaptionProperty);
    }
    if (object.SupportsSizeDynamics()) {
        m_size = new CSizeFuncPage(object, m_tabs);
        m_size->OnInitDialog();
        m_tabIndex[kSize] = m_tabs->AddPage(m_size, kCaptionSize);
    }
    if (object.SupportsMoveDynamics()) {
        m_move = new CMoveFuncPage(object, m_tabs);
        m_move->OnInitDialog();
        m_tabIndex[kMove] = m_tabs->AddPage(m_move, kCaptionMove);
    }
    if (object.SupportsEvents()) {
        m_event = new CEventPage(object, m_tabs);
        m_event->OnInitDialog();
        m_tabIndex[kEvent] = m_tabs->AddPage(m_event, kCaptionEvent);
    }
}

bool DiaDynamics::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    // Cleared first, so that FocusResult does not jump to a tab from an earlier failure.
    m_failedTab = -1;
    if (!m_working.IsOpen())
        return true;
    const auto fail = [&](Tab tab) {
        result.page = this;
        m_failedTab = m_tabIndex[std::size_t(tab)];
        return false;
    };
    // SaveControls comes before Check so that the check sees what was just typed; the first
    // failing tab ends the run.
    if (m_size && (!m_size->SaveControls() || !m_size->Check(result)))
        return fail(kSize);
    if (m_move && (!m_move->SaveControls() || !m_move->Check(result)))
        return fail(kMove);
    if (m_property && !m_property->SelectEntry(&result))
        return fail(kProperty);
    return true;
}

void DiaDynamics::FocusResult(const PageValidationResult&)
{
    if (m_failedTab < 0)
        return;
    m_tabs->SelectPage(m_failedTab);
    m_tabs->setFocus();
}

void DiaDynamics::OnCancel()
{
    // The tabs point into the working container, which goes now.
    DetachTabs();
    m_working.Cancel();
}

void DiaDynamics::DetachTabs()
{
    if (m_property)
        m_property->Detach();
    if (m_size)
        m_size->Detach();
    if (m_move)
        m_move->Detach();
    if (m_event)
        m_event->Detach();
}

void DiaDynamics::BeforeWriteBack()
{
    if (!m_working.IsOpen())
        return;
    // The tabs store first, as Commit ends the copy they write to. The casts give the braced list
    // one element type, without which the loop would not compile.
    for (CTabCtrlDialogGeneral* tab : {static_cast<CTabCtrlDialogGeneral*>(m_size),
                                       static_cast<CTabCtrlDialogGeneral*>(m_move),
                                       static_cast<CTabCtrlDialogGeneral*>(m_property),
                                       static_cast<CTabCtrlDialogGeneral*>(m_event)})
        if (tab)
            tab->OnOK();
    m_working.Commit();
}

void DiaDynamics::AfterWriteBack()
{
    // The sheet stays open after an Apply: the committed state is the new restore point and the
    // tabs go on with a fresh copy of it.
    if (m_working.IsOpen())
        return;
    m_working.Open(Sheet().GetWorkingCopy());
    ReloadTabs();
}

// Must follow a new Open, so that the tabs read their functions from the fresh copy.
void DiaDynamics::ReloadTabs()
{
    if (m_size)
        m_size->Load();
    if (m_move)
        m_move->Load();
    if (m_property)
        m_property->Reload();
    if (m_event)
        m_event->Fill();
}
