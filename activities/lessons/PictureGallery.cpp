/*
 * Runs the gallery through static flags and one shared count that the components poll in their
 * `Update`. A capture first has `CreatImg` make a thumbnail, then a coroutine fills in its picture
 * at the end of the frame. Show and delete are requests: `TakeScreenShot` raises `Show` or
 * `checkDestory`, and a selected `BtnArrayImg` notices the flag in its own `Update` and lowers it
 * once it has acted. `TakeScreenShot::I` links both sides: a capture raises it, a deleted
 * thumbnail lowers it, and `CreatImg` copies it as the next slot.
 */
#include "activities/lessons/PictureGallery.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/lessons/PaintGM.hpp"
#include "ar/CaptureNotUI.hpp"
#include "platform/app/app.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"

#include <algorithm>
#include <filesystem>

namespace vantrel {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Whether `path` names a file inside the temporary cache folder, where the captures are written.
bool InTemporaryCache(const std::string& path)
{
    // The error_code overloads report a failure instead of throwing; a path that cannot be
    // resolved counts as outside the folder.
    std::error_code ec;
    const fs::path cache = fs::weakly_canonical(Application::temporaryCachePath(), ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Compared part by part after links and ".." are resolved, not as text. With the cache at
    // /a/cache, /a/cache/x.png uses up the cache's parts and has one left, so it is inside.
    // /a/cache2/x.png differs at the second name, /a/cache/../x.png becomes /a/x.png, and /a/cache
    // itself has nothing left over, so these three are outside.
    auto [c, p] = std::mismatch(cache.begin(), cache.end(), resolved.begin(), resolved.end());
    return c == cache.end() && p != resolved.end();
}

} // namespace

// ---- Modes -------------------------------------------------------------------------------------

void Systembtn::Start()
{
    // The flag is static, so without this it would keep the value that earlier content left.
    showGallery = false;
    ShowControls(false);
    Sc->SetValue(1);
}

void Systembtn::ShowControls(bool gallery)
{
    Can1->SetActive(!gallery);
    btnb->SetActive(gallery);
    btns->SetActive(gallery);
    btnd->SetActive(gallery);
}

void Systembtn::ShowGallery()
{
    showGallery = true;
    // Lowered so that a release in the gallery paints no dot; `BackPaint` raises it again.
    PaintGM::CheckPaint = false;
    Sc->SetValue(1);
    ShowControls(true);
}

// Closes the viewer first, which also lowers a show request still waiting, so no thumbnail answers
// it after the return to painting.
void Systembtn::BackPaint()
{
    Tkimg->Closeimg();
    showGallery = false;
    PaintGM::CheckPaint = true;
    Sc->SetValue(1);
    ShowControls(false);
}

void Systembtn::Describe(TypeBuilder<Systembtn>& t)
{
    t.Field(VANTREL_MEMBER(Systembtn, Can1))
        .Field(VANTREL_MEMBER(Systembtn, btnb))
        .Field(VANTREL_MEMBER(Systembtn, btns))
        .Field(VANTREL_MEMBER(Systembtn, btnd))
        .Field(VANTREL_MEMBER(Systembtn, Sc))
        .Field(VANTREL_MEMBER(Systembtn, Tkimg))
        .Op(VANTREL_MEMBER(Systembtn, ShowGallery))
        .Op(VANTREL_MEMBER(Systembtn, BackPaint));
}

VANTREL_CONTENT_COMPONENT(Systembtn)

void TranfromPanel::Start() { panel->alpha = 0; }

// Follows the mode flag every frame, so `Systembtn` needs no reference to the panel. Only the
// opacity changes; the object stays active.
void TranfromPanel::Update() { panel->alpha = Systembtn::showGallery ? 1.0f : 0.0f; }

void TranfromPanel::Describe(TypeBuilder<TranfromPanel>& t) { t.Field(VANTREL_MEMBER(TranfromPanel, panel)); }

VANTREL_CONTENT_COMPONENT(TranfromPanel)

// ---- Capture, viewer and delete ----------------------------------------------------------------------

void TakeScreenShot::Start()
{
    ShowImgSelect->SetEnabled(false);
    BtnShowImg->SetEnabled(false);
    BtnClearlock = activity::FindCanvasTop();
    BtnClearlock->SetActive(true);
}

// `Populate` must come first: it puts the new thumbnail's image into the slot that the next line
// hands to the coroutine. The count is raised at once, without waiting for the picture. At 32 the
// last slot is filled and the count becomes 33; from then on the call makes nothing and the clamp
// holds it at 33.
void TakeScreenShot::CaptureScreenShot()
{
    if (I < kMostPictures) {
        CrImg->Populate();
        StartCoroutine(Capturing(activity::Slot(image, static_cast<size_t>(CrImg->numberTocreate))));
    }
    I = std::min(I + 1, kMostPictures);
}

// Takes the thumbnail as an argument because the slot number may have moved on by the time the
// coroutine resumes.
Routine TakeScreenShot::Capturing(Ref<Image> thumbnail)
{
    // The screen is read once the frame is drawn; earlier it would be incomplete.
    co_await EndOfFrame{};
    std::shared_ptr<Texture2D> picture = ReadWholeScreen();
    auto written = WriteSharedPicture(*picture);
    // A failed write skips only the file path and the phone gallery. The preview and the thumbnail
    // still get the picture, since they use the texture in memory.
    if (written) {
        currentSnapFilePath = *written;
        capture->SaveImage(currentSnapFilePath);
    } else {
        // Saving now would copy an older capture, or none, in place of this one.
        Debug::LogError(written.error().message);
    }
    previewMenu->SetActive(true);
    texture = picture;
    screenshot = picture;
    // A sprite covering the whole texture is the texture itself in this engine.
    thumbnail->sprite = picture;
}

// Raises the request only; the picture arrives when a selected thumbnail sees `Show` and runs
// `Onshow`. With none selected the viewer opens without a new picture and the request stays up
// until `Closeimg` or a thumbnail lowers it.
void TakeScreenShot::SelectImg()
{
    BtnClearlock->SetActive(false);
    ShowImg();
    BtnArrayImg::Show = true;
}

void TakeScreenShot::ShowImg()
{
    ShowImgSelect->SetEnabled(true);
    BtnShowImg->SetEnabled(true);
}

void TakeScreenShot::Closeimg()
{
    BtnClearlock->SetActive(true);
    ShowImgSelect->sprite = Noimg;
    ShowImgSelect->SetEnabled(false);
    BtnShowImg->SetEnabled(false);
    BtnArrayImg::Show = false;
}

// Two separate removals: the flag asks the selected thumbnail to go, and the rest removes the last
// capture's file. The early returns end only the file part, as the flag is already up.
void TakeScreenShot::DeleteCurrentSnapShot()
{
    BtnArrayImg::checkDestory = true;
    // Takes the request back after a tenth of a second, so that with nothing selected it does not
    // linger and delete a thumbnail picked later.
    Invoke("ResetCheckDelete", 0.1f);
    if (currentSnapFilePath.empty())
        return;
    // NOTE: the path is a field that content data may set, so only a file of the temporary cache
    // folder (where the captures are written) is ever removed.
    if (!InTemporaryCache(currentSnapFilePath)) {
        Debug::LogWarning("Picture not deleted: '" + currentSnapFilePath + "' is not in the temporary cache folder");
        return;
    }
    std::error_code ec;
    // The error code is ignored: a file that is already gone or cannot be removed changes nothing
    // else here.
    fs::remove(currentSnapFilePath, ec);
}

void TakeScreenShot::ResetCheckDelete() { BtnArrayImg::checkDestory = false; }

void TakeScreenShot::Describe(TypeBuilder<TakeScreenShot>& t)
{
    t.Field(VANTREL_MEMBER(TakeScreenShot, capture))
        .Field(VANTREL_MEMBER(TakeScreenShot, previewMenu))
        .Field(VANTREL_MEMBER(TakeScreenShot, image))
        .Field(VANTREL_MEMBER(TakeScreenShot, CrImg))
        .Field(VANTREL_MEMBER(TakeScreenShot, ShowImgSelect))
        .Field(VANTREL_MEMBER(TakeScreenShot, BtnShowImg))
        .Field(VANTREL_MEMBER(TakeScreenShot, Noimg))
        .Field(VANTREL_MEMBER(TakeScreenShot, BtnClearlock))
        .Field(VANTREL_MEMBER(TakeScreenShot, texture))
        .Field(VANTREL_MEMBER(TakeScreenShot, screenshot))
        .Field(VANTREL_MEMBER(TakeScreenShot, currentSnapFilePath))
        .Op(VANTREL_MEMBER(TakeScreenShot, CaptureScreenShot))
        .Op(VANTREL_MEMBER(TakeScreenShot, SelectImg))
        .Op(VANTREL_MEMBER(TakeScreenShot, ShowImg))
        .Op(VANTREL_MEMBER(TakeScreenShot, Closeimg))
        .Op(VANTREL_MEMBER(TakeScreenShot, DeleteCurrentSnapShot))
        .Op(VANTREL_MEMBER(TakeScreenShot, ResetCheckDelete));
}

VANTREL_CONTENT_COMPONENT(TakeScreenShot)

// ---- Thumbnails --------------------------------------------------------------------------------

void CreatImg::Update() { numberTocreate = TakeScreenShot::I; }

void CreatImg::Populate()
{
    const auto slot = static_cast<size_t>(numberTocreate);
    // Checked before anything is made, so a short array leaves no thumbnail without a slot.
    activity::Slot(newObj, slot);
    activity::Slot(Tkimg->image, slot);
    GameObject* made = Engine::Current().Instantiate(*img, &transform(), false);
    newObj[slot] = made;
    // `CaptureScreenShot` reads this slot right after the call, so it must be filled before
    // returning.
    Tkimg->image[slot] = made->GetComponent<Image>();
}

void CreatImg::Describe(TypeBuilder<CreatImg>& t)
{
    t.Field(VANTREL_MEMBER(CreatImg, img))
        .Field(VANTREL_MEMBER(CreatImg, newObj))
        .Field(VANTREL_MEMBER(CreatImg, numberTocreate))
        .Field(VANTREL_MEMBER(CreatImg, Tkimg))
        .Op(VANTREL_MEMBER(CreatImg, Populate));
}

VANTREL_CONTENT_COMPONENT(CreatImg)

void BtnArrayImg::Awake()
{
    checkDestory = false;
    Show = false;
    checkselect = false;
}

void BtnArrayImg::Start() { BtnClickImg = GetComponent<Button>(); }

// Requests are answered only while this thumbnail is selected; the others leave after the viewer
// lookup.
void BtnArrayImg::Update()
{
    GameObject* viewer = GameObject::Find(kViewerName);
    ShowImgSelect = viewer ? viewer->GetComponent<Image>() : nullptr;
    if (!checkselect)
        return;
    // `checkDestory` can stay up for more than one frame before `DestroyImg` runs. `going_` makes
    // the count drop once per thumbnail: without it, one delete could take the count from 3 to 1.
    if (checkDestory && !going_) {
        going_ = true;
        Invoke("DestroyImg", 0);
        TakeScreenShot::I = std::max(TakeScreenShot::I - 1, 0);
    }
    if (checkselect && Show)
        Invoke("Onshow", 0);
    // Any new press empties the viewer and ends the selection half a second later. The delay
    // leaves time for a show or delete button hit by that same press to reach this thumbnail while
    // it is still selected.
    if (Input::anyKeyDown()) {
        ShowImgSelect->sprite = Noimg;
        Invoke("ReSelect", 0.5f);
    }
}

void BtnArrayImg::OnMouseDown() { checkselect = true; }

// Lowering both flags ends the request; otherwise the next `Update` would ask for the picture
// again.
void BtnArrayImg::Onshow()
{
    ShowImgSelect->sprite = image->sprite;
    checkselect = false;
    Show = false;
}

void BtnArrayImg::ReSelect() { checkselect = false; }

void BtnArrayImg::reImg() { ShowImgSelect->sprite = nullptr; }

void BtnArrayImg::DestroyImg()
{
    Engine::Current().Destroy(&gameObject());
    checkDestory = false;
}

// Also covers a thumbnail that goes without `DestroyImg`, so no delete request outlives it.
void BtnArrayImg::OnDestroy() { checkDestory = false; }

// The names given to `Invoke` as text, such as "Onshow" and "DestroyImg", are registered here as
// operations too; rename both together.
void BtnArrayImg::Describe(TypeBuilder<BtnArrayImg>& t)
{
    t.Field(VANTREL_MEMBER(BtnArrayImg, BtnClickImg))
        .Field(VANTREL_MEMBER(BtnArrayImg, checkselect))
        .Field(VANTREL_MEMBER(BtnArrayImg, image))
        .Field(VANTREL_MEMBER(BtnArrayImg, ShowImgSelect))
        .Field(VANTREL_MEMBER(BtnArrayImg, Noimg))
        .Op(VANTREL_MEMBER(BtnArrayImg, Onshow))
        .Op(VANTREL_MEMBER(BtnArrayImg, ReSelect))
        .Op(VANTREL_MEMBER(BtnArrayImg, reImg))
        .Op(VANTREL_MEMBER(BtnArrayImg, DestroyImg));
}

VANTREL_CONTENT_COMPONENT(BtnArrayImg)

} // namespace vantrel
