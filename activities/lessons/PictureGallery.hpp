// The painting's picture gallery. A capture grabs the whole screen at the end of the frame, writes
// it to "shared img.png" in the temporary cache folder (the AR screenshot's file), saves it into the
// phone gallery through `CaptureShared::SaveImage` and puts it on a new thumbnail in the gallery
// list (at most 33). The mode switch turns the screen from painting to the gallery, where a
// thumbnail is selected by a press, shown large in the viewer or deleted; the way back returns to
// painting.
//
// The count of thumbnails `TakeScreenShot::I` is a static of the app's life: it is not put back when
// the content and its thumbnails go, so after 33 captures without deletes no content can capture
// again in this run. Deleting removes the thumbnail and the last capture's cache file; the copy in
// the phone gallery stays.
#pragma once

#include "ar/CaptureShared.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class TakeScreenShot;

// Switches between painting and gallery mode.
class Systembtn : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Systembtn>& t);

    inline static bool showGallery = false;

    // The painting controls, and the gallery's buttons.
    engine::Ref<engine::GameObject> Can1;
    engine::Ref<engine::GameObject> btnb;
    engine::Ref<engine::GameObject> btns;
    engine::Ref<engine::GameObject> btnd;
    engine::Ref<engine::Scrollbar> Sc;
    engine::Ref<TakeScreenShot> Tkimg;

    void ShowGallery();
    void BackPaint();

    void Start() override;

private:
    void ShowControls(bool gallery);
};
VANTREL_STATIC(Systembtn, showGallery)

// Shows the gallery panel only in gallery mode, through its opacity.
class TranfromPanel : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TranfromPanel>& t);

    engine::Ref<engine::CanvasGroup> panel;

    void Start() override;
    void Update() override;
};

class CreatImg;

// Capture, viewer and delete; on the gallery list object, beside `CreatImg`.
class TakeScreenShot : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TakeScreenShot>& t);

    // The thumbnails made and not deleted: the slot of the next one.
    inline static int I = 0;
    static constexpr int kMostPictures = 33;

    engine::Ref<CaptureShared> capture;
    engine::Ref<engine::GameObject> previewMenu;
    // The picture of the thumbnail in each slot; the content gives at least 33 slots.
    std::vector<engine::Ref<engine::Image>> image;
    engine::Ref<CreatImg> CrImg;
    engine::Ref<engine::Image> ShowImgSelect;
    engine::Ref<engine::Image> BtnShowImg;
    std::shared_ptr<engine::Asset> Noimg;
    engine::Ref<engine::GameObject> BtnClearlock;
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::Texture2D> screenshot;
    // The last capture's file; empty before the first capture.
    std::string currentSnapFilePath;

    void CaptureScreenShot();
    void SelectImg();
    void ShowImg();
    void Closeimg();
    void DeleteCurrentSnapShot();
    void ResetCheckDelete();

    void Start() override;

private:
    engine::Routine Capturing(engine::Ref<engine::Image> thumbnail);
};
VANTREL_STATIC(TakeScreenShot, I)

// Makes the thumbnails from a template, as children of its own object (the gallery list).
class CreatImg : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CreatImg>& t);

    engine::Ref<engine::GameObject> img;
    std::vector<engine::Ref<engine::GameObject>> newObj;
    int numberTocreate = 0;
    engine::Ref<TakeScreenShot> Tkimg;

    // Makes the thumbnail of slot `numberTocreate` and records it and its picture in that slot.
    void Populate();

    void Update() override;
};

// On every thumbnail: its selection by a press, and the show and delete requests that reach the
// selected thumbnails.
class BtnArrayImg : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BtnArrayImg>& t);

    inline static bool checkDestory = false;
    inline static bool Show = false;

    engine::Ref<engine::Button> BtnClickImg;
    bool checkselect = false;
    engine::Ref<engine::Image> image;
    // The viewer's picture, looked up once per frame as the image of "Showimg".
    engine::Ref<engine::Image> ShowImgSelect;
    std::shared_ptr<engine::Asset> Noimg;

    static constexpr const char* kViewerName = "Showimg";

    // Puts this thumbnail's picture into the viewer, deselects it and lowers `Show`.
    void Onshow();
    void ReSelect();
    // The viewer's picture becomes none.
    void reImg();
    // Destroys this thumbnail and lowers `checkDestory`.
    void DestroyImg();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnDestroy() override;

private:
    bool going_ = false;
};
VANTREL_STATIC(BtnArrayImg, checkDestory)
VANTREL_STATIC(BtnArrayImg, Show)

} // namespace vantrel
