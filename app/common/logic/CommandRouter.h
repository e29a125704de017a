// Where a command goes, in both programs: an ordered chain of targets (the active map view, the
// document, the main frame, the application; the handheld fills only the view and the
// application). A command runs in the first target that serves it; its state (enabled,
// checked) comes from the first target that serves it as well. A command that no target serves
// is disabled, and a disabled command does not run, whether it comes from a menu, a tool or a key.
//
// Plain classes without wx: each program's main frame feeds them its menu and update-UI events.
#pragma once

#include <array>
#include <functional>
#include <map>

// The state of a menu item or tool.
struct cmdState_S {
    bool enabled = false;
    bool checked = false;
};

class cmdTarget_V {
public:
    virtual ~cmdTarget_V() = default;
    // Runs the command; false when this target does not serve it (the next one is asked).
    virtual bool OnCommand(int id) = 0;
    // Fills the command's state; false when this target does not serve it.
    virtual bool OnUpdateCommand(int id, cmdState_S& state) = 0;
};

// A target made of handlers registered by id (the frame's and the application's commands).
class cmdHandlerTable_C : public cmdTarget_V {
public:
    using run_F = std::function<void()>;
    using update_F = std::function<void(cmdState_S&)>;

    // Serves id: run runs it; update fills its state (none: always enabled, never checked).
    // A second Add for the same id replaces the first.
    void Add(int id, run_F run, update_F update = {});
    // The same handlers for every id from first to last.
    void AddRange(int first, int last, const std::function<void(int id)>& run,
                  const std::function<void(int id, cmdState_S&)>& update = {});
    void Remove(int id) { handlers_.erase(id); }
    bool Serves(int id) const { return handlers_.count(id) != 0; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, cmdState_S& state) override;

private:
    struct handler_S {
        run_F run;
        update_F update;
    };
    std::map<int, handler_S> handlers_;
};

class CommandRouter_C {
public:
    // The chain's places, in the order they are asked.
    enum slot_E { slotView, slotDocument, slotFrame, slotApp, slotCount };
    // Where a place's target comes from: asked at every command and update, since the active
    // view changes; it may give null (nothing in that place now).
    using source_F = std::function<cmdTarget_V*()>;

    void SetSource(slot_E slot, source_F source);
    // A place whose target stays the same (null empties the place).
    void SetTarget(slot_E slot, cmdTarget_V* target);

    // Runs id in the first target that serves it, unless its state says disabled. True when it
    // ran or was refused as disabled; false when no target runs it.
    bool Route(int id);
    // The state of id from the first target that serves it; false, with the state disabled and
    // unchecked, when none does.
    bool RouteUpdate(int id, cmdState_S& state);

private:
    cmdTarget_V* target(int slot) const;
    std::array<source_F, slotCount> sources_;
};
