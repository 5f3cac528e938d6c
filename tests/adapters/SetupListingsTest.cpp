/*
 * Prints setup objects through a text device and compares the result with literal listings, so a
 * changed line, order or indent fails a test. A model is made by class name and becomes the
 * current terminal before the object is built and filled, because the fields an object offers and
 * their defaults depend on that terminal. The first test runs a table of single objects. The
 * second prints a complete setup, reduces the text to its headings to check their order, and then
 * shows that the print selection can leave the setup out.
 */
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupIndex.h"
#include "model/DSetupSystemSignals.h"
#include "terminals/CurrentTerminal.h"
#include "tests/adapters/AnyModelClass.h"
#include "tests/adapters/TableDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Uses a new device for each call, so the returned text holds this listing and nothing of an
// earlier one. The model to list for must already be the current terminal when this is called.
std::string Listing(Printable& item, const PrintSelection& selection = {})
{
    TextPrintDevice device;
    PrintDocument(device, item, selection, 320, 240);
    return device.GetText();
}

// The setup listings through the text device, with the table driver's addresses.
class SetupListings : public TableDriverTest
{
};

struct ListingCase
{
    const char* name;
    const char* model;
    // Held as a function because the table is built before any model is current. The object has to
    // be constructed inside the call, while the loop's terminal is in place, to take that model's
    // defaults.
    std::function<std::string()> print;  // fills an object on the model and lists it
    const char* expected;
};

// Each object lists the lines of the fields the model offers, in its listing's order.
TEST_F(SetupListings, EachObjectListsItsOfferedFieldsInItsOrder)
{
    const ListingCase cases[] = {
        {"system signals: offered signals with an address, backlight before reverse, then the command text",
         "TARVIK60_420",
         [] {
             DSetupSystemSignals signals;
             // Reverse is filled before backlight here, yet the expected text has the backlight
             // first: the order comes from the listing and not from the assignments.
             signals.m_ioDisplay.SetText("D0");
             signals.m_ioReverse.SetText("M2");
             signals.m_ioBacklight.SetText("M1");
             signals.m_ioPrinterStatus.SetText("D11");
             signals.m_ioRecipeCtrl.SetText("D5");
             signals.m_ioNoProtCtrl.SetText("D3");              // never listed
             signals.m_ioCurrentRecipeDirectory.SetText("D9");  // never listed
             signals.m_ioPrinter.SetText("M7");                 // not offered by the model
             // Bytes above 0x7F must reach the listing unchanged; the expected text repeats them
             // byte for byte.
             signals.m_commands.SetText("\xC4\xD6\xDC\xDF \xE9");
             return Listing(signals);
         },
         "    SYSTEM SIGNALS\n"
         "     Current display reg. D0\n"
         "     Backlight signal M1\n"
         "     Reverse screen sign M2\n"
         "     Printer status reg D11\n"
         "     Recipe control reg D5\n"
         "     Commands : \xC4\xD6\xDC\xDF \xE9\n"},
        {"index registers: the model's three, those with an address", "ZAV90_110",
         [] {
             DSetupIndex index;
             // Gives an address to the whole array, also to registers beyond the three this model
             // offers, which must then stay out of the listing. GetIndex counts from 0 while the
             // listing counts from 1, so D20 belongs to register 1 and D22 to register 3.
             for (DSetupIndex::IOField& io : index.m_registers)
                 io.SetText("D2" + std::to_string(io.GetIndex()));
             // A gap in the middle shows that registers keep their own numbers: the line after
             // register 1 is register 3, not a renumbered 2.
             index.m_registers[1].SetText("");
             return Listing(index);
         },
         "    INDEX REGISTERS\n"
         "     Index register 1 D20\n"
         "     Index register 3 D22\n"},
        {"country: the display texts", "TARVIK60_420",
         [] {
             DSetupCountry country;
             // The values are set as numbers and listed as texts: 2 comes out as German and 7 as
             // Cyrillic.
             country.m_language.SetValue(2);
             country.m_characterSet.SetValue(7);
             return Listing(country);
         },
         "    COUNTRY SETTINGS\n"
         "     Language : German\n"
         "     Character set : Cyrillic\n"},
        {"clock without a daylight-saving rule: its days and months, without heading, hours or adjustments",
         "ZAV90_100",
         [] {
             DSetupClock clock;
             // Just the dump fields are set. The formats, weekdays, orders and months in the
             // expected text are the defaults of a new clock, and 30 replaces the default interval
             // of 60.
             clock.m_dumpToDevice.SetValue(true);
             clock.m_ioDump.SetText("D12");
             clock.m_interval.SetValue(30);
             return Listing(clock);
         },
         "    DATE/TIME FORMAT\n"
         "     Date format : YY-MM-DD\n"
         "     Time format : HH:MM:SS\n"
         "     Clock used : 0\n"
         "     Clock -> Controller : YES\n"
         "     Controller register D12\n"
         "     Update interval : 30\n"
         "     Start weekday : Sunday\n"
         "     Start order of week : Last\n"
         "     Start month : March\n"
         "     End weekday : Sunday\n"
         "     End order of week : Last\n"
         "     End month : October\n"},
        {"clock with two dumps and a daylight-saving rule", "TARVIK70_400",
         [] {
             // The first interval and the second dump's switch keep their defaults, so the first
             // block ends with 60 and the second starts with NO. This shows that each block reads
             // its own fields: D12 with 60, D13 with 90.
             DSetupClock clock;
             clock.m_dumpToDevice.SetValue(true);
             clock.m_ioDump.SetText("D12");
             clock.m_ioDump2.SetText("D13");
             clock.m_interval2.SetValue(90);
             return Listing(clock);
         },
         "    DATE/TIME FORMAT\n"
         "     Date format : YY-MM-DD\n"
         "     Time format : HH:MM:SS\n"
         "     Clock used : 0\n"
         "     Clock -> Controller : YES\n"
         "     Controller register D12\n"
         "     Update interval : 60\n"
         "     Clock -> Controller : NO\n"
         "     Controller register D13\n"
         "     Update interval : 90\n"
         "    Daylight savings\n"
         "     Start weekday : Sunday\n"
         "     Start order of week : Last\n"
         "     Start month : March\n"
         "     Start hour : 2\n"
         "     Start adjust : 1\n"
         "     End weekday : Sunday\n"
         "     End order of week : Last\n"
         "     End month : October\n"
         "     End hour : 3\n"
         "     End adjust : -1\n"},
        {"alarm: the backlight listed where the model does not offer it", "ZAV90_100",
         [] {
             DSetupAlarm alarm;
             // Has to be asked inside the function, while the case's model is current. It proves
             // the premise of the case: the field is not offered, and its value 3 is still listed
             // as Timer.
             EXPECT_FALSE(alarm.m_backlight.IsAvailable());
             alarm.m_ioActive.SetText("M0");
             alarm.m_ioUnAck.SetText("M1");
             alarm.m_backlight.SetValue(3);
             return Listing(alarm);
         },
         "    ALARM SETTINGS\n"
         "     Active signal M0\n"
         "     Unack signal M1\n"
         "     List size : 32\n"
         "     Alarm symbol : All\n"
         "     Backlight : Timer\n"},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Terminal> model = MakeModelClass(c.model);
        // Ends the whole test rather than this case, since the lines below would otherwise run
        // without a terminal.
        ASSERT_NE(model, nullptr);
        // Declared after the model so that it is destroyed first, while the terminal it points to
        // still exists.
        ScopedCurrentTerminal current(model.get());
        const std::string text = c.print();
        EXPECT_EQ(text, c.expected);
    }
}

// The headings of a listing, in order: the lines that start at the margin.
std::vector<std::string> Headings(const std::string& text)
{
    // A heading has exactly four blanks before its text. "    COUNTRY SETTINGS" gives "COUNTRY
    // SETTINGS", while "     Language : German" has a fifth blank and is passed over. The length
    // test comes first so that the character at index 4 exists when it is read.
    std::vector<std::string> headings;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 4 && line.compare(0, 4, "    ") == 0 && line[4] != ' ')
            headings.push_back(line.substr(4));
    return headings;
}

// The whole setup under its heading, in the listing's order; neither the controller port nor the
// printer/transparent/no-protocol port is listed, and nothing without "PrintSetup".
TEST_F(SetupListings, TheSetupListsItsObjectsInTheListingsOrderUnderItsHeading)
{
    const std::unique_ptr<Terminal> model = MakeModelClass("ZAV90_110");
    ScopedCurrentTerminal current(model.get());
    DSetup setup;
    // Both ports must be supported by this model. Otherwise their missing headings below would
    // follow from the model and say nothing about the listing.
    ASSERT_TRUE(setup.GetPLCPort().IsSupportedByTerminal());
    ASSERT_TRUE(setup.GetPTNPort().IsSupportedByTerminal());
    const std::string text = Listing(setup);
    // The main heading must be the first text after any blanks. It is checked apart from the
    // others because Headings does not return it: the expected list starts with SYSTEM SIGNALS.
    EXPECT_EQ(text.find_first_not_of(' '), text.find("TERMINAL SETUP"));
    EXPECT_EQ(Headings(text),
              (std::vector<std::string>{"SYSTEM SIGNALS", "INDEX REGISTERS", "COUNTRY SETTINGS", "DATE/TIME FORMAT",
                                        "RS-232C port", "RS-422 port", "NETWORK PORT SETUP", "No protocol mode",
                                        "ONLINE SETTINGS", "TERMINAL OPTIONS", "ALARM SETTINGS",
                                        "Setup of printer settings", "DATABUFFER SETTING", "SETUP DISK",
                                        "Port selections"}));

    // The default selection printed the setup above, so the cleared member alone makes the
    // difference. The result must be fully empty, without even the main heading.
    PrintSelection unselected;
    unselected.setup = 0;
    EXPECT_EQ(Listing(setup, unselected), "");
}

} // namespace
