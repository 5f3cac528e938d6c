#pragma once

#include <cstdint>
#include <string>

// The program's version values, built into the program (they stand in for the version resource):
// projects record which product and version wrote them, and language tables must match the second
// version number.
struct ProgramVersion
{
    std::string companyName;
    std::string fileDescription;
    std::string fileVersion;
    std::string legalCopyright;
    std::string productName;
    std::string productVersion;
    std::string distrCompany;
    std::uint32_t firstNumber;   // (major << 16) | minor
    std::uint32_t secondNumber;  // (patch << 16)
};

const ProgramVersion& GetProgramVersion();
// String-table text 451 "Version", a blank and the file version.
std::string GetVersionText();
