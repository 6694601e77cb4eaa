#pragma once
// The drawings and words on the faces of the push buttons: Ok (green tick, Enter arrow),
// Cancel (red cross, Esc), Open (opening folder with an arrow) and Help (question mark, F1).

#include "forms/pictures/ItemLooks.h"

namespace pictures {

ButtonContent okContent(bool withEnterArrow);
ButtonContent cancelContent();
ButtonContent openContent();
ButtonContent helpContent();

}  // namespace pictures
