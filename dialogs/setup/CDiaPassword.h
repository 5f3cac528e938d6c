#pragma once

#include "dialogs/setup/BindingTableDialog.h"

#include <memory>

class DPassword;

// "Password": the eight security levels with their passwords, confirm questions and comments,
// the login signals and registers, the login time-out, the RUN/DIVA password and automatic login,
// on a working copy. Passwords are shown masked unless "Show" is ticked.
class CDiaPassword final : public BindingTableDialog
{
public:
    enum : int { IDC_TIMEOUT = 526, IDC_RUN_PROG = 185, IDC_AUTO_LOGIN = 1458, IDC_SHOW = 1459 };
    // The password edits of levels 1 to 8.
    static constexpr int kPasswordEdits[8] = {161, 163, 164, 165, 166, 167, 168, 169};

    static std::unique_ptr<CDiaPassword> Create();
    explicit CDiaPassword(DPassword& passwords);
    ~CDiaPassword() override;

protected:
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    void ShowPasswords(bool shown);

    DPassword& m_passwords;
    std::unique_ptr<DPassword> m_copy;
};
