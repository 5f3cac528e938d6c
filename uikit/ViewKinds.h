#pragma once

#include <functional>

class COstWinDoc;
class CView;

// Every MDI child frame holds one view of a numbered kind; the kind decides the view class, the
// frame's icon, how its title is built, which palette goes with it and how it is asked to close.
enum ViewKind : int {
    kViewBlockList = 0,
    kViewFunctionKeys = 1,
    kViewLed = 2,
    kViewAlarm = 3,
    kViewTimeChannel = 4,
    kViewSymbolManager = 5,
    kViewTextBlock = 6,
    kViewGraphicBlock = 7,
    kViewProjectTest = 8,
    kViewAlarmGroup = 9,
    kViewTextLibrary = 10,
    kViewTextLibraryTable = 11,
    kViewLanguageLibrary = 12,
    kViewBlockDiagram = 13,
    kViewIOXReference = 14,
    kViewSymbolEditor = 15,
    kViewNameList = 16,
    kViewLangXref = 17,
    kViewLoggers = 18,
    kViewNone = 19,  // no child frame is active
    kViewKindCount = 19
};

// How a frame builds the part of its title after the document title.
enum class TitleKind {
    ListView,     // the view's title, with the view's modified mark
    PlainView,    // the view's title as it is, no mark
    EditorView,   // the block editor, diagram or symbol editor gives its own title
    StringTable,  // a fixed string-table text
};

enum class PaletteKind { None, Text, Graphic, Block, Symbol };

struct ViewKindInfo
{
    int kind;
    const char* className;
    int iconId;
    TitleKind title;
    unsigned titleStringId;  // for TitleKind::StringTable
    PaletteKind palette;
    bool asksViewToClose;    // false: the frame always may close
};

// The row of a kind; null for kViewNone and out-of-range kinds.
const ViewKindInfo* GetViewKindInfo(int kind);

// The view classes are added by the subsystems that build them. A kind without a registered class
// cannot be opened: no frame is made for it and no command offers it.
using ViewCreator = std::function<CView*()>;
// An empty creator takes the kind's class away again. Answers the creator it replaces.
ViewCreator RegisterViewClass(int kind, ViewCreator creator);
bool HasViewClass(int kind);
// A new view of the kind, without parent; null for a kind without class.
CView* CreateViewOfKind(int kind);

// The kind the next child frame takes over when it is constructed. Whoever creates a frame sets it
// first and restores the previous value afterwards.
void SetNextViewKind(int kind);
int GetNextViewKind();
