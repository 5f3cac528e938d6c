#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

#include <array>

class TTimeChannelRules;
class TextFormFile;

// A digital signal switched by up to four weekly intervals, each from a start day and time to an
// end day and time, with a text.
class DTimeChannel final : public DFieldItem<DTimeChannel, DBase, kTypeTimeChannel>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr int kIntervalCount = 4;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeTimeChannel>;

    // A weekday: 0 no day, 1 Monday ... 7 Sunday. A decimal number text is taken as it is.
    class TimeChDayField : public Field<DEnumerated>
    {
    public:
        explicit TimeChDayField(const char* keyName);
        void SetText(std::string_view text) override;
        bool IsValidText(std::string_view) const override { return true; }
        bool IsValid() const override { return GetValue() <= 7; }
        bool IsChoiceAvailable(std::uint32_t) const override { return true; }
    };

    // A time "hhmm"; empty means no time. Set texts are normalised to two two-digit numbers.
    class TimeChTimeField : public DString
    {
    public:
        using DString::DString;
        void SetText(std::string_view text) override;
        // Empty, or digits and blanks giving 00:00 to 23:59 or 24:00; else "Entry is not valid".
        bool IsValidText(std::string_view text) const override;
        bool IsValid() const override { return IsValidText(GetString()); }
    };

    // One interval: its four parts are archived in order and written as separate text-form lines
    // carrying the interval's index (StartDay_0, EndDay_0, StartTime_0, EndTime_0).
    class IntervalField : public DDataField
    {
    public:
        IntervalField() : DDataField("Interval") {}

        TimeChDayField m_startDay{"StartDay"};
        TimeChDayField m_endDay{"EndDay"};
        TimeChTimeField m_startTime{"StartTime"};
        TimeChTimeField m_endTime{"EndTime"};

        // "Monday,Friday,0800,1700".
        std::string GetText() const override;
        // Up to four comma-separated parts; missing parts become empty.
        void SetText(std::string_view text) override;
        bool IsEqual(const DDataField& other) const override { return GetText() == other.GetText(); }
        void CopyFrom(const DDataField& other) override;
        void Serialize(Archive& archive) override;
        bool IsValidText(std::string_view text) const override;
        bool IsValid() const override;
        bool WriteText(TextFormFile& file, int repeatIndex) const override;
        bool ReadText(const TextFormFile& file, int repeatIndex) override;

    private:
        std::array<DDataField*, 4> Parts();
        std::array<const DDataField*, 4> Parts() const;
    };

    // The channel's name; the adapter gives its longest text and judges it.
    class TextField : public Field<MultiLangKind>
    {
    public:
        TextField() : Field<MultiLangKind>("Text", 18) {}
        std::size_t GetMaxLength() const override;
        bool IsValidText(std::string_view text) const override;
    };

    DAdapterIOField<IOValueKind, kTypeTimeChannel> m_io{"IO"};
    TextField m_text;
    std::array<IntervalField, kIntervalCount> m_intervals;

    // The current model's time channel adapter; null without one.
    static TTimeChannelRules* GetTimeChannelAdapter();

    // A blank signal, text and intervals.
    void SetDefaults();

    void Initialize() override;
    // The adapter's check, then (in a project test) the signal must be set (1031); fails without
    // an adapter.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    bool EditProperties(int) override { return true; }
    // "Time channel" and the text.
    std::string GetTypeDisplayName() const override;
    std::u16string GetShownName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    // One channel of the older import text: 0 unless the file stands before a "TimeChannel"
    // section. Days there count from 0 for Monday.
    int ReadLegacyTimeChannelSection(TextFormFile& file);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
