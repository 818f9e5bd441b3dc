#include "progress/PoseRing.h"

#include <cassert>

namespace cs {

PoseRing::PoseRing(std::size_t capacity) : capacity_(capacity)
{
    assert(capacity > 0 && "a ring holds at least one pose");
    // Held whole from the start, but not written until used: filling 1.25 MiB
    // with empty poses cost every level load milliseconds.
    poses_.reserve(capacity);
}

void PoseRing::add(const Pose& pose)
{
    if (next_ == poses_.size())
        poses_.push_back(pose);  // the first round
    else
        poses_[next_] = pose;
    next_ = (next_ + 1) % capacity_;
    if (count_ < capacity_)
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
    const std::size_t first = (next_ + capacity_ - count_) % capacity_;
    for (std::size_t i = 0; i < count_; ++i) {
        const Pose& p = poses_[(first + i) % capacity_];
        if (p.frame >= frame)
            out.push_back(p);
    }
    return out;
}

std::uint32_t PoseRing::oldestWholeFrame() const
{
    if (count_ == 0)
        return 0;
    const std::size_t first = (next_ + capacity_ - count_) % capacity_;
    const std::uint32_t oldest = poses_[first].frame;
    // A full ring may have lost the start of its oldest frame.
    return count_ == capacity_ ? oldest + 1 : oldest;
}

}  // namespace cs
