/*
 * Supplies a map view's picture, either by decoding it on the spot or, for a large JPEG when the
 * host can post to the user-interface thread, through a loader that delivers a reduced raster and
 * then the whole one. Every cancel bumps loadGeneration_, and loader steps carry the number they
 * started with, so onLoadStep ignores any step from a superseded load. Steps reach the source only
 * through a weak copy of self_. Failures are shown through the view's prompts once per run of
 * failures across the document's views, or kept in quietError_ for a quiet load while another view
 * shows the global map.
 */
#include "app/desktop/mapview/mapImageSource.h"

#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapRasterLoader.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/mapview/mapViewHost.h"
#include "app/desktop/mapview/mapViewport.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuWString.h"

// self_ points at this object; loader callbacks hold only weak copies of it, so they can tell when
// the source is gone.
mapImageSource_C::mapImageSource_C(mapImageView_V& view)
    : view_(view), self_(std::make_shared<mapImageSource_C*>(this)) {}

mapImageSource_C::~mapImageSource_C() {
    // Resetting first means a step arriving during teardown fails to lock and never calls into a
    // half-destroyed source.
    self_.reset();
    Drop();
}

void mapImageSource_C::Drop() {
    cancelLoad();
    // The shared cache's tiles are released by the raster's id before the raster itself goes.
    if (raster_) mapTileCache_C::Shared().DropRaster(raster_->Id());
    raster_.reset();
}

void mapImageSource_C::Reset() {
    Drop();
    quietError_.clear();
}

void mapImageSource_C::cancelLoad() {
    loader_.reset();  // stops its threads without waiting for a decode
    // Any step the old loader has already posted now fails the generation check in onLoadStep.
    ++loadGeneration_;
}

void mapImageSource_C::reportError(const std::u16string& text) {
    // The flag is shared by all views of the document, so one run of failures shows a single
    // prompt; a successful load clears it again.
    bool& shown = view_.SharedViews().imageErrorShown;
    if (shown) return;
    shown = true;
    if (PrjPrompts_V* prompts = view_.Prompts())
        prompts->Ask({u"Open Image Error", text, PrjPrompts_V::buttonsOk, PrjPrompts_V::iconWarning, PrjPrompts_V::answerOk});
}

std::u16string mapImageSource_C::errorText(std::u16string_view path) const {
    // A picture gone from the project has no path: the map's own file name says which.
    const kwnMapRec_S* map = view_.GetMapRec();
    // Only an empty path is replaced, and only when the map record names a file; otherwise the
    // given path is used as it is.
    const std::u16string_view named = path.empty() && map && map->fFile ? std::u16string_view(map->fFile) : path;
    return vuFormat(u"Can't open image - %s!", named);
}

bool mapImageSource_C::startTwoStepLoad(std::u16string_view path, bool quiet) {
    int width = 0, height = 0;
    mapViewHost_V* host = view_.Host();
    mapViewHost_V::uiPost_F post = host ? host->UiPoster() : mapViewHost_V::uiPost_F();
    // With the default threshold of 4 << 20 = 4,194,304 pixels, a 2048x2048 JPEG qualifies and a
    // 2048x2047 one does not; the product is widened so large sides cannot overflow. Nothing has
    // changed yet when this returns false.
    if (!post || !imgJpegFileSize(path, width, height) || int64_t(width) * height < twoStepPixels_) return false;
    // Drop also cancels an earlier load and bumps the generation, so the number captured below
    // belongs to this load alone.
    Drop();
    // The size is stored with the whole picture: a file that fails to decode stores nothing.
    view_.TakeImage(width, height, false);
    loadingPath_ = path;
    quietLoad_ = quiet;
    quietError_.clear();
    const uint64_t generation = loadGeneration_;
    std::weak_ptr<mapImageSource_C*> back = self_;
    loader_ = std::make_unique<mapRasterLoader_C>(
        std::u16string(path), width, height, std::move(post), [back, generation](const mapRasterLoader_C::step_S& step) {
            if (const auto source = back.lock()) (*source)->onLoadStep(generation, step.raster, step.whole);
        });
    // The view already holds the header's size here; cancelLoad makes sure no late step of this
    // loader is accepted.
    if (!loader_->Started()) {
        // No thread for the decode: the caller decodes on the spot.
        cancelLoad();
        return false;
    }
    view_.Repaint(true);
    view_.OnViewChanged();
    return true;
}

bool mapImageSource_C::LoadMapImage(std::u16string_view path) {
    if (startTwoStepLoad(path, false)) return true;
    std::u16string text;
    if (!TryLoadMapImage(path, text)) {
        reportError(text);
        return false;
    }
    // Reached only after a synchronous success; a two-step load clears the flag when its whole
    // picture arrives.
    view_.SharedViews().imageErrorShown = false;
    return true;
}

bool mapImageSource_C::LoadMapImageQuietly(std::u16string_view path, std::u16string& text) {
    // A synchronous failure hands its text back to the caller instead of showing it.
    return startTwoStepLoad(path, true) || TryLoadMapImage(path, text);
}

void mapImageSource_C::onLoadStep(uint64_t generation, const std::shared_ptr<mapRaster_C>& raster, bool whole) {
    if (generation != loadGeneration_ || !loader_) return;  // dropped meanwhile
    if (whole) loader_.reset();  // its last step: the threads end at once
    mapViewport_C& viewport = view_.Viewport();
    // A whole step without a raster means the decode failed, so the size the view took from the
    // header is dropped too.
    if (whole && !raster) {
        Drop();
        viewport.DropImage();
        view_.Repaint(true);
        view_.OnViewChanged();
        const std::u16string text = errorText(loadingPath_);
        if (quietLoad_ && view_.HasOtherGlobalMapView()) quietError_ = text;
        else reportError(text);
        view_.PictureChanged();
        return;
    }
    // A reduced step without a raster shows nothing and waits for the whole one.
    if (!raster) return;
    if (whole) {
        // No further step of this load is accepted once the whole picture is in.
        ++loadGeneration_;
        view_.SharedViews().imageErrorShown = false;
        if (raster->Width() != viewport.ImageWidth() || raster->Height() != viewport.ImageHeight()) {
            SetRaster(raster);  // the file changed since its header was read
            view_.PictureChanged();
            return;
        }
        // TakeImage was given storeSize false, so the map record gets the size only now that the
        // whole picture has decoded.
        view_.StoreMapSize(viewport.ImageWidth(), viewport.ImageHeight());
    }
    // The new picture takes the old one's place: the same size, zoom and place.
    if (raster_) mapTileCache_C::Shared().DropRaster(raster_->Id());
    raster_ = raster;
    view_.Repaint(false);
    view_.PictureChanged();
}

bool mapImageSource_C::TryLoadMapImage(std::u16string_view path, std::u16string& text) {
    // Cancelling first keeps a two-step load still on its way from replacing the picture decoded
    // here.
    cancelLoad();
    quietError_.clear();
    mapViewHost_V* host = view_.Host();
    if (host) host->SetBusy(true);
    std::u16string error;
    std::shared_ptr<mapRaster_C> raster = mapRaster_C::Load(path, error);
    if (host) host->SetBusy(false);
    if (!raster) {
        // The decoder's own message is not passed on; the caller gets the same text a two-step
        // failure would show.
        text = errorText(path);
        return false;
    }
    SetRaster(std::move(raster));
    return true;
}

void mapImageSource_C::SetRaster(std::shared_ptr<mapRaster_C> raster) {
    // Drop also cancels any load. A null raster leaves the source empty without telling the view
    // or its viewport.
    Drop();
    raster_ = std::move(raster);
    if (!raster_) return;
    // storeSize true: a picture taken whole writes its size to the map record straight away.
    view_.TakeImage(raster_->Width(), raster_->Height(), true);
    view_.OnViewChanged();
}
