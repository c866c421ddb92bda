#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::gradualMove(const Pose &, const std::function<void()> &) {}

void FrmProgram::GoToStartPose() {}

} // namespace pelmora
