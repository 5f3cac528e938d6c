/*
 * Keeps the rows and popup titles of both menus as constant tables and answers lookups in them.
 * MenuPopups and MenuRows have to be asked for the same MenuKind, because the popup number in a
 * row is an index into the titles of that kind. Each part of a row's path is a key for
 * SubPopupTitleId, which gives the string-table id of the sub-popup's title. CommandMenuText goes
 * from a command id to its text and also searches the tool-bar commands, which MenuRows does not
 * hand out.
 */
#include "app/MenuTable.h"

#include "uikit/CommandIds.h"

#include <iterator>
#include <utility>

namespace {

// Popup titles come from the string table, so that a language table retitles them.
enum : unsigned {
    // Only the first value is written out; the others count up from it, so Edit is 34951 and Help
    // 34957. The sub-popup titles carry on at 34958: a name added at the end here would take the
    // id of "&Update drivers", and one inserted in the middle would shift the ids after it.
    kTitleFile = 34950, kTitleEdit, kTitleView, kTitleFunctions, kTitleSetup, kTitleTransfer, kTitleWindow,
    kTitleHelp,
};

// The order is that of FramePopup: a row with popup 2 belongs to the third title, Transfer. The
// literals may be null because every entry has a string id other than 0.
constexpr PopupTitle kFramePopups[] = {
    {kTitleFile, nullptr}, {kTitleView, nullptr}, {kTitleTransfer, nullptr}, {kTitleHelp, nullptr},
};

// Indexed by DocumentPopup, so an entry may only move together with its enumerator. Positions 5, 7
// and 8 share string 628, so the title text does not tell these popups apart; only the position
// does. Strings 629, 630 and 631 belong to positions 6, 9 and 10. Positions 7 and 8 have a title
// but no rows in kDocumentRows.
constexpr PopupTitle kDocumentPopups[] = {
    {kTitleFile, nullptr}, {kTitleEdit, nullptr}, {kTitleView, nullptr}, {kTitleFunctions, nullptr},
    {kTitleSetup, nullptr}, {628, nullptr}, {629, nullptr}, {628, nullptr}, {628, nullptr}, {630, nullptr},
    {631, nullptr}, {kTitleTransfer, nullptr}, {kTitleWindow, nullptr}, {kTitleHelp, nullptr},
};

// The sub-popups by the names the rows use, with the string-table text of each title.
constexpr std::pair<std::string_view, unsigned> kSubPopupTitles[] = {
    {"&Update drivers", 34958}, {"Toolbars", 34959}, {"Zoom", 34960}, {"Options", 34961},
    {"&Driver configuration", 34962}, {"&Country settings...", 34963}, {"&Multi language...", 34964},
    {"&Network", 34965}, {"Default c&ontroller", 34966}, {"Line", 34967}, {"Ellipse", 34968},
    {"Rectangle", 34969}, {"3DRectangle", 34970}, {"Transparent", 34971}, {"Filled", 34972},
    {"Digital", 34973}, {"Analog", 34974}, {"Time", 34975}, {"Align", 34976}, {"Make same size", 34977},
    {"Space evenly", 34978}, {"Tile", 34979}, {"&Line", 34980}, {"&Rectangle", 34981}, {"&Ellipse", 34982},
};

// Items stand in the order of the menu. The two driver rows repeat the path "&Update drivers" and
// so name the same sub-popup. Popup numbers here are those of FramePopup and differ from the
// document menu's: View is 1 here and 2 there. The commands of this table also stand in
// kDocumentRows with equal texts, so a new wording has to be entered in both.
constexpr MenuRow kFrameRows[] = {
    {kFramePopupFile, "", ID_FILE_NEW, "&New\tCtrl+N"},
    {kFramePopupFile, "", ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {kFramePopupFile, "", 0, nullptr},
    {kFramePopupFile, "", ID_FILE_PRINT_SETUP, "P&rint setup..."},
    {kFramePopupFile, "", 0, nullptr},
    {kFramePopupFile, "", ID_FILE_MRU_FILE1, "Recent File"},
    {kFramePopupFile, "", 0, nullptr},
    {kFramePopupFile, "", ID_APP_EXIT, "E&xit"},

    {kFramePopupView, "", ID_VIEW_TOOLBAR, "Tool&bar"},
    {kFramePopupView, "", 30177, "&Controller toolbar"},
    {kFramePopupView, "", 30179, "&Language toolbar"},
    {kFramePopupView, "", ID_VIEW_STATUS_BAR, "&Status Bar"},
    {kFramePopupView, "", 0, nullptr},
    {kFramePopupView, "", ID_USE_BLOCK_LIST, "&Use block list"},
    {kFramePopupView, "", 30182, "Use terminal &font"},
    {kFramePopupView, "", 30197, "&Choose Unicode font"},
    {kFramePopupView, "", 0, nullptr},
    {kFramePopupView, "", 30168, "&Menu language"},
    {kFramePopupView, "", 30069, "&Graphic editor..."},

    {kFramePopupTransfer, "", 30054, "&Comm settings..."},
    {kFramePopupTransfer, "&Update drivers", 30165, "from &Internet..."},
    {kFramePopupTransfer, "&Update drivers", 30166, "from &Disk..."},

    {kFramePopupHelp, "", ID_HELP_INDEX, "&Help Topics"},
    {kFramePopupHelp, "", ID_TIP_OF_THE_DAY, "Ti&p of the Day..."},
    {kFramePopupHelp, "", 0, nullptr},
    {kFramePopupHelp, "", ID_APP_ABOUT, "&About..."},
};

// A path part must match its name in kSubPopupTitles to the letter, ampersand included: "Line" in
// popup 5 has title id 34967, "&Line" in popup 10 has 34980. A slash nests, so
// "3DRectangle/Filled" means Filled inside 3DRectangle. The country settings row has the id
// kEmptySubPopup and no text, as it adds a sub-popup but no command; code that walks the rows has
// to handle -1 as well as 0 before it uses id or text.
constexpr MenuRow kDocumentRows[] = {
    {kPopupFile, "", ID_FILE_NEW, "&New\tCtrl+N"},
    {kPopupFile, "", ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {kPopupFile, "", ID_FILE_CLOSE, "&Close"},
    {kPopupFile, "", ID_FILE_SAVE, "&Save\tCtrl+S"},
    {kPopupFile, "", ID_FILE_SAVE_AS, "Save &As..."},
    {kPopupFile, "", 0, nullptr},
    {kPopupFile, "", ID_ORLAN_IO_NAMING, "&ORLAN I/O naming..."},
    {kPopupFile, "", 0, nullptr},
    {kPopupFile, "", 30058, "Project s&ettings..."},
    {kPopupFile, "", 30060, "&Document header..."},
    {kPopupFile, "", 0, nullptr},
    {kPopupFile, "", 30064, "Project &test"},
    {kPopupFile, "", 30285, "Export project transfer &file..."},
    {kPopupFile, "", 0, nullptr},
    {kPopupFile, "", ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {kPopupFile, "", ID_FILE_PRINT_PREVIEW, "Print pre&view"},
    {kPopupFile, "", ID_FILE_PRINT_SETUP, "P&rint setup..."},
    {kPopupFile, "", 0, nullptr},
    {kPopupFile, "", ID_FILE_MRU_FILE1, "Recent File"},
    {kPopupFile, "", 0, nullptr},
    {kPopupFile, "", ID_APP_EXIT, "E&xit"},

    {kPopupEdit, "", ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {kPopupEdit, "", 0, nullptr},
    {kPopupEdit, "", ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {kPopupEdit, "", ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {kPopupEdit, "", ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {kPopupEdit, "", 30151, "Select &all\tCtrl+A"},
    {kPopupEdit, "", 0, nullptr},
    {kPopupEdit, "", 30255, "&Find\tCtrl+F"},
    {kPopupEdit, "", 0, nullptr},
    {kPopupEdit, "", 30122, "&I/O change..."},
    {kPopupEdit, "", 30184, "&QLNP station change..."},

    {kPopupView, "", ID_VIEW_TOOLBAR, "Tool&bar"},
    {kPopupView, "", 30177, "&Controller toolbar"},
    {kPopupView, "", 30179, "&Language toolbar"},
    {kPopupView, "", ID_VIEW_STATUS_BAR, "&Status Bar"},
    {kPopupView, "Toolbars", 30068, "&Toolbox"},
    {kPopupView, "Toolbars", 30106, "&Align toolbox"},
    {kPopupView, "", 0, nullptr},
    {kPopupView, "", ID_VIEW_BLOCK_LIST, "&Block list\tCtrl+B"},
    {kPopupView, "", 30107, "Bl&ock manager\tCtrl+M"},
    {kPopupView, "", 30055, "&Symbol manager...\tCtrl+Y"},
    {kPopupView, "", 30121, "&I/O cross reference..."},
    {kPopupView, "", 30157, "&Name list..."},
    {kPopupView, "", 0, nullptr},
    {kPopupView, "Zoom", 30061, "&In"},
    {kPopupView, "Zoom", 30062, "&Out"},
    {kPopupView, "Options", 30147, "Sho&w background block"},
    {kPopupView, "", 30125, "Show t&erminal"},
    {kPopupView, "", 30152, "Too&l tips"},
    {kPopupView, "", ID_USE_BLOCK_LIST, "&Use block list"},
    {kPopupView, "", 30182, "Use terminal &font"},
    {kPopupView, "", 30197, "&Choose Unicode font"},
    {kPopupView, "", 30196, "Show &index"},
    {kPopupView, "", 30284, "&Reuse index"},
    {kPopupView, "", 0, nullptr},
    {kPopupView, "", 30168, "&Menu language"},
    {kPopupView, "", 30069, "&Graphic editor..."},

    {kPopupFunctions, "", 30013, "&Function keys...\tCtrl+K"},
    {kPopupFunctions, "", 30014, "&LED...\tCtrl+E"},
    {kPopupFunctions, "", 30078, "Alarm &groups..."},
    {kPopupFunctions, "", 30015, "&Alarms...\tCtrl+L"},
    {kPopupFunctions, "", 30016, "Time &channels...\tCtrl+T"},
    {kPopupFunctions, "", 30079, "&Passwords..."},
    {kPopupFunctions, "", 30094, "&Message library..."},
    {kPopupFunctions, "", 30172, "Macr&os..."},
    {kPopupFunctions, "", 30174, "Data e&xchange..."},
    {kPopupFunctions, "&Driver configuration", 30300, "Controller &1"},
    {kPopupFunctions, "&Driver configuration", 30301, "Controller &2"},
    {kPopupFunctions, "", ID_DATA_LOGGER, "Data &logger..."},

    {kPopupSetup, "", 30004, "&System signals..."},
    {kPopupSetup, "", 30003, "&Index registers..."},
    {kPopupSetup, "&Country settings...", kEmptySubPopup, nullptr},
    {kPopupSetup, "&Multi language...", 30288, "&New language"},
    {kPopupSetup, "&Multi language...", 30211, "&Edit"},
    {kPopupSetup, "&Multi language...", 30251, "&Setup"},
    {kPopupSetup, "&Multi language...", 30212, "E&xport"},
    {kPopupSetup, "&Multi language...", 30249, "&Import"},
    {kPopupSetup, "&Multi language...", 30254, "&Cross reference"},
    {kPopupSetup, "", 0, nullptr},
    {kPopupSetup, "", 30011, "&Date/Time format..."},
    {kPopupSetup, "", 30000, "&Online settings..."},
    {kPopupSetup, "", 30002, "&Terminal options..."},
    {kPopupSetup, "", 30005, "&Alarm settings..."},
    {kPopupSetup, "", ID_SETUP_DATABUFFER, "Data&buffer setting..."},
    {kPopupSetup, "", ID_SETUP_DISK, "Dis&k settings..."},
    {kPopupSetup, "", ID_SETUP_MODEM, "&Modem settings..."},
    {kPopupSetup, "", 30161, "Perip&herals..."},
    {kPopupSetup, "&Network", 30180, "&Services..."},
    {kPopupSetup, "&Network", 30181, "&Accounts..."},
    {kPopupSetup, "&Network", 30126, "Connection &1"},
    {kPopupSetup, "&Network", 30127, "Connection &2"},
    {kPopupSetup, "", 30173, "&Recipe settings..."},
    {kPopupSetup, "", 0, nullptr},
    {kPopupSetup, "Default c&ontroller", 30175, "Controller &1"},
    {kPopupSetup, "Default c&ontroller", 30176, "Controller &2"},

    {kPopupGraphicObject, "", 30027, "&Pointer"},
    {kPopupGraphicObject, "", 30028, "&Block select"},
    {kPopupGraphicObject, "", 30029, "Create &symbol"},
    {kPopupGraphicObject, "Line", 30030, "&Single"},
    {kPopupGraphicObject, "Line", 30124, "&Poly line"},
    {kPopupGraphicObject, "Ellipse", 30031, "&Transparent"},
    {kPopupGraphicObject, "Ellipse", 30065, "&Filled"},
    {kPopupGraphicObject, "Rectangle", 30032, "&Transparent"},
    {kPopupGraphicObject, "Rectangle", 30066, "&Filled"},
    {kPopupGraphicObject, "3DRectangle/Transparent", 30082, "&Raised"},
    {kPopupGraphicObject, "3DRectangle/Transparent", 30076, "&Inset"},
    {kPopupGraphicObject, "3DRectangle/Filled", 30083, "&Raised"},
    {kPopupGraphicObject, "3DRectangle/Filled", 30077, "&Inset"},
    {kPopupGraphicObject, "", 30033, "&Arc"},
    {kPopupGraphicObject, "", 30034, "S&tatic symbol"},
    {kPopupGraphicObject, "", 30035, "Static te&xt"},
    {kPopupGraphicObject, "", 30057, "&Jump"},
    {kPopupGraphicObject, "", 30084, "&Keyfield"},
    {kPopupGraphicObject, "", 30085, "T&ouch key"},
    {kPopupGraphicObject, "Digital", 30036, "&Text"},
    {kPopupGraphicObject, "Digital", 30037, "&Symbol"},
    {kPopupGraphicObject, "Digital", 30038, "&Fill"},
    {kPopupGraphicObject, "Digital", ID_OBC_OBJECT, "&OBC"},
    {kPopupGraphicObject, "Analog", 30039, "&Numeric"},
    {kPopupGraphicObject, "Analog", 30040, "&Bar"},
    {kPopupGraphicObject, "Analog", 30041, "&VU-meter"},
    {kPopupGraphicObject, "Analog", 30042, "&Trend"},
    {kPopupGraphicObject, "Analog", 30043, "S&lide"},
    {kPopupGraphicObject, "Analog", 30044, "S&peedometer"},
    {kPopupGraphicObject, "Analog", 30045, "Multi&symbol"},
    {kPopupGraphicObject, "Analog", 30046, "Multiple &choice"},
    {kPopupGraphicObject, "Analog", 30047, "ASC&II"},
    {kPopupGraphicObject, "Analog", 30070, "&Diagram"},
    {kPopupGraphicObject, "Analog", 30075, "&Fill"},
    {kPopupGraphicObject, "Analog", 30148, "N&umeric table"},
    {kPopupGraphicObject, "Time", 30048, "&Analog clock"},
    {kPopupGraphicObject, "Time", 30049, "&Digital clock"},
    {kPopupGraphicObject, "", 30071, "&Alarm Banner"},
    {kPopupGraphicObject, "", 30109, "&Message..."},
    {kPopupGraphicObject, "", 30185, "TCP/IP command &prompt"},
    {kPopupGraphicObject, "", 0, nullptr},
    {kPopupGraphicObject, "", 30123, "Create ser&ies..."},
    {kPopupGraphicObject, "", 30150, "Lib&rary"},

    {kPopupGraphicLayout, "Align", 30088, "&Left\tCtrl+Left"},
    {kPopupGraphicLayout, "Align", 30089, "&Right\tCtrl+Right"},
    {kPopupGraphicLayout, "Align", 30090, "&Top\tCtrl+Up"},
    {kPopupGraphicLayout, "Align", 30091, "&Bottom\tCtrl+Down"},
    {kPopupGraphicLayout, "Align", 30092, "&Vertical center"},
    {kPopupGraphicLayout, "Align", 30093, "&Horizontal center"},
    {kPopupGraphicLayout, "Make same size", 30095, "&Width"},
    {kPopupGraphicLayout, "Make same size", 30096, "&Height"},
    {kPopupGraphicLayout, "Make same size", 30097, "&Both"},
    {kPopupGraphicLayout, "Space evenly", 30098, "&Vertical"},
    {kPopupGraphicLayout, "Space evenly", 30099, "&Horizontal"},
    {kPopupGraphicLayout, "Tile", 30102, "&Vertical"},
    {kPopupGraphicLayout, "Tile", 30103, "&Horizontal"},
    {kPopupGraphicLayout, "", 30100, "Move to &front"},
    {kPopupGraphicLayout, "", 30101, "Move to &background"},
    {kPopupGraphicLayout, "", 30104, "G&roup\tCtrl+G"},
    {kPopupGraphicLayout, "", 30105, "&Ungroup\tCtrl+U"},
    {kPopupGraphicLayout, "", 0, nullptr},
    {kPopupGraphicLayout, "", 30072, "Grid &settings..."},
    {kPopupGraphicLayout, "", 30074, "&Grid"},

    {kPopupBlockManager, "", 30113, "&Pointer"},
    {kPopupBlockManager, "", 30108, "&Add block"},
    {kPopupBlockManager, "", 30114, "Add &block jump"},
    {kPopupBlockManager, "", 30115, "Add &local function key block jump"},
    {kPopupBlockManager, "", 30116, "Add &touch key block jump"},
    {kPopupBlockManager, "", 0, nullptr},
    {kPopupBlockManager, "", 30118, "&Delete"},
    {kPopupBlockManager, "", 30119, "&Open"},
    {kPopupBlockManager, "", 30112, "&Header"},
    {kPopupBlockManager, "", 30162, "&Function keys..."},
    {kPopupBlockManager, "", 30163, "&Key fields..."},
    {kPopupBlockManager, "", 0, nullptr},
    {kPopupBlockManager, "", 30153, "&Settings..."},
    {kPopupBlockManager, "", 0, nullptr},
    {kPopupBlockManager, "", 30120, "Block &manager toolbox"},

    {kPopupDraw, "", 30129, "&Pointer"},
    {kPopupDraw, "", 30130, "Sele&ct"},
    {kPopupDraw, "", 30131, "Pe&n"},
    {kPopupDraw, "", 30144, "&Brush"},
    {kPopupDraw, "", 30183, "Color &dropper"},
    {kPopupDraw, "&Line", 30132, "&Single"},
    {kPopupDraw, "&Line", 30145, "&Poly line"},
    {kPopupDraw, "&Rectangle", 30133, "&Rectangle"},
    {kPopupDraw, "&Rectangle", 30142, "&Filled rectangle"},
    {kPopupDraw, "&Ellipse", 30134, "&Ellipse"},
    {kPopupDraw, "&Ellipse", 30143, "&Filled ellipse"},
    {kPopupDraw, "", 30135, "&Arc"},
    {kPopupDraw, "", 30141, "Fi&ll"},
    {kPopupDraw, "", 30146, "Te&xt"},
    {kPopupDraw, "", 0, nullptr},
    {kPopupDraw, "", 30136, "&Mirror"},
    {kPopupDraw, "", 30137, "&Flip"},
    {kPopupDraw, "", 30138, "Ro&tate right"},
    {kPopupDraw, "", 30139, "In&vert"},
    {kPopupDraw, "", 30140, "Re&size..."},

    {kPopupTransfer, "", 30051, "&Project..."},
    {kPopupTransfer, "", 30054, "&Comm settings..."},
    {kPopupTransfer, "&Update drivers", 30165, "from &Internet..."},
    {kPopupTransfer, "&Update drivers", 30166, "from &Disk..."},

    {kPopupWindow, "", ID_WINDOW_NEW, "&New Window"},
    {kPopupWindow, "", ID_WINDOW_CASCADE, "&Cascade"},
    {kPopupWindow, "", ID_WINDOW_TILE_HORZ, "&Tile"},
    {kPopupWindow, "", ID_WINDOW_ARRANGE, "&Arrange Icons"},

    {kPopupHelp, "", ID_HELP_INDEX, "&Help Topics"},
    {kPopupHelp, "", ID_TIP_OF_THE_DAY, "Ti&p of the Day..."},
    {kPopupHelp, "", 30167, "&Controller Help"},
    {kPopupHelp, "", 0, nullptr},
    {kPopupHelp, "", ID_APP_ABOUT, "&About..."},
};

// kDocumentPopupCount follows kPopupHelp = 13 and is therefore 14. A popup added to the enum
// without a title stops the build here instead of letting a row index past the titles. Two titles
// in the wrong order still pass, since only the number is compared.
static_assert(std::size(kDocumentPopups) == kDocumentPopupCount);

// Tool-bar commands that no menu carries.
constexpr MenuRow kButtonOnlyRows[] = {
    {0, "", ID_CONTEXT_HELP, "Context help"},
    {0, "", 30017, "Bitmap editor"},
    {0, "", 30019, "Block header"},
    {0, "", 30052, "RectWizard toolbox"},
    {0, "", 30006, "Controller port"},
    {0, "", 30007, "Printer port"},
    {0, "", 30009, "Network port"},
    {0, "", 30158, "Port 1 parameters"},
    {0, "", 30159, "Port 2 parameters"},
    {0, "", 30160, "Port selections"},
    {0, "", 30156, "Controller driver configuration"},
    {0, "", 30050, "Line & fill style"},
    {0, "", ID_NOT_USED, "Not used!"},
};

} // namespace

// The span points into a constant table with static storage, so it stays valid for the whole run.
// The frame has four titles and the document fourteen; a title's place is the number that rows of
// the same kind give as popup.
std::span<const PopupTitle> MenuPopups(MenuKind kind)
{
    if (kind == MenuKind::Frame)
        return kFramePopups;
    // Every kind other than Frame ends here, so a new MenuKind would get the document titles until
    // it has a branch of its own.
    return kDocumentPopups;
}

// Rows come back in table order, and that order has to be kept: a separator is tied to its place
// by nothing else. The tool-bar rows are left out, because their popup number 0 would otherwise
// put them into File.
std::span<const MenuRow> MenuRows(MenuKind kind)
{
    if (kind == MenuKind::Frame)
        return kFrameRows;
    return kDocumentRows;
}

// Takes one path part at a time and compares it exactly, case included. "3DRectangle/Transparent"
// has to be split at the slash first: "3DRectangle" gives 34970 and "Transparent" 34971, while the
// whole path gives 0. A part gives the same id wherever it stands, so sub-popups that need
// different titles need different names.
unsigned SubPopupTitleId(std::string_view name)
{
    for (const auto& [title, id] : kSubPopupTitles)
        if (title == name)
            return id;
    // 0 can stand for no title because the ids in the table start at 34958.
    return 0;
}

// Returns the pointer stored in the first matching row, a string literal that the caller must not
// free. The text is unprocessed: 30151 gives "Select &all" followed by a tab and Ctrl+A, so a
// caller that wants the bare name has to strip the ampersand and the accelerator. Language entries
// at kMenuTextBase are not consulted.
const char* CommandMenuText(int id)
{
    // 0 and -1 mark separators and the empty sub-popup, not commands, so they must not be matched
    // against the rows.
    if (id <= 0)
        return nullptr;
    // The arrays differ in length and so in type; naming the span type gives the list one element
    // type. The document table comes first and decides for a command found in several tables.
    // 30017 is in neither menu and comes from the tool-bar rows as "Bitmap editor".
    for (std::span<const MenuRow> rows : {std::span<const MenuRow>(kDocumentRows), std::span<const MenuRow>(kFrameRows),
                                          std::span<const MenuRow>(kButtonOnlyRows)})
        for (const MenuRow& row : rows)
            if (row.id == id)
                return row.text;
    return nullptr;
}
