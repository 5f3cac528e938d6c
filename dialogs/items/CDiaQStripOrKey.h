#pragma once

#include "terminalpicture/PictureItemEditors.h"

#include <QDialog>

// "Edit textstrip or function key?": a double click on a key of the terminal picture that also has a
// text strip, or a local key, asks what to edit. Each enabled choice closes the dialog with OK.
class CDiaQStripOrKey final : public QDialog
{
public:
    enum : int { IDC_TEXT_STRIP = 1001, IDC_LOCAL_KEY = 1002, IDC_GLOBAL_KEY = 1003 };
    using Choice = PictureItemEditors::Choice;

    CDiaQStripOrKey(bool global, bool local, bool strip, QWidget* parent = nullptr);

    // Cancel until a choice closes the dialog.
    Choice GetChoice() const { return m_choice; }

private:
    Choice m_choice = Choice::Cancel;
};

// Registers the question with the terminal picture's editing.
void RegisterPictureItemDialogs();
