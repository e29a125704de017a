// The five POI dialogs: Add POI, Change POI Type, Attach Image, Add New Type Field and the
// Simple Text Editor. Each is resizable and keeps its size and place under its class name's
// entry of the dialog positions; all but Change POI Type hide the POI tip first. Their rules are
// in PoiDialogModels.h; questions and file choices go through the prompts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "app/common/wxgui/wxResizableDialog.h"
#include "app/desktop/dialogs/poi/PoiDialogModels.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrl.h"

class wxChoice;
class wxImageList;
class wxTextCtrl;
class wxToolBar;

// Each is the shared resizable dialog that keeps its placement.
using poiDialog_C = wxResizableDialog_C;

// The type trees of the dialogs draw the project's icons.
struct poiDialogIcons_S {
    wxImageList* images = nullptr;
    CPOITypeTreeCtrl::iconIndex_F index;
};

class CAddPOIDlg : public poiDialog_C {
public:
    // OK hands over the chosen type and the name; the caller refills the POI Type pane and adds
    // the POI.
    using add_F = std::function<void(kwnTypeRec_S* type, const std::u16string& name)>;
    CAddPOIDlg(wxWindow* parent, typeTreeEnv_V& env, std::u16string_view paneTypeName, add_F add,
               const poiDialogIcons_S& icons = {});
    ~CAddPOIDlg() override;
    wxTextCtrl* NameEdit() const { return name_; }
    CPOITypeTreeCtrl* Tree() const { return tree_; }
    typeTreeModel_C& TreeModel() { return *model_; }
    void OnOK();

private:
    void followType();
    std::unique_ptr<typeTreeModel_C> model_;
    std::unique_ptr<addPoiModel_C> names_;
    CPOITypeTreeCtrl* tree_ = nullptr;
    wxTextCtrl* name_ = nullptr;
    add_F add_;
};

class CChangePoiTypeDlg : public poiDialog_C {
public:
    CChangePoiTypeDlg(wxWindow* parent, typeTreeEnv_V& env, kwnTypeRec_S* current, const poiDialogIcons_S& icons = {});
    ~CChangePoiTypeDlg() override;
    CPOITypeTreeCtrl* Tree() const { return tree_; }
    kwnTypeRec_S* GetType() const { return type_; }
    void OnOK();

private:
    std::unique_ptr<typeTreeModel_C> model_;
    CPOITypeTreeCtrl* tree_ = nullptr;
    kwnTypeRec_S* type_;
};

class CAttachImageDlg : public poiDialog_C {
public:
    CAttachImageDlg(wxWindow* parent, propEnv_V& env, kwnValueRec_S* value);
    wxTextCtrl* PathEdit() const { return path_; }
    wxTextCtrl* CaptionEdit() const { return caption_; }
    void OnBrowse();
    void OnOK();

private:
    propEnv_V& env_;
    kwnValueRec_S* value_;
    wxTextCtrl* path_ = nullptr;
    wxTextCtrl* caption_ = nullptr;
};

class CAddNewTypeFieldDlg : public poiDialog_C {
public:
    CAddNewTypeFieldDlg(wxWindow* parent, propEnv_V& env, kwnTypeRec_S* type);
    wxTextCtrl* NameEdit() const { return name_; }
    wxChoice* Types() const { return types_; }
    const std::u16string& GetFieldName() const { return fieldName_; }
    int GetCode() const { return code_; }
    void OnOK();

private:
    propEnv_V& env_;
    kwnTypeRec_S* type_;
    wxTextCtrl* name_ = nullptr;
    wxChoice* types_ = nullptr;
    std::u16string fieldName_;
    int code_ = 0;
};

class CSimpleTextEditorDlg : public poiDialog_C {
public:
    CSimpleTextEditorDlg(wxWindow* parent, propEnv_V& env, const std::u16string& text);
    wxTextCtrl* TextEdit() const { return text_; }
    wxToolBar* ToolBar() const { return tools_; }
    const std::u16string& GetText() const { return result_; }
    void OnOK();

private:
    void undo();
    std::u16string given_, result_;
    simpleTextUndo_C undo_;
    wxTextCtrl* text_ = nullptr;
    wxToolBar* tools_ = nullptr;
};

