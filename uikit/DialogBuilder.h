#pragma once

#include <QWidget>

#include <string_view>

class CQMListCtrl;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// Command ids of the standard buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Every control of a dialog or form carries its control id, so bindings and handlers find
// "control 526" by number as the dialog templates name it.
void SetControlId(QWidget* control, int id);
// The label a builder put before control in window, given the id the dialog's layout names it by;
// null when the control has no label.
QLabel* TagLabelOf(const QWidget& window, const QWidget* control, int id);
// 0 when the widget has no id.
int GetControlId(const QWidget* control);
// The descendant of window with that id; null when none.
QWidget* FindControl(const QWidget& window, int id);

template <class Widget>
Widget* Control(const QWidget& window, int id)
{
    return qobject_cast<Widget*>(FindControl(window, id));
}

// Builds a dialog template in code: creates each control with its caption (ANSI, '&' marks the
// mnemonic), parents it to the window, registers its id and lays it out. Labelled controls take a
// row of a two-column grid (caption, control); check boxes, radio buttons and lists span the row.
// Radio buttons inside one Group are one exclusive choice.
class DialogBuilder
{
public:
    explicit DialogBuilder(QWidget& window);

    QLineEdit* Edit(int id, std::string_view label = {});
    QComboBox* Combo(int id, std::string_view label = {}, bool editable = false);
    QCheckBox* Check(int id, std::string_view caption);
    QRadioButton* Radio(int id, std::string_view caption);
    QLabel* Label(std::string_view text, int id = 0);
    // A text right of the last labelled control, on its row (the unit of a number: "minutes").
    QLabel* Suffix(std::string_view text, int id = 0);
    QPushButton* Button(int id, std::string_view caption);
    CQMListCtrl* List(int id);
    // A labelled control of one of the kit's own classes (an OEM edit, a Unicode edit ...).
    template <class Widget>
    Widget* Labelled(int id, std::string_view label = {})
    {
        auto* widget = Make<Widget>(Parent(), id);
        AddLabelled(widget, label);
        return widget;
    }
    // Following controls go into a framed group until EndGroup.
    QGroupBox* Group(std::string_view caption, int id = 0);
    void EndGroup();
    // Following controls go into a new column right of the ones placed so far (a tall dialog laid
    // out side by side).
    void NextColumn();
    // Places a control the caller made across the row, in the current group if one is open.
    void Place(QWidget* control) { AddSpanning(control); }
    // The row of OK (IDOK, default button) and Cancel (IDCANCEL) at the bottom; in a QDialog they
    // accept and reject it.
    void OkCancel();

    // Creates one registered control without placing it, for forms laid out by their owner.
    template <class Widget>
    static Widget* Make(QWidget& parent, int id)
    {
        auto* widget = new Widget(&parent);
        SetControlId(widget, id);
        return widget;
    }
    static QPushButton* MakeButton(QWidget& parent, int id, std::string_view caption);

private:
    QWidget& Parent();
    QGridLayout& Grid();
    void AddLabelled(QWidget* control, std::string_view label);
    void AddSpanning(QWidget* control);

    QWidget& m_window;
    QVBoxLayout* m_outer;
    QHBoxLayout* m_columns;
    QGridLayout* m_grid;
    QGroupBox* m_group = nullptr;
    QGridLayout* m_groupGrid = nullptr;
    int m_lastLabelledRow = 0;  // in the grid controls go into now
};
