/*
 * Keeps the pane's items in a flat vector numbered from 1 and runs the load and commit cycle over
 * two stores. Fillers write into filling_, and exchange swaps it into shown_ and tells the window
 * through onLoad. committing_ counts the commits and button presses in progress: a Load that
 * arrives meanwhile only sets pending_, and the commit then answers afterRefill so that the window
 * calls FlushPending later.
 */
#include "app/desktop/panes/properties/PropStore.h"

#include <array>

void propStore_C::Clear() {
    items_.clear();
    name_.clear();
    // Dropping the owner keeps Release from matching a store that no longer holds that owner's
    // rows.
    owner_ = nullptr;
}

int propStore_C::AddCategory(int parent, std::u16string_view name, std::u16string_view help) {
    propItem_S item;
    // An unknown parent number (0, negative or past the end) puts the item at the top level, so a
    // parent must be added before its children.
    item.parent = Item(parent) ? parent : 0;
    item.isCategory = true;
    item.name = name;
    item.help = help;
    items_.push_back(std::move(item));
    // The new item's number is the new count: the third item added gets 3.
    return Count();
}

int propStore_C::AddValue(int parent, std::unique_ptr<propValue_V> value) {
    // A null value adds nothing and returns 0, which no item has.
    if (!value) return 0;
    propItem_S item;
    item.parent = Item(parent) ? parent : 0;
    item.name = value->Name();
    item.help = value->Help();
    item.value = std::move(value);
    items_.push_back(std::move(item));
    return Count();
}

propItem_S* propStore_C::Item(int id) {
    return id >= 1 && id <= Count() ? &items_[static_cast<size_t>(id - 1)] : nullptr;
}

const propItem_S* propStore_C::Item(int id) const {
    return id >= 1 && id <= Count() ? &items_[static_cast<size_t>(id - 1)] : nullptr;
}

std::vector<int> propStore_C::Children(int parent) const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<size_t>(i)].parent == parent) out.push_back(i + 1);
    }
    return out;
}

int propStore_C::Find(const propValue_V* value) const {
    for (int i = 0; i < Count(); ++i) {
        // A null value never matches, so Find(nullptr) is 0.
        if (value && items_[static_cast<size_t>(i)].value.get() == value) return i + 1;
    }
    return 0;
}

std::span<const propToolCommand_S> propToolCommands() {
    // The entries with id 0 are toolbar separators; IsFieldCommand skips id 0, so a separator
    // never counts as a command.
    static constexpr std::array<propToolCommand_S, 6> commands{{
        {0, nullptr, nullptr},
        {propCmdAddTypeField, u"Add new type field", "add_field-16.png"},
        {propCmdRemoveTypeField, u"Remove type field", "remove_field-16.png"},
        {0, nullptr, nullptr},
        {propCmdMoveFieldUp, u"Move up", "move_up-16.png"},
        {propCmdMoveFieldDown, u"Move down", "move_down-16.png"},
    }};
    return commands;
}

void propPane_C::Load() {
    // The target is cleared even when the exchange is deferred, so commands stop reaching the page
    // whose rows are being replaced.
    SetCmdTarget(false, nullptr);
    if (committing_ > 0) {
        pending_ = true;
        return;
    }
    if (onBeforeLoad) onBeforeLoad();
    exchange();
}

void propPane_C::FlushPending() {
    if (!pending_ || committing_ > 0) return;
    if (onBeforeLoad) onBeforeLoad();
    exchange();
}

void propPane_C::exchange() {
    pending_ = false;
    std::swap(shown_, filling_);
    // After the swap filling_ holds the rows shown before; clearing them deletes the rows, which
    // is why this must not run during a commit.
    filling_.Clear();
    if (onLoad) onLoad();
}

propAfter_E propPane_C::Commit(int item, const propInput_S& input, propEnv_V& env, std::u16string* refusal) {
    propItem_S* it = shown_.Item(item);
    // A missing, category or read-only item asks the window to show the row again instead of
    // keeping the user's input.
    if (!it || !it->value || it->value->IsReadOnly()) return afterShow;
    propAfter_E after = afterNothing;
    ++committing_;
    std::u16string why = it->value->Check(input);
    if (!why.empty()) {
        after = afterShow;
        if (refusal) *refusal = std::move(why);
    } else {
        after = it->value->Apply(input, env);
    }
    --committing_;
    // A Load made from inside Check or Apply has set pending_, so afterRefill takes the place of a
    // refusal or the row's own answer.
    return pending_ ? afterRefill : after;
}

propAfter_E propPane_C::PressButton(int item, propEnv_V& env) {
    propItem_S* it = shown_.Item(item);
    if (!it || !it->value || it->value->IsReadOnly() || !it->value->HasButton()) return afterNothing;
    ++committing_;
    const propAfter_E after = it->value->OnButton(env);
    --committing_;
    return pending_ ? afterRefill : after;
}

bool propPane_C::IsFieldCommand(int id) {
    if (id == 0) return false;
    for (const propToolCommand_S& c : propToolCommands()) {
        if (c.id == id) return true;
    }
    return false;
}

bool propPane_C::IsCommandEnabled(int id, int focusedItem) const {
    if (!IsFieldCommand(id) || !enabled_) return false;
    return !target_ || target_->IsFieldCommandEnabled(id, focusedItem);
}

void propPane_C::DoCommand(int id, int focusedItem) {
    if (!IsFieldCommand(id) || !enabled_ || !target_) return;
    target_->DoFieldCommand(id, focusedItem);
}

void propPane_C::Release(const void* owner, const propFieldCommands_V* target) {
    if (target && target_ == target) SetCmdTarget(false, nullptr);
    if (!owner) return;
    if (filling_.Owner() == owner) {
        filling_.Clear();
        pending_ = false;
    }
    if (shown_.Owner() == owner) {
        shown_.Clear();
        if (onLoad) onLoad();
    }
}
