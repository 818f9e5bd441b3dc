#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cs {

// The last seconds of a run, as the poses of the crates that moved: a ring
// of a fixed number of poses, allocated once, the oldest written over
// first. A crate that does not move adds nothing, so a settled tower of a
// thousand crates costs no more than the few crates on the move; when very
// many move at once (a tall tower coming down) the ring holds less time.
class PoseRing {
public:
    struct Pose {
        std::uint32_t frame = 0;
        std::uint32_t crate = 0;  // the recorder's number for the crate
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };

    // 64 Ki poses: five seconds at 60 frames of up to 218 crates moving in every frame.
    static constexpr std::size_t kCapacity = 1u << 16;
    static constexpr std::size_t kBytes = kCapacity * sizeof(Pose);  // 1.25 MiB

    explicit PoseRing(std::size_t capacity = kCapacity);

    void add(const Pose& pose);
    void clear();
    // The poses kept from `frame` on, oldest first.
    std::vector<Pose> since(std::uint32_t frame) const;
    // The oldest frame the ring holds whole (0 while empty).
    std::uint32_t oldestWholeFrame() const;
    std::size_t size() const { return count_; }
    // The memory the ring holds: the same from its making to its end.
    std::size_t bytes() const { return poses_.capacity() * sizeof(Pose); }

private:
    std::size_t capacity_;
    std::vector<Pose> poses_;  // grows to capacity_ over the first round
    std::size_t next_ = 0;     // where the next pose goes
    std::size_t count_ = 0;  // poses held
};

}  // namespace cs
