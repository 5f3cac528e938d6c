#pragma once

#include "model/CLangTool.h"

#include <memory>
#include <string>
#include <vector>

class CMultiLangNode;
class DSetupMultiLanguage;
class DTextLibraryTable;
class QTreeWidgetItem;

// What a node asks of the tree that shows it; the language tree answers.
class MultiLangNodeTree
{
public:
    // Makes a node, its children too for a language node.
    virtual CMultiLangNode& AddNode(int kind, DTextLibraryTable* table, CMultiLangNode* parent) = 0;
    virtual const std::vector<std::unique_ptr<CMultiLangNode>>& Nodes() const = 0;
    // Sets every node's label and picture.
    virtual void UpdateItems() = 0;
    virtual void SetEditingLabel(bool editing) = 0;
    // The wizard making new languages; true when it ended with Finish.
    virtual bool RunLanguageWizard() = 0;

protected:
    ~MultiLangNodeTree() = default;
};

// One node of the language tree: the root, a user language, or a language's character set or system
// language. It answers its label and picture, builds its context menu and carries out the changes of
// its language (add, delete, rename) on the current project. The operations that take a do-it flag
// only answer, without it, whether they apply to the node.
class CMultiLangNode
{
public:
    enum Kind : int { kRoot = 1, kLanguage = 2, kSystemLanguage = 3, kCharSet = 4 };
    enum : int {
        kCmdProperties = 30198,
        kCmdNewLanguage = 30207,
        kCmdDeleteLanguage = 30208,
        kCmdRename = 30210,
        kCmdDeleteSystemLanguage = 30250,
    };

    // table: a language node's user language; a system-language node's user-defined system language,
    // null for a built-in one.
    CMultiLangNode(MultiLangNodeTree& tree, int kind, DTextLibraryTable* table, CMultiLangNode* parent);
    virtual ~CMultiLangNode();
    CMultiLangNode(const CMultiLangNode&) = delete;
    CMultiLangNode& operator=(const CMultiLangNode&) = delete;

    int GetKind() const { return m_kind; }
    DTextLibraryTable* GetTable() const { return m_table; }
    CMultiLangNode* GetParent() const { return m_parent; }
    QTreeWidgetItem* GetItem() const { return m_item; }
    void SetItem(QTreeWidgetItem* item) { m_item = item; }
    // Its own table for a language node, its parent's for the character set and system language.
    DTextLibraryTable* GetLanguageTable() const;
    // The index 0 to 9 of its language; -1 for the root.
    int GetLanguageIndex() const;
    // The language's name (ANSI), as the label editor shows it.
    std::string GetLanguageName() const;

    std::string GetDisplayText() const;
    // 0 root, 1 language, 2 character set, 3 system language.
    int GetImage() const;

    // A language node's character-set and system-language nodes.
    void CreateChildren();
    // The root or a language node while the project has fewer than 10 user languages; doing it runs
    // the wizard and answers whether it ended with Finish.
    bool CanAddLanguage(bool doIt);
    // A node with a table, or a system-language node whose language has its own user-defined system
    // language; doing it asks first and answers whether the language went.
    bool Delete(bool doIt);
    bool BeginRename(bool doIt);
    // The language's new name; false when refused (the label stays).
    bool Rename(const std::string& text);

    LanguageMenu BuildContextMenu();
    void FillSystemLanguageMenu(LanguageMenu& menu);

private:
    DSetupMultiLanguage* Setup() const;
    // Every user language whose system language was the user-defined one of that index takes the
    // built-in choice 0: the table is gone.
    void ReleaseSystemLanguage(int systemIndex);

    MultiLangNodeTree& m_tree;
    int m_kind;
    std::string m_text;  // the language's name, the character set's, or the system language's
    DTextLibraryTable* m_table;  // the library's, not owned
    CMultiLangNode* m_parent;
    QTreeWidgetItem* m_item = nullptr;  // the tree's
    DSetupMultiLanguage* m_setup;       // the project's
    std::vector<std::string> m_languageChoices;  // the country setup's built-in system languages
};
