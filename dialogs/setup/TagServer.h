#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The TagBridge tag server of an outside PLC maker, as the ORLAN name source configuration uses it:
// it takes the controller's target and a list of project texts, lets the user configure it, and
// reports errors. None exists on this platform, so the program creates none; tests install a
// factory of their own.
class TagServer
{
public:
    static constexpr std::uint32_t kHasErrors = 0x10;  // state flag: error texts wait to be shown
    static constexpr int kProjectList = 3;             // the list of project texts

    virtual ~TagServer() = default;
    virtual std::uint32_t GetState() = 0;
    // True when the user's configuration was accepted.
    virtual bool Configure() = 0;
    // The next error text; false when none is left.
    virtual bool NextErrorText(std::string& text) = 0;
    // The entry of a list; false past its end.
    virtual bool GetListEntry(int list, int index, std::string& text) = 0;
    virtual void AddListEntry(int list, const std::string& text) = 0;
    virtual void SetTarget(const std::string& driver, const std::string& protocol, const std::string& plcModel,
                           const std::string& terminalModel) = 0;
};

using TagServerFactory = std::function<std::shared_ptr<TagServer>()>;
// Installs the factory (empty: none) and hands back the one it replaces.
TagServerFactory InstallTagServerFactory(TagServerFactory factory);
// A new tag server object; null without a factory or when it could not make one.
std::shared_ptr<TagServer> CreateTagServer();
