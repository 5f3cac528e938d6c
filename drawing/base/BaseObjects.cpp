/*
 * Draws the text fields of the base family: banners, two-state texts, choices, character and
 * number fields, and the clock. Most routines measure a TextBox from a character count and font,
 * erase it and draw the text inside. The routines that take a frame and show a resting sample draw
 * the frame first and then hand over to a field routine, which can repaint the text alone. Both
 * steps need the same position, font, length and frame flag, or the text no longer sits inside its
 * frame.
 */
#include "drawing/base/BaseObjects.h"

#include "drawing/base/BaseKit.h"
#include "drawing/base/BaseText.h"
#include "drawing/j700/J700TextFields.h"
#include "raster/canvas/Canvas.h"

#include <algorithm>
#include <cstdio>

namespace {

// The text box of a field of n characters and where its text starts.
struct TextBox
{
    int x, y;          // the text's top left
    int right, bottom;
    int font;

    TextBox(int left, int top, int n, int fontIndex, bool frame) : font(fontIndex)
    {
        int w = 0, h = 0, gx = 0, gy = 0;
        MonoGetCharCell(font, w, h);
        MonoGetCharGap(font, gx, gy);
        // The frame takes 6 pixels at the left and top before the text starts.
        const int inset = frame ? 6 : 0;
        x = left + inset;
        y = top + inset;
        // The gap after the last cell is dropped: 3 cells of width 8 with a gap of 1 from x 10
        // give 10 + 24 - 1 = 33.
        right = x + n * w - gx;
        bottom = y + h - gy;
    }

    void Clear() const { EraseScreenRect(x, y, right, bottom); }

    void Draw(std::string_view text, bool centred) const
    {
        if (centred)
            MonoDrawTextCentredOnX((x + right) / 2, y, text, font);
        else
            MonoDrawText(x, y, text, font);
    }
};

// The shadow frame around the box of n characters at (x, y), 11 pixels larger.
void DrawFieldFrame(int x, int y, int n, int font)
{
    // Measured without the inset. Framed text shifts right by 6, so an edge 11 beyond this box
    // leaves 5 pixels after the text's right edge; the same holds at the bottom.
    const TextBox box(x, y, n, font, false);
    MonoDrawShadowFrame(x, y, box.right + 11, box.bottom + 11);
}

// The result is a view into the argument and lives no longer than it; a text of blanks gives an
// empty view.
std::string_view SkipLeadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimRight(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \n\t");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// All choices share the width of the longest, so a shorter one fully replaces a longer one on
// screen.
int LongestChoice(const std::array<std::string, 8>& choices)
{
    std::size_t longest = 0;
    for (const std::string& choice : choices)
        longest = std::max(longest, choice.size());
    return int(std::min(longest, kMonoTextMax));
}

} // namespace

void MonoDrawAlarmBanner(int x, int y, int font, int n)
{
    // The clamp comes before the conversion to size_t, where a negative n would turn into a huge
    // length.
    MonoDrawBannerText(x, y, font, n, std::string(std::size_t(std::clamp(n, 0, int(kMonoTextMax))), 'A'));
}

void MonoDrawBannerText(int x, int y, int font, int n, std::string_view text)
{
    const TextBox box(x, y, std::max(n, 0), font, false);
    // The full n cells are erased even when the text is shorter, so no old characters remain.
    box.Clear();
    MonoDrawText(x, y, text.substr(0, std::size_t(std::max(n, 0))), font);
}

void MonoDrawDigitalText(int x, int y, std::string_view offText, std::string_view onText, int font, bool centred,
                         bool frame)
{
    if (frame)
        DrawFieldFrame(x, y, int(std::max(offText.size(), onText.size())), font);
    // At rest the off text shows; when it is empty, the on text takes its place.
    MonoDrawDigTextField(x, y, offText, onText, font, centred, frame, offText.empty());
}

void MonoDrawDigTextField(int x, int y, std::string_view offText, std::string_view onText, int font, bool centred,
                          bool frame, bool useOn)
{
    // Sized by the longer of the two texts, so switching state leaves nothing of the other behind.
    const TextBox box(x, y, int(std::min(std::max(offText.size(), onText.size()), kMonoTextMax)), font, frame);
    box.Clear();
    box.Draw(useOn ? onText : offText, centred);
}

void MonoDrawJump(int x, int y, int font, int n, bool centred, std::string_view text, bool frame)
{
    if (frame)
        DrawFieldFrame(x, y, n, font);
    // Unlike the other fields this one erases nothing before drawing. Leading blanks go only when
    // centring, where they would push the text off centre.
    const TextBox box(x, y, n, font, frame);
    box.Draw(centred ? SkipLeadingBlanks(text) : text, centred);
}

void MonoDrawMultipleChoice(int x, int y, const std::array<std::string, 8>& choices, int font, bool centred,
                            bool frame)
{
    if (frame)
        DrawFieldFrame(x, y, LongestChoice(choices), font);
    const auto first = std::find_if(choices.begin(), choices.end(), [](const std::string& c) { return !c.empty(); });
    // With eight empty choices only the frame, if wanted, is drawn.
    if (first != choices.end())
        MonoDrawChoiceField(x, y, choices, font, int(first - choices.begin()), centred, frame);
}

void MonoDrawChoiceField(int x, int y, const std::array<std::string, 8>& choices, int font, int index, bool centred,
                         bool frame)
{
    // Returns before Clear, so an index out of range leaves the previous text standing.
    if (index < 0 || index >= int(choices.size()))
        return;
    const TextBox box(x, y, LongestChoice(choices), font, frame);
    box.Clear();
    box.Draw(choices[std::size_t(index)], centred);
}

void MonoDrawAscii(int x, int y, int font, int n, bool centred, bool frame)
{
    const int length = std::clamp(n, 0, int(kMonoTextMax));
    if (frame)
        DrawFieldFrame(x, y, length, font);
    MonoDrawAsciiField(x, y, font, length, centred, frame, std::string(std::size_t(length), 'A'));
}

void MonoDrawAsciiField(int x, int y, int font, int n, bool centred, bool frame, std::string_view text)
{
    const int length = std::clamp(n, 0, int(kMonoTextMax));
    // Cut to the field first and trimmed afterwards, so centring counts only characters that fit:
    // "  AB  " at n 6 centres as "AB".
    std::string_view shown = text.substr(0, std::size_t(length));
    const TextBox box(x, y, length, font, frame);
    box.Clear();
    if (centred)
        shown = SkipLeadingBlanks(TrimRight(shown));
    box.Draw(shown, centred);
}

void MonoDrawNumeric(int x, int y, int font, const MonoNumber& number, bool centred, bool frame)
{
    if (frame)
        DrawFieldFrame(x, y, std::clamp(number.n, 0, int(kMonoTextMax)), font);
    // A raw value of 0 makes the sample show the number's offset.
    MonoDrawNumericField(x, y, font, number, centred, frame, 0);
}

void MonoDrawNumericField(int x, int y, int font, const MonoNumber& number, bool centred, bool frame,
                          std::uint16_t raw)
{
    // Zero-filled numbers keep their blanks for ApplyZeroFill; others show underscores, which
    // SkipLeadingBlanks does not remove, so they count when centring.
    const std::string text = MonoFormatNumericSample(number, raw, number.zeroFill ? ' ' : '_');
    const TextBox box(x, y, std::clamp(number.n, 0, int(kMonoTextMax)), font, frame);
    box.Clear();
    box.Draw(centred ? SkipLeadingBlanks(text) : std::string_view(text), centred);
}

// Scales raw, prints it right-aligned in n characters and replaces the leading blanks by pad. Raw
// 20 with gain 2, offset 3, n 5 and 1 decimal gives 43, then " 43.0", then "_43.0".
std::string MonoFormatNumericSample(const MonoNumber& number, std::uint16_t raw, char pad)
{
    const int n = std::clamp(number.n, 0, int(kMonoTextMax));
    const int decimals = std::clamp(number.decimals, 0, int(kMonoTextMax));
    const double value = double(float(raw) * number.gain + number.offset);
    // Measured first because n is only a minimum width and a large value prints longer.
    const int size = std::snprintf(nullptr, 0, "%*.*f", n, decimals, value);
    std::string text(std::size_t(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%*.*f", n, decimals, value);
    // Without a field width the number keeps its natural length, with no padding, cut or zero
    // fill.
    if (n == 0)
        return text;
    for (char& ch : text) {
        // Stops at the first character of the number, so only the leading run changes.
        if (ch != ' ')
            break;
        ch = pad;
    }
    // A longer number keeps its first n characters: 123456 at n 5 becomes 12345.
    text.resize(std::min(text.size(), std::size_t(n)));
    if (number.zeroFill)
        ApplyZeroFill(text);
    return text;
}

void MonoDrawDigitalClock(int x, int y, bool weekday, bool date, bool time, int font, bool frame)
{
    if (frame)
        DrawFieldFrame(x, y, int(std::min(MonoBuildClockText(weekday, date, time).size(), kMonoTextMax)), font);
    MonoDrawClockText(x, y, weekday, date, time, font, frame);
}

// The width follows the built text, so the erased area depends on which parts are switched on. The
// text starts at the left of the box and is not centred.
void MonoDrawClockText(int x, int y, bool weekday, bool date, bool time, int font, bool frame)
{
    const std::string text = MonoBuildClockText(weekday, date, time);
    const TextBox box(x, y, int(std::min(text.size(), kMonoTextMax)), font, frame);
    int w = 0, h = 0;
    MonoGetCharCell(font, w, h);
    EraseScreenRect(box.x, box.y, box.right, box.y + h);  // the full cell height
    MonoDrawText(box.x, box.y, text, font);
}

std::string MonoBuildClockText(bool weekday, bool date, bool time)
{
    return BuildClockText(weekday, date, time, false);
}
