#pragma once

class CPaletteBar;
class QString;
class QWidget;
struct GeneralSettings;

// The main frame's bars as views see them: its floating palettes, the controls on its palettes and
// tool bars, its status line, and the "General" settings that say which palettes the user wants.
// The application installs its frame's bars at start-up; without them there is no palette, no
// control and no setting, and status messages go nowhere.
class FrameBars
{
public:
    virtual ~FrameBars() = default;

    // The palette of that bar id (CommandIds.h), made when first asked for; null when there is none.
    virtual CPaletteBar* GetPalette(int barId) = 0;
    // The palette of that bar id when it has been made; null before (nothing to hide or move yet).
    virtual CPaletteBar* ExistingPalette(int barId) = 0;
    // The control of that command id on a palette or tool bar; null when there is none.
    virtual QWidget* GetControl(int commandId) = 0;
    virtual void ShowStatusMessage(const QString& text) = 0;
    // Null without a main frame.
    virtual GeneralSettings* Settings() = 0;
};

// The installed bars, or the empty ones.
FrameBars& Bars();
// Installs bars (borrowed; null restores the empty ones) and returns the ones they replace.
FrameBars* SetFrameBars(FrameBars* bars);

// The control of that command id when it is a Control; null otherwise.
template <class Control>
Control* FrameControl(int commandId)
{
    return dynamic_cast<Control*>(Bars().GetControl(commandId));
}
