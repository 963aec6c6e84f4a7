#include "platform/animation/players.hpp"

#include <algorithm>

namespace engine {

std::vector<AnimationPlayer*>& AnimationPlayers::All()
{
    static std::vector<AnimationPlayer*> players;
    return players;
}

AnimationPlayer::AnimationPlayer() { AnimationPlayers::All().push_back(this); }

AnimationPlayer::~AnimationPlayer()
{
    auto& players = AnimationPlayers::All();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void AnimationPlayers::Advance(double seconds)
{
    // Event receivers may make or destroy players: the pass runs those that existed at its start
    // and skips any that went during it.
    std::vector<Ref<AnimationPlayer>> pass;
    pass.reserve(All().size());
    for (AnimationPlayer* player : All())
        if (player->isActiveAndEnabled())
            pass.emplace_back(player);
    for (const auto& ref : pass)
        if (AnimationPlayer* player = ref.Get(); player && player->isActiveAndEnabled())
            player->AdvancePlayer(seconds);
}

} // namespace engine
