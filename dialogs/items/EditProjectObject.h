#pragma once

#include <cstdint>
#include <functional>

class DBase;
class DBlock;
class DLogger;

// What opening an object's editor does to the program: views, commands, notifications and the
// dialogs. The program's own answers are the default; tests install a recorder.
class ProjectObjectEditing
{
public:
    virtual ~ProjectObjectEditing() = default;
    // Opens or activates the view of the kind (a block editor shows block number); true when open.
    virtual bool OpenView(int viewKind, int number);
    // Posts a main-frame command: it runs after the caller returns, and only while enabled.
    virtual void PostCommand(int commandId);
    virtual void Notify(int hint, DBase* object);
    virtual bool HasView(int viewKind);
    virtual void EditBlockHeader(std::uint32_t number);
    virtual void EditProperties(DBase& object);
    // 1 when the logger dialog ended with OK.
    virtual int EditLogger(DLogger& logger);
    // The dialogs other parts of the program provide, through their openers below.
    virtual void EditLocalKeys(DBlock& block, int row);
    virtual void EditKeyField(DBase& keyField);
    virtual void EditNetService(DBase& service);
};

// The dialogs of other parts that the object editor opens; each installs its opener at start-up.
// Without an opener the object opens nothing.
struct ProjectObjectOpeners
{
    std::function<void(DBlock& block, int row)> localKeys;  // a block's local function keys, row selected
    std::function<void(DBase& keyField)> keyField;          // a block's key field, no key focused
    std::function<void(DBase& service)> netService;         // the QLNP client or server service
};
ProjectObjectOpeners& GetProjectObjectOpeners();

// The installed editing answers (the program's own when none is installed).
ProjectObjectEditing& GetProjectObjectEditing();
// Installs editing (borrowed; null restores the program's own) and returns the one it replaces.
ProjectObjectEditing* InstallProjectObjectEditing(ProjectObjectEditing* editing);

// Opens the editor the program has for a project object, found by its kind and where it lives:
// a dialog, a list or editor view that goes to the object, or a main-frame command. For an object
// in a block, openInEditor opens the block's editor first; else the object is edited in place.
// 0 for null and for a logger dialog that was cancelled; 1 otherwise.
int EditProjectObject(DBase* object, bool openInEditor);
