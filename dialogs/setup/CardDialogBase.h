#pragma once

#include "core/DDataField.h"
#include "uikit/CDiaGeneral.h"

#include <QGridLayout>

#include <cstdint>
#include <string>

class CIOEdit;
class IOFieldBinder;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls of one I/O address on a settings dialog: label, address edit, browse button and
// name edit, in one row of a grid.
struct IORowControls
{
    QLabel* label;
    CIOEdit* address;
    QPushButton* browse;
    QLineEdit* name;
};
IORowControls AddIORow(QWidget& dialog, QGridLayout& grid, int row, const char* label, int addressId, int browseId,
                       int nameId);
// OK (IDOK, the default) and Cancel (IDCANCEL) in the last row of the grid.
void AddOkCancel(QDialog& dialog, QGridLayout& grid);
// A label whose mnemonic ('&') goes to its control.
QLabel* BuddyLabel(const QString& text, QWidget* parent, QWidget* buddy);
// Puts the focus on a refused entry (none: the focus stays).
void FocusControl(QWidget* control);

// A settings dialog on a working copy of one setup object: the controls fill the copy, the copy's
// own check runs on OK, and only a passed OK copies it into the edited object.
template <class Object>
class CardDialogBase : public CDiaGeneral
{
public:
    CardDialogBase(Object& object, QWidget* parent) : CDiaGeneral(parent), m_object(object)
    {
        m_copy.CopyFrom(object);
        m_grid = new QGridLayout(this);
    }

protected:
    // Moves the controls into the copy; false (its message pending, the control focused) when one
    // is refused: the dialog base shows the message.
    virtual bool ControlsToCopy() = 0;
    // The control that shows a field, for the focus after a refusal; null when none.
    virtual QWidget* ControlOf(const DDataField*) const { return nullptr; }
    // Whether a store marks the edited object modified.
    virtual bool MarksObjectModified() const { return true; }

    bool Validate() override
    {
        if (!ControlsToCopy())
            return false;
        DDataField* failing = nullptr;
        if (!m_copy.Verify(0, failing)) {
            FocusControl(ControlOf(failing));
            return false;
        }
        return true;
    }
    void StoreData() override
    {
        ControlsToCopy();
        m_object.CopyFrom(m_copy);
        if (MarksObjectModified())
            m_object.SetModified(true);
    }

    // Sets a field of the copy from an edit's text; false (focused, its message pending) when refused.
    bool StoreText(DDataField& field, QWidget* control, const std::string& text)
    {
        if (!field.IsValidText(text)) {
            FocusControl(control);
            return false;
        }
        field.SetText(text);
        return true;
    }

    Object& m_object;
    Object m_copy;
    QGridLayout* m_grid;
};
