// Where a map view's picture comes from: the decoded raster and its display levels, the loader
// of a large picture that arrives in two steps, and the text of a failed load. One a view; what
// the views of a document share (the global map, whether a failure was shown) is their
// environment's (mapViewsShared_S), never a static. It reaches its view through mapImageView_V.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class PrjPrompts_V;
class mapRaster_C;
class mapRasterLoader_C;
class mapViewHost_V;
class mapViewport_C;
struct kwnMapRec_S;
struct mapViewsShared_S;

// What a view's picture source asks of its view; the map view base implements it.
class mapImageView_V {
public:
    // Where the view looks: it takes the picture's size, or drops it after a failed load.
    virtual mapViewport_C& Viewport() = 0;
    // The window's busy cursor and its way to the user-interface thread; none without a window.
    virtual mapViewHost_V* Host() const = 0;
    virtual void Repaint(bool erase) = 0;
    virtual void OnViewChanged() = 0;
    // The map shown (a picture gone from the project is named by the map's file).
    virtual kwnMapRec_S* GetMapRec() const = 0;
    // The size and the view placement of a new picture; storeSize: the map record takes the
    // size too when it differs.
    virtual void TakeImage(int width, int height, bool storeSize) = 0;
    // The map record takes the picture's size when it differs (a failed write is shown).
    virtual void StoreMapSize(int width, int height) = 0;
    // What the views of the document share (the one failure notice), and their prompts.
    virtual mapViewsShared_S& SharedViews() = 0;
    virtual PrjPrompts_V* Prompts() = 0;
    // The view's picture changed: the global map's view, when another view, draws again.
    virtual void PictureChanged() = 0;
    // Another view shows the global map (a quiet load's failure is kept for it to report).
    virtual bool HasOtherGlobalMapView() const = 0;

protected:
    ~mapImageView_V() = default;
};

class mapImageSource_C {
public:
    static constexpr int64_t defaultTwoStepPixels = int64_t(4) << 20;

    explicit mapImageSource_C(mapImageView_V& view);
    ~mapImageSource_C();
    mapImageSource_C(const mapImageSource_C&) = delete;
    mapImageSource_C& operator=(const mapImageSource_C&) = delete;

    // Loads the image file and its display levels. A failure shows "Can't open image - %s!"
    // once per run of failures; the view keeps no image.
    // A JPEG of twoStepPixels or more, with a host that can post to the user-interface thread,
    // opens in two steps instead (mapRasterLoader_C): the view takes the image's size from the
    // file's header at once (true), shows a reduced picture as soon as it is decoded and the
    // whole one after it, with zoom and place kept. A load that fails later leaves the view
    // without image and shows the failure then, as above. Any other load, the view's reset or
    // its end drops a load on its way, and nothing it finds reaches the view.
    bool LoadMapImage(std::u16string_view path);
    // Decodes on the spot, without showing anything: false with the text the failure would show.
    bool TryLoadMapImage(std::u16string_view path, std::u16string& errorText);
    // Loads the picture for another view that shows this map (the global map's pieces) as
    // LoadMapImage does, two steps for a large JPEG, but shows no failure: false with its text
    // when the picture cannot be opened at once. A two-step load that fails later keeps its
    // text in QuietLoadError() for the global map to report (or shows it as LoadMapImage does
    // when there is no global map any more).
    bool LoadMapImageQuietly(std::u16string_view path, std::u16string& errorText);
    // The text of the last quiet two-step load's failure; empty when none, cleared by the next
    // load and Reset.
    const std::u16string& QuietLoadError() const { return quietError_; }
    void SetTwoStepPixels(int64_t pixels) { twoStepPixels_ = pixels; }
    // A two-step load is on its way (the whole picture has not arrived yet).
    bool IsLoadingDetail() const { return loader_ != nullptr; }
    // Takes an image already loaded (the benchmark, tests).
    void SetRaster(std::shared_ptr<mapRaster_C> raster);
    // The decoded image; none for the global map and without image.
    const std::shared_ptr<mapRaster_C>& Raster() const { return raster_; }
    // No picture any more; a load on its way is dropped. The display tiles of the picture go
    // with it: the shared cache holds window-system bitmaps, which must not outlive the views
    // (nor be left to a static destructor).
    void Drop();
    // Drop, and no quiet failure kept (the view was reset).
    void Reset();

private:
    void cancelLoad();
    // Starts a two-step load when the picture is a large JPEG and the host can post; false
    // when it is not one (nothing changed then).
    bool startTwoStepLoad(std::u16string_view path, bool quiet);
    void onLoadStep(uint64_t generation, const std::shared_ptr<mapRaster_C>& raster, bool whole);
    void reportError(const std::u16string& text);
    std::u16string errorText(std::u16string_view path) const;

    mapImageView_V& view_;
    std::shared_ptr<mapRaster_C> raster_;  // decoded levels; none for the global map
    // The two-step load on its way, its number (a step of another number is dropped) and the
    // file; self_ is how its steps find the source, and is gone with it.
    std::unique_ptr<mapRasterLoader_C> loader_;
    uint64_t loadGeneration_ = 0;
    std::u16string loadingPath_;
    bool quietLoad_ = false;     // the load on its way was asked for by the global map
    std::u16string quietError_;  // QuietLoadError()
    std::shared_ptr<mapImageSource_C*> self_;
    int64_t twoStepPixels_ = defaultTwoStepPixels;
};
