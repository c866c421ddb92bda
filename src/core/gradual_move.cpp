#include "core/gradual_move.h"

#include "core/rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pelmora {

namespace {

// The whole part as an int. A start read from a damaged caption can be huge;
// the value saturates instead of overflowing.
int wholePart(double position)
{
    const double below = std::floor(position);
    if (std::isnan(below))
        return 0;
    return static_cast<int>(std::clamp(below, double{INT_MIN}, double{INT_MAX}));
}

} // namespace

MoveStepper::MoveStepper(const std::array<double, ChannelCount> &start,
                         const std::array<int, ChannelCount> &target)
    : position_(start), target_(target)
{
    for (int i = 0; i < ChannelCount; ++i) {
        distance_[i] = toInt16Saturated(std::fabs(start[i] - target[i]));
        passes_ = std::max(passes_, distance_[i]);
    }
}

std::optional<MoveStepper::Step> MoveStepper::advance(int channel)
{
    double &position = position_[channel];
    const double target = target_[channel];
    // With no pass to run there is no increment either (it would be 0 / 0).
    if (passes_ == 0 || std::floor(position) == target)
        return std::nullopt;

    // One addition per pass, never snapped to the target: a rising channel
    // with a fractional increment can end one unit short, as it always has.
    const double increment = double(distance_[channel]) / double(passes_);
    if (position < target)
        position += increment;
    else
        position -= increment;

    const int whole = wholePart(position);
    if (whole == last_[channel])
        return std::nullopt;
    last_[channel] = whole;
    return Step{whole, position};
}

void MoveStepper::runPass(const std::function<bool(int)> &skipsNext,
                          const std::function<void(int, const Step &)> &apply)
{
    // The skip is asked only after the channel was applied: applying may hand
    // control to the user, who can switch a link in the meantime.
    for (int i = 0; i < ChannelCount; i += skipsNext(i) ? 2 : 1) {
        if (const auto step = advance(i))
            apply(i, *step);
    }
}

} // namespace pelmora
