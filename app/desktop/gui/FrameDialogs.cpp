#include "app/desktop/gui/FrameDialogs.h"

#include "app/desktop/gui/ProjectDlgs.h"

void frameDialogs_C::ShowNewProject() { CNameDlg(parent_, CNameDlg::NewProject, doc_).ShowModal(); }

void frameDialogs_C::ShowProjectManager() { CPrjMgrDlg(parent_, doc_).ShowModal(); }

void frameDialogs_C::ShowSaveAs() { CNameDlg(parent_, CNameDlg::SaveAs, doc_).ShowModal(); }

void frameDialogs_C::ShowSaveAsTemplate() { CNameDlg(parent_, CNameDlg::SaveAsTemplate, doc_).ShowModal(); }

void frameDialogs_C::ShowImportProject() { RunImportProjectManager(parent_, doc_); }
