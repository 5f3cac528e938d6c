#pragma once

// Command ids of the framework commands the program uses (the numbers its menus and tool bars have
// always carried) and of the program's own commands that this layer handles or places.
enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_HELP_USING = 57668,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_INDICATOR_OVR = 59140,

    ID_NOT_USED = 20019,  // fills a palette place that has no command
    ID_TIP_OF_THE_DAY = 30170,
    ID_ORLAN_IO_NAMING = 30164,
    ID_OBC_OBJECT = 30086,
    ID_DATA_LOGGER = 30289,
    ID_SETUP_DATABUFFER = 30059,
    ID_SETUP_DISK = 30073,
    ID_SETUP_MODEM = 30155,
    ID_VIEW_BLOCK_LIST = 30020,
    ID_VIEW_SYMBOL_MANAGER = 30055,
    ID_USE_BLOCK_LIST = 30149,

    // Status bar panes.
    ID_PANE_PROJECT_SIZE = 30188,
    ID_PANE_TAG_SERVER = 30189,
    ID_PANE_TERMINAL = 30190,
    ID_PANE_DRIVER = 30191,
};

// Window ids of the bars, as the bar state names them.
enum BarId : int {
    kBarGraphic = 1,
    kBarRectWizard = 2,
    kBarAlign = 3,
    kBarBlock = 4,
    kBarText = 5,
    kBarSymbol = 6,
    kBarController = 7,
    kBarLanguage = 8,
    kBarStandard = 9,
};
