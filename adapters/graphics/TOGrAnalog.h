#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "model/DGrObject.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <array>
#include <cstdint>
#include <span>
#include <climits>
#include <string>

class DFFixedFont;
struct GrDefault;
struct GrRecordField;
struct InstrumentArea;


// The terminal font code of a font on a family: J700 "5x5" 0, "6x8" 1, "8x8" 2, "8x16" 3, "16x8" 4,
// "16x16" 5, "32x32" 6; J300 the same with "12x16" 5, "16x16" 6, "32x32" 7; ZAV90 "5x5" 0, "8x8"
// 1, "8x16" 2, "16x8" 3, "16x16" 4, "32x32" 5; any other name 1; the scalable font 127.
int GetGrFontCode(GrFamily family, const DFFixedFont& font);
// The reverse; an unknown code leaves the font as it is.
void SetGrFontFromCode(GrFamily family, int code, DFFixedFont& font);
// The name of a font code on a family; empty for an unknown code.
std::string GrFontNameOfCode(GrFamily family, int code);

// A field a counted size charges when it differs from a new object's (and applies).
struct AnalogCost
{
    enum Unit : std::uint8_t { IOReference, Colour, Bytes, SecurityLevel };
    const char* key;
    Unit unit;
    std::uint8_t bytes = 0;
};

// The corners a counted size charges: the circular meter charges x, y, right and its width.
enum class CornerCosts : std::uint8_t { Corners, Dial };

// One family variant of an analog kind (bar, VU meter, circular meter, slide, analog fill).
struct AnalogVariant
{
    GrFamily family;
    std::span<const GrRecordField> record;
    // Applied after the kind's base defaults; empty for the base family.
    std::span<const GrDefault> defaults;
    std::uint32_t fixedSize;        // 0: counted against a new object
    std::span<const AnalogCost> costs;  // the counted fields besides the corners and the font
    bool colours = false;           // the colours apply where the model has colours
    bool pattern = false;           // the bar's pattern applies
    bool zones = false;             // the meter's coloured zones apply
    // The base family's later slide counts the division's label of a vertical slide.
    bool slideCountsDivision = false;
    // The reader first gives the object the defaults (else an empty field keeps what it holds).
    bool readsDefaults = false;
    CornerCosts cornerCosts = CornerCosts::Corners;
};

// What the analog kinds share: the value rules with the family's offered fields, colour and
// pattern checks and defaults; the record, written from the object and the kind's computed values
// (areas, the dial, the layout's label font) and read back (the J families first take the defaults
// and keep what came empty); the size, fixed or counted against a new object. The kinds below add
// their geometry.
class TOGrAnalog : public TOGrObject, public TGrValueRules
{
public:
    TOGrAnalog(Terminal& owner, const AnalogVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    void SetDefaults(GrValueFields& object) const override;

protected:
    using Computed = std::array<std::int64_t, 8>;
    static constexpr int kFontSlot = 7;
    static constexpr std::int64_t kNotRead = INT64_MIN;

    GrFamily Family() const { return m_variant.family; }
    bool IsJSeries() const { return m_variant.family != GrFamily::ZAV90; }
    const AnalogVariant& Variant() const { return m_variant; }
    // The values of the record's computed rows; the J families' label font in kFontSlot.
    virtual void Compute(const GrValueFields& object, Computed& values) const;
    // Stores what the computed rows brought back (kNotRead where nothing came).
    virtual void StoreComputed(GrValueFields& object, const Computed& values) const;
    // The label font the J families' layout chooses for the object; -1 where it keeps its own.
    virtual int LayoutFont(const GrValueFields&) const { return -1; }
    // The size counted against a new object: the corners, the font as laid out, the costs.
    std::uint32_t CountSize(const GrValueFields& object) const;
    int DisplayWidth() const;
    int DisplayHeight() const;
    // Paints the object with its family's kit: the J700 kit from the object's value fields, the
    // J300 and base kits from the adapter. An object without value fields is not painted.
    template <class Adapter, class PaintJ700>
    static void PaintInFamily(const Adapter& adapter, DGrObject& object, const PaintJ700& paintJ700,
                              void (*paintJ300)(const Adapter&, DGrObject&),
                              void (*paintBase)(const Adapter&, DGrObject&));

private:
    const AnalogVariant& m_variant;
};

// The object's corners as a layout takes them.
InstrumentArea CornersOf(const GrValueFields& object);

// An analog kind whose computed rows are the inner area its layout gives on the object's rectangle,
// and whose label font (J families) is the one that layout chooses.
class TOGrAnaLaidOut : public TOGrAnalog
{
public:
    using TOGrAnalog::TOGrAnalog;
    // The layout's inner area on a rectangle; the J families' font too (-1 where none is chosen).
    virtual InstrumentArea LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const = 0;

protected:
    void Compute(const GrValueFields& object, Computed& values) const override;
    int LayoutFont(const GrValueFields& object) const override;
};

class TOGrAnaBar : public TOGrAnaLaidOut
{
public:
    using TOGrAnaLaidOut::TOGrAnaLaidOut;
    std::string GetKindTag() const override { return "BG"; }
    // Each family draws it with its own kit in the layout's areas.
    void Paint(DGrObject& object) override;
    // The J families also put the corners at the origin.
    void SetDefaults(GrValueFields& object) const override;
    // "Right" and "Left" 120 x 35, else 45 x 100.
    void InitNewObject(DGrObject& object) override;
    // Base family: an indicator keeps a pixel free at both ends of the bar. J families: up to 10
    // passes grow the rectangle until the bar has room, then keep the indicator's ends inside.
    GrRect FitRect(const GrValueFields& object, const GrRect& rect) const override;
    // One more pixel at both ends of the bar's axis with an indicator.
    GrRect GetBoundingRect(const GrValueFields& object) const override;
    // The inner bar area of the layout on a rectangle; the J families' font too.
    InstrumentArea GetBarArea(const GrValueFields& object, const GrRect& rect, int& font) const;
    InstrumentArea LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const override;
};

class TOGrAnaVU : public TOGrAnaLaidOut
{
public:
    using TOGrAnaLaidOut::TOGrAnaLaidOut;
    std::string GetKindTag() const override { return "VU"; }
    // Each family draws it with its own kit in the layout's areas.
    void Paint(DGrObject& object) override;
    void InitNewObject(DGrObject& object) override;  // 93 x 49
    // At least as wide as the largest label, then taller (or higher up) until the scale's arc fits.
    GrRect FitRect(const GrValueFields& object, const GrRect& rect) const override;
    InstrumentArea GetScaleArea(const GrValueFields& object, const GrRect& rect, int& font) const;
    InstrumentArea LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const override;
};

class TOGrAnaSlide : public TOGrAnaLaidOut
{
public:
    using TOGrAnaLaidOut::TOGrAnaLaidOut;
    std::string GetKindTag() const override { return "SL"; }
    // Each family draws it with its own kit in the layout's areas.
    void Paint(DGrObject& object) override;
    // "Right" 120 x 35, else 40 x 100.
    void InitNewObject(DGrObject& object) override;
    // Only ever enlarged, keeping the top-left corner: the base family to its least size, the J
    // families until the track has more than 6 pixels each way.
    GrRect FitRect(const GrValueFields& object, const GrRect& rect) const override;
    InstrumentArea GetSlideArea(const GrValueFields& object, const GrRect& rect, int& font) const;
    InstrumentArea LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const override;
};

class TOGrAnaSMeter : public TOGrAnalog
{
public:
    using TOGrAnalog::TOGrAnalog;
    std::string GetKindTag() const override { return "SM"; }
    // Each family draws it with its own kit in the layout's areas.
    void Paint(DGrObject& object) override;
    void InitNewObject(DGrObject& object) override;  // 64 x 64
    // The dial's centre and radius in a rectangle (false when its covered rectangle cannot be had).
    bool GetCenterAndRadius(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                            std::int32_t& radius) const;
    // The rectangle a dial covers and its label font; false where the J families' layout refuses.
    bool RectFromCenter(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius, GrRect& covered,
                        int& font) const;
    // The width follows a new height, made odd, at least the labels' size, moved onto the display;
    // then the radius grows or shrinks until the covered rectangle fits.
    GrRect FitRect(const GrValueFields& object, const GrRect& rect) const override;
    void GetScaleCircle(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                        std::int32_t& radius) const override;
    GrRect FitToArc(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius) const override;

protected:
    void Compute(const GrValueFields& object, Computed& values) const override;
    void StoreComputed(GrValueFields& object, const Computed& values) const override;
    int LayoutFont(const GrValueFields& object) const override;

private:
    bool UsesCorner() const;
};

class TOGrAnaFill : public TOGrAnalog
{
public:
    using TOGrAnalog::TOGrAnalog;
    std::string GetKindTag() const override { return "AF"; }
    // Every field is charged, whatever its value: 1, two coordinates and the address, 2 for the
    // dynamics on models with digital dynamics, and the record overheads.
    std::uint32_t GetMemorySize(const DBase& object) override;
    // Marks the point where the fill starts.
    void Paint(DGrObject& object) override;
};

void InstallAnalogAdapters(NamedCreators<AdapterCreator>& creators);
