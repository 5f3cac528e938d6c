#pragma once

#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The names a driver keeps, as a slot's I/O naming.
class DriverNaming : public IONaming
{
public:
    explicit DriverNaming(DriverDll& driver) : m_driver(driver) {}
    bool IOToName(const std::string& address, std::string& name) override { return m_driver.ION_IOToName(address, name); }
    bool NameToIO(const std::string& name, std::string& address) override { return m_driver.ION_NameToIO(name, address); }

private:
    DriverDll& m_driver;
};

// A project as the field kinds see it: controller slots with shipped drivers, language states that
// a test sets, and a text library of one language held in a map.
class FakeProject : public ProjectServices
{
public:
    struct Entry
    {
        std::string text;
        std::u16string wideText;
    };

    // Loads a shipped driver plug-in into a slot, with the driver's naming.
    DriverDll& LoadDriver(unsigned slot, const std::string& name, const std::string& protocol = {},
                          const std::string& model = {})
    {
        auto driver = std::make_unique<DriverDll>(std::string(HMI_DRIVER_DIR) + "/" + name + ".so");
        EXPECT_TRUE(driver->IsOk()) << name;
        if (!protocol.empty()) {
            EXPECT_TRUE(driver->SelectPLCModel(protocol, model)) << name << " " << model;
        }
        m_naming[slot] = std::make_unique<DriverNaming>(*driver);
        m_drivers[slot] = std::move(driver);
        return *m_drivers[slot];
    }

    DriverDll* GetControllerDriver(unsigned slot) override
    {
        auto found = m_drivers.find(slot);
        return found != m_drivers.end() ? found->second.get() : nullptr;
    }
    unsigned GetDefaultController() override { return defaultController; }
    IONaming* GetIONaming(unsigned slot) override
    {
        auto found = m_naming.find(slot);
        return found != m_naming.end() ? found->second.get() : nullptr;
    }
    bool IsTransferInProgress() override { return transferring; }

    bool UsesTextLibrary() override { return library; }
    bool ShowsTextIndex() override { return showIndex; }
    bool IsMultiLanguageActive() override { return active; }
    bool IsReUseIndexOn() override { return reuse; }
    std::uint32_t GetTextCopyMode() override { return copyMode; }
    std::uint32_t GetProjectIdentity() override { return projectId; }
    std::uint32_t GetTextLibraryIdentity() override { return libraryId; }

    bool GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText) override
    {
        auto found = entries.find(number);
        if (found == entries.end())
            return false;
        if (unicodeTable)
            wideText = found->second.wideText;
        else
            text = found->second.text;
        return true;
    }
    std::uint32_t AddTextToAllTables(const std::string& text, bool reuseExisting) override
    {
        if (reuseExisting)
            for (const auto& [number, entry] : entries)
                if (entry.text == text)
                    return number;
        entries[nextNumber] = {text, {}};
        return nextNumber++;
    }
    std::uint32_t AddWideTextToAllTables(const std::u16string& wideText, bool reuseExisting) override
    {
        if (reuseExisting)
            for (const auto& [number, entry] : entries)
                if (entry.wideText == wideText)
                    return number;
        entries[nextNumber] = {{}, wideText};
        return nextNumber++;
    }
    bool AddTableText(std::uint32_t number, const std::string& text) override
    {
        entries[number].text = text;
        return true;
    }
    bool AddTableTextW(std::uint32_t number, const std::u16string& wideText) override
    {
        entries[number].wideText = wideText;
        return true;
    }
    std::uint32_t DuplicateText(std::uint32_t number) override
    {
        if (number == 0)
            return 0;
        entries[nextNumber] = entries[number];
        return nextNumber++;
    }
    std::size_t GetMaxTextLength(std::uint32_t number) override
    {
        auto found = entries.find(number);
        return found == entries.end() ? 0 : found->second.text.size();
    }

    unsigned defaultController = 1;
    bool transferring = false;
    bool library = false;
    bool showIndex = false;
    bool active = false;
    bool reuse = false;
    bool unicodeTable = false;
    std::uint32_t copyMode = 0;
    std::uint32_t projectId = NewRunIdentity();
    std::uint32_t libraryId = NewRunIdentity();
    std::map<std::uint32_t, Entry> entries;
    std::uint32_t nextNumber = 1;

private:
    std::map<unsigned, std::unique_ptr<DriverDll>> m_drivers;
    std::map<unsigned, std::unique_ptr<DriverNaming>> m_naming;
};
