#pragma once

#include <string>

class Archive;

// One configuration string of a controller driver: a name and its value. Strings whose name starts
// with "NoTrans_" belong to the project only and are never sent to the terminal.
class CConfigString
{
public:
    CConfigString() = default;
    CConfigString(std::string name, std::string value);
    CConfigString(const CConfigString&) = default;
    CConfigString& operator=(const CConfigString&) = default;
    virtual ~CConfigString() = default;

    bool operator==(const CConfigString& other) const;
    bool operator!=(const CConfigString& other) const { return !(*this == other); }

    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }
    void SetName(std::string name) { m_name = std::move(name); }
    void SetValue(std::string value) { m_value = std::move(value); }

    // The name, then the value, as archive strings.
    void Serialize(Archive& archive);
    void Store(Archive& archive) const;

    // False for a name starting with "NoTrans_" in any letter case.
    bool IsTransferred() const;

private:
    std::string m_name;
    std::string m_value;
};
