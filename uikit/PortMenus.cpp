/*
 * Fills a port menu and a connection combo box from the model's choices; the result tells the
 * caller whether there is something to show or select.
 */
#include "uikit/PortMenus.h"

#include "model/DPortSel.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

bool FillPortMenu(const DPortSel& selection, int role, QMenu& menu)
{
    const auto items = selection.GetPortMenuItems(role);
    for (const DPortSel::PortMenuItem& item : items) {
        QAction* action = menu.addAction(ToQt(item.text));
        action->setData(int(item.commandId));
        action->setCheckable(true);
        action->setChecked(item.checked);
    }
    return !items.empty();
}

bool FillConnectionComboBox(const DPortConfig& config, QComboBox& combo)
{
    // Filling comes first, as the selection looks for the field's current text in the combo.
    FillChoiceList(config.m_connection, combo);
    return SelectFieldTextInCombo(config.m_connection, combo);
}
