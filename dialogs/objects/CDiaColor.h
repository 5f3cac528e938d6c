#pragma once

#include "uikit/CDiaGeneral.h"

#include <memory>

class CColorSelect;
class DFColor;
class QLabel;
class TDisplay;

// Lets the user choose a colour of the current terminal's palette in a grid of colour cells, laid
// out for the terminal's display, with the palette index of the current colour below the grid.
// The dialog edits a copy of the colour; the caller takes it back after OK.
class CDiaColor : public CDiaGeneral
{
    Q_OBJECT
public:
    enum ControlId : int { kIndexLine = 1508, kRecommendedLabel = 1524, kGrid = 24 };
    struct Margins
    {
        int left, right, top, bottom;
        bool operator==(const Margins&) const = default;
    };

    explicit CDiaColor(const DFColor& color, QWidget* parent = nullptr);
    ~CDiaColor() override;

    DFColor& GetColor() const { return *m_color; }
    CColorSelect& GetGrid() const { return *m_grid; }
    // The space around the grid on the display, and whether the "Recomended:" label shows.
    static Margins MarginsFor(const TDisplay* display);
    static bool ShowsRecommended(const TDisplay* display);

    // The colour picker of every colour button: runs the dialog on the colour; true on OK.
    static bool Pick(DFColor& color, bool& changed, QWidget* parent);

    void accept() override;
    void reject() override;

protected:
    void OnPostInit() override;
    // The colour goes to the calling button; its dialog or page holds it until that one is stored.
    bool MarksDocumentModified() const override { return false; }

private:
    void TakeGridMark();
    void ShowIndex();

    std::unique_ptr<DFColor> m_color;
    CColorSelect* m_grid;
    QLabel* m_indexLine;
    QLabel* m_recommended;
    Margins m_margins;
    bool m_recommendedShown;
};
