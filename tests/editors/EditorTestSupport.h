/*
 * Lets editor tests run the graphic block engine without a real view. The fixture makes a project
 * with one open block and binds block, session and engine together; objects paint through the
 * session into an image, and what the engine asks of its view arrives in a recording host. A test
 * sets the host's public fields to choose its answers before an action, then reads the recorded
 * lists afterwards. The canvas and the paint log of the boxes are shared beyond a single test, so
 * the fixture resets both during set-up.
 */
#pragma once

#include "drawing/DrawingSession.h"
#include "drivers/DriverSelection.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "model/DBlockContainer.h"
#include "model/DGrDynamic.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "platform/DibImage.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/canvas/Canvas.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/uikit/RecordingHost.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A graphic object that records its painting and fills its rectangle in its colour.
class EditorBox : public DGrDynFreeSize
{
public:
    // The defaults let CreateNew make a box without arguments; CopyFrom can then fill it in.
    EditorBox(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 10, std::int32_t height = 10,
              bool isStatic = false)
        : DGrDynFreeSize(x, y), m_static(isStatic)
    {
        StoreSize(width, height);
    }
    // Reports the id of an existing kind, not one of its own, so code that decides by type id
    // treats the box as that kind.
    std::uint32_t GetType() const override { return kTypeGrKeyBox; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<EditorBox>(); }
    void CopyFrom(const DBase& source) override
    {
        // The base part is copied first, then the fields added here. The cast requires the source
        // to be an EditorBox too, and a new field has to be added below or copies will lose it.
        DGrDynFreeSize::CopyFrom(source);
        const auto& box = static_cast<const EditorBox&>(source);
        m_static = box.m_static, colour = box.colour, size = box.size;
    }
    bool IsStatic() const override { return m_static; }
    // Answers a plain field instead of measuring anything, so tests can work out by how much a box
    // raises the size of its block.
    std::uint32_t GetSize() const override { return size; }
    void PaintByAdapter() override
    {
        // Logged in painting order across all boxes, which lets a test check which object is
        // painted over which.
        painted.push_back(this);
        FillScreenRect(GetX(), GetY(), GetRight(), GetBottom(), colour);
    }

    std::uint8_t colour = 1;
    std::uint32_t size = 20;
    // The pointers are not owned and can outlive their boxes. Compare them by address; do not
    // follow them after a box is deleted.
    static inline std::vector<const DGrObject*> painted;

private:
    bool m_static;
};

// The engine's view: records what it is asked to repaint and answers the series dialog.
class RecordingEditorHost : public GraphEditorHost
{
public:
    void InvalidateWindow(const WindowRect& rect) override { invalidated.push_back(rect); }
    void UpdateWindow() override { ++updates; }
    void UpdateStyleBar() override { ++styleBarUpdates; }
    bool IsShiftDown() const override { return shift; }
    QWidget* GetViewWidget() override { return nullptr; }
    // The request is overwritten even when the answer is false, so a test can check that the
    // engine ignores the values of an unconfirmed dialog.
    bool AskSeries(SeriesRequest& request) override
    {
        request = series;
        return seriesConfirmed;
    }
    bool IsControlDown() const override { return control; }
    void ReleaseMouseCapture() override { ++captureReleases; }
    GrPoint GetCursorWindowPoint() const override { return cursor; }
    void BeginDragImage(int state) override { dragImages.push_back(state); }
    void DragImageTo(const GrPoint& anchor, const GrPoint& pointer) override { dragTo.push_back({anchor, pointer}); }
    void EndDragImage() override { ++dragEnds; }
    bool EditProperties(DGrObject& object, bool newObject) override
    {
        // The call is recorded before the callback runs. Without a callback the answer is false;
        // with one, the test can change the object as a user would and decide the result.
        sheets.push_back({&object, newObject});
        return sheet ? sheet(object, newObject) : false;
    }
    DGrObject* ChooseObject(const std::vector<DGrObject*>& objects) override
    {
        offered = objects;
        // An index past the end means that nothing is chosen: with two objects offered, chosen = 2
        // gives null.
        return chosen < objects.size() ? objects[chosen] : nullptr;
    }
    void ScrollWindow(std::int32_t dx, std::int32_t dy) override { scrolled.push_back({dx, dy}); }
    void ShowScrollBar(bool horizontal, bool show) override { (horizontal ? hBarShown : vBarShown) = show; }
    void SetScrollBar(bool horizontal, std::int32_t maximum, std::int32_t position) override
    {
        (horizontal ? hBar : vBar) = {maximum, position};
    }
    // The caret calls share one string, so their order can be checked: creating, moving and
    // destroying gives "CMD".
    void CreateTextCaret() override { carets.push_back('C'); }
    void MoveTextCaret() override { carets.push_back('M'); }
    void DestroyTextCaret() override { carets.push_back('D'); }
    bool PutOnClipboard(const QByteArray& objects, const std::vector<std::uint8_t>& picture) override
    {
        // A refusal leaves the earlier clipboard contents as they were.
        if (!clipboardTakes)
            return false;
        clipboardObjects = objects;
        clipboardPicture = picture;
        return true;
    }
    bool GetClipboardObjects(QByteArray& objects) override
    {
        // Empty data counts as absent. Objects and picture are kept apart, so a test can offer
        // either of them alone.
        objects = clipboardObjects;
        return !clipboardObjects.isEmpty();
    }
    bool GetClipboardPicture(std::vector<std::uint8_t>& picture) override
    {
        picture = clipboardPicture;
        return !picture.empty();
    }
    bool AskSymbolName(std::string& name) override
    {
        // Counted before the answer is given, so refused names count too.
        ++symbolNameAsked;
        name = symbolName;
        return symbolNameGiven;
    }

    struct Sheet
    {
        // Points at the edited object without owning it; it is valid only as long as that object
        // exists.
        DGrObject* object;
        bool newObject;
    };
    std::vector<WindowRect> invalidated;
    int updates = 0;
    int styleBarUpdates = 0;
    bool shift = false;
    bool control = false;
    SeriesRequest series;
    bool seriesConfirmed = true;
    int captureReleases = 0;
    GrPoint cursor;
    std::vector<int> dragImages;
    std::vector<std::pair<GrPoint, GrPoint>> dragTo;
    int dragEnds = 0;
    std::function<bool(DGrObject&, bool)> sheet;
    std::vector<Sheet> sheets;
    std::vector<DGrObject*> offered;
    std::size_t chosen = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> scrolled;
    bool hBarShown = false, vBarShown = false;
    std::pair<std::int32_t, std::int32_t> hBar, vBar;
    std::string carets;
    bool clipboardTakes = true;
    QByteArray clipboardObjects;
    std::vector<std::uint8_t> clipboardPicture;
    std::string symbolName = "PICTURE";
    bool symbolNameGiven = true;
    int symbolNameAsked = 0;
};

// A window that is an image: the session paints the frame buffer into it.
class ImageWindow : public DrawingWindow
{
public:
    // A new QImage has undefined contents; the white fill gives untouched pixels a known colour to
    // compare with.
    ImageWindow(int width, int height) : image(width, height, QImage::Format_RGB32) { image.fill(Qt::white); }
    // Counts refused attempts as well: the increment comes before the answer, and the comma
    // operator returns canOpen.
    bool OpenSurface() override { return ++opened, canOpen; }
    void CloseSurface() override { ++closed; }
    void PaintDib(const WindowRect& dest, std::span<const std::uint8_t> dib, const WindowRect& source) override
    {
        paints.push_back({dest, source});
        // The painter ends with this call, so the image can be read right after it. The leading ::
        // below is needed because this method hides the free function of the same name. A QRect
        // made from two points includes both, which matches WindowRect: {6, 8, 7, 9} is 2 x 2
        // pixels.
        QPainter painter(&image);
        ::PaintDib(painter, QRect(QPoint(dest.left, dest.top), QPoint(dest.right, dest.bottom)), dib,
                   QRect(QPoint(source.left, source.top), QPoint(source.right, source.bottom)));
    }
    bool ShowsBackgroundBlocks() const override { return showsBackground; }

    struct Paint
    {
        WindowRect dest, source;
    };
    QImage image;
    std::vector<Paint> paints;
    int opened = 0, closed = 0;
    bool canOpen = true;
    bool showsBackground = true;
};

// A project of a J700-family model made as File/New makes it, with one graphic block open in an
// engine; the canvas is reset around each test.
class EditorTest : public testing::Test
{
protected:
    EditorTest()
    {
        UseShippedDrivers();
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId("TARVIK70_410");
        // This terminal serves only to name its default driver; the project is created from the
        // model id.
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        // ASSERT macros cannot be used in a constructor, so a failure here is noted and the set-up
        // goes on.
        EXPECT_TRUE(m_main.NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        project = m_main.GetCurrentProject();
        block = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(7, true));
        // Session and engine refer to each other and to the block, so both are bound here and both
        // are released in the destructor.
        session.Bind(&window, project, block, &editor);
        editor.Bind(block, &session, &host);
        ResetCanvas();
        EditorBox::painted.clear();
    }
    ~EditorTest() override
    {
        // The engine and the session let go of the block and the project before the project stops
        // being the current one.
        editor.Bind(nullptr, nullptr, nullptr);
        session.Reset();
        ResetCanvas();
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // A box put at the tail of the block: behind every object already there.
    EditorBox* AddBox(std::int32_t x, std::int32_t y, std::int32_t width = 10, std::int32_t height = 10,
                      bool isStatic = false)
    {
        auto box = std::make_unique<EditorBox>(x, y, width, height, isStatic);
        // Taken before the move, which empties the unique_ptr. From then on the block owns the
        // box, and the pointer holds until the block deletes it.
        EditorBox* added = box.get();
        block->AddTail(std::move(box));
        return added;
    }
    std::vector<const DGrObject*> Painted() const { return EditorBox::painted; }

private:
    // Declared first and therefore destroyed last, after the engine, session and hosts declared
    // below.
    DMain m_main;

protected:
    RecordingHost frameworkHost;
    RecordingEditorHost host;
    ImageWindow window{400, 300};
    DrawingSession session;
    GraphBlockEditor editor;
    // Both pointers are borrowed: the project comes from m_main and the block from the project's
    // container.
    DProject* project = nullptr;
    DGraphicBlock* block = nullptr;
};
