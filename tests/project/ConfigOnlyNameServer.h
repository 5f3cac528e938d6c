#pragma once

#include "model/IONameServer.h"

#include <string>

// A name server that keeps its configuration and answers nothing else.
class ConfigOnlyNameServer final : public IONameServer
{
public:
    std::string GetConfig() override { return m_config; }
    void SetConfig(const std::string& text) override { m_config = text; }
    void SetProtocol(const std::string&) override {}
    bool IOToName(const std::string&, std::string&) override { return false; }
    bool NameToIO(const std::string&, std::string&) override { return false; }

private:
    std::string m_config;
};
