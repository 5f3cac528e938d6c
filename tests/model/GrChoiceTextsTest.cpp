/*
 * Tests how the multiple choice and library text graphics follow the adapter variants that the
 * terminal names: character counts, defaults, available fields, accepted adjustments and
 * printouts. An object takes its defaults from the variant that is current when it is constructed,
 * while availability and validation are answered by the variant current at the time of the call.
 * Tests therefore call UseChoice before they construct an object, and call it again to put an
 * existing object under other rules.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/DFuncContainer.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/DFunc.h"
#include "model/DGrChoiceTexts.h"
#include "model/TGrChoiceRules.h"

#include <string>

namespace {

// The graphic test model, with colours, with the multiple choice and library text of named adapter
// variants and digital and analog property dynamics.
class ChoiceTerminal : public GraphicTestTerminal
{
public:
    // Only the pointer is kept, so the string must outlive the terminal; the tests pass literals.
    // Null is allowed and stands for a kind without a variant.
    const char* choiceAdapter = "TOGrMultipleChoice";
    const char* libTextAdapter = "TOGrLibText";
    bool HasColors() const override { return true; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        switch (kind) {
        case AdapterKind::GrMultipleChoice: return choiceAdapter;
        case AdapterKind::GrLibText: return libTextAdapter;
        case AdapterKind::GrDynText:
        case AdapterKind::DigitalProperty:
        case AdapterKind::AnalogProperty: return "TestGraphicKind";
        default: return GraphicTestTerminal::GetAdapterVariant(kind);
        }
    }
};

class GrChoiceTextsTest : public GraphicTest
{
protected:
    // Both names are set before the move, since Use takes the terminal over.
    void UseChoice(const char* choiceAdapter, const char* libTextAdapter = "TOGrLibText")
    {
        auto terminal = std::make_unique<ChoiceTerminal>();
        terminal->choiceAdapter = choiceAdapter;
        terminal->libTextAdapter = libTextAdapter;
        Use(std::move(terminal));
    }
    // Gives the object a container with one digital property whose off value has the given length.
    // The on value is not set, so the off value alone supplies the length that the counts are
    // checked against.
    static void WithTextProperty(DBase& object, const char* name, std::size_t length)
    {
        auto container = std::make_unique<DFuncContainer>();
        auto prop = std::make_unique<DDigProp>();
        prop->GetPropertyName().SetText(name);
        prop->GetOffValue().SetText(std::string(length, 'p'));
        container->AddTail(std::move(prop));
        object.SetFuncContainer(std::move(container));
    }
};

TEST_F(GrChoiceTextsTest, MultipleChoiceCharacterCounts)
{
    struct Case
    {
        const char* variant;
        std::size_t textLength;   // of text 3; the other texts stay empty
        const char* property;     // a digital property's name, or none
        std::size_t propertyLength;
        std::uint32_t count;
        std::uint32_t dynamicCount;
    };
    // Each variant has its own upper limit: 12 letters count as 7 on the base adapter and as 12 on
    // J700, and 40 letters are cut to 30. With dynamic texts the longer one wins, so a text of 2
    // and a property of 9 give 9. A property name that matches no text adds nothing, and both
    // counts fall back to the five letters of "MULTX".
    const Case cases[] = {
        {"TOGrMultipleChoice", 0, nullptr, 0, 5, 0},            // "MULTX"
        {"TOGrMultipleChoice", 4, nullptr, 0, 4, 0},
        {"TOGrMultipleChoice", 12, nullptr, 0, 7, 0},           // the base adapter's longest text
        {"TOGrMultipleChoice_J700", 12, nullptr, 0, 12, 0},
        {"TOGrMultipleChoice_J300", 40, nullptr, 0, 30, 0},
        {"TOGrMultipleChoice_J700", 0, "TEXT3", 9, 5, 0},       // no dynamic texts on this adapter
        {"TOGrMultipleChoice_J700_610", 2, "TEXT3", 9, 9, 9},
        {"TOGrMultipleChoice_J300_610", 0, "TEXT7", 40, 30, 30},
        {"TOGrMultipleChoice_J700_610", 0, "TEXT", 9, 5, 5},   // not one of the texts
        {nullptr, 12, nullptr, 0, 7, 0},                        // no such kind: the base answers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.variant ? c.variant : "none") << " " << c.textLength << " "
                                        << (c.property ? c.property : "-"));
        UseChoice(c.variant);
        // Constructed inside the loop, after UseChoice, so that nothing carries over from the
        // previous variant.
        DGrMultipleChoice choice;
        choice.m_texts[3].SetText(std::string(c.textLength, 't'));
        if (c.property)
            WithTextProperty(choice, c.property, c.propertyLength);
        EXPECT_EQ(choice.GetCharCount(), c.count);
        EXPECT_EQ(choice.GetDynamicTextCharCount(), c.dynamicCount);
    }
}

TEST_F(GrChoiceTextsTest, AdapterVariantsSetDefaultsAndRuleTheFields)
{
    UseChoice("TOGrMultipleChoice", "TOGrLibText");
    DGrMultipleChoice base;
    EXPECT_EQ(base.m_adjust.GetValue(), 2u);
    EXPECT_EQ(base.m_frame.GetValue(), 0u);
    EXPECT_FALSE(base.m_textColor.IsAvailable());
    DGrLibText lib;
    EXPECT_EQ(lib.m_adjust.GetValue(), 3u);
    EXPECT_TRUE(lib.m_textColor.IsAvailable());  // on a graphic display
    EXPECT_FALSE(lib.m_startIndex.IsAvailable());
    EXPECT_FALSE(lib.m_securityLevel.IsAvailable());

    UseChoice("TOGrMultipleChoice_J700", "TOGrLibText_J700_400");
    // New objects are needed here, because switching the variant does not give existing ones new
    // defaults.
    DGrMultipleChoice family;
    EXPECT_EQ(family.m_adjust.GetValue(), 3u);
    EXPECT_EQ(family.m_frame.GetValue(), 1u);
    EXPECT_TRUE(family.m_textColor.IsAvailable());
    EXPECT_EQ(family.m_texts[0].GetMaxLength(), 30u);
    DGrLibText ranged;
    EXPECT_EQ(ranged.m_frame.GetValue(), 1u);
    EXPECT_TRUE(ranged.m_startIndex.IsAvailable());

    // "Right" only where the adapter offers dynamic texts.
    const auto rightAccepted = [](DGrObject& object) {
        // The rules are fetched at each call, so the same lambda and the same objects can give
        // another answer after the next UseChoice. Without rules the result is -1, which avoids a
        // call through null.
        const TGrKindRules* rules = TGrKindRules::Current(object.GetType());
        DFTextAdjust right;
        right.SetValue(1);
        return rules ? rules->ValidateField(object, int(GrRole::Adjust), right) : -1;
    };
    EXPECT_EQ(rightAccepted(family), kErrNotPositiveOrZero);
    EXPECT_EQ(rightAccepted(ranged), kErrNotPositiveOrZero);
    // Only the terminal is exchanged; family and ranged keep the values they were built with.
    UseChoice("TOGrMultipleChoice_J700_610", "TOGrLibText_J700_610");
    EXPECT_EQ(rightAccepted(family), kValid);
    EXPECT_EQ(rightAccepted(ranged), kValid);
}

TEST_F(GrChoiceTextsTest, LibraryTextWidthWithoutATable)
{
    UseChoice("TOGrMultipleChoice");
    DGrLibText lib;
    EXPECT_EQ(lib.GetCharCount(), 1u);  // no library, no table
    // With no table to measure, the width is taken from the positions field.
    lib.m_positions.SetValue(12);
    EXPECT_EQ(lib.GetCharCount(), 12u);
}

TEST_F(GrChoiceTextsTest, PrintoutsListTheTextsOrTheLibrary)
{
    UseChoice("TOGrMultipleChoice_J700", "TOGrLibText_J700_400");
    DGrMultipleChoice choice;
    choice.m_texts[0].SetText("Off");
    // Byte 81 in the OEM set and FC in the expected listing are the same letter, so printing has
    // to convert it. The escape ends at the "l" because that is no hex digit; a letter from a to f
    // there would be read as part of it.
    choice.m_texts[6].SetText("F\x81llung");  // in the OEM set, as the project holds it
    choice.m_man[6].SetValue(1);
    ExpectInOrder(Listing(choice, true), {"MULTIPLE CHOICE", "0", "Off", "1", "6", "F\xFCllung", "MAN", "7"});
    // The frame value 1 and the adjustment 3 that this variant sets as defaults are printed as
    // "Raised" and "Center".
    ExpectInOrder(Listing(choice, false), {"MULTIPLE CHOICE  [0,0]", "Text 0 : Off", "Text 6 : F\xFCllung",
                                           "Maneuverable", "Font size", "Frame : Raised", "Adjustment : Center"});
    DGrLibText lib;
    lib.m_no.SetValue(7);
    lib.m_positions.SetValue(12);
    // The compact form is checked for the library number only; the positions are expected in the
    // detailed form below.
    ExpectInOrder(Listing(lib, true), {"MESSAGE", "7"});
    ExpectInOrder(Listing(lib, false), {"MESSAGE  [0,0]", "Library number : 7", "Positions : 12", "Font size",
                                        "Frame : Raised", "Adjust : Center"});
}

} // namespace
