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

// The block's path is itself read below the enclosing block, so blocks nest.
void RunWithin(Session& session, const Arguments& args) { session.within.push_back(args[0]); }

void RunEnd(Session& session, const Arguments&)
{
    if (session.within.empty())
        Usage("end: no within block is open");
    session.within.pop_back();
}

} // namespace vantrel::runner
