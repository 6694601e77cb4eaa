#pragma once
// The five looks of an item and the pictures of the tabs and push buttons in each look.
//
// The looks must be told apart at a glance:
//   off         a tab standing back from its page; a plain raised push button
//   on          a tab joined to its page: brighter, larger, no border toward the page;
//               a push button with the heavy dark border of the default button
//   with focus  off or on with a dotted rectangle round the label
//   pressed     sunken: the bevel inverted and the content moved one pixel down and right

#include <array>
#include <functional>

#include "forms/pictures/Canvas.h"

namespace pictures {

enum class Look { off, on, offWithFocus, onWithFocus, pressed };

// The look of each image offset: image code = item code + offset.
struct LookOffset {
    Look look;
    int offset;
};
inline constexpr std::array<LookOffset, 5> lookOffsets{{
    {Look::off, 1000},
    {Look::on, 7000},
    {Look::offWithFocus, 5000},
    {Look::onWithFocus, 9000},
    {Look::pressed, 3000},
}};

bool isOn(Look look);
bool hasFocus(Look look);

// The sizes of the delivered forms' items; each drawing fills the canvas it is given.
inline constexpr int sideTabWidth = 83, sideTabHeight = 16;
inline constexpr int topTabWidth = 70, topTabHeight = 20;
inline constexpr int pushButtonWidth = 63, pushButtonHeight = 39;

// A side tab, joined to the page on its left.
void drawSideTab(Canvas& canvas, Look look);
// A top tab, joined to the page below it.
void drawTopTab(Canvas& canvas, Look look);

// What a push button shows on its face, drawn with its top left corner moved by dx, dy.
using ButtonContent = std::function<void(Canvas& canvas, int dx, int dy)>;
void drawPushButton(Canvas& canvas, Look look, const ButtonContent& content);

}  // namespace pictures
