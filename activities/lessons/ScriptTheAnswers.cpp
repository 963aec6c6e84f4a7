// The activity has no behaviour of its own yet; its header registers its reset request, and this
// file puts that registration into the app.
#include "activities/lessons/ScriptTheAnswers.hpp"
