#pragma once

#include "uikit/CDiaGeneral.h"
#include "uikit/CZAVEdit.h"
#include "uikit/IOFieldBinder.h"

#include <array>
#include <memory>
#include <string>

class DSetupRecipeSignals;
class DSetupSystemSignals;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The edit of a recipe directory name: letters, digits and '_' only, at most 8; anything else
// typed is dropped silently.
class CRecipeEdit : public CZAVEditOem
{
    Q_OBJECT
public:
    explicit CRecipeEdit(QWidget* parent = nullptr);
};

// "Recipe directory": asks for one directory name; OK only while the name is not empty.
class CDiaRecipeDirectory : public QDialog
{
    Q_OBJECT
public:
    enum : int { IDC_LABEL = 856, IDC_NAME = 1484 };

    explicit CDiaRecipeDirectory(QWidget* parent = nullptr);
    void SetName(const std::string& name);
    std::string GetName() const;

private:
    CRecipeEdit* m_edit;
    QPushButton* m_ok;
};

// "Recipe settings": the three controller registers of the recipe handling and the list of recipe
// directories the terminal offers. Registers and directories reach the project on OK.
class CDiaRecipe : public CDiaGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_CTRL_LABEL = 171, IDC_CTRL = 172, IDC_CTRL_IO = 173, IDC_CTRL_NAME = 676,
        IDC_RECIPE_LABEL = 174, IDC_RECIPE = 175, IDC_RECIPE_IO = 176, IDC_RECIPE_NAME = 677,
        IDC_DIR_LABEL = 177, IDC_DIR = 178, IDC_DIR_IO = 179, IDC_DIR_NAME = 678,
        IDC_ENABLE = 1481, IDC_TREE = 987, IDC_ADD = 1482, IDC_EDIT = 1452, IDC_DELETE = 1453
    };
    // The item data of the tree's root.
    static constexpr int kRootData = 99;
    static constexpr std::size_t kMaxName = 8;

    explicit CDiaRecipe(QWidget* parent = nullptr);
    ~CDiaRecipe() override;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnCopy();
    void OnCut();
    void OnPaste();
    // The directory names shown, by index; empty where none.
    std::array<std::string, 32> ShownDirectories() const;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The name prompt; false on Cancel. Tests answer it themselves.
    virtual bool AskName(std::string& name);

private:
    void FillTree();
    void UpdateEnables();
    int DirectoryCount() const;
    int Limit() const;
    QTreeWidgetItem* SelectedDirectory() const;
    QTreeWidgetItem* FindName(const std::string& name) const;
    // Adds a directory under the smallest free index from 1 on; false when the name is taken.
    bool AddDirectory(const std::string& name);
    void DeleteSelected();

    std::unique_ptr<DSetupSystemSignals> m_signals;  // the working copy
    DSetupRecipeSignals* m_recipes = nullptr;        // the project's
    std::array<IOFieldBinder, 3> m_binders;
    QCheckBox* m_enable;
    QTreeWidget* m_tree;
    QTreeWidgetItem* m_root;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
