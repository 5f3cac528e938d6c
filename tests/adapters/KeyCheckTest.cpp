/*
 * Puts I/O addresses into a key and checks what the current terminal's key adapter makes of them:
 * the validation code, and the field it reports as failing. The adapter comes from a static
 * accessor and not from the key, so a terminal is made current before a key is validated.
 */
#include "adapters/core/TOKey.h"
#include "core/Validation.h"
#include "model/DKey.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ300_110.h"
#include "tests/adapters/TableDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ReadBackCase
{
    const char* io;
    std::uint32_t event;
    int code;
};

// An I/O key whose address the terminal would read back as another function is refused on "IO".
TEST_F(TableDriverTest, KeyCheckRefusesAddressesThatReadAsAnotherFunction)
{
    for (const TerminalCreator create : {&CreateModel<ZAVJ300_110>, &CreateModel<TARVIK30_400>}) {
        const std::unique_ptr<Terminal> model = create();
        // Declared after the model it points at, so it is destroyed first.
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        // A leading M is not enough to refuse an address: "M10" and "MX" pass with event 1, while
        // "MAIN" and "MACRO1" do not.
        const ReadBackCase cases[] = {
            {"M10", 1, kValid}, {"MAIN", 1, kErrNotValid}, {"MOMENTARY", 2, kErrNotValid}, {"MACRO1", 1, kErrNotValid},
            {"MX", 1, kValid},
        };
        for (const ReadBackCase& c : cases) {
            SCOPED_TRACE(c.io);
            DKey key(1);
            key.m_io.SetText(c.io);
            key.m_ioEventType.SetValue(c.event);
            DDataField* failing = nullptr;
            EXPECT_EQ(DKey::GetKeyAdapter()->ValidateKey(key, failing), c.code);
            EXPECT_EQ(failing, c.code == kValid ? nullptr : &key.m_io);
        }
    }
    // Where analog I/O keys exist, a word address counts as well.
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK30_400>();
    ScopedCurrentTerminal current(model.get());
    DKey key(1);
    key.m_io.SetText("DEC5");
    key.m_ioEventType.SetValue(6);
    DDataField* failing = nullptr;
    EXPECT_EQ(DKey::GetKeyAdapter()->ValidateKey(key, failing), kErrNotValid);
    EXPECT_EQ(failing, &key.m_io);
}

} // namespace
