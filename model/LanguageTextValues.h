#pragma once

#include <string>
#include <vector>

class Archive;
class DBase;

// Every multi-language text of an object and of the objects it holds, taken as values: each
// language's letters (8-bit and 16-bit) under the project's language names. What travels (the
// clipboard, an undo step) carries these instead of entry numbers, which the library may have
// changed or dropped by the time the object lands; entered again, each language takes the texts
// of the language of its name, else of the one in the same place.
//
// The group name an alarm or a banner holds names its group's entry and is no text of its own: it
// is not taken and keeps its reference.
class LanguageTextValues
{
public:
    // The texts of object now; none while the project keeps no texts in languages or shows them as
    // their numbers.
    static LanguageTextValues Of(DBase& object);

    void Write(Archive& archive) const;
    // Throws ArchiveError on faulty bytes.
    static LanguageTextValues Read(Archive& archive);

    // What lands: an object pasted may share an identical entry only with index re-use on (or when
    // no other text holds it); an object put back by Undo keeps the entry it had whenever that entry
    // still reads its texts; an object from another project (a template) holds numbers of that
    // project's library, so each of its texts takes a new entry, or an identical one with re-use on.
    enum class Landing { Paste, Restore, Foreign };
    // Gives each text of object (which holds the objects the values were taken of, in the same
    // order) an entry holding its values in every language: its own entry when that reads them or
    // no other text refers to it, else an identical one with re-use on, else a new one. Nothing
    // changes when the counts differ or the project keeps no texts in languages.
    void EnterInto(DBase& object, Landing landing) const;

private:
    struct Language
    {
        std::string name;
        bool wide = false;
    };
    std::vector<Language> m_languages;
    // Per text, its letters in each language of m_languages, as StaticTextEdit's units; none for a
    // text being edited, which stays as it stands.
    std::vector<std::vector<std::u16string>> m_texts;
};
