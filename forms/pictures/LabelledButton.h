#pragma once
// A push button of the house style made from a word and, if wanted, a symbol: the symbol
// centred in the upper part of the face and the word centred below it, in the places the
// delivered buttons give their drawing and word; without a symbol the word stands in the
// middle of the face.

#include <memory>
#include <string>

#include "forms/pictures/ItemLooks.h"

namespace pictures {

struct LabelledButton {
    std::string label;
    std::shared_ptr<Canvas> symbol;  // none: the word alone
};

// Why the word and symbol do not fit a face of that size; empty when they do.
std::string whyItDoesNotFit(const LabelledButton& button, int width, int height);

// Drawn on a canvas of a size they fit.
ButtonContent labelledContent(LabelledButton button);

}  // namespace pictures
