// The lesson activities' reset requests, raised together when the AR screen closes locked content.
#pragma once

#include "activities/clock/CircleSilde.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "activities/lessons/PaintGM.hpp"
#include "activities/lessons/ScriptSelectButton.hpp"
#include "activities/lessons/ScriptAnswerBtn.hpp"
#include "activities/lessons/ScriptSelectAnim.hpp"
#include "activities/lessons/ScriptTheAnswers.hpp"
#include "activities/calendar/ScriptYear63JtoMay.hpp"
#include "activities/lessons/ScriptCheckAnswe3D.hpp"
