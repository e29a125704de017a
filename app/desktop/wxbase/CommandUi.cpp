/*
 * Turns catalogue entries into wx menu items, tool bar tools and accelerator entries. Each builder
 * looks the id up with FindDesktopCommand and takes text, help, tip and kind from the entry, while
 * DesktopCommandBitmap loads the picture pair through DesktopPicture; cmdSeparator is handled
 * before any lookup.
 */
#include "app/desktop/wxbase/CommandUi.h"

#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/desktop/wxbase/DesktopArt.h"
#include "app/desktop/logic/DesktopCommands.h"

namespace {

// Passes the length, so a string_view that is not null-terminated converts correctly.
wxString toWx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

// Radio marks become check marks: a GTK radio group always keeps one item on, and the zoom menu
// marks none when the view's zoom is not one of its percentages.
wxItemKind itemKind(cmdKind_E kind) { return kind == cmdKind_E::normal ? wxITEM_NORMAL : wxITEM_CHECK; }

// A submenu entry gets an empty wxMenu of its own; an id missing from the catalogue asserts and
// adds nothing.
void appendCommand(wxMenu* menu, int id) {
    if (id == cmdSeparator) {
        menu->AppendSeparator();
        return;
    }
    const desktopCommand_S* c = FindDesktopCommand(id);
    wxCHECK_RET(c, "a menu names a command the catalogue lacks");
    const wxString label = toWx(DesktopMenuLabel(*c));
    if (c->kind == cmdKind_E::submenu) {
        menu->Append(id, label, new wxMenu, toWx(c->help));
        return;
    }
    auto* item = new wxMenuItem(menu, id, label, toWx(c->help), itemKind(c->kind));
    // GTK shows pictures on plain items only; a check item shows its mark instead.
    if (c->kind == cmdKind_E::normal && !c->picture.empty()) item->SetBitmap(DesktopCommandBitmap(id));
    menu->Append(item);
}

// One body serves wxToolBar and wxAuiToolBar, whose AddTool calls take the same arguments here;
// the label is stripped of mnemonic and key codes, and no disabled picture is given.
template <class bar_T>
void addTools(bar_T* bar, std::span<const int> tools) {
    for (int id : tools) {
        if (id == cmdSeparator) {
            bar->AddSeparator();
            continue;
        }
        const desktopCommand_S* c = FindDesktopCommand(id);
        wxCHECK2_MSG(c, continue, "a tool bar names a command the catalogue lacks");
        bar->AddTool(id, wxStripMenuCodes(toWx(c->text)), DesktopCommandBitmap(id), wxBitmapBundle(),
                     itemKind(c->kind), toWx(c->tip), toWx(c->help), nullptr);
    }
}

}  // namespace

wxBitmapBundle DesktopCommandBitmap(int id) {
    const desktopCommand_S* c = FindDesktopCommand(id);
    // For picture "x" the files are "x-16.png" and "x-32.png"; without the 16-pixel file the
    // bundle is empty even if the 32-pixel one exists.
    if (!c || c->picture.empty()) return wxBitmapBundle();
    const std::string name(c->picture);
    const wxBitmap small = DesktopPicture((name + "-16.png").c_str());
    const wxBitmap large = DesktopPicture((name + "-32.png").c_str());
    if (!small.IsOk()) return wxBitmapBundle();
    return large.IsOk() ? wxBitmapBundle::FromBitmaps(small, large) : wxBitmapBundle::FromBitmap(small);
}

wxMenuBar* BuildDesktopMenuBar() {
    auto* bar = new wxMenuBar;
    for (const cmdMenu_S& m : DesktopMainMenu()) bar->Append(BuildDesktopMenu(m.items), toWx(m.title));
    return bar;
}

wxMenu* BuildDesktopMenu(std::span<const int> items) {
    auto* menu = new wxMenu;
    for (int id : items) appendCommand(menu, id);
    return menu;
}

void AddDesktopTools(wxToolBar* bar, std::span<const int> tools) { addTools(bar, tools); }

void AddDesktopTools(wxAuiToolBar* bar, std::span<const int> tools) { addTools(bar, tools); }

wxAcceleratorTable BuildDesktopAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    for (const cmdAccel_S& a : DesktopAccelerators()) {
        wxAcceleratorEntry e;
        // Key strings the parser rejects are dropped; for the rest Set keeps the parsed flags and
        // key but puts the catalogue's command id in place of the parsed one.
        if (e.FromString(toWx(a.keys))) {
            e.Set(e.GetFlags(), e.GetKeyCode(), a.id);
            entries.push_back(e);
        }
    }
    return wxAcceleratorTable(int(entries.size()), entries.data());
}
