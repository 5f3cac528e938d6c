#pragma once

#include <QDialog>

// "User defined system language": makes the user-defined system language of a user language, a
// copy of the texts of a language the terminal has built in, under the user language's name.
// "&Get" reads the terminal's built-in languages into the project first (the language transfer).
class CNewSystemLanguage final : public QDialog
{
public:
    enum : int { IDC_COPY_FROM = 1059, IDC_GET = 1428 };

    // userLanguage: the index of the user language the system language is made for.
    explicit CNewSystemLanguage(int userLanguage, QWidget* parent = nullptr);

    void OnGet();
    // Adds the language; a refused name or source keeps the dialog open (the project has said why).
    void accept() override;

private:
    void Fill();

    int m_userLanguage;
};
