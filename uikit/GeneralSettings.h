#pragma once

// The "General" settings flags (0 or 1) of the main frame that views, documents and controls read;
// the frame reads them from the profile when it is made and writes them back when it closes.
struct GeneralSettings
{
    int m_disableSizeWarnings = 0;
    int m_showGraphicBlockPalette = 1;
    int m_showTextBlockPalette = 1;
    int m_mdiMaximized = 0;
    int m_showAlignPalette = 1;
    int m_showDiagramPalette = 1;
    int m_showBackgroundBlock = 1;
    int m_showTerminalAround = 1;
    int m_reUseIndex = 1;
    int m_blockListAsDefault = 0;
    int m_useOemFont = 0;
    int m_showSymbolEditorPalette = 1;
    int m_showToolTips = 1;
};
