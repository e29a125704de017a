// The main frame's docking layout as it is kept: read from the settings file when the frame is
// made (FrameLayout.h checks it first; a layout that is not whole leaves the first one), written
// when the user closes the window, with the window's placement; and the docks fitted to the
// frame whenever its size changes, so that the map area keeps its share. A tab group's caption is
// its shown tab's title.
#pragma once

#include <array>

#include "app/desktop/logic/FrameLayout.h"

class CMainFrame;
class frameAuiManager_C;
class frameBars_C;
class wxAuiNotebook;
class wxWindow;

class frameDocks_C {
public:
    using panes_T = std::array<wxWindow*, framePaneCount>;
    using groups_T = std::array<wxAuiNotebook*, frameGroupCount>;

    // The frame's docking manager, bars, pane windows and tab groups; all outlive this.
    frameDocks_C(CMainFrame& frame, frameAuiManager_C& aui, frameBars_C& bars, const panes_T& panes,
                 const groups_T& groups)
        : frame_(frame), aui_(aui), bars_(bars), panes_(panes), groups_(groups) {}
    frameDocks_C(const frameDocks_C&) = delete;
    frameDocks_C& operator=(const frameDocks_C&) = delete;

    // The saved layout, when there is a whole one.
    void Load();
    // Writes the layout and the window's placement to the settings file.
    void Save();
    // The docks give way to the map area in a frame made small.
    void FitToFrame();
    // The group's caption: the title of its shown tab (of its first pane when none is).
    void RefreshGroupCaption(frameGroup_E group);

private:
    CMainFrame& frame_;
    frameAuiManager_C& aui_;
    frameBars_C& bars_;
    const panes_T& panes_;
    const groups_T& groups_;
};
