// One reset of every public static of the app's classes, for the fixtures of app tests.
//
// The app keeps state in statics that outlive scenes (the scene to open next, the lock record, the
// like service, the grades' save and load requests...). A process starts with them at these values;
// tests share one process, so every fixture calls `ResetAppStatics()` in its set-up. A static added
// to the app is reset here too (tests/app/AppStaticsTest.cpp fails until it is).
#pragma once

#include "app/SceneManager.hpp"
#include "app/SystemLanguage.hpp"
#include "app/dev/TestJson.hpp"
#include "activities/ResetRequests.hpp"
#include "activities/lessons/Lesson2_2_BMI.hpp"
#include "activities/lessons/Lesson2_3_Dice.hpp"
#include "activities/lessons/Lesson2_4_Random.hpp"
#include "activities/lessons/Lesson4System.hpp"
#include "ar/CaptureShared.hpp"
#include "ar/RotateModelAndroid.hpp"
#include "ar/SystemLock.hpp"
#include "content/GradeVersion.hpp"
#include "content/JsonVersionApp.hpp"
#include "media/Drawing.hpp"
#include "services/LikeSystem.hpp"
#include "services/PollSystem.hpp"

namespace testing_support {

template <int G>
void ResetGradeStatics()
{
    vantrel::GradeKeeper<G>::checkSave = false;
    vantrel::GradeKeeper<G>::checkLoad = false;
}

inline void ResetAppStatics()
{
    vantrel::SceneManager::instance = nullptr;
    vantrel::SceneManager::sceneName.reset();
    vantrel::SceneManager::AR_LocalPath.reset();
    vantrel::SystemLanguage::language = vantrel::Language::English;
    vantrel::SystemModel::modelID = 0;
    vantrel::TestJson::CheckURL = false;
    vantrel::SystemLock::systemLock = nullptr;
    vantrel::SystemLock::isLock = false;
    vantrel::SystemLock::tempLock = nullptr;
    vantrel::SystemLock::lockNow = false;
    vantrel::SystemLock::objManager = nullptr;
    vantrel::SystemLock::tempAnimationsTime = 0;
    vantrel::SystemLock::vdoManagerNow = nullptr;
    vantrel::SystemLock::content = nullptr;
    vantrel::SystemLock::lockedBy = nullptr;
    vantrel::RotateModelAndroid::Drag = false;
    vantrel::CaptureShared::editTexture = nullptr;
    vantrel::CaptureShared::editSprite = nullptr;
    // The line textures are remade at their next use.
    vantrel::Drawing::lineTex = nullptr;
    vantrel::Drawing::aaLineTex = nullptr;
    vantrel::Drawing::lineRect = {0, 0, 1, 1};
    vantrel::CircleSilde::CheckCircleRotate_1 = false;
    vantrel::ScriptRotateneedleShort::CheckNeedleShot_1 = false;
    vantrel::RotateFollow::ResetNeedleLong = false;
    vantrel::PaintGM::CheckReset_2 = false;
    vantrel::ScriptSelectButton::CheckResetM1_3 = false;
    vantrel::ScriptAnswerBtn::resetAnswer_4 = false;
    vantrel::ScriptSelectAnim::ResetAnmin_5 = false;
    vantrel::ScriptTheAnswers::ResetM126 = false;
    vantrel::ScriptYear63JtoMay::Recalendar7 = false;
    vantrel::ScriptCheckAnswe3D::ResetM128 = false;
    vantrel::Lesson4System::instance = nullptr;
    vantrel::Lesson2_2_BMI::instance = nullptr;
    vantrel::Lesson2_3_Dice::instance = nullptr;
    vantrel::Lesson2_4_Random::instance = nullptr;
    ResetGradeStatics<1>();
    ResetGradeStatics<2>();
    ResetGradeStatics<3>();
    vantrel::JsonVersionApp::ConvertVersion = 0;
    vantrel::PollSystem::ar_applicationname.clear();
    vantrel::LikeSystem::instance = nullptr;
    vantrel::LikeSystem::ar_id = 0;
}

} // namespace testing_support
