/*
 * Runs the Find dialog against the active form view. Each activation passes through changeEvent to
 * Attach, which notes the view's kind, lets the view adjust the criteria and shows them in the
 * controls. Next goes the other way: the controls are read into the criteria and the view searches
 * with them. m_criteria is the state both directions share, and it carries the search text in a
 * wide and an OEM form that must be kept in step. The static match functions need no dialog and
 * compare in UTF-16 through WideMatcher.
 */
#include "views/CSearchView.h"

#include "platform/TextConversion.h"
#include "uikit/CChildFrame.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kOptionIds[] = {CSearchView::IDC_WHOLE_WORD, CSearchView::IDC_MATCH_CASE, CSearchView::IDC_LANGUAGE_ONLY,
                              CSearchView::IDC_UP, CSearchView::IDC_DOWN};

// A letter or digit of any script: a search text next to one is part of a longer word.
bool IsWordChar(char16_t c)
{
    return QChar(c).isLetterOrNumber();
}

} // namespace

CSearchView::CSearchView(QWidget* owner) : QDialog(owner), m_targetKind(kViewNone)
{
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    m_criteria.owner = this;
    DialogBuilder b(*this);
    b.Edit(IDC_FIND_WHAT, "Fi&nd what:");
    b.Check(IDC_WHOLE_WORD, "Match &whole word only");
    b.Check(IDC_MATCH_CASE, "Match &case");
    b.Check(IDC_LANGUAGE_ONLY, "Search current &language only");
    b.Group("Direction");
    QRadioButton* up = b.Radio(IDC_UP, "&Up");
    QRadioButton* down = b.Radio(IDC_DOWN, "&Down");
    b.OkCancel();
    down->setChecked(true);
    // Connected to clicked and not toggled: setChecked does not emit clicked, so PutCriteria can
    // set the buttons without writing back into the criteria.
    connect(up, &QRadioButton::clicked, this, [this] { m_criteria.direction = -1; });
    connect(down, &QRadioButton::clicked, this, [this] { m_criteria.direction = 1; });
    auto* next = Control<QPushButton>(*this, IDOK);
    next->setText(QStringLiteral("Next"));
    // QDialog::accept would hide the window, so Next is taken off it and searches instead.
    disconnect(next, &QPushButton::clicked, this, &QDialog::accept);
    connect(next, &QPushButton::clicked, this, [this] { OnNext(); });
}

void CSearchView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange on losing the activation too; only gaining it attaches.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Attach();
}

// Prefers the active child frame if it still has the remembered kind, and otherwise looks for a
// view of that kind. Null when there is none, when it is not a form view or when it cannot be
// searched at the moment.
CFormViewGeneral* CSearchView::FindTarget() const
{
    CChildFrame* child = Workspace().ActiveChildFrame();
    CView* view = nullptr;
    if (child && child->GetViewKind() == m_targetKind)
        view = child->GetView();
    else if (m_targetKind != kViewNone)
        view = FindViewOfKind(m_targetKind);
    auto* target = dynamic_cast<CFormViewGeneral*>(view);
    return target && target->CanFind() ? target : nullptr;
}

void CSearchView::Attach()
{
    // Without an active child frame the earlier kind stays, so a view of that kind can still be
    // found.
    if (CChildFrame* child = Workspace().ActiveChildFrame())
        m_targetKind = child->GetViewKind();
    CFormViewGeneral* target = FindTarget();
    // Read before PrepareFind, so that the view starts from what the user last typed and ticked
    // and may replace it.
    TakeCriteria();
    if (!target || !target->PrepareFind(m_criteria)) {
        Detach();
        return;
    }
    // The view may have proposed a text in either form; the other forms follow it.
    const std::string ansi =
        m_criteria.multiLanguage ? Utf16ToAnsi(m_criteria.textWide) : OemToAnsi(m_criteria.textOem);
    // A multi-language view keeps its wide text untouched, because a trip through ANSI would lose
    // characters outside the code page. In the other case the OEM text is the source and the wide
    // text is derived from it.
    m_criteria.textOem = AnsiToOem(ansi);
    if (!m_criteria.multiLanguage)
        m_criteria.textWide = AnsiToUtf16(ansi);
    PutCriteria();
    auto* edit = Control<QLineEdit>(*this, IDC_FIND_WHAT);
    edit->setFocus();
    edit->selectAll();
}

void CSearchView::Detach()
{
    SearchCriteria& c = m_criteria;
    // The enable flags are cleared along with the controls so that both agree; the text and the
    // chosen options are kept for the next attach.
    c.enableWholeWord = c.enableLanguageOnly = c.enableMatchCase = c.enableUp = c.enableDown = 0;
    for (int id : kOptionIds)
        FindControl(*this, id)->setEnabled(false);
    FindControl(*this, IDC_FIND_WHAT)->setEnabled(false);
    FindControl(*this, IDOK)->setEnabled(false);
}

void CSearchView::PutCriteria()
{
    const SearchCriteria& c = m_criteria;
    Control<QLineEdit>(*this, IDC_FIND_WHAT)->setText(QString::fromStdU16String(c.textWide));
    const std::pair<int, int> checks[] = {
        {IDC_WHOLE_WORD, c.wholeWord}, {IDC_MATCH_CASE, c.matchCase}, {IDC_LANGUAGE_ONLY, c.currentLanguageOnly}};
    for (auto [id, on] : checks)
        Control<QCheckBox>(*this, id)->setChecked(on != 0);
    // Any direction that is not negative shows as Down, and TakeCriteria later reads it back as
    // exactly -1 or 1.
    Control<QRadioButton>(*this, c.direction < 0 ? IDC_UP : IDC_DOWN)->setChecked(true);
    const std::pair<int, int> enables[] = {{IDC_WHOLE_WORD, c.enableWholeWord},
                                           {IDC_MATCH_CASE, c.enableMatchCase},
                                           {IDC_LANGUAGE_ONLY, c.enableLanguageOnly},
                                           {IDC_UP, c.enableUp},
                                           {IDC_DOWN, c.enableDown}};
    for (auto [id, on] : enables)
        FindControl(*this, id)->setEnabled(on != 0);
    // The criteria have no flag for these two, so what Detach disabled must be enabled again here.
    FindControl(*this, IDC_FIND_WHAT)->setEnabled(true);
    FindControl(*this, IDOK)->setEnabled(true);
}

void CSearchView::TakeCriteria()
{
    SearchCriteria& c = m_criteria;
    c.textWide = Control<QLineEdit>(*this, IDC_FIND_WHAT)->text().toStdU16String();
    c.textOem = AnsiToOem(Utf16ToAnsi(c.textWide));
    c.wholeWord = Control<QCheckBox>(*this, IDC_WHOLE_WORD)->isChecked() ? 1 : 0;
    c.matchCase = Control<QCheckBox>(*this, IDC_MATCH_CASE)->isChecked() ? 1 : 0;
    c.currentLanguageOnly = Control<QCheckBox>(*this, IDC_LANGUAGE_ONLY)->isChecked() ? 1 : 0;
    c.direction = Control<QRadioButton>(*this, IDC_UP)->isChecked() ? -1 : 1;
}

bool CSearchView::OnNext()
{
    // Looked up anew for each search, since the view may have been closed after the dialog
    // attached to it.
    CFormViewGeneral* target = FindTarget();
    if (!target) {
        Detach();
        return false;
    }
    TakeCriteria();
    // An empty text never reaches the view; it beeps just like a search without a match.
    if (!m_criteria.textWide.empty() && target->FindNext(m_criteria))
        return true;
    QApplication::beep();
    return false;
}

bool CSearchView::MatchText(const SearchCriteria& criteria, std::string_view oemText)
{
    // Both sides are converted from OEM first, so that case and word limits follow the same
    // Unicode rules as for wide texts.
    return WideMatcher(OemToUtf16(criteria.textOem), criteria.matchCase != 0, criteria.wholeWord != 0)
        .Matches(OemToUtf16(oemText));
}

bool CSearchView::MatchWideText(const SearchCriteria& criteria, std::u16string_view text)
{
    return WideMatcher(criteria.textWide, criteria.matchCase != 0, criteria.wholeWord != 0).Matches(text);
}

CSearchView::WideMatcher::WideMatcher(std::u16string_view needle, bool matchCase, bool wholeWord)
    : m_needle(matchCase ? std::u16string(needle) : UppercaseWide(needle)), m_matchCase(matchCase),
      m_wholeWord(wholeWord)
{
}

bool CSearchView::WideMatcher::Matches(std::u16string_view text)
{
    // An empty search text would be found everywhere and advance the loop below by 0, so it could
    // repeat the same position forever.
    if (m_needle.empty())
        return false;
    if (!m_matchCase) {
        m_upper.assign(text);
        for (char16_t& c : m_upper)
            c = QChar::toUpper(c);
        // From here text points into m_upper, which must not change until the search is done.
        // Upper-casing goes unit by unit, so the length and positions stay the same.
        text = m_upper;
    }
    const std::size_t none = std::u16string_view::npos;
    // A hit inside a longer word does not end the search. Whole word CAT in CONCAT CAT: the hit at
    // 3 follows an N and is refused, the search resumes at 6 and finds 7, which has a blank before
    // it and the end of the text after it.
    for (std::size_t at = text.find(m_needle); at != none; at = text.find(m_needle, at + m_needle.size())) {
        if (!m_wholeWord)
            return true;
        const std::size_t end = at + m_needle.size();
        const bool freeBefore = at == 0 || !IsWordChar(text[at - 1]);
        const bool freeAfter = end == text.size() || !IsWordChar(text[end]);
        if (freeBefore && freeAfter)
            return true;
    }
    return false;
}

std::u16string CSearchView::UppercaseWide(std::u16string_view text)
{
    std::u16string upper(text);
    for (char16_t& c : upper)
        c = QChar::toUpper(c);
    return upper;
}
