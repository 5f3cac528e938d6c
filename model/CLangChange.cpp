/*
 * Keeps a changed flag per kind of text; SetChanged raises flags, and TestAndClear reports a flag
 * once and lowers it.
 */
#include "model/CLangChange.h"

#include <utility>

void CLangChange::SetChanged(int kind)
{
    if (kind == kUserTexts || kind == kBoth)
        m_userTextsChanged = true;
    if (kind == kSystemTexts || kind == kBoth)
        m_systemTextsChanged = true;
}

bool CLangChange::TestAndClear(int kind)
{
    bool& flag = kind == kUserTexts ? m_userTextsChanged : m_systemTextsChanged;
    return std::exchange(flag, false);
}
