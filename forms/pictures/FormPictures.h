#pragma once
// The pictures of the utility forms' bitmaps: the month buttons, the clock dial, the page
// corners and the camera strip.

#include "forms/pictures/Canvas.h"

namespace pictures {

inline constexpr int monthButtonWidth = 16, monthButtonHeight = 13;
inline constexpr int clockDialSize = 32;
inline constexpr int pageCornerSize = 18;
inline constexpr int cameraFrameSize = 32, cameraFrames = 4;

// A grey button face with a dark blue triangle pointing left or right.
void drawMonthButton(Canvas& canvas, bool pointsRight);
// A white dial with twelve hour marks; the hands are line objects on top of it.
void drawClockDial(Canvas& canvas);
// A page corner turned up, at the bottom right of the page or (mirrored) the bottom left.
void drawPageCorner(Canvas& canvas, bool onTheRight);
// Four frames side by side: the flash cube unlit, lighting, fully lit and spent.
void drawCameraStrip(Canvas& canvas);

}  // namespace pictures
