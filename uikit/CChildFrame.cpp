/*
 * Titles an MDI child with its document's title and a part chosen by the kind of its view. The
 * constructor reads the kind once, so the next view kind must be set before a frame is made.
 * OnUpdateFrameTitle takes the part from the view or the string table, and leaves the title alone
 * while there is no view or document.
 */
#include "uikit/CChildFrame.h"

#include "core/StringTable.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "uikit/CView.h"
#include "uikit/ProjectDocument.h"
#include "uikit/QtText.h"
#include "uikit/ViewKinds.h"

namespace {

constexpr unsigned kStringUndefined = 662;

} // namespace

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent), m_viewKind(GetNextViewKind()) {}

CChildFrame::~CChildFrame() = default;

CView* CChildFrame::GetView() const
{
    return dynamic_cast<CView*>(widget());
}

void CChildFrame::OnUpdateFrameTitle()
{
    ProjectDocument* document = GetViewDocument(GetView());
    CView* view = GetView();
    const ViewKindInfo* info = GetViewKindInfo(m_viewKind);
    if (!document || !view)
        return;

    // The part is built in the terminal's OEM set, as the views keep their texts, and shown in ANSI.
    std::string part;
    bool showModified = false;
    // A kind without an entry is treated as StringTable and gets the text of kStringUndefined.
    switch (info ? info->title : TitleKind::StringTable) {
    case TitleKind::ListView:
        // Converted to OEM here because the whole part is turned back to ANSI below.
        part = AnsiToOem(view->GetTitleText());
        showModified = view->IsViewModified();
        break;
    case TitleKind::PlainView:
    case TitleKind::EditorView:
        part = view->GetTitleText();
        break;
    case TitleKind::StringTable:
        part = AnsiToOem(LoadResString(info ? info->titleStringId : kStringUndefined));
        break;
    }
    std::string rest(1, ':');
    rest += OemToAnsi(part);
    if (showModified)
        rest += " *";
    const QString text = FilePathToQt(document->GetTitle()) + ToQt(rest);
    if (windowTitle() != text)
        setWindowTitle(text);
}

CChildFrame* GetParentFrame(const CView& view)
{
    // Starts at the view's parent and climbs, so other widgets may lie between view and frame.
    for (QWidget* widget = view.parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = dynamic_cast<CChildFrame*>(widget))
            return frame;
    return nullptr;
}
