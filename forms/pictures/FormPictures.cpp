/*
 * Paints each picture from fixed pixel coordinates, with later shapes laid over earlier ones, so
 * the order of the calls decides what stays visible. Coordinates ending in .5 put one-pixel
 * outlines on pixel centres. The functions share no state, and the camera strip repeats one
 * helper, moved right by a frame's width each time.
 */
#include "forms/pictures/FormPictures.h"

#include <cmath>

namespace pictures {

void drawMonthButton(Canvas& canvas, bool pointsRight) {
    const int right = monthButtonWidth - 1, bottom = monthButtonHeight - 1;
    canvas.fill(0, 0, monthButtonWidth, monthButtonHeight, silver);
    // On the 16 by 13 face, white covers row 0 and column 0, gray row 11 and column 14, and black
    // row 12 and column 15. Black comes last and owns the corners it shares.
    canvas.horizontal(0, right - 1, 0, white);
    canvas.vertical(0, 0, bottom - 1, white);
    canvas.horizontal(1, right - 1, bottom - 1, gray);
    canvas.vertical(right - 1, 1, bottom - 1, gray);
    canvas.horizontal(0, right, bottom, black);
    canvas.vertical(right, 0, bottom, black);
    if (pointsRight)
        canvas.polygon({{6.5, 2.5}, {10.5, 6.5}, {6.5, 10.5}}, navy, navy);
    else
        canvas.polygon({{9.5, 2.5}, {5.5, 6.5}, {9.5, 10.5}}, navy, navy);
}

void drawClockDial(Canvas& canvas) {
    const PointF centre{clockDialSize / 2.0, clockDialSize / 2.0};
    // Nothing is filled first, so the canvas's background shows outside the circle.
    canvas.disc(centre, 14.5, white, black);
    for (int hour = 0; hour < 12; ++hour) {
        // Angle 0 points right and y grows downward, so the marks run clockwise from three
        // o'clock. Step 2 is 60 degrees and lands on pixel 22, 26.
        const double angle = hour * M_PI / 6;
        const int x = static_cast<int>(std::floor(centre.x + 12 * std::cos(angle)));
        const int y = static_cast<int>(std::floor(centre.y + 12 * std::sin(angle)));
        // The quarter hours stand out as larger marks.
        if (hour % 3 == 0)
            canvas.fill(x - 1, y - 1, 2, 2, black);
        else
            canvas.point(x, y, black);
    }
}

void drawPageCorner(Canvas& canvas, bool onTheRight) {
    const int last = pageCornerSize - 1, fold = 5;
    canvas.fill(0, 0, pageCornerSize, pageCornerSize, white);
    // The page's edges up to the fold; beyond the fold line the corner is gone, dark; the
    // flap lies turned up over the page.
    canvas.vertical(last, 0, fold - 1, black);
    canvas.horizontal(0, fold - 1, last, black);
    // Step 0 darkens the single pixel 17, 5 and step 12 the thirteen pixels from 5 to 17 in row
    // 17. The flap keeps the white of the first fill.
    for (int step = 0; step <= last - fold; ++step) {
        const int x = last - step, y = fold + step;
        canvas.fill(x, y, pageCornerSize - x, 1, black);
    }
    canvas.horizontal(fold, last - 1, fold, black);
    canvas.vertical(fold, fold, last - 1, black);
    // The mirror turns the whole canvas, so the canvas must be exactly pageCornerSize wide for the
    // corner to stay in place.
    if (!onTheRight) canvas.mirror();
}

namespace {

// The order matters: the values index the colour tables in drawCamera.
enum class Flash { unlit, lighting, lit, spent };

void drawCamera(Canvas& canvas, int left, Flash flash) {
    // The body with its lens and viewfinder.
    canvas.fill(left + 3, 12, 26, 16, black);
    canvas.fill(left + 4, 13, 24, 14, gray);
    canvas.fill(left + 22, 14, 4, 3, black);
    canvas.disc({left + 15.5, 20.5}, 5, black, black);
    canvas.disc({left + 15.5, 20.5}, 3, teal, black);
    canvas.point(left + 14, 19, white);
    // The flash cube on top.
    const Color faces[] = {white, yellow, white, gray};
    const Color edges[] = {gray, olive, yellow, black};
    const int stage = static_cast<int>(flash);
    // The face is one pixel smaller on each side, which leaves this colour as a border. For
    // lighting, index 1, that is olive round yellow.
    canvas.fill(left + 11, 2, 10, 9, edges[stage]);
    canvas.fill(left + 12, 3, 8, 7, faces[stage]);
    // The foot overlaps the cube's last row and reaches down to the body, which starts at row 12.
    canvas.fill(left + 13, 10, 6, 2, black);
    if (flash == Flash::lighting) canvas.fill(left + 15, 5, 2, 3, white);
    if (flash == Flash::lit) {
        canvas.stroke({{left + 9.5, 1.5}, {left + 6.5, 0.5}}, 1, yellow);
        canvas.stroke({{left + 9.5, 6.5}, {left + 4.5, 6.5}}, 1, yellow);
        canvas.stroke({{left + 22.5, 1.5}, {left + 25.5, 0.5}}, 1, yellow);
        canvas.stroke({{left + 22.5, 6.5}, {left + 27.5, 6.5}}, 1, yellow);
    }
    if (flash == Flash::spent) canvas.fill(left + 14, 5, 4, 3, maroon);
}

}  // namespace

void drawCameraStrip(Canvas& canvas) {
    canvas.fill(0, 0, cameraFrameSize * cameraFrames, cameraFrameSize, silver);
    // One entry is needed for each of the cameraFrames; frame 2 starts at x 64.
    const Flash stages[] = {Flash::unlit, Flash::lighting, Flash::lit, Flash::spent};
    for (int frame = 0; frame < cameraFrames; ++frame) drawCamera(canvas, frame * cameraFrameSize, stages[frame]);
}

}  // namespace pictures
