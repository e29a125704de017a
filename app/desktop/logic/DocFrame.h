// What the document asks of the main window itself (not of a pane): the title, the busy cursor,
// and the window that shows an import's or export's progress.
//
// Called by the document (CLomzoDoc). Implemented by the main frame (CMainFrame); the document
// keeps one that does nothing until the frame sets itself.
#pragma once

#include <string_view>

#include "app/desktop/logic/DocProgress.h"

class DocFrame_V {
public:
    virtual ~DocFrame_V() = default;
    // The document's title changed ("Untitled", the project name, with "*" when modified).
    virtual void OnTitleChanged(std::u16string_view /*title*/) {}
    // Long work begins and ends (the busy cursor).
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // The window that shows how far an export or import has come; none: they show nothing.
    virtual DocProgress_V* GetProgressWindow() { return nullptr; }
};

// The busy cursor for as long as it lives.
class docBusy_C {
public:
    explicit docBusy_C(DocFrame_V& frame) : frame_(frame) { frame_.BeginBusy(); }
    ~docBusy_C() { frame_.EndBusy(); }
    docBusy_C(const docBusy_C&) = delete;
    docBusy_C& operator=(const docBusy_C&) = delete;

private:
    DocFrame_V& frame_;
};
