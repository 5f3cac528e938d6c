/*
 * Draws the text-like objects of a J700 terminal screen into the frame buffer, with samples where
 * the real content exists only at run time. The object functions settle a length and a text and
 * hand both to DrawTextField_J700, which sizes the box, pads or centres the text and paints it.
 * Several of them do so in two passes: a box pass with boxMode on and no text, then a text pass
 * with boxMode off that fills the inner area and writes over it, so the order matters. The string
 * helpers build padded or zero-filled numbers and clock texts from the project's date and time
 * pictures.
 */
#include "drawing/j700/J700TextFields.h"

#include "model/DSetupClock.h"
#include "model/DTextLibrary.h"
#include "model/ProjectAccessors.h"
#include "platform/Clock.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterPrimitives.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Upper limit for a field's characters. DrawTextField_J700 clamps to it before anything else, so
// its later cast of the length to 8 bits cannot overflow.
constexpr int kMaxFieldLength = 101;

// The characters of a text, in either form.
std::u16string Characters(const RasterString& text)
{
    std::u16string chars;
    for (std::size_t i = 0; i < text.Length(); ++i)
        chars += text.At(i);
    return chars;
}

// Characters back into a text of the given form.
KitText ToKit(const std::u16string& chars, bool wide)
{
    // Only the member that matches isWide is filled. The narrow form keeps the low byte of a
    // character, so callers pass the source text's own IsWide to get back the form they started
    // from.
    KitText kit;
    kit.isWide = wide;
    if (wide)
        kit.wide = chars;
    else
        for (char16_t c : chars)
            kit.oem += char(c);
    return kit;
}

// A sample of length letters in the project's form.
KitText Sample(char letter, int length)
{
    // The clamp comes before the cast, because a negative length would turn into a huge size_t.
    return TextFromOem(std::string(std::size_t(std::clamp(length, 0, kMaxFieldLength)), letter));
}

// A missing text counts as empty, so callers can compare lengths without testing for null first.
int LengthOf(const RasterString* text)
{
    return text ? int(text->Length()) : 0;
}

// The longest text of a message library table; 0 when there is none.
int LongestGroupText(std::uint32_t group)
{
    DTextLibrary* library = GetTextLibrary();
    const int index
 = library ? library->FindTableIndex(group) : -1;
    return index < 0 ? 0 : int(library->GetTableAt(std::size_t(index))->GetMaxTextLength());
}

// A picture filled from its right end: each letter of a value takes the next digit of its text
// from the right, a blank once the digits are used up; other characters stay.
std::string FillPicture(std::string_view picture, const std::string (&digits)[3], const char (&letters)[3])
{
    // The counters run over the whole picture, not per group of letters. With "DD.MM.YY" and the
    // year text "2024", the last Y takes '4', the one before it '2', and the leading "20" is never
    // used.
    std::string out(picture);
    std::size_t used[3] = {0, 0, 0};
    for (std::size_t i = out.size(); i-- > 0;) {
        for (int k = 0; k < 3; ++k) {
            if (out[i] != letters[k])
                continue;
            const std::string& text = digits[k];
            out[i] = used[k] < text.size() ? text[text.size() - 1 - used[k]] : ' ';
            ++used[k];
            break;
        }
    }
    return out;
}

std::string Printed(const char* format, int value)
{
    // The conversion to unsigned matches the %u formats of the callers, and snprintf keeps the
    // result within the buffer.
    char text[16];
    std::snprintf(text, sizeof text, format, unsigned(value));
    return text;
}

} // namespace

void DrawTextField_J700(int left, int top, std::uint8_t font, int length, std::uint8_t alignment,
                        const RasterString* text, std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right,
                        int bottom, std::uint8_t fontValue, bool boxMode)
{
    // The clamp protects the unsigned arithmetic on the length further down.
    length = std::clamp(length, 0, kMaxFieldLength);
    const bool framed = frame != 0;
    if (framed) {
        if (font != kScaledFont) {
            // The call gets right and bottom themselves but only copies of left and top, so the
            // object's upper left corner stays put while the far corner can follow the font and
            // the length.
            int x = left, y = top;
            GetTextBoxRect(x, y, right, bottom, font, length, 1, true);
        }
        if (boxMode)
            DrawButtonBevel(left, top, right, bottom, bg, frame);
    }
    // The box pass ends here. With frame 0 it has painted nothing at all, and the background is
    // left to the text pass.
    if (!text)
        return;
    int x = left, y = top, innerRight = right, innerBottom = bottom;
    if (font != kScaledFont) {
        GetTextRect(x, y, innerRight, innerBottom, font, length, 1, framed);
    } else if (framed) {
        // The scalable font keeps the object's own rectangle and is only inset by 5 pixels for the
        // frame: columns 100 to 200 become 105 to 195.
        x += 5;
        y += 5;
        innerRight -= 5;
        innerBottom -= 5;
    }
    // With boxMode on and frame 0 nobody paints the background, which is why DrawJump_J700 turns
    // boxMode on only with a frame and DrawNumericTable_J700 fills its cells beforehand.
    if (!boxMode)
        FillScreenRect(x, y, innerRight, innerBottom, bg);
    // Cutting to the length here guarantees that n - chars.size() below cannot wrap around.
    std::u16string chars = Characters(*text).substr(0, std::size_t(length));
    const auto n = std::size_t(length);
    if (alignment == 1) {
        // Centred text loses its leading blanks but keeps trailing ones. For a text of blanks
        // alone the search returns npos, which the min turns into the full size, so the text
        // becomes empty.
        chars.erase(0, std::min(chars.find_first_not_of(u' '), chars.size()));
        if (length == 0)
            return;
        const KitText work = ToKit(chars, text->IsWide());
        DrawFieldText(x, y, work.View(), font, TRANSPARENT_COLOR, fg, innerRight, innerBottom, fontValue,
                      std::uint8_t(length));
        return;
    }
    // Left and right alignment pad to the full length: "42" in a field of 5 becomes "   42" when
    // right aligned, else "42   ".
    if (alignment == 2)
        chars.insert(0, n - chars.size(), u' ');
    else
        chars.append(n - chars.size(), u' ');
    const KitText work = ToKit(chars, text->IsWide());
    DrawScaledText(x, y, work.View(), font, TRANSPARENT_COLOR, fg, innerRight, innerBottom, 0, fontValue);
}

// Box pass, then a run of 'A' over the full length. There is no text colour parameter: the sample
// is drawn in colour 15 on background 0 and in colour 0 on any other background.
void DrawAlarmBanner_J700(int left, int top, std::uint8_t font, int length, std::uint8_t frame, std::uint8_t bg,
                          int right, int bottom, std::uint8_t fontValue)
{
    DrawTextField_J700(left, top, font, length, 0, nullptr, frame, bg, 0, right, bottom, fontValue, true);
    const KitText sample = Sample('A', length);
    const RasterString view = sample.View();
    DrawTextField_J700(left, top, font, length, 0, &view, frame, bg, bg == 0 ? 15 : 0, right, bottom, fontValue, false);
}

// One pass is enough here: with a frame the bevel paints the background, without one the inner
// area is filled. A nonzero lengthOverride replaces the length.
void DrawJump_J700(int left, int top, std::uint8_t font, int length, std::uint8_t alignment, const RasterString* text,
                   std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right, int bottom, std::uint8_t fontValue,
                   int lengthOverride)
{
    DrawTextField_J700(left, top, font, lengthOverride != 0 ? lengthOverride : length, alignment, text, frame, bg, fg,
                       right, bottom, fontValue, frame != 0);
}

void DrawDigitalText_J700(int left, int top, const RasterString* offText, const RasterString* onText,
                          std::uint8_t font, std::uint8_t alignment, std::uint8_t frame, std::uint8_t bg,
                          std::uint8_t fg, int right, int bottom, std::uint8_t fontValue, int lengthOverride)
{
    // The longer of the two texts sizes the field, so that both states fit. With "OFF" and "ON"
    // the length is 3.
    const int length = lengthOverride != 0 ? lengthOverride : std::max(LengthOf(offText), LengthOf(onText));
    DrawTextField_J700(left, top, font, length, alignment, nullptr, frame, bg, fg, right, bottom, fontValue, true);
    // The off text is the one shown; the on text appears only when the off text is missing or
    // empty.
    const RasterString* shown = LengthOf(offText) != 0 ? offText : onText;
    DrawTextField_J700(left, top, font, length, alignment, shown, frame, bg, fg, right, bottom, fontValue, false);
}

void DrawMultipleChoice_J700(int left, int top, const std::array<const RasterString*, 8>& texts, std::uint8_t font,
                             std::uint8_t alignment, std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right,
                             int bottom, std::uint8_t fontValue, int lengthOverride)
{
    // Without an override the longest of the eight texts sizes the field, although only the first
    // non-empty one is shown. When all are empty or null, just the box pass is drawn.
    int length = lengthOverride;
    if (length == 0)
        for (const RasterString* text : texts)
            length = std::max(length, LengthOf(text));
    DrawTextField_J700(left, top, font, length, alignment, nullptr, frame, bg, fg, right, bottom, fontValue, true);
    const auto shown = std::find_if(texts.begin(), texts.end(), [](const RasterString* t) { return LengthOf(t) != 0; });
    if (shown != texts.end())
        DrawTextField_J700(left, top, font, length, alignment, *shown, frame, bg, fg, right, bottom, fontValue, false);
}

void DrawAsciiField_J700(int left, int top, std::uint8_t font, int length, std::uint8_t alignment, std::uint8_t frame,
                         std::uint8_t bg, std::uint8_t fg, int right, int bottom, std::uint8_t fontValue)
{
    // The bevel is drawn directly instead of through a box pass. The far corner is worked out in
    // copies, so the text pass below starts from the caller's right and bottom again.
    if (frame != 0) {
        int x = left, y = top, boxRight = right, boxBottom = bottom;
        if (font != kScaledFont)
            GetTextBoxRect(x, y, boxRight, boxBottom, font, std::clamp(length, 0, kMaxFieldLength), 1, true);
        DrawButtonBevel(left, top, boxRight, boxBottom, bg, frame);
    }
    const KitText sample = Sample('A', length);
    const RasterString view = sample.View();
    DrawTextField_J700(left, top, font, length, alignment, &view, frame, bg, fg, right, bottom, fontValue, false);
}

void DrawLibraryText_J700(int left, int top, std::uint32_t group, int length, std::uint8_t font, std::uint8_t frame,
                          std::uint8_t alignment, std::uint8_t bg, std::uint8_t fg, int right, int bottom,
                          std::uint8_t fontValue)
{
    // The length must be settled before both passes, since the box, the sample and the text area
    // depend on it.
    if (length == 0)
        length = LongestGroupText(group);
    DrawTextField_J700(left, top, font, length, alignment, nullptr, frame, bg, fg, right, bottom, fontValue, true);
    const KitText sample = Sample('L', length);
    const RasterString view = sample.View();
    DrawTextField_J700(left, top, font, length, alignment, &view, frame, bg, fg, right, bottom, fontValue, false);
}

std::string FormatNumericSample_J700(int length, int decimals, float offset, float gain, char pad)
{
    // The gain is multiplied by zero, so for finite gains the sample is just the offset.
    const float value = 0.0f * gain + offset;
    char digits[400];
    // The buffer has room for the largest float, 39 digits before the point, with a sign and the
    // 100 decimals the clamp allows.
    const auto result = std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::fixed,
                                      std::clamp(decimals, 0, 100));
    std::string text(digits, result.ec == std::errc() ? result.ptr : digits);
    if (int(text.size()) < length)
        text.insert(0, std::size_t(length) - text.size(), ' ');
    // Only the leading blanks are replaced, up to the first other character. Length 6, one
    // decimal, offset 2.5 and pad '-' give "   2.5" and then "---2.5".
    for (char& c : text) {
        if (c != ' ')
            break;
        c = pad;
    }
    return text.substr(0, std::size_t(std::max(length, 0)));
}

std::string NumericFieldText_J700(int length, int decimals, bool zeroFill, float offset, float gain)
{
    // Zero fill asks for blanks as padding, so that a '-' found by ApplyZeroFill is the number's
    // own sign and not a pad character.
    std::string text = FormatNumericSample_J700(length, decimals, offset, gain, zeroFill ? ' ' : '-');
    if (zeroFill)
        ApplyZeroFill(text);
    return text;
}

void ApplyZeroFill(std::string& text)
{
    // Traced for "  -2.5": both blanks become '0', the '-' at index 2 moves to index 0 and leaves
    // a '0', and the '2' ends the loop, giving "-002.5". A '-' already at index 0 stays.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            text[i] = '0';
        } else if (text[i] == '-') {
            if (i != 0) {
                text[0] = '-';
                text[i] = '0';
            }
        } else {
            break;
        }
    }
}

void DrawNumeric_J700(int left, int top, std::uint8_t font, int length, int decimals, bool zeroFill,
                      std::uint8_t alignment, float offset, float gain, std::uint8_t frame, std::uint8_t bg,
                      std::uint8_t fg, int right, int bottom, std::uint8_t fontValue)
{
    DrawTextField_J700(left, top, font, length, alignment, nullptr, frame, bg, fg, right, bottom, fontValue, true);
    const KitText value = TextFromOem(NumericFieldText_J700(length, decimals, zeroFill, offset, gain));
    const RasterString view = value.View();
    DrawTextField_J700(left, top, font, length, alignment, &view, frame, bg, fg, right, bottom, fontValue, false);
}

void DrawNumericTable_J700(int left, int top, std::uint8_t font, int length, int decimals, bool zeroFill,
                           std::uint8_t alignment, float offset, float gain, std::uint8_t itemFrame, std::uint8_t bg,
                           std::uint8_t fg, int columns, int rows, bool direction, std::uint8_t tableFrame, int right,
                           int bottom, std::uint8_t fontValue)
{
    // The cells are laid out inside the table's bevel, hence the inset of 4 pixels on each side.
    if (tableFrame != 0) {
        DrawButtonBevel(left, top, right, bottom, bg, tableFrame);
        left += 4;
        top += 4;
        right -= 4;
        bottom -= 4;
    }
    if (columns <= 0 || rows <= 0)
        return;
    // Integer division leaves spare pixels at the right and bottom edges. From left 4 to right
    // 104, three columns are 33 wide, and column 1 spans 4 + 33 + 2 = 39 to 4 + 66 - 2 = 68.
    const int cellWidth = (right - left) / columns;
    const int cellHeight = (bottom - top) / rows;
    const KitText value = TextFromOem(NumericFieldText_J700(length, decimals, zeroFill, offset, gain));
    const RasterString view = value.View();
    // direction chooses the drawing order: column by column when true, row by row when false. The
    // cell positions and the value are the same either way.
    const int outer = direction ? columns : rows;
    const int inner = direction ? rows : columns;
    for (int i = 0; i < outer; ++i) {
        for (int j = 0; j < inner; ++j) {
            const int row = direction ? j : i;
            const int column = direction ? i : j;
            const int x1 = left + column * cellWidth + 2;
            const int y1 = top + row * cellHeight + 2;
            const int x2 = left + (column + 1) * cellWidth - 2;
            const int y2 = top + (row + 1) * cellHeight - 2;
            // The cell is filled first because the call below uses boxMode, which leaves an
            // unframed cell's background unpainted.
            FillScreenRect(x1, y1, x2, y2, bg);
            DrawTextField_J700(x1, y1, font, length, alignment, &view, itemFrame, bg, fg, x2, y2, fontValue, true);
        }
    }
}

void DrawDigitalClock_J700(int left, int top, bool weekday, bool date, bool time, bool ampm, std::uint8_t font,
                           std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right, int bottom,
                           std::uint8_t fontValue)
{
    std::string datePicture, timePicture;
    // Without this early return an empty clock text would still get its box drawn.
    if (!GetClockPictures(datePicture, timePicture))
        return;
    const KitText text = TextFromOem(BuildClockText(weekday, date, time, ampm));
    const RasterString view = text.View();
    const int length = int(view.Length());
    DrawTextField_J700(left, top, font, length, 0, nullptr, frame, bg, fg, right, bottom, fontValue, true);
    DrawTextField_J700(left, top, font, length, 0, &view, frame, bg, fg, right, bottom, fontValue, false);
}

std::string BuildClockText(bool weekday, bool date, bool time, bool ampm)
{
    static constexpr const char* kDays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    std::string datePicture, timePicture;
    if (!GetClockPictures(datePicture, timePicture))
        return {};
    const Clock::LocalDateTime now = Clock::LocalNow();
    int hour = now.hour;
    // Taken from the 24-hour value before the conversion below, which maps 0 to 12 and 13 to 1.
    const bool pm = hour >= 12;
    if (ampm)
        hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    std::string dateText, timeText;
    FormatDateTimePicture(now.year, now.month, now.day, hour, now.minute, now.second, dateText, timeText, datePicture,
                          timePicture);
    std::string text;
    if (weekday)
        text += kDays[std::clamp(now.weekday, 0, 6)];
    // A blank goes in only when something precedes the part, so any combination of the flags
    // starts without a separator.
    if (date)
        text += (text.empty() ? "" : " ") + dateText;
    if (time)
        text += (text.empty() ? "" : " ") + timeText + (ampm ? (pm ? "p" : "a") : "");
    return text;
}

void FormatDateTimePicture(int year, int month, int day, int hour, int minute, int second, std::string& dateOut,
                           std::string& timeOut, std::string_view datePicture, std::string_view timePicture)
{
    // Hours are padded with a blank and the other values with zeros, so 9:05 in "HH:MM" gives "
    // 9:05".
    dateOut = FillPicture(datePicture, {Printed("%04u", year), Printed("%02u", month), Printed("%02u", day)},
                          {'Y', 'M', 'D'});
    timeOut = FillPicture(timePicture, {Printed("%2u", hour), Printed("%02u", minute), Printed("%02u", second)},
                          {'H', 'M', 'S'});
}

// On failure both strings are left as they were. Callers that ignore the result therefore work
// with whatever they passed in.
bool GetClockPictures(std::string& datePicture, std::string& timePicture)
{
    DSetupClock* clock = GetSetupClock();
    if (!clock)
        return false;
    datePicture = clock->m_dateFormat.GetText();
    timePicture = clock->m_timeFormat.GetText();
    return true;
}
