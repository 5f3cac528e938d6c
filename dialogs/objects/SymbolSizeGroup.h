#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

class DataExchange;
class DGrObject;
class DialogBuilder;
class QCheckBox;
class QLineEdit;

// A symbol field of an object and the name it is to hold.
struct SymbolNameAt
{
    const char* key;
    int entry;
    std::string name;
};

// The width and height of a new object of the class of like that holds these symbol names and no
// size of its own: the natural size of the symbols.
std::pair<std::int32_t, std::int32_t> NaturalSymbolSize(const DGrObject& like, std::span<const SymbolNameAt> names);

// The size of a symbol object on its General page: "&Resizable" and the X and Y size edits. The
// object keeps a size of its own ("xSize", "ySize") only where the terminal scales symbols and the
// box is checked; else both are 0 and the edits show the symbols' natural size.
class SymbolSizeGroup : public QObject
{
public:
    static constexpr int kIdResizable = 1441;
    static constexpr int kIdXSize = 908;
    static constexpr int kIdYSize = 909;

    // naturalSize: the natural size of the page's current symbols.
    explicit SymbolSizeGroup(std::function<std::pair<std::int32_t, std::int32_t>()> naturalSize);

    void Build(DialogBuilder& builder);
    void Exchange(DataExchange& dx);

    // "&Resizable" from the copy's stored size (or forced on, as a dynamic bitmap forces it), then the
    // enabling; forced also locks the box.
    void Update(const DGrObject& copy, bool forced = false);
    // The X and Y values: the stored size where the terminal scales symbols and one is stored, else
    // the object's own width and height.
    void LoadValues(const DGrObject& copy);
    // The natural size into the edits, while the box is clear.
    void ShowNaturalSize();
    // While the edits are open, each lies in 2 to the display's width or height; else the range is
    // told and the edit gets the focus.
    bool CheckRange();
    // Writes "xSize" and "ySize": X and Y where the terminal scales symbols and the box is checked,
    // else 0 and 0.
    void StoreSize(DGrObject& copy) const;

    bool IsResizable() const;

private:
    void ApplyEnabling();
    void OnClicked();

    std::function<std::pair<std::int32_t, std::int32_t>()> m_naturalSize;
    QCheckBox* m_check = nullptr;
    QLineEdit* m_xEdit = nullptr;
    QLineEdit* m_yEdit = nullptr;
    bool m_locked = false;
    int m_checked = 0;
    std::uint32_t m_x = 0;
    std::uint32_t m_y = 0;
};
