#pragma once

#include <QTabWidget>

// The tab control that hosts small dialogs, one per tab. Tab moves the focus from the tabs into the
// shown dialog; with Alt held on the tabs the dialog takes the focus so its mnemonics work.
class CTabCtrlGeneral : public QTabWidget
{
    Q_OBJECT
public:
    explicit CTabCtrlGeneral(QWidget* parent = nullptr);

    // Adds the page under the caption's text at the end; answers its tab index. The first page is
    // the one shown.
    int AddPage(QWidget* page, unsigned captionId);
    // Shows the page of the tab; an index without a tab changes nothing.
    bool SelectPage(int index);
    // Takes every tab away; the pages themselves stay.
    void RemoveAllPages();

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TabsHaveFocus() const;
};
