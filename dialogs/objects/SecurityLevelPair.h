#pragma once

#include "dialogs/objects/ObjectFields.h"

#include <QObject>

#include <string>

class ControlBinding;
class DBase;
class DDataField;
class QComboBox;
class QWidget;

// The security level of an object, edited as two combo boxes kept on the same index: the level
// number ("0" to "8", the one that is stored) and the name the project's password object gives the
// level (empty for 0). A user choosing either one moves the other.
class SecurityLevelPair : public QObject
{
public:
    SecurityLevelPair(QComboBox& numbers, QComboBox& names, QWidget* label);

    // Fills both from the project's passwords and selects the field's level; does nothing when the
    // field is missing or the current terminal does not offer it. False then.
    bool Load(const DDataField* level);
    // Binds the level field to the text of the pair's numbers; the label and the names go with them.
    // Without a pair (a page not made yet) the binding has no controls.
    static void Bind(const SecurityLevelPair* pair, ControlBinding& binding, DDataField& level, std::string& text);
    // Enables the numbers, the names and the label together.
    void Enable(bool enable);
    // Level 0 in both: what an object the operator cannot change keeps.
    void ResetToZero();
    // The operator input switched on or off: the pair follows it where the terminal offers the level
    // field, and switched off the level becomes "0" (in text too).
    void ApplyInputSwitch(bool on, const DDataField* level, std::string& text);

private:
    void Follow(QComboBox& from, QComboBox& to);

    QComboBox& m_numbers;
    QComboBox& m_names;
    QWidget* m_label;
    bool m_following = false;
};
