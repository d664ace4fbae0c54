#pragma once
// Stand-in pictures made in code until the generated artwork arrives: the
// ten 16 x 16 box pictures, the board and preview backgrounds.
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"

namespace nuv {

// Fills list with ten box pictures; picture 0 is never drawn.
void MakeBoxPictures(TImageList* list);
// A dark background of width x height with a faint grid of 16-pixel cells.
void MakeBoardPicture(TPicture* picture, int width, int height);

}  // namespace nuv
