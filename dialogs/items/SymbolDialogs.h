#pragma once

#include "core/CharClasses.h"

#include <QDialog>

#include <string>

class CZAVEditOem;
class QLabel;
class QLineEdit;
class QRadioButton;

// Whether the current terminal names symbols by long names.
bool SymbolsHaveLongNames();
// Whether the current terminal's symbol names ignore case.
bool SymbolNamesIgnoreCase();
// The input filter of a symbol-name edit: upper case where the terminal's symbol names ignore case
// and it has no long names, else the plain name filter.
CharClass SymbolNameFilter();
// The longest symbol name the edit takes: the long-name maximum where long names exist.
int SymbolNameLimit();

// The name of a symbol of the library: refuses an empty name, a name of one of the terminal's
// built-in symbols and a name another library symbol has (its long name on terminals with long
// symbol names, else its name). Names are in the terminal's character set.
class CSymbolNameDlg final : public QDialog
{
public:
    enum : int { IDC_NAME = 1452, IDC_LABEL = 1552 };

    CSymbolNameDlg(const std::string& caption, const std::string& label, const std::string& name,
                   QWidget* parent = nullptr);

    std::string GetName() const { return m_name; }
    void accept() override;

private:
    CZAVEditOem* m_edit;
    std::string m_name;
};

// What becomes of an imported symbol whose name is taken. Only its three buttons end it: Enter,
// Esc and the close box do nothing.
class CSymbolAlreadyExistDlg final : public QDialog
{
public:
    enum : int { IDC_MESSAGE = 1552, IDC_OVERWRITE = 1553, IDC_RENAME = 758, IDC_SKIP = 1554 };
    // The answers of exec().
    enum : int { kOverwrite = 1, kSkip = 2, kRename = 4 };

    explicit CSymbolAlreadyExistDlg(const std::string& message, QWidget* parent = nullptr);

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// How an imported picture is reduced to the terminal's palette: 0 error diffusion, 1 nearest colour.
class CDiaColorRes final : public QDialog
{
public:
    enum : int { IDC_DIFFUSION = 702, IDC_NEAREST = 703 };

    explicit CDiaColorRes(QWidget* parent = nullptr);

    int GetMethod() const { return m_method; }
    void accept() override;

private:
    QRadioButton* m_diffusion;
    int m_method = 0;
};

// The short name of a file (at most 8 letters, digits and a few marks), such as a colour scheme's.
class CDiaNewFilename final : public QDialog
{
public:
    enum : int { IDC_GROUP = 868, IDC_NAME = 528 };

    explicit CDiaNewFilename(QWidget* parent = nullptr);

    // The name shown; after Cancel GetName gives it back unchanged.
    void SetName(const std::string& name);
    void SetCaptions(const std::string& caption, const std::string& groupText);
    std::string GetName() const { return m_name; }

    int exec() override;
    void accept() override;
    void reject() override;

private:
    QLineEdit* m_edit;
    std::string m_name;
    std::string m_startName;
    std::string m_caption;
};
