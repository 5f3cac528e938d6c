#pragma once

#include <QDialog>

#include <vector>

class DGrObject;
class QListWidget;
class QPushButton;

// Lets the user choose one of several objects under the pointer: the list shows each object's
// name, sorted; OK takes the selected one.
class CDiaSelectObject final : public QDialog
{
public:
    enum ControlId : int { IDC_OBJECT_LIST = 712 };

    // The objects stay the caller's.
    explicit CDiaSelectObject(const std::vector<DGrObject*>& objects, QWidget* parent = nullptr);

    void accept() override;
    // The object chosen with OK; null before and after Cancel.
    DGrObject* GetChosen() const { return m_chosen; }

    // Runs the dialog on the objects; the chosen one, or null when cancelled.
    static DGrObject* Choose(const std::vector<DGrObject*>& objects);

private:
    void UpdateOk();

    QListWidget* m_list;
    QPushButton* m_ok = nullptr;
    DGrObject* m_chosen = nullptr;
};
