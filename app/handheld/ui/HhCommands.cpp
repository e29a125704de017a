/*
 * Holds the command catalogue as a function-local static that is built on first use. The toolbar
 * list and the id lookup are derived from it by linear scans. The application's six commands are
 * registered in a handler table, each wrapped so that an empty action does nothing.
 */
#include "app/handheld/ui/HhCommands.h"

#include <algorithm>

const std::vector<HhCommand_S>& HhCommandCatalogue() {
    static const std::vector<HhCommand_S> commands = {
        {hhCmdProject, "Project", nullptr, 0, false, false},
        {hhCmdMap, "Map", "globe", 1, false, false},
        {hhCmdSearch, "Search", "magnifier", 2, false, false},
        {hhCmdNoteSummary, "Note Summary", nullptr, 0, true, false},
        {hhCmdOptions, "Options", nullptr, 0, false, false},
        {hhCmdAbout, "About Ravlet", nullptr, 0, false, false},
        {hhCmdQuit, "Quit", nullptr, 0, false, false},
        {hhCmdZoomIn, nullptr, "zoom_in", 3, true, false},
        {hhCmdZoomOut, nullptr, "zoom_out", 4, true, false},
        {hhCmdFit, nullptr, "fit", 5, true, false},
        {hhCmdZoomRect, nullptr, "zoom_rect", 6, true, true},
        {hhCmdLabels, nullptr, "labels", 7, true, true},
        {hhCmdOneToOne, nullptr, nullptr, 0, true, false},
    };
    return commands;
}

std::vector<HhCommand_S> HhToolbarCommands() {
    std::vector<HhCommand_S> bar;
    for (const HhCommand_S& c : HhCommandCatalogue())
        if (c.toolbarPos > 0) bar.push_back(c);
    // std::sort is not stable, so two entries sharing a toolbarPos would come out in an
    // unspecified order; the catalogue uses positions 1 to 7 once each.
    std::sort(bar.begin(), bar.end(), [](const HhCommand_S& a, const HhCommand_S& b) { return a.toolbarPos < b.toolbarPos; });
    return bar;
}

// Returns a pointer into the static catalogue, valid for the program's life; null for an id
// missing from it, such as hhCmdMenu.
const HhCommand_S* HhFindCommand(int id) {
    for (const HhCommand_S& c : HhCommandCatalogue())
        if (c.id == id) return &c;
    return nullptr;
}

void HhAddAppCommands(cmdHandlerTable_C& table, hhAppActions_S actions) {
    // Each action is wrapped, so an empty std::function is still registered and calling it does
    // nothing instead of throwing bad_function_call.
    const auto add = [&table](int id, std::function<void()> action) {
        table.Add(id, [action = std::move(action)] {
            if (action) action();
        });
    };
    // Only the six application commands are added here; the byView commands are left to the map
    // view.
    add(hhCmdProject, std::move(actions.projectManager));
    add(hhCmdMap, std::move(actions.mapList));
    add(hhCmdSearch, std::move(actions.search));
    add(hhCmdOptions, std::move(actions.options));
    add(hhCmdAbout, std::move(actions.about));
    add(hhCmdQuit, std::move(actions.quit));
}
