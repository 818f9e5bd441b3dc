#include "progress/PoseRing.h"

#include <cassert>

namespace cs {

PoseRing::PoseRing(std::size_t capacity) : poses_(capacity) { assert(capacity > 0 && "a ring holds at least one pose"); }

void PoseRing::add(const Pose& pose)
{
    poses_[next_] = pose;
    next_ = (next_ + 1) % poses_.size();
    if (count_ < poses_.size())
        ++count_;
}

void PoseRing::clear()
{
    next_ = 0;
    count_ = 0;
}

std::vector<PoseRing::Pose> PoseRing::since(std::uint32_t frame) const
{
    std::vector<Pose> out;
    const std::size_t first = (next_ + poses_.size() - count_) % poses_.size();
    for (std::size_t i = 0; i < count_; ++i) {
        const Pose& p = poses_[(first + i) % poses_.size()];
        if (p.frame >= frame)
            out.push_back(p);
    }
    return out;
}

std::uint32_t PoseRing::oldestWholeFrame() const
{
    if (count_ == 0)
        return 0;
    const std::size_t first = (next_ + poses_.size() - count_) % poses_.size();
    const std::uint32_t oldest = poses_[first].frame;
    // A full ring may have lost the start of its oldest frame.
    return count_ == poses_.size() ? oldest + 1 : oldest;
}

}  // namespace cs
