#pragma once

#include "dialogs/objects/ObjectFields.h"

#include <QObject>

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
    // Enables the numbers, the names and the label together.
    void Enable(bool enable);
    // Level 0 in both: what an object the operator cannot change keeps.
    void ResetToZero();

private:
    void Follow(QComboBox& from, QComboBox& to);

    QComboBox& m_numbers;
    QComboBox& m_names;
    QWidget* m_label;
    bool m_following = false;
};
