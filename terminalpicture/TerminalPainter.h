#pragma once

#include "platform/DibLayout.h"
#include "terminalpicture/TermRect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class DBlock;
class DJkey;
class PainterSurface;
class PrintContext;
class Terminal;

// The front of one terminal model drawn around its screen: the picture of the housing with its keys
// and LEDs, and the text strips (labels beside keys and LEDs) whose texts the project or an
// expansion keyboard defines. It knows where each item lies, for tips and editing, and prints the
// strips at their real size on a sheet to cut out.
//
// Three coordinate systems meet here: terminal pixels (the display's top-left pixel is 0, 0; items
// around the display are negative or beyond its size), picture pixels (the display starts at the
// left and top margins) and millimetres (the strip sheet).
class TerminalPainter
{
public:
    using ItemList = std::vector<std::unique_ptr<TermObject>>;
    // The colour of the area around the picture (light grey).
    static constexpr std::uint32_t kBackgroundColor = 0xC0C0C0;

    explicit TerminalPainter(const Terminal* terminal);
    virtual ~TerminalPainter();
    TerminalPainter(const TerminalPainter&) = delete;
    TerminalPainter& operator=(const TerminalPainter&) = delete;

    // Picture pixels around the terminal's display.
    virtual double GetLeftMargin() const = 0;
    virtual double GetTopMargin() const = 0;
    virtual double GetRightMargin() const = 0;
    virtual double GetBottomMargin() const = 0;
    // 1 when the picture covers the whole area around the screen, so the editors paint none of it.
    virtual int CoversSurroundings() const { return 0; }

    // The picture and the strip labels; only the strips that meet clip are drawn.
    void Draw(PainterSurface& surface, const DeviceRect& clip, int scrollX, int scrollY, int zoom);
    // The picture part of Draw.
    void DrawPicture(PainterSurface& surface, const DeviceRect& clip, int zoom, int scrollX, int scrollY);
    // One strip's label in rect. scale enlarges the font to the strip's size on screen; printing
    // grows the background by a millimetre; upright is for the turning renderer of turned sheets.
    virtual void DrawTextStrip(PainterSurface& surface, const DeviceRect& rect, const TermObject& strip,
                               double scale, bool printing, bool upright);

    // The strip sheet on the print context's page: flat, or turned on portrait pages for the
    // painters that print it so. fillPage repeats the sheet as long as the page has room.
    bool PrintStripSheet(PrintContext& context, bool fillPage);
    bool PrintStripSheetFlat(PrintContext& context, bool fillPage, bool landscape);
    bool PrintStripSheetRotated(PrintContext& context, bool fillPage);

    // The id of the first item of its list whose rectangle holds the point (terminal pixels); 0 for none.
    std::uint32_t HitLed(int x, int y) const;
    std::uint32_t HitKey(int x, int y) const;
    std::uint32_t HitStrip(int x, int y) const;
    // The tip of the item under the point; false, with an empty tip, over nothing. token names the
    // item: its LED or key record, the key number without record, or the strip id + 100.
    bool GetItemTipText(DBlock* block, int x, int y, std::string& tip, std::uintptr_t& token) const;
    // Opens the editor of the item under the point; false when the point hits nothing (and when a
    // keyboard's strip dialog is not confirmed).
    bool EditItemAt(DBlock* block, int x, int y);

    TermObject& AddKey(std::uint32_t id, const TermRect& rect);
    TermObject& AddLed(std::uint32_t id, const TermRect& rect);
    TermObject& AddStrip(std::uint32_t id, const TermRect& rect, int ledNumber, int keyNumber);
    TermObject& AddOutline(const TermRect& millimetres);
    TermObject* FindStripItem(std::uint32_t id) const;
    TermObject* FindStripOfLed(int ledNumber) const;
    TermObject* FindStripOfKey(int keyNumber) const;
    const ItemList& GetKeys() const { return m_keys; }
    const ItemList& GetLeds() const { return m_leds; }
    const ItemList& GetStrips() const { return m_strips; }
    const ItemList& GetOutlines() const { return m_outlines; }

    // Bound to an expansion keyboard, the painter shows that keyboard's LEDs, keys and strips; null
    // unbinds it.
    void SetKeyboard(DJkey* keyboard) { m_keyboard = keyboard; }
    DJkey* GetKeyboard() const { return m_keyboard; }
    // Where the picture's top-left corner lies on the device at scroll 0, 0.
    void SetOrigin(int x, int y);
    void GetOrigin(int& x, int& y) const;
    // Loads the picture when needed; its size in picture pixels. False, outputs untouched, without one.
    bool GetPictureSize(int& width, int& height);
    // The picture's bitmap with the fewest pixels, loaded when needed; empty without one.
    std::span<const std::uint8_t> GetPictureDib();
    // Where the display's top-left pixel lies in the picture, in picture pixels: the picture begins one
    // row above the margin.
    int GetScreenX() const { return int(GetLeftMargin()); }
    int GetScreenY() const { return int(GetTopMargin()) + 1; }
    // 1: the strip sheet is printed flat on every page; 0: turned on portrait pages.
    int GetStripSheetOrientation() const { return m_stripSheetOrientation; }

protected:
    // The model's items, once, from its constructor.
    virtual void BuildLayout() = 0;
    // Puts the model's picture into one slot; the base has none.
    virtual void LoadPicture() {}
    // slot 0, 1 or 2: 1, 2 or 4 bitmap pixels per picture pixel.
    void SetPicture(int slot, PackedDib picture);
    void SetStripSheetOrientation(int orientation) { m_stripSheetOrientation = orientation; }
    // The strip record of an item: the bound keyboard's, else the current project's; null when none.
    class DTextStrip* FindStripRecord(const TermObject& strip) const;
    // The label renderer of the painters whose sheet is turned on portrait pages: printed turned, the
    // text runs downward; the record is always the current project's.
    void DrawTurnedTextStrip(PainterSurface& surface, const DeviceRect& rect, const TermObject& strip,
                             double scale, bool printing, bool upright);

private:
    bool HasPicture() const;
    // Walks the strips and outlines of one sheet copy after another (the flat or the turned layout).
    bool PrintSheetCopies(PrintContext& context, bool fillPage, bool turned, bool landscape);

    ItemList m_keys;
    ItemList m_leds;
    ItemList m_strips;
    ItemList m_outlines;
    std::array<PackedDib, 3> m_pictures;
    std::array<int, 3> m_pictureWidths{};
    std::array<int, 3> m_pictureHeights{};
    int m_originX = 0;
    int m_originY = 0;
    int m_stripSheetOrientation = 1;
    DJkey* m_keyboard = nullptr;  // borrowed while bound
};
