/*
 * Opens, holds and closes the project documents shown in MDI child frames. Opening puts the
 * document on the owning list, gives it a hidden frame with a view, loads or initialises it, and
 * last updates and shows the frame; a failure on the way undoes these steps. Closing works through
 * the same list from its newest entry until it is empty.
 */
#include "app/COstDocTemplate.h"

#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "core/StringTable.h"
#include "platform/FilePathText.h"
#include "platform/UserInteraction.h"
#include "uikit/CView.h"
#include "uikit/FrameworkTexts.h"
#include "uikit/QtText.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>

#include <algorithm>

namespace {

constexpr unsigned kStringDocument = 3;

} // namespace

COstDocTemplate::COstDocTemplate(QMdiArea& mdiArea) : m_mdiArea(mdiArea), m_viewKind(kViewBlockList)
{
}

COstDocTemplate::~COstDocTemplate()
{
    // Closed while the template is still whole, since the documents were constructed with a
    // reference to it.
    CloseAllDocuments(false);
}

std::string COstDocTemplate::GetDocString(int index)
{
    const std::string text = LoadResString(kStringDocument);
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // With "A\nB\nC" and index 1, start is 2 and the next break is at 3, which gives "B". The last
    // part has no break after it: the length is then huge and substr cuts it at the end of the
    // text.
    return text.substr(start, text.find('\n', start) - start);
}

// The block diagram is the first view only once the program has its view class; until then every
// document opens with the block list.
int COstDocTemplate::FirstViewKind() const
{
    return HasViewClass(m_viewKind) ? m_viewKind : kViewBlockList;
}

COstMdiChildWnd* COstDocTemplate::CreateNewFrame(COstWinDoc& document)
{
    auto* frame = new COstMdiChildWnd;
    if (!frame->CreateView(document)) {
        // Not yet in the MDI area, so nothing else would delete it.
        delete frame;
        return nullptr;
    }
    m_mdiArea.addSubWindow(frame);
    // The framework's default child rectangle: most of the client area.
    const QSize area = m_mdiArea.viewport()->size();
    // An area of 1000 by 600 gives a frame of 750 by 450; small areas get at least 400 by 300.
    frame->resize(std::max(area.width() * 3 / 4, 400), std::max(area.height() * 3 / 4, 300));
    frame->hide();
    return frame;
}

void COstDocTemplate::InitialUpdateFrame(COstMdiChildWnd& frame, COstWinDoc& document, bool makeVisible)
{
    if (CView* view = frame.GetView())
        view->OnInitialUpdate();
    frame.OnUpdateFrameTitle();
    if (makeVisible) {
        frame.show();
        if (QMdiArea* area = frame.mdiArea())
            area->setActiveSubWindow(&frame);
    }
    document.UpdateFrameTitles();
}

COstWinDoc* COstDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    m_documents.push_back(std::make_unique<COstWinDoc>(*this));
    COstWinDoc* document = m_documents.back().get();

    const int previousKind = GetNextViewKind();
    // The frame picks up the next view kind when it is constructed, so the kind is set just before
    // and put back at once, also when no frame came of it.
    SetNextViewKind(FirstViewKind());
    COstMdiChildWnd* frame = CreateNewFrame(*document);
    SetNextViewKind(previousKind);
    if (!frame) {
        ShowErrorBox(FrameworkText(kAfxFailedToCreateDoc), {});
        RemoveDocument(document);
        return nullptr;
    }

    // The views exist before the document is loaded or initialised; they show it afterwards.
    const auto fail = [&] {
        frame->CloseWithoutAsking();
        RemoveDocument(document);
        return nullptr;
    };
    if (path.empty()) {
        const std::string name = GetDocString(1);
        const std::string title = name.empty() ? FrameworkText(kAfxUntitled) : name + std::to_string(m_untitledCount + 1);
        document->SetTitle(FilePathFromQt(ToQt(title)));
        if (makeVisible && !document->OnNewDocument())
            return fail();
        // Counted only after success, so a failed attempt does not use up its number.
        ++m_untitledCount;
    } else {
        WaitCursor wait;
        if (!document->OnOpenDocument(path))
            return fail();
        document->SetPathName(path);
    }
    InitialUpdateFrame(*frame, *document, makeVisible);
    return document;
}

bool COstDocTemplate::CloseAllDocuments(bool askToSave)
{
    while (!m_documents.empty()) {
        COstWinDoc* document = m_documents.back().get();
        if (askToSave && !document->SaveModified())
            return false;
        // This has to take the document off m_documents, or the loop would not end. After a
        // cancel, the documents already closed stay closed.
        document->OnCloseDocument();
    }
    return true;
}

void COstDocTemplate::RemoveDocument(COstWinDoc* document)
{
    auto found = std::find_if(m_documents.begin(), m_documents.end(),
                              [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end())
        return;
    // Moved out first, so that the document is destroyed on return, when the list no longer holds
    // its entry. A document not on the list is ignored; the search compares pointers only.
    std::unique_ptr<COstWinDoc> owned = std::move(*found);
    m_documents.erase(found);
}
