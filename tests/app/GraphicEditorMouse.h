#pragma once

#include "tests/app/AppTestSupport.h"

#include "dialogs/objects/GraphicObjectSheet.h"
#include "drawing/DrawingSession.h"
#include "model/DGrObject.h"
#include "model/DGraphicBlock.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

// The window point of a terminal point in a graphic block editor.
inline QPoint EditorWindowPoint(CViewGraph& editor, int x, int y)
{
    const DrawingSession& session = editor.Session();
    return {session.TerminalToWindowX(x) + 1, session.TerminalToWindowY(y) + 1};
}

// A left-button drag over the editor between terminal points, with moves on the way.
inline void DragOnEditor(CViewGraph& editor, QPoint from, QPoint to)
{
    DragWithMoves(*editor.GetCanvas(), EditorWindowPoint(editor, from.x(), from.y()),
                  EditorWindowPoint(editor, to.x(), to.y()));
}

// Clicks the editor at a terminal point while the sheet that opens on the new object is handled by
// the given steps.
inline void ClickWithSheet(CViewGraph& editor, int x, int y, const std::function<void(GraphicObjectSheet&)>& steps)
{
    bool handled = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget());
        handled = sheet != nullptr;
        if (sheet)
            steps(*sheet);
    });
    QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, EditorWindowPoint(editor, x, y));
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled) << "the sheet opened on the new object";
}

// The block's first graphic object of the type; null without one.
inline DGrObject* FirstOfType(const DGraphicBlock& block, std::uint32_t type)
{
    for (const auto& child : block.Children())
        if (auto* object = dynamic_cast<DGrObject*>(child.get()); object && object->GetType() == type)
            return object;
    return nullptr;
}
