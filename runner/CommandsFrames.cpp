// Frames and time: the script steps the app's frames itself; nothing runs between commands.
#include "runner/Commands.hpp"

#include <climits>
#include <cmath>

namespace vantrel::runner {

void RunFrames(Session& session, const Arguments& args) { session.Frames(args.Int(0)); }

void RunSeconds(Session& session, const Arguments& args)
{
    const double seconds = args.Number(0);
    const double frameTime = session.engine.frameTime();
    // The frame count must be a whole number a run can step: a NaN, an infinity or a span longer
    // than INT_MAX frames has no such count, and converting it would be undefined.
    const double frames = std::ceil(seconds / frameTime - 1e-9);
    if (!std::isfinite(seconds) || seconds < 0 || !(frames <= INT_MAX))
        Usage("seconds: expected seconds from 0 to " + std::to_string(static_cast<long long>(INT_MAX * frameTime)) +
              ", got '" + args[0] + "'");
    session.Frames(static_cast<int>(frames));
}

void RunQuit(Session& session, const Arguments&) { session.quitAsked = true; }

} // namespace vantrel::runner
