#include "views/graphic/CViewGraph.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/FrameworkTexts.h"
#include "core/DIOValue.h"
#include "core/TextConversion.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/graphics/DGrGroup.h"
#include "model/graphics/DGrObject.h"
#include "project/DMain.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/QtText.h"
#include "views/graphic/GraphCanvas.h"

#include <QCursor>

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kStringIdleMessage = 57345;
constexpr int kFieldLevels = 8;

// The tip of an object: its name and place, then the I/O addresses it uses.
std::string Description(const DGrObject& object)
{
    std::string text = OemToAnsi(object.GetTypeDisplayName());
    for (int level = 0; level < kFieldLevels; ++level) {
        const FieldEnumerator enumerator = object.GetFieldEnumerator(level);
        FieldRef ref;
        for (int i = 0; enumerator && DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (const auto* address = dynamic_cast<const DIOValue*>(ref.field))
                if (const std::string value = address->GetText(); !value.empty())
                    text += " " + value;
    }
    return text;
}

// The member of a group under the point, going down through nested groups; null when none.
const DGrObject* MemberAt(const DGrObject& object, const GrPoint& point)
{
    const auto* group = dynamic_cast<const DGrGroup*>(&object);
    if (!group)
        return &object;
    std::ptrdiff_t position = 0;
    for (const DGrObject* member = group->GetFirstObject(position); member; member = group->GetNextObject(position))
        if (member->HitTest(point))
            return MemberAt(*member, point);
    return nullptr;
}

} // namespace

bool CViewGraph::GetToolTipText(const QPoint& client, QRect&, std::string& text, std::uintptr_t& key)
{
    text.clear();
    DGraphicBlock* block = m_engine.GetBlock();
    if (!block)
        return false;
    ScopedCurrentProject current(GetBlockProject());
    GrPoint point;
    m_engine.ClientToTerminal({client.x(), client.y()}, point);
    DContainer::Position position;
    for (DGrObject* object = block->FindObjectAt(point, position, false); object;
         object = block->FindNextObjectAt(point, position, false)) {
        const DGrObject* shown = MemberAt(*object, point);
        if (!shown || (shown->IsPrimitive() && !shown->IsGroup()) || shown->IsGroup())
            continue;
        text = Description(*shown);
        key = reinterpret_cast<std::uintptr_t>(shown);
        break;
    }
    return !text.empty();
}

std::string CViewGraph::GetPointerXText() const
{
    return std::to_string(PointerCoordinate(true));
}

std::string CViewGraph::GetPointerYText() const
{
    return std::to_string(PointerCoordinate(false));
}

std::int32_t CViewGraph::PointerCoordinate(bool horizontal) const
{
    const QPoint cursor = GetCanvas()->mapFromGlobal(QCursor::pos());
    const std::int32_t pointer = horizontal ? m_session.WindowToTerminalX(cursor.x())
                                            : m_session.WindowToTerminalY(cursor.y());
    GrRect selection;
    if (!m_pressed || !m_engine.GetSelectionRect(selection))
        return pointer;
    const std::int32_t press = horizontal ? m_session.WindowToTerminalX(m_pressPoint.x())
                                          : m_session.WindowToTerminalY(m_pressPoint.y());
    const auto extent = std::int32_t(horizontal ? m_session.GetScreenWidth() : m_session.GetScreenHeight());
    const std::int32_t low = horizontal ? selection.Left() : selection.Top();
    const std::int32_t high = horizontal ? selection.Right() : selection.Bottom();
    const std::int32_t delta = pointer - press;
    if (high + delta < extent)
        return std::clamp(low + delta, 0, extent - 1);
    return extent - (high - low + 1);
}

void CViewGraph::ShowPointerPosition(bool show)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    const std::string text = show ? GetPointerXText() + ", " + GetPointerYText() : LoadResString(kStringIdleMessage);
    frame->StatusBar().showMessage(ToQt(text));
}

Qt::CursorShape CViewGraph::PointerShapeAt(const QPoint& client) const
{
    GrPoint point;
    m_engine.ClientToTerminal({client.x(), client.y()}, point);
    const bool onScreen = point.x >= 0 && point.y >= 0 && point.x < std::int32_t(m_session.GetScreenWidth()) &&
                          point.y < std::int32_t(m_session.GetScreenHeight());
    if (onScreen && m_engine.GetTool() == GraphBlockEditor::kToolObject)
        return m_engine.GetCreateType() == kTypeGrStaticText ? Qt::IBeamCursor : Qt::CrossCursor;
    int kind = 0;
    if (const DGrObject* object = m_engine.FindHandleAt({client.x(), client.y()}, kind)) {
        if (object->IsFixedSize())
            return Qt::CrossCursor;
        switch (kind) {
        case 1: case 2: case 8: case 9: return Qt::SizeBDiagCursor;
        case 3: case 4: return Qt::SizeVerCursor;
        case 5: case 6: return Qt::SizeHorCursor;
        case 7: case 10: return Qt::SizeFDiagCursor;
        default: return Qt::SizeAllCursor;
        }
    }
    if (m_engine.SelectedObjectAt(point))
        return Qt::SizeAllCursor;
    DContainer::Position position;
    DGraphicBlock* block = m_engine.GetBlock();
    if (m_engine.GetTool() == GraphBlockEditor::kToolPointer && block && block->FindObjectAt(point, position, false))
        return Qt::SizeAllCursor;
    return onScreen ? Qt::CrossCursor : Qt::ArrowCursor;
}

void CViewGraph::UpdatePointerShape(const QPoint& client)
{
    if (!m_engine.GetBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    GetCanvas()->setCursor(PointerShapeAt(client));
}
