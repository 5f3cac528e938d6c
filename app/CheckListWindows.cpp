/*
 * Shows project test rows and verify errors in windows, for callers that reach them through the
 * installed object. The constructor installs this object and the destructor puts the previous one
 * back. The test view is looked up by kind at each call and no pointer to it is kept, so it may be
 * closed between calls.
 */
#include "app/CheckListWindows.h"

#include "app/COstMdiChildWnd.h"
#include "dialogs/transfer/CDiaVerifyErrors.h"
#include "uikit/CView.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CViewTest.h"

#include <QApplication>

CheckListWindows::CheckListWindows() : m_previous(InstallCheckListViews(this)) {}

CheckListWindows::~CheckListWindows()
{
    // Nested objects must go in reverse order of creation, or an object already destroyed could be
    // installed again.
    InstallCheckListViews(m_previous);
}

bool CheckListWindows::IsTestViewOpen()
{
    return FindViewOfKind(kViewProjectTest) != nullptr;
}

void CheckListWindows::OpenTestView()
{
    OpenOrActivateView(kViewProjectTest);
}

void CheckListWindows::ClearTestView()
{
    if (auto* view = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest)))
        view->ClearEntries();
}

void CheckListWindows::AddToTestView(const std::u16string& text, const DBase* object)
{
    // The row only names the object; the view opens it for editing later.
    if (auto* view = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest)))
        view->AddEntry(text, const_cast<DBase*>(object));
}

void CheckListWindows::CloseTestView()
{
    if (CView* view = FindViewOfKind(kViewProjectTest))
        if (auto* frame = dynamic_cast<COstMdiChildWnd*>(GetParentFrame(*view)))
            frame->CloseWithoutAsking();
}

void CheckListWindows::ShowVerifyErrors(const CVerifyPointList& list)
{
    CDiaVerifyErrors dialog(list, QApplication::activeWindow());
    dialog.exec();
}
