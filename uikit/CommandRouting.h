#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

// The state a command's update handler gives its menu item and button.
class CCmdUI
{
public:
    explicit CCmdUI(int id) : m_id(id) {}
    // The update of the popup that the command's item opens, asked by the popup's first item.
    CCmdUI(int id, bool forPopup) : m_id(id), m_popup(forPopup) {}

    int GetId() const { return m_id; }
    bool IsPopup() const { return m_popup; }
    // A popup's state is set only this way: an update that leaves it alone leaves the popup as it is.
    void EnablePopup(bool on) { m_popupEnabled = on; }
    const std::optional<bool>& PopupEnabled() const { return m_popupEnabled; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }
    // The item's text as the menu shows it, any letter included (file names in the recent list).
    void SetText(std::u16string text) { m_text = std::move(text); }
    void Show(bool on) { m_visible = on; }

    bool IsEnabled() const { return m_enabled; }
    const std::optional<bool>& Checked() const { return m_checked; }
    const std::optional<std::u16string>& Text() const { return m_text; }
    const std::optional<bool>& Visible() const { return m_visible; }

private:
    int m_id;
    bool m_popup = false;
    std::optional<bool> m_popupEnabled;
    bool m_enabled = true;
    std::optional<bool> m_checked;
    std::optional<std::u16string> m_text;
    std::optional<bool> m_visible;
};

// The commands one window or object handles: a handler and, optionally, an update handler.
// A command that has a handler is enabled unless its update handler says otherwise.
template <class Target>
class CommandMap
{
public:
    using Handler = std::function<void(Target&)>;
    using Updater = std::function<void(Target&, CCmdUI&)>;

    void Add(int id, Handler handler, Updater updater = {}) { m_entries[id] = {std::move(handler), std::move(updater)}; }
    void AddRange(int first, int last, Handler handler, Updater updater = {})
    {
        for (int id = first; id <= last; ++id)
            Add(id, handler, updater);
    }

    // Runs the handler of id; false when this map has none.
    bool Execute(Target& target, int id) const
    {
        auto found = m_entries.find(id);
        if (found == m_entries.end() || !found->second.handler)
            return false;
        found->second.handler(target);
        return true;
    }

    // Gives ui the state of id; false when this map neither handles nor updates it.
    bool Update(Target& target, CCmdUI& ui) const
    {
        auto found = m_entries.find(ui.GetId());
        if (found == m_entries.end())
            return false;
        if (found->second.updater)
            found->second.updater(target, ui);
        return true;
    }

private:
    struct Entry
    {
        Handler handler;
        Updater updater;
    };
    std::map<int, Entry> m_entries;
};
