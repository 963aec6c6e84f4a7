// The controllers of the prism quiz and the statistics games, each set when its component is created.
#include "activities/lessons/Lesson2_2_BMI.hpp"
#include "activities/lessons/Lesson2_3_Dice.hpp"
#include "activities/lessons/Lesson2_4_Random.hpp"
#include "activities/lessons/Lesson4System.hpp"

#include "platform/core/statics.hpp"

namespace vantrel {

engine::Ref<Lesson4System> Lesson4System::instance;
engine::Ref<Lesson2_2_BMI> Lesson2_2_BMI::instance;
engine::Ref<Lesson2_3_Dice> Lesson2_3_Dice::instance;
engine::Ref<Lesson2_4_Random> Lesson2_4_Random::instance;

VANTREL_STATIC(Lesson4System, instance)
VANTREL_STATIC(Lesson2_2_BMI, instance)
VANTREL_STATIC(Lesson2_3_Dice, instance)
VANTREL_STATIC(Lesson2_4_Random, instance)

} // namespace vantrel
