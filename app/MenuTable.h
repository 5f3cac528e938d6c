#pragma once

#include <span>
#include <string_view>

// The program's two menus as data: the frame's own menu (shown while no project window is active)
// and the shared document menu. A row places one command (or a separator, id 0) into a popup of
// the menu bar, inside the sub-popups its path names ("Digital", "3DRectangle/Transparent").

enum class MenuKind { Frame, Document };

// Popup positions of the document menu.
enum DocumentPopup : int {
    kPopupFile = 0,
    kPopupEdit = 1,
    kPopupView = 2,
    kPopupFunctions = 3,
    kPopupSetup = 4,
    kPopupGraphicObject = 5,
    kPopupGraphicLayout = 6,
    kPopupTextObject = 7,
    kPopupAlarmObject = 8,
    kPopupBlockManager = 9,
    kPopupDraw = 10,
    kPopupTransfer = 11,
    kPopupWindow = 12,
    kPopupHelp = 13,
    kDocumentPopupCount
};

// Popup positions of the frame's own menu.
enum FramePopup : int { kFramePopupFile = 0, kFramePopupView = 1, kFramePopupTransfer = 2, kFramePopupHelp = 3 };

inline constexpr int kEmptySubPopup = -1;  // a row that only creates the sub-popup of its path

struct PopupTitle
{
    unsigned stringId;  // string-table text of the title; 0: the literal below
    const char* title;
};

// A language table may carry the text of a menu item: the entry kMenuTextBase + command id. The
// built-in table has none, so the items show the texts of the rows below.
inline constexpr unsigned kMenuTextBase = 100000;

struct MenuRow
{
    int popup;
    const char* path;  // sub-popups separated by '/'; empty for the popup itself
    int id;            // 0: a separator
    const char* text;  // menu text with its accelerator after a tab
};

std::span<const PopupTitle> MenuPopups(MenuKind kind);
std::span<const MenuRow> MenuRows(MenuKind kind);
// The string-table text of the sub-popup of that name (a part of a row's path); 0 when it has none.
unsigned SubPopupTitleId(std::string_view name);
// The menu text of a command as a menu shows it; null for a command no menu carries.
const char* CommandMenuText(int id);
