/*
 * Decodes PNG bytes held in memory into a bitmap through wxImage, and registers the PNG handler
 * the first time one is needed.
 */
#include "app/common/wxgui/wxPngBitmap.h"

#include <wx/image.h>
#include <wx/mstream.h>

wxBitmap PngBitmap(const unsigned char* data, std::size_t size) {
    if (!data || size == 0) return wxBitmap();
    // Without a PNG handler wxImage cannot decode the stream; once added, the handler is owned by
    // wx's handler list.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(data, size);
    wxImage image(in, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}
