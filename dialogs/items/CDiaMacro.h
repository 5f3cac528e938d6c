#pragma once

#include "uikit/CDiaGeneral.h"
#include "uikit/CDragDropTreeCtrl.h"

#include <map>
#include <memory>
#include <string>

class DMacroKey;
class DMacrosContainer;
class QLineEdit;
class QPushButton;

// "Macro name": asks for the name of a macro.
class CDiaNewMacro final : public QDialog
{
public:
    enum : int { kIdName = 328 };
    static constexpr int kMaxNameLength = 30;

    explicit CDiaNewMacro(QWidget* parent = nullptr);
    void SetName(const std::string& name);
    std::string GetName() const { return m_name; }
    void accept() override;

private:
    QLineEdit* m_edit;
    std::string m_name;
};

// "Macros": every macro of the project in one tree, the macros at the top level and their steps
// below them. The dialog edits copies; OK replaces the project's macros by the tree, Cancel leaves
// them as they were. A macro holds at most 8 steps and at most one block jump, which goes last.
class CDiaMacro final : public CDiaGeneral, public DragDropTreeOwner
{
public:
    enum : int {
        kIdTree = 987,
        kIdAddMacro = 1451,
        kIdInsertEvent = 1454,
        kIdAppendEvent = 1455,
        kIdEdit = 1452,
        kIdDelete = 1453,
    };
    static constexpr int kMaxSteps = 8;

    explicit CDiaMacro(QWidget* parent = nullptr);
    ~CDiaMacro() override;

    CDragDropTreeCtrl& Tree() const { return *m_tree; }
    // The step copy an item holds; null for a macro item.
    DMacroKey* StepOf(QTreeWidgetItem* item) const;
    // The macro number of a macro item.
    static std::uint32_t NumberOf(const QTreeWidgetItem* item);

    void AddMacro();
    void InsertEvent(bool append);
    void EditSelected();

    bool CanDropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target) override;
    void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, Qt::KeyboardModifiers keys) override;
    void EditTreeItem(Qt::KeyboardModifiers keys, QPoint point) override;
    void DeleteTreeItem(QTreeWidgetItem* item) override;
    bool CopyTreeItem(QTreeWidgetItem* item) override;
    bool PasteTreeItem(QTreeWidgetItem* item) override;

    void reject() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    void BuildControls();
    void Fill();
    void UpdateButtons();
    static QTreeWidgetItem* MacroItemOf(QTreeWidgetItem* item);
    static int StepCount(QTreeWidgetItem* macro) { return macro->childCount(); }
    bool HasJump(QTreeWidgetItem* macro) const;
    bool IsJump(QTreeWidgetItem* item) const;
    std::uint32_t FreeNumber() const;
    QTreeWidgetItem* AddMacroItem(const std::string& name, std::uint32_t number);
    QTreeWidgetItem* AddStepItem(QTreeWidgetItem* macro, std::unique_ptr<DMacroKey> step);
    void Relabel(QTreeWidgetItem* item);
    // Adds by to the number of every step of macro numbered from first on.
    void Renumber(QTreeWidgetItem* macro, std::uint32_t first, int by);
    void SortSteps(QTreeWidgetItem* macro);
    // Puts a step at target as a drop or a paste does: a jump last, any other step after target.
    void InsertStepAt(QTreeWidgetItem* target, std::unique_ptr<DMacroKey> step);
    void RemoveItem(QTreeWidgetItem* item);
    bool PasteMacro();
    void ClearTree();

    CDragDropTreeCtrl* m_tree = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_append = nullptr;
    QPushButton* m_edit = nullptr;
    std::map<const QTreeWidgetItem*, std::unique_ptr<DMacroKey>> m_steps;
    // The checked new macro list, made by Validate and moved into the project by StoreData.
    std::unique_ptr<DMacrosContainer> m_built;
};

// Runs the macro dialog modally; true when it ended with OK.
bool RunMacroDialog(QWidget* parent);
