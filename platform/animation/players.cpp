#include "platform/animation/players.hpp"

#include "platform/engine/engine.hpp"

#include <algorithm>

namespace engine {

AnimationPlayer::AnimationPlayer()
{
    if (Engine* engine = Engine::CurrentOrNull()) {
        players_ = &engine->animation();
        players_->players_.push_back(this);
    }
}

AnimationPlayer::~AnimationPlayer()
{
    if (players_)
        std::erase(players_->players_, this);
}

// A player that outlives its engine (a tree held outside the scene) is no longer advanced.
AnimationPlayers::~AnimationPlayers()
{
    for (AnimationPlayer* player : players_)
        player->players_ = nullptr;
}

void AnimationPlayers::Step(double seconds)
{
    // Event receivers may make or destroy players: the pass runs those that existed at its start
    // and skips any that went during it.
    std::vector<Ref<AnimationPlayer>> pass;
    pass.reserve(players_.size());
    for (AnimationPlayer* player : players_)
        if (player->isActiveAndEnabled())
            pass.emplace_back(player);
    for (const auto& ref : pass)
        if (AnimationPlayer* player = ref.Get(); player && player->isActiveAndEnabled())
            player->AdvancePlayer(seconds);
}

} // namespace engine
