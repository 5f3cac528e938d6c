#pragma once

#include <QListWidget>

#include <vector>

class DColorScheme;

// The colour-scheme list: each line a name laid out at tab stops, with a swatch of its scheme
// entry's colour at the right (the line's data is the entry number). Without a scheme the lines
// have no swatches. Lines are sorted by their texts.
class CColorFieldListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CColorFieldListBox(QWidget* parent = nullptr);

    void SetColorScheme(const DColorScheme* scheme);
    const DColorScheme* GetColorScheme() const { return m_scheme; }
    // Tab stops in dialog units (a quarter of the average character width).
    void SetTabStops(const std::vector<int>& dialogUnits);
    const std::vector<int>& GetTabStops() const { return m_tabStops; }
    // Adds a line for a scheme entry.
    QListWidgetItem* AddEntry(const QString& text, int entry);

private:
    friend class ColorFieldDelegate;
    const DColorScheme* m_scheme = nullptr;  // borrowed
    std::vector<int> m_tabStops;             // pixels
};
