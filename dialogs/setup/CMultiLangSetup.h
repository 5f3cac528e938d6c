#pragma once

#include "uikit/CDiaGeneral.h"

class CMultilangTreeCtrl;

// "Multi Language Setup": the project's language tree and nothing else. Enter opens the selected
// language's properties instead of closing; the close box or Escape ends it.
class CMultiLangSetup : public CDiaGeneral
{
    Q_OBJECT
public:
    enum : int { IDD = 656, IDC_LANGUAGE_TREE = 987 };

    explicit CMultiLangSetup(QWidget* parent = nullptr);

    CMultilangTreeCtrl& Tree() const { return *m_tree; }
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();

    CMultilangTreeCtrl* m_tree;
};
