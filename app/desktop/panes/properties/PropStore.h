// The Properties pane's content and its toolbar commands, without a window.
//
// propStore_C: the one property store of the program: a name and a list of items, each a
// category or a row (propValue_V), each placed last in its parent (a category, or 0: the store
// itself). Items are numbered from 1 in the order they were added; a number stays valid until
// the store is cleared. Whoever fills the store may name itself its owner, so that it can drop
// the store when it goes (a type tree whose page rows point at it).
//
// propPane_C: the store as the pane shows it, and the four field commands that the grid's
// toolbar adds (Add type field, Remove type field, Move up, Move down). Their state and action
// go to the registered command target while the enable flag is set; otherwise they are disabled
// and do nothing. Loading a store clears the target; a type's page sets it after loading.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/panes/properties/PropValue.h"

struct propItem_S {
    int parent = 0;                      // 0: the store itself
    bool isCategory = false;
    std::u16string name;                 // categories; rows carry theirs in value
    std::u16string help;
    std::unique_ptr<propValue_V> value;  // rows only
};

class propStore_C {
public:
    void Clear();
    void SetName(std::u16string_view name) { name_ = name; }
    const std::u16string& Name() const { return name_; }
    // Both return the item's number (> 0).
    int AddCategory(int parent, std::u16string_view name, std::u16string_view help);
    int AddValue(int parent, std::unique_ptr<propValue_V> value);

    int Count() const { return static_cast<int>(items_.size()); }
    // The item of a number; none for 0 and numbers not in the store.
    propItem_S* Item(int id);
    const propItem_S* Item(int id) const;
    // The items directly under a parent, in order.
    std::vector<int> Children(int parent) const;
    // The row's number; 0 when the value is not in the store.
    int Find(const propValue_V* value) const;

    const void* Owner() const { return owner_; }
    void SetOwner(const void* owner) { owner_ = owner; }

private:
    std::u16string name_;
    std::vector<propItem_S> items_;
    const void* owner_ = nullptr;
};

// The four field commands the grid adds to its toolbar, in toolbar order (0 stands for a
// separator).
inline constexpr int propCmdAddTypeField = 32855;
inline constexpr int propCmdRemoveTypeField = 32856;
inline constexpr int propCmdMoveFieldUp = 214;
inline constexpr int propCmdMoveFieldDown = 215;
struct propToolCommand_S {
    int id;                 // 0: separator
    const char16_t* text;   // the command's text and tip
    const char* picture;    // the button's picture in the program's pictures
};
std::span<const propToolCommand_S> propToolCommands();

// What the four commands act on: the item focused in the grid (0: none).
class propFieldCommands_V {
public:
    virtual bool IsFieldCommandEnabled(int id, int focusedItem) = 0;
    virtual void DoFieldCommand(int id, int focusedItem) = 0;

protected:
    ~propFieldCommands_V() = default;
};

class propPane_C {
public:
    // The store that the next fill writes; Load shows it.
    propStore_C& Store() { return filling_; }
    // The store the grid shows.
    propStore_C& Shown() { return shown_; }
    const propStore_C& Shown() const { return shown_; }

    // The filled store becomes the shown one and the grid shows it; the command target is
    // cleared. While a row commits, the exchange waits until the commit has returned (the
    // committing row is one of those the exchange deletes): Commit then asks for a refill, and
    // the window calls FlushPending once the grid's own event has returned.
    void Load();
    bool HasPending() const { return pending_; }
    void FlushPending();
    // The window's parts of a load: before (an edit still open in the grid is committed while
    // its row lives) and after (the grid shows the new store).
    std::function<void()> onBeforeLoad;
    std::function<void()> onLoad;

    // The user changed a row: Check, then Apply. refusal gets Check's message when the input
    // is refused (afterShow then). A deferred load adds afterRefill.
    propAfter_E Commit(int item, const propInput_S& input, propEnv_V& env, std::u16string* refusal = nullptr);
    // The row's button.
    propAfter_E PressButton(int item, propEnv_V& env);

    void SetCmdTarget(bool enabled, propFieldCommands_V* target) {
        enabled_ = enabled;
        target_ = target;
    }
    propFieldCommands_V* GetCmdTarget() const { return target_; }
    // For the ids of propToolCommands only: false for every other id.
    static bool IsFieldCommand(int id);
    bool IsCommandEnabled(int id, int focusedItem) const;
    // Runs the command when the flag is set and there is a target; nothing otherwise.
    void DoCommand(int id, int focusedItem);

    // A window whose rows or commands point at it goes away: the stores it filled are emptied
    // (the shown one is shown empty) and it stops being the command target.
    void Release(const void* owner, const propFieldCommands_V* target);

private:
    void exchange();

    propStore_C filling_;
    propStore_C shown_;
    bool pending_ = false;
    int committing_ = 0;
    bool enabled_ = false;
    propFieldCommands_V* target_ = nullptr;
};
