#pragma once
// The arithmetic of a synchronised gradual move: every channel covers its
// distance in equal increments over one common number of passes, and the
// channel with the largest distance moves exactly one unit per pass.
//
// Two drivers use it: the live move (which visits channels skipping linked
// partners, sets sliders and sends) and the smooth-movement writer (which
// visits every channel and writes program lines).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/channels.h"

namespace pelmora {

class MoveStepper {
public:
    struct Step {
        int whole;       // floor of the new position: the value to apply
        double position; // the running position after this pass
    };

    // start: the positions the channels start from (read from their labels);
    // target: whole numbers 0..255.
    MoveStepper(const std::array<double, ChannelCount> &start,
                const std::array<int, ChannelCount> &target);

    // N: the largest distance, the number of passes the move runs.
    std::int16_t passCount() const { return passes_; }
    std::int16_t distance(int channel) const { return distance_[channel]; }
    double position(int channel) const { return position_[channel]; }

    // Advances one channel by one pass. Returns the new whole value when the
    // channel moved and its whole value differs from the last one applied
    // (none applied counts as 0); nullopt otherwise.
    std::optional<Step> advance(int channel);

    // One pass over the channels in order. After each visited channel,
    // skipsNext(channel) says whether the following channel is skipped (a
    // linked partner, which follows its master). apply is called for every
    // step advance() returns, in channel order, before skipsNext is asked.
    void runPass(const std::function<bool(int)> &skipsNext,
                 const std::function<void(int, const Step &)> &apply);

private:
    std::array<double, ChannelCount> position_{};
    std::array<int, ChannelCount> target_{};
    std::array<std::int16_t, ChannelCount> distance_{};
    std::array<int, ChannelCount> last_{}; // 0 stands for "none applied yet"
    std::int16_t passes_ = 0;
};

} // namespace pelmora
