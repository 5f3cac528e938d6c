#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class CQMListCtrl;
class DBase;
class QPushButton;
class QWidget;
struct TermObject;

// What the lists that edit project items share: their columns, the delete question, the change
// notifications and the text strips of the terminal picture.

struct ListColumn
{
    unsigned titleId;
    int width;
};
void InsertListColumns(CQMListCtrl& list, std::initializer_list<ListColumn> columns);

// The program-wide notification from a list view (sender null: none).
void NotifyViews(QWidget* sender, int hint, DBase* object);
// Hints 18, 19 and 20 go out only while a cross-reference or test view is open.
void NotifyReferenceViews(QWidget* sender, int hint, DBase* object);

// Makes button the one default push button of the view (a form is no dialog: nothing else resets the
// others).
void SetDefaultButton(QWidget& view, QPushButton* button);

// "... will be deleted. Proceed?" under "Delete": Yes/No, No the default; true for Yes.
bool AskDelete(unsigned questionId);

// The text strip of the current model's picture beside the LED or key; null without picture or strip.
TermObject* FindLedStrip(int ledNumber);
TermObject* FindKeyStrip(int keyNumber);
// Whether a text strip dialog is installed in the program.
bool CanEditTextStrips();
// Edits the strip in the text strip dialog; OK tells the views (hint 22).
void EditTextStrip(const TermObject& strip);

// Holds the project's multi-language copy mode while an item is copied into or over a project
// item, and puts back the mode that holds between copies (2) on every exit.
class LangCopyMode
{
public:
    explicit LangCopyMode(std::uint32_t mode);
    ~LangCopyMode();
    LangCopyMode(const LangCopyMode&) = delete;
    LangCopyMode& operator=(const LangCopyMode&) = delete;
};

// "%i" of a number, and with a text before and after it.
std::string NumberText(long long number);
std::string PrefixedNumber(const char* prefix, long long number, const char* suffix = "");
