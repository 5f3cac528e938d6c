#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DProject;

// The project's language state that the project file does not hold: whether the user texts or
// the system texts are being worked on, how multi-language texts are copied, and whether the
// project is known to use Unicode texts.
class CLangTool
{
public:
    // How a copied multi-language text relates to the library entry of the original.
    enum CopyMode : std::uint32_t { kShareEntry = 0, kOwnText = 1, kShareWhenReusing = 2 };
    // Whether the project uses Unicode texts.
    enum UnicodeState { kUnicode = 0, kNotUnicode = 1, kUnknown = 2 };

    explicit CLangTool(DProject* project) : m_project(project) {}

    DProject* GetProject() const { return m_project; }
    bool IsUserTexts() const { return m_userTexts; }
    void SetUserTexts(bool userTexts) { m_userTexts = userTexts; }
    std::uint32_t GetCopyMode() const { return m_copyMode; }
    void SetCopyMode(std::uint32_t mode) { m_copyMode = mode; }
    UnicodeState GetUnicodeState() const { return m_unicodeState; }
    // Whether multi-language editing is on: the project keeps its texts in the library and the
    // main window shows them as their index numbers.
    bool IsMultiLanguageActive() const;
    bool IsMenuBuilt() const { return m_menuBuilt; }
    void SetMenuBuilt(bool built) { m_menuBuilt = built; }
    // Back to the state of a new tool: user texts, shared-when-reusing copies, Unicode use to be
    // worked out, no menu, empty choice lists.
    void Reset();

private:
    bool m_userTexts = true;
    std::uint32_t m_copyMode = kShareWhenReusing;
    std::vector<std::string> m_charSetChoices;         // command 30213 + i stands for entry i
    std::vector<std::string> m_systemLanguageChoices;  // command 30228 + i stands for entry i
    DProject* m_project;                               // the owner, not owned
    UnicodeState m_unicodeState = kUnknown;
    bool m_menuBuilt = false;
};
