/*
 * Holds the single definition of six components' reset request flags, which start lowered, and
 * registers them as statics. Where a component polls its flag, as `ScriptAnswerBtn` and
 * `ScriptCheckAnswe3D` do, a raised flag leads to its reset, which lowers it again.
 */
#include "activities/lessons/PaintGM.hpp"
#include "activities/lessons/ScriptSelectButton.hpp"
#include "activities/lessons/ScriptAnswerBtn.hpp"
#include "activities/lessons/ScriptSelectAnim.hpp"
#include "activities/lessons/ScriptTheAnswers.hpp"
#include "activities/lessons/ScriptCheckAnswe3D.hpp"

#include "platform/core/statics.hpp"

namespace vantrel {

bool PaintGM::CheckReset_2 = false;
bool ScriptSelectButton::CheckResetM1_3 = false;
bool ScriptAnswerBtn::resetAnswer_4 = false;
bool ScriptSelectAnim::ResetAnmin_5 = false;
bool ScriptTheAnswers::ResetM126 = false;
bool ScriptCheckAnswe3D::ResetM128 = false;

// A flag needs both its definition above and its entry here, so add or remove the two together.
VANTREL_STATIC(PaintGM, CheckReset_2)
VANTREL_STATIC(ScriptSelectButton, CheckResetM1_3)
VANTREL_STATIC(ScriptAnswerBtn, resetAnswer_4)
VANTREL_STATIC(ScriptSelectAnim, ResetAnmin_5)
VANTREL_STATIC(ScriptTheAnswers, ResetM126)
VANTREL_STATIC(ScriptCheckAnswe3D, ResetM128)

} // namespace vantrel
