#pragma once

#include <QObject>

#include <functional>
#include <string>

class CQMListCtrl;
class QLineEdit;
class QPushButton;

// The list of a service's sixteen numbered entries (mail recipients, QLNP servers) with its edit
// and its "&Update", "&Append" and "&Delete" buttons. It edits the dialog's working copy through
// the accessors it is given.
class NumberedEntryEditor final : public QObject
{
    Q_OBJECT
public:
    struct Access
    {
        std::function<std::string(int n)> text;  // entry n's text; empty when free
        std::function<void(int n, const std::string& text)> set;
        std::function<bool(const std::string& text)> add;  // false when all entries are used
    };
    struct Texts
    {
        const char* full;     // the message when no entry is free
        const char* confirm;  // the question before a delete
    };

    NumberedEntryEditor(CQMListCtrl& list, QLineEdit& edit, QPushButton& update, QPushButton& append,
                        QPushButton& remove, Access access, Texts texts);

    void Fill();
    bool Append();
    bool Update();
    bool Delete();
    // The number of the selected entry; 0 when none.
    int Selected() const { return m_selected; }

Q_SIGNALS:
    // After each refill and each change of the selection.
    void Changed();

private:
    void Refresh();
    void SelectRow(int row);

    CQMListCtrl& m_list;
    QLineEdit& m_edit;
    Access m_access;
    Texts m_texts;
    int m_selected = 0;
};
