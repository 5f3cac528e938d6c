/*
 * Runs a form view from its first layout to its closing. OnInitialUpdate fits the form, loads the
 * controls, and restores the frame's placement and the list's columns; the destructor writes them
 * back. Edits reach SetModified through the tracker, which marks the caption and makes
 * ConfirmDiscard ask before closing. ApplyChanges goes the other way, from the controls through
 * validation to the stored data. Derived views supply the data steps by overriding the virtual
 * hooks.
 */
#include "uikit/CFormViewGeneral.h"

#include "core/StringTable.h"
#include "platform/Profile.h"
#include "platform/UserInteraction.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DataExchange.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ModificationTracker.h"
#include "uikit/ScreenFit.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UikitStrings.h"
#include "uikit/ValidationReport.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>

#include <array>
#include <cstdlib>

namespace {

constexpr const char* kPositionSection = "Position";
constexpr const char* kListSuffix = "_ListCtrl";
constexpr QStringView kModifiedMark = u" *";

// Show commands of the stored placement.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
// A view saved while minimized is reopened with this command, which RestorePlacement treats like a
// normal window.
constexpr int kRestore = 9;

// "%d,%d,%d,%d,%d,%d,%d,%d,%d" read as far as it goes; numbers that are not there are 0.
std::array<int, 9> ParsePlacement(const std::string& text)
{
    // Reading stops at the first thing that is no number or is not followed by a comma: "3,-1,x"
    // gives 3, -1 and seven zeros.
    std::array<int, 9> numbers{};
    const char* cursor = text.c_str();
    for (int& number : numbers) {
        char* end = nullptr;
        const long value = std::strtol(cursor, &end, 10);
        if (end == cursor)
            break;
        number = int(value);
        cursor = end;
        if (*cursor != ',')
            break;
        ++cursor;
    }
    return numbers;
}

QLineEdit* FocusedEdit(const QWidget& view)
{
    // The view's own focus widget is asked, not the application's, so the edit is still found
    // while a menu holds the keyboard focus.
    return qobject_cast<QLineEdit*>(view.focusWidget());
}

} // namespace

// The tracker's callback marks the view modified only while tracking is on, so a derived view can
// switch it off around changes that are not the user's.
CFormViewGeneral::CFormViewGeneral(int viewKind, QWidget* parent)
    : CView(viewKind, parent), m_tracker(new ModificationTracker(*this, [this] {
          if (m_tracking)
              SetModified(true);
      }))
{
}

CFormViewGeneral::~CFormViewGeneral()
{
    // Virtual calls no longer reach the derived view here, so the title and list were kept by
    // OnInitialUpdate. The list is held by a QPointer, which is null if the derived view has
    // already destroyed it.
    SavePlacement();
}

bool CFormViewGeneral::GetBinding(int, ControlBinding&)
{
    return false;
}

void CFormViewGeneral::DoDataExchange(DataExchange&) {}

std::string CFormViewGeneral::GetTitleText() const
{
    return LoadResString(kStringUndefinedTitle);
}

CQMListCtrl* CFormViewGeneral::GetListCtrl() const
{
    return nullptr;
}

int CFormViewGeneral::ApplyToSelection(SelectionRequest&)
{
    return 0;
}

bool CFormViewGeneral::UpdateData(bool saving)
{
    DataExchange exchange(saving);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

void CFormViewGeneral::OnInitialUpdate()
{
    // The designed places are made wide enough for the texts in the user's font, and the form
    // large enough for its controls, before the resize manager takes them as its reference.
    WidenCutLabels(*this);
    // Must come before the resize manager is built, which receives the rectangle as it is after
    // this growth.
    GrowToContents(*this);
    ApplyLabelMnemonics(*this);
    m_resizeManager = std::make_unique<UIRubberBandDlgMgr>(*this, rect());
    m_tracker->Attach();
    PreInitialUpdate();
    UpdateData(false);
    // Loading the controls can trip the tracker attached above, so the mark is cleared here and
    // again after the list is filled.
    SetModified(false);
    FillList();
    SetupResizeControls();
    SetModified(false);
    m_profileKey = GetTitleText();
    m_listForProfile = GetListCtrl();
    if (QWidget* frame = Frame()) {
        frame->installEventFilter(this);
        // Gives SavePlacement a valid rectangle even if the frame is never moved or resized.
        m_normalFrameRect = frame->geometry();
    }
    // Comes last because it needs the resize manager, the profile key, the list and the filled
    // controls.
    RestorePlacement();
}

void CFormViewGeneral::RestorePlacement()
{
    if (QWidget* frame = Frame()) {
        const std::string placement = Profile::GetString(kPositionSection, m_profileKey);
        if (placement.empty()) {
            // The first opening shows the whole form at its designed size, larger where the texts
            // the fill put into its layout need more.
            if (QLayout* layout = frame->layout())
                layout->activate();
            QSize form = m_resizeManager->GetOriginalRect().size();
            if (QLayout* own = layout()) {
                // A group's size hint takes in what the texts changed only once the group is asked
                // again: the form is not shown yet, so nothing asks it by itself.
                for (QWidget* child : findChildren<QWidget*>())
                    if (child->layout())
                        child->updateGeometry();
                own->activate();
                form = form.expandedTo(own->sizeHint());
            }
            // The frame grows by what the form lacks, which keeps its borders: a 400x300 view that
            // needs 500x350 turns a 420x340 frame into 520x390.
            frame->resize(frame->size() + (form - size()));
        } else {
            const std::array<int, 9> values = ParsePlacement(placement);
            const int show = values[0] == kShowMinimized ? kRestore : values[0];
            // The stored right and bottom lie one past the edge, while QRect takes inclusive
            // corners: left 10 and right 210 give corners 10 and 209, a width of 200.
            frame->setGeometry(QRect(QPoint(values[5], values[6]), QPoint(values[7] - 1, values[8] - 1)));
            // Recorded before the window state is set, so a frame that opens maximized still knows
            // its normal place.
            m_normalFrameRect = frame->geometry();
            frame->setWindowState(show == kShowMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
        }
        // A place kept from a larger screen, or a first size larger than the area, stays visible.
        if (auto* child = qobject_cast<QMdiSubWindow*>(frame))
            KeepInMdiArea(*child);
    }
    if (m_listForProfile)
        m_listForProfile->RestoreLayout(Profile::GetString(kPositionSection, m_profileKey + kListSuffix));
}

void CFormViewGeneral::SavePlacement()
{
    // The key is empty until the initial update has run; a view destroyed before that must not
    // write a placement.
    if (m_profileKey.empty())
        return;
    if (QWidget* frame = Frame()) {
        const Qt::WindowStates state = frame->windowState();
        const int show = state & Qt::WindowMinimized ? kShowMinimized
                       : state & Qt::WindowMaximized ? kShowMaximized
                                                     : kShowNormal;
        // The last normal rectangle is written, not the current geometry, so a maximized frame at
        // 10,20 with normal size 200x150 gives "3,-1,-1,-1,-1,10,20,210,170". RestorePlacement
        // reads only the first and the last four numbers.
        const QRect& r = m_normalFrameRect;
        char text[128];
        std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d", show, -1, -1, -1, -1, r.left(), r.top(),
                      r.left() + r.width(), r.top() + r.height());
        Profile::WriteString(kPositionSection, m_profileKey, text);
    }
    if (m_listForProfile)
        Profile::WriteString(kPositionSection, m_profileKey + kListSuffix, m_listForProfile->GetLayoutText());
}

bool CFormViewGeneral::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* frame = Frame();
    if (watched == frame) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Geometry reported while minimized or maximized is ignored, or it would replace the
            // normal rectangle that is saved. The event itself is still passed on.
            if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
                m_normalFrameRect = frame->geometry();
            break;
        default:
            break;
        }
    }
    return CView::eventFilter(watched, event);
}

void CFormViewGeneral::resizeEvent(QResizeEvent* event)
{
    // Resize events can arrive before OnInitialUpdate has created the manager.
    if (m_resizeManager)
        m_resizeManager->OnSize(width(), height());
    CView::resizeEvent(event);
}

// ---- applying and closing

bool CFormViewGeneral::ApplyChanges()
{
    // The order matters: nothing is stored until both the exchange and Validate succeed, and a
    // failure leaves the modified mark in place so that closing still asks.
    if (!UpdateData(true))
        return false;
    if (!Validate()) {
        ReportValidationFailure(focusWidget());
        return false;
    }
    StoreData();
    SetModified(false);
    Host().SetActiveDocumentModified(true);
    return true;
}

void CFormViewGeneral::PostFrameClose()
{
    // Queued, so the frame closes from the event loop after the current handler has returned;
    // closing at once could destroy the view while its own code is still running.
    if (QWidget* frame = Frame())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

bool CFormViewGeneral::CloseIfApplied()
{
    // During a preview the answer is true although nothing was applied or closed.
    if (Host().IsPrintPreviewShown())
        return true;
    if (!ApplyChanges())
        return false;
    // ApplyChanges has cleared the modified mark, so the close raises no discard question.
    PostFrameClose();
    return true;
}

void CFormViewGeneral::CloseFrame()
{
    // The mark is left alone, so unapplied changes lead to the question when the frame closes.
    if (!Host().IsPrintPreviewShown())
        PostFrameClose();
}

bool CFormViewGeneral::ConfirmDiscard()
{
    if (m_modified
        && ShowMessage(LoadResString(kStringDiscardQuestion), LoadResString(kStringDiscardCaption),
                       MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::Yes)
               != MessageResult::Yes) {
        if (QWidget* previous = m_tracker->PreviousFocus())
            previous->setFocus();
        return false;
    }
    // After a Yes the view counts as unmodified, so a second query during the same close does not
    // ask again.
    SetModified(false);
    return true;
}

void CFormViewGeneral::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    QWidget* frame = Frame();
    if (!frame)
        return;
    QString caption = frame->windowTitle();
    // An existing mark is removed before one is added, so it cannot double: "Clock *" becomes
    // "Clock" and then, if modified, "Clock *" again. The two characters cut are the length of the
    // mark.
    if (caption.size() >= 2 && caption.endsWith(kModifiedMark))
        caption.chop(2);
    if (modified)
        caption += kModifiedMark;
    frame->setWindowTitle(caption);
}

// ---- text commands of the focused edit

void CFormViewGeneral::OnEditCut()
{
    if (QLineEdit* edit = FocusedEdit(*this))
        edit->cut();
}

void CFormViewGeneral::OnEditCopy()
{
    if (QLineEdit* edit = FocusedEdit(*this))
        edit->copy();
}

void CFormViewGeneral::OnEditPaste()
{
    if (IsEditPasteEnabled())
        FocusedEdit(*this)->paste();
}

bool CFormViewGeneral::IsEditCutEnabled() const
{
    const QLineEdit* edit = FocusedEdit(*this);
    return edit && edit->hasSelectedText();
}

bool CFormViewGeneral::IsEditCopyEnabled() const
{
    // The call is virtual, so a view that overrides only the Cut test changes Copy with it.
    return IsEditCutEnabled();
}

bool CFormViewGeneral::IsEditPasteEnabled() const
{
    const QLineEdit* edit = FocusedEdit(*this);
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    // The clipboard must hold text; a picture alone leaves Paste disabled.
    return edit && !edit->isReadOnly() && clipboard && clipboard->hasText();
}

bool CFormViewGeneral::OnCommand(int id)
{
    // True means the id is one of these commands, even when no edit had the focus and nothing
    // happened. The handlers are virtual, so a derived view can change what they do without
    // overriding this routing.
    switch (id) {
    case ID_EDIT_CUT:
        OnEditCut();
        return true;
    case ID_EDIT_COPY:
        OnEditCopy();
        return true;
    case ID_EDIT_PASTE:
        OnEditPaste();
        return true;
    default:
        return false;
    }
}

bool CFormViewGeneral::OnUpdateCommand(CCmdUI& ui)
{
    switch (ui.GetId()) {
    case ID_EDIT_CUT:
        ui.Enable(IsEditCutEnabled());
        return true;
    case ID_EDIT_COPY:
        ui.Enable(IsEditCopyEnabled());
        return true;
    case ID_EDIT_PASTE:
        ui.Enable(IsEditPasteEnabled());
        return true;
    default:
        return false;
    }
}
