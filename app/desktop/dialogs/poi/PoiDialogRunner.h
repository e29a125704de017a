// The POI dialogs as the program's dialogs open them (the POI hooks of DesktopDialogs_V): each
// made over the parent window, shown modally and read back on OK. The main frame's dialog
// factory derives from it; so does a test's own factory that needs the real dialogs.
#pragma once

#include "app/desktop/dialogs/DesktopDialogs.h"
#include "app/desktop/dialogs/poi/PoiDialogs.h"

class wxWindow;

class poiDialogRunner_C : public DesktopDialogs_V {
public:
    // parent: the window the dialogs are shown over; it outlives the runner (or is set again).
    explicit poiDialogRunner_C(wxWindow* parent = nullptr) : parent_(parent) {}
    void SetParent(wxWindow* parent) { parent_ = parent; }
    // The project's icons, drawn by the dialogs' type trees.
    void SetIcons(poiDialogIcons_S icons) { icons_ = std::move(icons); }

    bool RunAddPOINameDialog(typeTreeEnv_V& env, std::u16string_view paneTypeName, const addPoi_F& add) override;
    bool RunChangePoiTypeDialog(typeTreeEnv_V& env, kwnTypeRec_S*& type) override;
    bool RunAttachImageDialog(propEnv_V& env, kwnValueRec_S* value) override;
    bool RunSimpleTextEditor(propEnv_V& env, std::u16string& text) override;
    bool RunAddTypeFieldDialog(propEnv_V& env, kwnTypeRec_S* type, std::u16string& name, int& code) override;

protected:
    wxWindow* parent_;

private:
    poiDialogIcons_S icons_;
};
