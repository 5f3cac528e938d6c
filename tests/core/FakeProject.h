/*
 * Stands in for a whole project in the field tests: state that a test would otherwise have to
 * build up is held in public members it sets directly, and the overridden queries hand it back.
 * The text library is a map from text numbers to entries; new texts take their number from a
 * running counter, and the lookup, copy and upper-case calls work on the same map. Tests that need
 * a driver or a naming derive from the class and override the getter that returns null here.
 */
#pragma once

#include "core/ProjectServices.h"
#include "platform/TextConversion.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

// A project as the field kinds see it: no model and no controller drivers of its own, language
// states that a test sets, and a text library of one language held in a map.
class FakeProject : public ProjectServices
{
public:
    // Holds a text in both encodings; unicodeTable decides which of them GetTableText hands out.
    struct Entry
    {
        std::string text;
        std::u16string wideText;
    };

    ModelQueries* GetModel() override { return nullptr; }
    ControllerAddressing* GetControllerDriver(unsigned) override { return nullptr; }
    unsigned GetDefaultController() override { return defaultController; }
    IONaming* GetIONaming(unsigned) override { return nullptr; }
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
        // Only one of the two outputs is written; the other keeps what the caller passed in.
        if (unicodeTable)
            wideText = found->second.wideText;
        else
            text = found->second.text;
        return true;
    }
    // With reuse on, the lowest number holding the same text is returned. With entries 1 "A" and 2
    // "B", adding "B" gives 2; without reuse it is stored again as 3.
    std::uint32_t AddTextToAllTables(const std::string& text, bool reuseExisting) override
    {
        if (reuseExisting)
            for (const auto& [number, entry] : entries)
                if (entry.text == text)
                    return number;
        entries[nextNumber] = {text, {}};
        // Returns the number just used and moves on. Counting starts at 1, which leaves 0 free to
        // mean no text.
        return nextNumber++;
    }
    // Fills only the wide form. GetMaxTextLength measures the narrow one and so returns 0 for such
    // an entry.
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
        // Creates the entry if the number is new, but does not advance nextNumber. A test that
        // picks its own numbers must keep clear of the counter, or a later added text replaces its
        // entry.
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
        // No text stays no text: duplicating 0 uses up no number.
        if (number == 0)
            return 0;
        // Adding to a map moves none of its elements, so copying from one entry to a new one in a
        // single statement is sound. An unknown number yields an empty copy.
        entries[nextNumber] = entries[number];
        return nextNumber++;
    }
    void UpperCaseText(std::uint32_t number) override
    {
        auto found = entries.find(number);
        if (found == entries.end())
            return;
        // Both encodings are changed so that they stay in step; an unknown number is ignored.
        found->second.text = OemToUpper(found->second.text);
        found->second.wideText = Utf16ToUpper(found->second.wideText);
    }
    std::size_t GetMaxTextLength(std::uint32_t number) override
    {
        auto found = entries.find(number);
        // The length is in bytes of the narrow text, and 0 for an unknown number.
        return found == entries.end() ? 0 : found->second.text.size();
    }
    // The values a test makes are no texts of the project: only the project's own refer to entries.
    bool IsTextReferredElsewhere(std::uint32_t number, const MultiLangText&) override
    {
        // The text object that asks is ignored; a test states the answer by putting the number
        // into `referred`.
        return referred.count(number) > 0;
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
    std::set<std::uint32_t> referred;  // the entries the project's own texts refer to
    std::uint32_t nextNumber = 1;
};
