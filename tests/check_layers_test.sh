#!/usr/bin/env bash
# scripts/check-layers on a copy of the sources with one planted include or link per rule: each
# must be reported, and the untouched copy must pass. Usage: check_layers_test.sh <repository root>
set -uo pipefail
root=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/app" "$root/base" "$root/scripts" "$tmp/"
python3 "$tmp/scripts/check-layers" "$tmp" || { echo "the untouched sources do not pass"; exit 1; }

plant() { printf '%s\n' "$2" >> "$tmp/$1"; }
plant app/common/logic/PixelGeometry.cpp '#include "app/desktop/logic/LomzoDoc.h"'
plant app/handheld/ui/HhCommands.cpp '#include "app/desktop/logic/DocFrame.h"'
plant app/desktop/logic/DocFrame.h '#include <wx/frame.h>'
plant app/desktop/mapview/mapGeometry.h '#include "app/desktop/gui/MainFrame.h"'
plant app/handheld/wxbase/HhLook.cpp '#include "app/handheld/program/CMainFrame.h"'
plant app/handheld/dialogs/CAboutDlg.cpp '#include "app/handheld/program/CMainFrame.h"'
plant app/desktop/panes/status/StatusPane.cpp '#include "app/desktop/panes/poilist/ObjListModel.h"'
plant app/desktop/panes/projecttree/ProjectTreePane.cpp '#include "base/tiles/TileIndex.h"'
plant app/desktop/panes/overview/OverviewPane.cpp '#include "app/desktop/mapview/CMainAreaMapWnd.h"'
plant app/desktop/dialogs/poi/PoiDialogs.cpp '#include "app/desktop/panes/typetree/TypeTreePaneWnd.h"'
# A header without a source of its own belongs to one library, whose fences it keeps.
plant app/desktop/panes/overview/OverviewWnd.cpp '#include "app/desktop/mapview/DesktopMapViews.h"'
plant app/desktop/mapview/CMainAreaMapWnd.cpp '#include "app/desktop/panes/properties/PropStore.h"'
plant app/desktop/mapview/mapViewFactory.cpp '#include "app/desktop/panes/poilist/ObjListModel.h"'
plant app/desktop/mapview/mapPlanted.h '#pragma once'
# Links are fenced as includes are, and never go round in a circle.
sed -i 's/PUBLIC_LIBS desktop_overview /PUBLIC_LIBS desktop_mapview_wx desktop_overview /' "$tmp/app/desktop/panes/overview/CMakeLists.txt"
sed -i 's/ravlet_add_library(common_logic PUBLIC_LIBS /ravlet_add_library(common_logic PUBLIC_LIBS desktop_project /' "$tmp/app/common/logic/CMakeLists.txt"
plant base/vusys/vuText.cpp '#include "base/files/FolderUtil.h"'
plant base/workspace/ProjectArchive.cpp '#include "base/workspace/PrjWorkspaceMgr.h"'
plant base/workspace/PrjWorkspaceMgr.cpp '#include "base/workspace/ProjectArchive.h"'
out=$(python3 "$tmp/scripts/check-layers" "$tmp")
rc=$?
fail=0
[ $rc -eq 1 ] || { echo "exit code $rc, expected 1"; fail=1; }
for expected in \
    "app/common/logic/PixelGeometry.cpp includes app/desktop/logic/LomzoDoc.h: app/common sits below both programs" \
    "app/handheld/ui/HhCommands.cpp includes app/desktop/logic/DocFrame.h: one program never includes the other" \
    "app/desktop/logic/DocFrame.h includes <wx/frame.h>: the headless library" \
    "app/desktop/mapview/mapGeometry.h includes app/desktop/gui/MainFrame.h: the map view does not reach into the frame's folder" \
    "app/handheld/wxbase/HhLook.cpp includes app/handheld/program/CMainFrame.h: the window kit sits below the frame" \
    "app/handheld/dialogs/CAboutDlg.cpp includes app/handheld/program/CMainFrame.h: the dialogs do not reach into the frame's folder" \
    "app/desktop/panes/status/StatusPane.cpp includes app/desktop/panes/poilist/ObjListModel.h: library desktop_status does not link desktop_poilist_model" \
    "app/desktop/panes/projecttree/ProjectTreePane.cpp includes base/tiles/TileIndex.h: library desktop_projecttree does not link tiles" \
    "app/desktop/panes/overview/OverviewPane.cpp includes app/desktop/mapview/CMainAreaMapWnd.h: a pane reaches the map views through the document's interfaces, never their windows" \
    "app/desktop/dialogs/poi/PoiDialogs.cpp includes app/desktop/panes/typetree/TypeTreePaneWnd.h: a dialog uses no pane's window" \
    "app/desktop/panes/overview/OverviewWnd.cpp includes app/desktop/mapview/DesktopMapViews.h: a pane reaches the map views through the document's interfaces, never their windows" \
    "app/desktop/mapview/CMainAreaMapWnd.cpp includes app/desktop/panes/properties/PropStore.h: a map view reaches a pane only through the pane's interface" \
    "app/desktop/mapview/CMainAreaMapWnd.cpp includes app/desktop/panes/properties/PropStore.h: library desktop_mapview_wx does not link desktop_properties_model" \
    "app/desktop/mapview/mapViewFactory.cpp includes app/desktop/panes/poilist/ObjListModel.h: a map view reaches a pane only through the pane's interface" \
    "app/desktop/mapview/mapPlanted.h belongs to no library: its folder builds desktop_mapview, desktop_mapview_wx" \
    "library desktop_overview_wx (app/desktop/panes/overview) links desktop_mapview_wx (app/desktop/mapview): a pane reaches the map views through the document's interfaces, never their windows" \
    "library common_logic (app/common/logic) links desktop_project (app/desktop/logic): app/common sits below both programs" \
    "link cycle: common_logic -> desktop_project -> common_logic" \
    "base/vusys/vuText.cpp includes base/files/FolderUtil.h: library vusys does not link files" \
    "base/workspace/PrjWorkspaceMgr.cpp and base/workspace/ProjectArchive.cpp use each other"; do
    grep -qF "$expected" <<<"$out" || { echo "not reported: $expected"; fail=1; }
done
[ $fail -eq 0 ] || { echo "--- check-layers said:"; echo "$out"; }
exit $fail
