#pragma once

// Tells the text views and the project that the user texts or the system texts have changed
// since they last looked. Both are marked changed at first.
class CLangChange
{
public:
    enum Kind { kUserTexts = 0, kSystemTexts = 1, kBoth = 2 };

    void SetChanged(int kind);
    // The flag of the user texts (0) or the system texts (1), cleared.
    bool TestAndClear(int kind);

private:
    bool m_userTextsChanged = true;
    bool m_systemTextsChanged = true;
};
