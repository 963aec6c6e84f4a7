// The hub of an AR scene: the on-screen controls (close, like, back, reset, the transport buttons,
// the adjust panel), the anchors between which marker content moves, the AR, lock and current
// cameras, the lock record and the present media manager. Closing locked content raises the
// activities' reset requests, each of which its activity registers in its own header.
//
// The lock record and the present manager are statics that outlive the scene. The handles among them
// are weak: they read none once their object is gone.
#pragma once

#include "ar/ObjectManagerVDO.hpp"
#include "media/MultimediaManager.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/media/audio.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <string>

namespace vantrel {

class SystemLock : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SystemLock>& t);

    inline static engine::Ref<SystemLock> systemLock;
    inline static bool isLock = false;
    inline static bool lockNow = false;
    inline static engine::Ref<engine::GameObject> tempLock;
    inline static engine::Ref<ObjectManagerVDO> objManager;
    inline static float tempAnimationsTime = 0;
    inline static engine::Ref<MultimediaManager> vdoManagerNow;
    inline static engine::Ref<engine::GameObject> content;

    engine::Ref<engine::GameObject> closebtn;
    engine::Ref<engine::GameObject> likeBtn;
    engine::Ref<engine::GameObject> backBtn;
    engine::Ref<engine::GameObject> resetCamera;
    engine::Ref<engine::GameObject> resetBtn;
    engine::Ref<engine::GameObject> canvasTop;
    engine::Ref<engine::Button> playBtn;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::Button> stopBtn;
    engine::Ref<engine::Button> reModelBtn;
    engine::Ref<engine::GameObject> panelAdjustModel;
    engine::Ref<engine::GameObject> imageTarget;
    engine::Ref<engine::Transform> onMarker;
    engine::Ref<engine::Transform> onLock;
    engine::Ref<engine::Canvas> canvasFull;
    bool isControlUI = false;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Camera> arCam;
    engine::Ref<engine::Camera> posCam;
    std::shared_ptr<engine::Asset> font;
    int fontSize = 25;
    float moveFactor = 1;
    float rotateFactor = 1;
    float scaleFactor = 1;

    void Awake() override;

    void ClearButton();
    void ClearLock();
    void ClearLockObject();
    void LockObjectNow();
    void ResetModel();
    void ResetModel2();
    void SetPresentVDO(MultimediaManager* vdo, bool isUI);
    void PlayButtonClicked();
    void PauseButtonClicked();
    void StopButtonClicked();
    void PlayFullscreen(std::string path, std::shared_ptr<engine::AudioClip> sound);
    void CloseFullscreen() {}
    void SetLock() {}

    void MoveUp();
    void MoveDown();
    void MoveRight();
    void MoveLeft();
    void RotateUp();
    void RotateDown();
    void RotateRight();
    void RotateLeft();
    void ScaleUp();
    void ScaleDown();

    // The content manager that close, lock and reset act on: while content is locked, the one that
    // locked it; otherwise the one of the marker shown last.
    ObjectManagerVDO* ActingManager() const;
    // The manager whose content is locked now, on either path; none while nothing is locked.
    inline static engine::Ref<ObjectManagerVDO> lockedBy;

private:
    // The transport buttons for playing media (pause shown) or stopped media (play shown).
    void ShowTransport(bool playing);
    void ResetCameraPivot(engine::Vec3 euler);
    // The adjust operations move only locked 3D content.
    engine::Transform* AdjustTarget() const;
};

VANTREL_STATIC(SystemLock, systemLock)
VANTREL_STATIC(SystemLock, isLock)
VANTREL_STATIC(SystemLock, lockNow)
VANTREL_STATIC(SystemLock, tempLock)
VANTREL_STATIC(SystemLock, objManager)
VANTREL_STATIC(SystemLock, tempAnimationsTime)
VANTREL_STATIC(SystemLock, vdoManagerNow)
VANTREL_STATIC(SystemLock, content)
VANTREL_STATIC(SystemLock, lockedBy)

} // namespace vantrel
