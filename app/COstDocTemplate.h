#pragma once

#include <memory>
#include <string>
#include <vector>

class COstMdiChildWnd;
class COstWinDoc;
class QMdiArea;

// The program's one document template: project documents shown in MDI child frames. The view kind
// of the first frame of a document is the template's view class; other frames choose their kind
// just before they are made. The template owns the open documents.
class COstDocTemplate
{
public:
    explicit COstDocTemplate(QMdiArea& mdiArea);
    ~COstDocTemplate();

    // The kind of view the first frame of the next document is to show.
    void SetViewClass(int viewKind) { m_viewKind = viewKind; }
    int GetViewClass() const { return m_viewKind; }
    // The kind the first frame does show: the view class, or the block list while that kind has
    // no view class in the program.
    int FirstViewKind() const;

    // Opens a document: a new project without a path, else the project file. Null when the document,
    // its frame or its initialisation failed; nothing is left open then.
    COstWinDoc* OpenDocumentFile(const std::string& path, bool makeVisible = true);
    // A new frame of the next view kind on document; null when it cannot be made (also for a kind
    // without view class).
    COstMdiChildWnd* CreateNewFrame(COstWinDoc& document);
    // Shows the frame and lets its view take the document's data.
    static void InitialUpdateFrame(COstMdiChildWnd& frame, COstWinDoc& document, bool makeVisible);

    const std::vector<std::unique_ptr<COstWinDoc>>& GetDocuments() const { return m_documents; }
    // Closes every document: asks to save unless told not to; false when the user cancelled.
    bool CloseAllDocuments(bool askToSave);
    // Forgets and deletes a document whose last frame has gone.
    void RemoveDocument(COstWinDoc* document);

    // The parts of the document string (string-table text 3), by position.
    static std::string GetDocString(int index);

private:
    QMdiArea& m_mdiArea;
    int m_viewKind;
    int m_untitledCount = 0;
    std::vector<std::unique_ptr<COstWinDoc>> m_documents;
};
