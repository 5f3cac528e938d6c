#pragma once

#include "model/CLangTool.h"

#include <functional>

class QAction;
class QMenu;

// The action a command item of a language menu is shown by: the main frame passes its own action of
// the command, so that the command runs through its routing; null: the menu makes an action of its
// own, which a caller of QMenu::exec gets back.
using LanguageCommandAction = std::function<QAction*(int commandId)>;

// Appends the items the language tool filled to a menu: a command as an action carrying its id
// ("commandId"), a popup as a sub-menu owned by the menu, each marked with a check as its item is; a
// separator; a grayed item only informs, so it carries no command.
void AppendLanguageMenu(QMenu& menu, const LanguageMenu& items, const LanguageCommandAction& actionOf = {});
