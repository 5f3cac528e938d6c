#pragma once

#include <map>
#include <string>
#include <string_view>

// A table of creator functions by class name. The terminal models name the class they need
// (an adapter variant, a model class); the subsystems that build those classes add their creators.
template <class Creator>
class NamedCreators
{
public:
    // A later entry of the same name replaces the earlier one.
    void Add(std::string_view name, Creator creator) { m_creators.insert_or_assign(std::string(name), creator); }
    void Remove(std::string_view name)
    {
        if (auto it = m_creators.find(name); it != m_creators.end())
            m_creators.erase(it);
    }
    // Null when no class of that name has been added.
    Creator Find(std::string_view name) const
    {
        auto it = m_creators.find(name);
        return it != m_creators.end() ? it->second : nullptr;
    }

private:
    std::map<std::string, Creator, std::less<>> m_creators;
};

// Adds one creator for a scope and takes it away again on exit (tests use it for stand-ins).
template <class Creator>
class ScopedCreator
{
public:
    ScopedCreator(NamedCreators<Creator>& table, std::string_view name, Creator creator)
        : m_table(table), m_name(name), m_previous(table.Find(name))
    {
        table.Add(name, creator);
    }
    ~ScopedCreator()
    {
        if (m_previous)
            m_table.Add(m_name, m_previous);
        else
            m_table.Remove(m_name);
    }
    ScopedCreator(const ScopedCreator&) = delete;
    ScopedCreator& operator=(const ScopedCreator&) = delete;

private:
    NamedCreators<Creator>& m_table;
    std::string m_name;
    Creator m_previous;
};
