#include "progress/FallCause.h"

#include <cmath>
#include <map>

namespace cs {

namespace {

using Track = std::vector<PoseRing::Pose>;

// A crate's pose at a frame: its last one up to then, or before its first
// (it had not moved yet) that first one, or where it is now.
PoseRing::Pose poseAt(const Track* track, const FallCause::Still& now, std::uint32_t frame)
{
    if (track == nullptr || track->empty())
        return {frame, now.crate, now.x, now.y, now.angle};
    PoseRing::Pose out = track->front();
    for (const PoseRing::Pose& p : *track) {
        if (p.frame > frame)
            break;
        out = p;
    }
    return out;
}

}  // namespace

FallCause FallCause::find(const std::vector<PoseRing::Pose>& history, const std::vector<Still>& now, Ground ground)
{
    std::map<std::uint32_t, Track> tracks;
    for (const PoseRing::Pose& p : history)
        tracks[p.crate].push_back(p);
    std::map<std::uint32_t, Still> end;
    for (const Still& s : now)
        end[s.crate] = s;

    FallCause cause;
    PoseRing::Pose before;  // the tipping crate just before it turned
    float turn = 0.0f;
    for (const auto& [crate, track] : tracks) {
        const PoseRing::Pose& first = track.front();
        for (std::size_t i = 1; i < track.size(); ++i) {
            const float turned = track[i].angle - first.angle;
            if (std::fabs(turned) < kTipAngle)
                continue;
            // Only a crate that then came down started the fall.
            const auto e = end.find(crate);
            const float lastY = e != end.end() ? e->second.y : track.back().y;
            if (lastY > track[i - 1].y - 1.5f * kHalf)
                break;
            const bool earlier = !cause.found || track[i].frame < cause.frame ||
                                 (track[i].frame == cause.frame && track[i - 1].y < before.y);
            if (earlier) {
                cause.found = true;
                cause.crate = crate;
                cause.frame = track[i].frame;
                before = track[i - 1];
                turn = turned;
            }
            break;
        }
    }
    if (!cause.found)
        return cause;

    // The crate under it as it began to turn: the highest one within a
    // crate's width across and about a crate below.
    const bool leansLeft = turn > 0.0f;  // turning anticlockwise, it goes over its left corner
    bool onCrate = false;
    PoseRing::Pose under;
    auto consider = [&](std::uint32_t crate, const Track* track, const Still& still) {
        if (crate == cause.crate)
            return;
        const PoseRing::Pose p = poseAt(track, still, cause.frame - 1);
        const float below = before.y - p.y;
        if (std::fabs(p.x - before.x) < 2 * kHalf && below > kHalf && below < 3 * kHalf && (!onCrate || p.y > under.y)) {
            onCrate = true;
            under = p;
        }
    };
    for (const auto& [crate, still] : end) {
        const auto t = tracks.find(crate);
        consider(crate, t != tracks.end() ? &t->second : nullptr, still);
    }
    for (const auto& [crate, track] : tracks)
        if (end.find(crate) == end.end())
            consider(crate, &track, Still{crate, track.back().x, track.back().y, track.back().angle});
    cause.overGround = !onCrate;
    if (onCrate) {
        cause.contactX = leansLeft ? std::fmax(before.x, under.x) - kHalf : std::fmin(before.x, under.x) + kHalf;
        cause.contactY = under.y + kHalf;
    } else {
        // Over the ground's end, or over its own corner where the ground goes on.
        cause.contactX = leansLeft ? std::fmax(before.x - kHalf, ground.left) : std::fmin(before.x + kHalf, ground.right);
        cause.contactY = ground.top;
    }
    return cause;
}

}  // namespace cs
