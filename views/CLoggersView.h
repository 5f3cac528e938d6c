#pragma once

#include "uikit/CFormViewGeneral.h"

class CLoggersTree;

// The project's data loggers and their I/O slots in the logger tree, which does everything
// about the loggers itself; the view hosts it, grows it with the window and sends Enter to it.
class CLoggersView final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int { IDC_TREE = 987 };

    explicit CLoggersView(QWidget* parent = nullptr);

    std::string GetTitleText() const override;
    void OnInitialUpdate() override;
    // Updates do not reach the tree: it refreshes itself after its own commands.
    void OnUpdate(CView*, int, DBase*) override {}
    // Enter opens the editor of the selected item instead of closing the view.
    bool CloseIfApplied() override;
    CLoggersTree& Tree() const { return *m_tree; }

protected:
    void SetupResizeControls() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CLoggersTree* m_tree;
};

// Makes the data logger view known to the program.
void RegisterLoggersView();
