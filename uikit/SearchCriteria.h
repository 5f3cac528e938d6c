#pragma once

#include <string>

class CSearchView;

// What the Find window and the view it searches exchange: the options the user set, the text to
// find in both forms, and which options the view offers.
struct SearchCriteria
{
    int currentLanguageOnly = 0;
    int wholeWord = 0;
    int matchCase = 0;
    int viewData[3] = {0, 0, 0};  // the searched view's own; the Find window passes them on unchanged
    int multiLanguage = 0;        // the view searches wide texts
    int direction = 1;            // -1 up, 1 down
    std::string textOem;
    std::u16string textWide;
    CSearchView* owner = nullptr;
    int enableWholeWord = 0;
    int enableLanguageOnly = 0;
    int enableMatchCase = 0;
    int enableUp = 0;
    int enableDown = 0;
};
