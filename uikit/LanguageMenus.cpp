/*
 * Turns a tree of language menu items into Qt menu entries by recursion, building one nested QMenu
 * for each item with a non-empty popup and taking a command's action from the caller where it
 * supplies one.
 */
#include "uikit/LanguageMenus.h"

#include "uikit/QtText.h"

#include <QAction>
#include <QMenu>

void AppendLanguageMenu(QMenu& menu, const LanguageMenu& items, const LanguageCommandAction& actionOf)
{
    for (const LanguageMenuItem& item : items) {
        if (!item.popup.empty()) {
            auto* popup = new QMenu(ToQt(item.text), &menu);
            AppendLanguageMenu(*popup, item.popup, actionOf);
            popup->menuAction()->setCheckable(item.checked);
            popup->menuAction()->setChecked(item.checked);
            menu.addMenu(popup);
            continue;
        }
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        // A grayed item never asks the caller, so the disabling below cannot reach an action the
        // caller shares. The text and check state, however, are written onto the caller's action.
        QAction* action = !item.grayed && actionOf ? actionOf(item.id) : nullptr;
        if (!action) {
            action = new QAction(&menu);
            if (!item.grayed)
                action->setProperty("commandId", item.id);
        }
        action->setText(ToQt(item.text));
        // Only the chosen item shows a mark: a plain command shows no empty box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        if (item.grayed)
            action->setEnabled(false);
        menu.addAction(action);
    }
}
