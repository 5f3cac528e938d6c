#pragma once

#include "uikit/CFormViewGeneral.h"

#include <cstdint>
#include <map>
#include <string>

class DBase;
class QPushButton;

// The result of the project test: one row per problem, "<object> - <message>", each remembering
// the object it names. "Edit..." and a double click open that object; rows whose object is gone
// leave the list. The rows are not stored with the project.
class CViewTest final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int { IDC_EXIT = 2, IDC_EDIT = 737, IDC_LIST = 712 };

    explicit CViewTest(QWidget* parent = nullptr);

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    void OnEditCopy() override;
    bool IsEditCopyEnabled() const override;

    // Adds a row at the end naming object (may be null); the text is of any letters.
    void AddEntry(const std::u16string& text, DBase* object);
    void ClearEntries();
    // Opens the object of the one selected row; a row whose object is gone is removed with a
    // message.
    void OnEdit();

protected:
    void SetupResizeControls() override;
    void showEvent(QShowEvent* event) override;

private:
    // The object a row names and its type when the row was added.
    struct Entry
    {
        DBase* object = nullptr;
        std::uint32_t type = 0;
    };

    const Entry* EntryOf(int row) const;
    // Whether the row's object is still one of the project's objects of the recorded type.
    bool IsValid(const Entry& entry) const;
    void DeleteRow(int row);
    void UpdateEditButton();

    CQMListCtrl* m_list;
    QPushButton* m_edit;
    QPushButton* m_exit;
    int m_column = -1;
    std::map<std::uint32_t, Entry> m_entries;  // by the row's item data
    std::uint32_t m_nextKey = 1;
};

// Makes the project test view known to the program.
void RegisterTestView();
