#include "app/desktop/panes/pages/PagesArt.h"

#include <string>
#include <wx/vector.h>

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

#include "app/common/logic/EmbeddedFile.h"

namespace pagesPictures {
const ravletEmbedded_S* Find(const char* name);
}

namespace {

wxBitmap load(const std::string& file) {
    const ravletEmbedded_S* e = pagesPictures::Find(file.c_str());
    if (!e) return {};
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(e->data, e->size);
    wxImage image(in, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

}  // namespace

wxBitmapBundle PagesToolPicture(const char* name) {
    wxVector<wxBitmap> sizes;
    for (const char* size : {"-16.png", "-32.png"}) {
        const wxBitmap b = load(std::string(name) + size);
        if (b.IsOk()) sizes.push_back(b);
    }
    return sizes.empty() ? wxBitmapBundle() : wxBitmapBundle::FromBitmaps(sizes);
}
