/*
 * Keeps the one grid of the graphic editors and moves it between memory and the profile. Spacing
 * is stored in pixels; divisions are converted to a spacing on entry and computed back from it
 * when asked for. Both setters go through Set, which needs a current display to check the range.
 * GetGridSettings therefore puts off reading the profile until there is a display, and
 * SaveGridSettings writes nothing before that.
 */
#include "editors/graphic/GridSettings.h"

#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

namespace {

constexpr const char* kSection = "GridSettings";

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// The flag tells a grid not yet read from one that was read and is inactive.
struct Grid
{
    GridSettings settings;
    bool loaded = false;
};

Grid& TheGrid()
{
    static Grid grid;
    return grid;
}

} // namespace

std::uint32_t GridSettings::GetDivisionsX() const
{
    const TDisplay* display = CurrentDisplay();
    // Whole divisions only: 640 pixels at a spacing of 50 give 12. The member is tested directly,
    // since GetSpacingX would turn 0 into 1.
    return display && m_spacingX ? std::uint32_t(display->GetPixelWidth()) / m_spacingX : 0;
}

std::uint32_t GridSettings::GetDivisionsY() const
{
    const TDisplay* display = CurrentDisplay();
    return display && m_spacingY ? std::uint32_t(display->GetPixelHeight()) / m_spacingY : 0;
}

bool GridSettings::SetSpacing(bool snap, std::int32_t x, std::int32_t y, bool invisible)
{
    return Set(snap, x, y, invisible, false);
}

bool GridSettings::SetDivisions(bool snap, std::int32_t nx, std::int32_t ny, bool invisible)
{
    return Set(snap, nx, ny, invisible, true);
}

bool GridSettings::Set(bool snap, std::int32_t x, std::int32_t y, bool invisible, bool divisions)
{
    const TDisplay* display = CurrentDisplay();
    if (!display)
        return false;
    // Snapping and visibility are stored even when a spacing is refused below.
    m_snap = snap;
    m_invisible = invisible;
    const auto width = std::uint32_t(display->GetPixelWidth());
    const auto height = std::uint32_t(display->GetPixelHeight());
    // Negative values compare as large unsigned numbers and are refused.
    const auto take = [divisions](std::uint32_t value, std::uint32_t extent, std::uint32_t& spacing) {
        // With an extent of 640, 3 divisions give a spacing of 213, and 321 is refused because it
        // exceeds 320. A refused value leaves the old spacing.
        if (value >= 2 && value <= extent / 2)
            spacing = divisions ? extent / value : value;
        return divisions ? value != 0 && spacing == extent / value : spacing == value;
    };
    // Both axes are tried before the results are combined, so a refused width does not keep a good
    // height from being stored.
    const bool xTaken = take(std::uint32_t(x), width, m_spacingX);
    const bool yTaken = take(std::uint32_t(y), height, m_spacingY);
    return !snap || (xTaken && yTaken);
}

GridSettings& GetGridSettings()
{
    Grid& grid = TheGrid();
    if (!grid.loaded && CurrentDisplay()) {
        GridSettings& s = grid.settings;
        const bool snap = Profile::GetInt(kSection, "SnapToGrid", s.IsActive()) != 0;
        const int spacingX = Profile::GetInt(kSection, "GridSpacingX", 8);
        const int spacingY = Profile::GetInt(kSection, "GridSpacingY", 8);
        const int divisionsX = Profile::GetInt(kSection, "GridDivisionsX", 4);
        const int divisionsY = Profile::GetInt(kSection, "GridDivisionsY", 4);
        const bool invisible = Profile::GetInt(kSection, "InvisibleGrid", 0) != 0;
        const int mode = Profile::GetInt(kSection, "Radio", 0);
        // The mode picks which pair of stored numbers counts; the other pair is read but not used.
        if (mode == 1)
            s.SetDivisions(snap, divisionsX, divisionsY, invisible);
        else
            s.SetSpacing(snap, spacingX, spacingY, invisible);
        s.SetMode(mode);
        grid.loaded = true;
    }
    return grid.settings;
}

void SaveGridSettings()
{
    const Grid& grid = TheGrid();
    // Saving an unread grid would replace the stored settings with the zeros of the start state.
    if (!grid.loaded)
        return;
    const GridSettings& s = grid.settings;
    Profile::WriteInt(kSection, "SnapToGrid", s.IsActive());
    Profile::WriteInt(kSection, "GridSpacingX", int(s.GetSpacingX()));
    Profile::WriteInt(kSection, "GridSpacingY", int(s.GetSpacingY()));
    Profile::WriteInt(kSection, "GridDivisionsX", int(s.GetDivisionsX()));
    Profile::WriteInt(kSection, "GridDivisionsY", int(s.GetDivisionsY()));
    Profile::WriteInt(kSection, "InvisibleGrid", s.IsInvisible());
    Profile::WriteInt(kSection, "Radio", s.GetMode());
}

void ResetGridSettings()
{
    // The object is assigned in place, so references handed out earlier stay valid and see the
    // reset values.
    TheGrid() = Grid();
}
