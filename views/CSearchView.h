#pragma once

#include "uikit/SearchCriteria.h"

#include <QDialog>

#include <string>
#include <string_view>

class CFormViewGeneral;

// The program's one "Find" window: modeless, it collects what to find and asks the view of the
// active child frame to find the next match. Each activation attaches it to the then active view;
// a view that cannot be searched leaves only Cancel enabled. Cancel hides the window.
class CSearchView final : public QDialog
{
public:
    enum : int {
        IDC_MATCH_CASE = 1538,
        IDC_WHOLE_WORD = 1539,
        IDC_UP = 1540,
        IDC_DOWN = 1541,
        IDC_FIND_WHAT = 1542,
        IDC_LANGUAGE_ONLY = 1543,
    };

    explicit CSearchView(QWidget* owner);

    // Attaches to the view of the active child frame and offers what it offers.
    void Attach();
    // "Next": the controls into the criteria, then the view's FindNext; false when nothing was found.
    bool OnNext();
    const SearchCriteria& Criteria() const { return m_criteria; }
    // The view kind of the target; 19 (no view) until a view was attached.
    int GetTargetKind() const { return m_targetKind; }

    // The matching rules the searchable views apply: whether text holds the criteria's text under
    // its case and whole-word options. Letters and digits of every script count as word characters.
    static bool MatchText(const SearchCriteria& criteria, std::string_view oemText);
    static bool MatchWideText(const SearchCriteria& criteria, std::u16string_view text);
    static std::u16string UppercaseWide(std::u16string_view text);

    // The same rules for one search text over many texts: the search text is prepared once.
    class WideMatcher
    {
    public:
        WideMatcher(std::u16string_view needle, bool matchCase, bool wholeWord);
        bool Matches(std::u16string_view text);

    private:
        std::u16string m_needle;
        std::u16string m_upper;  // the text upper-cased, kept for its capacity
        bool m_matchCase;
        bool m_wholeWord;
    };

protected:
    void changeEvent(QEvent* event) override;

private:
    CFormViewGeneral* FindTarget() const;
    void Detach();
    void PutCriteria();
    void TakeCriteria();

    SearchCriteria m_criteria;
    int m_targetKind;
};
