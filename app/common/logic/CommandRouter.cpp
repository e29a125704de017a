/*
 * Implements the handler table, a target that looks commands up by id in a map, and the router,
 * which calls its four slot sources in order on every request. Route first asks RouteUpdate for
 * the state and refuses a served but disabled command before it tries the targets; both stop at
 * the first target that answers true.
 */
#include "app/common/logic/CommandRouter.h"

#include <cassert>
#include <utility>

void cmdHandlerTable_C::Add(int id, run_F run, update_F update) {
    assert(run);
    handlers_[id] = handler_S{std::move(run), std::move(update)};
}

void cmdHandlerTable_C::AddRange(int first, int last, const std::function<void(int)>& run,
                                 const std::function<void(int, cmdState_S&)>& update) {
    for (int id = first; id <= last; ++id) {
        update_F u;
        // Each id gets its own closure bound to it, so one run/update pair serves the whole range;
        // no update leaves u empty, which OnUpdateCommand treats as enabled.
        if (update) u = [update, id](cmdState_S& s) { update(id, s); };
        Add(id, [run, id] { run(id); }, std::move(u));
    }
}

bool cmdHandlerTable_C::OnCommand(int id) {
    const auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    // Copied: the handler may replace or remove itself while it runs.
    const run_F run = it->second.run;
    run();
    return true;
}

bool cmdHandlerTable_C::OnUpdateCommand(int id, cmdState_S& state) {
    const auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    // Preset to enabled and unchecked, so an update handler changes only what it must, and no
    // handler leaves it enabled.
    state = cmdState_S{true, false};
    if (it->second.update) it->second.update(state);
    return true;
}

void CommandRouter_C::SetSource(slot_E slot, source_F source) { sources_[slot] = std::move(source); }

void CommandRouter_C::SetTarget(slot_E slot, cmdTarget_V* target) {
    if (target) sources_[slot] = [target] { return target; };
    else sources_[slot] = nullptr;
}

cmdTarget_V* CommandRouter_C::target(int slot) const { return sources_[slot] ? sources_[slot]() : nullptr; }

bool CommandRouter_C::Route(int id) {
    cmdState_S state;
    const bool known = RouteUpdate(id, state);
    // Refused yet reported true, so the caller counts it as handled; a command no target knows
    // still goes on to the targets below.
    if (known && !state.enabled) return true;
    for (int slot = 0; slot < slotCount; ++slot)
        if (cmdTarget_V* t = target(slot); t && t->OnCommand(id)) return true;
    return false;
}

bool CommandRouter_C::RouteUpdate(int id, cmdState_S& state) {
    for (int slot = 0; slot < slotCount; ++slot) {
        cmdTarget_V* t = target(slot);
        cmdState_S s;
        if (t && t->OnUpdateCommand(id, s)) {
            state = s;
            return true;
        }
    }
    state = cmdState_S{};
    return false;
}
