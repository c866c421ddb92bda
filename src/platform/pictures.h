#pragma once
// The program's pictures, drawn in code so that they scale and need no files.
#include <QIcon>
#include <QPixmap>

namespace pelmora::pictures {

QIcon play();
QIcon stop();
QIcon pause();
QIcon newProgram();
QIcon openProgram();
QIcon saveProgram();
QIcon insertValues();
QIcon smoothMovement();
QIcon insertPause();
// The memory recall toggle: a black triangle on white, a green one on black.
QIcon memoryRecallOff();
QIcon memoryRecallOn();
QIcon question();
QIcon programIcon();
QPixmap logo(); // 431 x 62

} // namespace pelmora::pictures
