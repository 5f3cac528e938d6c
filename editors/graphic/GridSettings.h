#pragma once

#include <cstdint>

// The grid of the graphic block editors: one program-wide setting, the same for every editor
// window and project. Spacings are terminal pixels and are taken only between 2 and half the
// current display, so they can be set only while a terminal model is current.
class GridSettings
{
public:
    // Snapping on and both spacings set.
    bool IsActive() const { return m_snap && m_spacingX && m_spacingY; }
    bool IsInvisible() const { return m_invisible; }
    void SetSnap(bool snap) { m_snap = snap; }
    // The spacing; 1 when it is 0.
    std::uint32_t GetSpacingX() const { return m_spacingX ? m_spacingX : 1; }
    std::uint32_t GetSpacingY() const { return m_spacingY ? m_spacingY : 1; }
    // The display's width or height divided by the spacing; 0 without a terminal or spacing.
    std::uint32_t GetDivisionsX() const;
    std::uint32_t GetDivisionsY() const;
    // How the spacing was entered: 0 spacing, 1 divisions.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    // False without a terminal, or when snapping is on and a spacing was refused (it keeps its value).
    bool SetSpacing(bool snap, std::int32_t x, std::int32_t y, bool invisible);
    bool SetDivisions(bool snap, std::int32_t nx, std::int32_t ny, bool invisible);

private:
    bool Set(bool snap, std::int32_t x, std::int32_t y, bool invisible, bool divisions);

    bool m_snap = false;
    std::uint32_t m_spacingX = 0;
    std::uint32_t m_spacingY = 0;
    int m_mode = 0;
    bool m_invisible = false;
};

// The program's grid, read from the profile section "GridSettings" at its first use while a
// terminal model is current; until then it stays all zero (inactive).
GridSettings& GetGridSettings();
// Writes the grid to the profile; nothing while it has not been read.
void SaveGridSettings();
// Back to the state at program start: not read, all zero. What a test begins from.
void ResetGridSettings();
