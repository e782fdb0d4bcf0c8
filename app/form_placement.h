#pragma once
// Where the window goes on a screen: its stored outer rectangle where that
// fits the screen's available area; along an axis where it does not, as
// much of the stored size as fits, moved just far enough to lie inside.
//   stored 63,158 941x516 on 0,0 1280x800  -> unchanged
//   stored 63,158 941x516 on 0,0 640x400   -> 0,0 640x400
//   stored 63,158 941x516 on 0,0 960x600   -> 19,84 941x516

#include <QRect>

QRect FitIntoArea(const QRect& stored, const QRect& available);
