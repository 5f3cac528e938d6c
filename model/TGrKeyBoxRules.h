#pragma once

#include <cstdint>

class DDataField;
class DGrKeyBox;
class GrRect;

// What the key-box adapter of a model decides: the key rows a key box stands on, its rectangle, its
// checks and the defaults of a new key box. A family's adapter derives from TObject and from these
// rules and overrides what it changes; an adapter that does not answers as the base adapter here.
class TGrKeyBoxRules
{
public:
    virtual ~TGrKeyBoxRules() = default;

    // The background colour applies where the model shows colours.
    virtual bool IsBgColorUsed(const DDataField& field) const;
    // 1004 above GetMaxKeys.
    virtual int ValidatePositions(const DDataField& positions) const;
    virtual int ValidateBgColor(const DDataField& colour) const;
    // Positions, then the background colour: the first failing code and its field.
    virtual int ValidateObject(const DGrKeyBox& object, const DDataField*& badField) const;
    // A new key box stands at the top left and holds as many keys as the key rows, at most
    // GetMaxKeys, fitted to the rows.
    virtual void SetDefaults(DGrKeyBox& object) const;
    // The display's pixel height over its key rows: 3 rows, 4 on a display 240 pixels high, 6 on
    // one 480 pixels high. 0 without a display.
    virtual std::int32_t GetRowHeight() const;
    virtual std::uint32_t GetKeyRows() const;
    // Top left at the object's place, its width, Positions key rows high.
    virtual GrRect GetRect(const DGrKeyBox& object) const;
    // Positions becomes the rectangle's height in whole key rows (1 to GetMaxKeys); the object
    // takes the rectangle's place and width, and the rows' height is stored as its height.
    virtual void SetRect(DGrKeyBox& object, const GrRect& rect) const;
    virtual std::uint32_t GetMaxKeys() const { return 4; }

    // The current model's rules; null when the model has no key boxes.
    static const TGrKeyBoxRules* Current();
    // The same, or the base answers on a model without key boxes (geometry asked of any key box).
    static const TGrKeyBoxRules& CurrentOrBase();
};
