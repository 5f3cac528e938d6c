/*
 * Combines a fixed table of properties for each view kind with a registry of creators filled at
 * run time. The table describes a kind even when no class is registered for it; whether it can be
 * created depends on the registry alone. The kind for the next frame is a separate static that
 * creation here neither reads nor changes.
 */
#include "uikit/ViewKinds.h"

#include <array>
#include <map>
#include <utility>

namespace {

// Rows must stand in enum order, because GetViewKindInfo indexes by kind and does not compare the
// kind field: kind 7 reads the eighth row, kViewGraphicBlock. kViewNone, 19, equals kViewKindCount
// and so falls outside.
constexpr ViewKindInfo kViewKinds[kViewKindCount] = {
    {kViewBlockList, "CViewBlockList", 6, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewFunctionKeys, "CViewFKey", 7, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewLed, "CViewLed", 9, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewAlarm, "CViewAlarm", 10, TitleKind::ListView, 0, PaletteKind::Text, true},
    {kViewTimeChannel, "CViewTimeCh", 8, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewSymbolManager, "CSymbolManager", 11, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewTextBlock, "CViewText", 4, TitleKind::EditorView, 0, PaletteKind::Text, true},
    {kViewGraphicBlock, "CViewGraph", 5, TitleKind::EditorView, 0, PaletteKind::Graphic, true},
    {kViewProjectTest, "CViewTest", 218, TitleKind::PlainView, 0, PaletteKind::None, false},
    {kViewAlarmGroup, "CViewAlarmGroup", 10, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewTextLibrary, "CViewTextLibrary", 3, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewTextLibraryTable, "CViewTextLibraryTable", 3, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewLanguageLibrary, "CViewTextLanguageLibrary", 3, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewBlockDiagram, "CViewBlockDiagram", 334, TitleKind::EditorView, 0, PaletteKind::Block, true},
    {kViewIOXReference, "CViewIOXReference", 3, TitleKind::PlainView, 0, PaletteKind::None, false},
    {kViewSymbolEditor, "CSymbolView", 381, TitleKind::EditorView, 0, PaletteKind::Symbol, true},
    {kViewNameList, "CViewNameList", 382, TitleKind::ListView, 0, PaletteKind::None, true},
    {kViewLangXref, "CLangXref", 3, TitleKind::StringTable, 948, PaletteKind::None, false},
    {kViewLoggers, "CLoggersView", 3, TitleKind::StringTable, 985, PaletteKind::None, false},
};

std::map<int, ViewCreator>& Creators()
{
    // Built on the first call, so a registration made during another file's static initialisation
    // already finds a constructed map.
    static std::map<int, ViewCreator> creators;
    return creators;
}

int& NextViewKind()
{
    static int kind = kViewBlockDiagram;
    return kind;
}

} // namespace

const ViewKindInfo* GetViewKindInfo(int kind)
{
    return kind >= 0 && kind < kViewKindCount ? &kViewKinds[kind] : nullptr;
}

ViewCreator RegisterViewClass(int kind, ViewCreator creator)
{
    // Indexing adds an empty entry for a new kind, so the first registration answers an empty
    // creator.
    return std::exchange(Creators()[kind], std::move(creator));
}

bool HasViewClass(int kind)
{
    auto found = Creators().find(kind);
    // Presence alone is not enough: a class taken away leaves its entry behind with an empty
    // creator.
    return found != Creators().end() && found->second;
}

CView* CreateViewOfKind(int kind)
{
    // Checked first, since calling an empty std::function throws and indexing would add an entry
    // for an unknown kind.
    return HasViewClass(kind) ? Creators()[kind]() : nullptr;
}

void SetNextViewKind(int kind)
{
    NextViewKind() = kind;
}

int GetNextViewKind()
{
    return NextViewKind();
}
