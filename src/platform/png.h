// The page as a PNG picture: 640 x 480, 8 bits per component, RGB. The
// --screenshot option and the F12 key both write through here, so the two
// give the same bytes for the same page.
#pragma once
#include <cstdint>
#include <cstdio>

// Writes a 640 x 480 RGB565 page into file, which the caller opened for
// writing and closes afterwards. False when libpng reports a failure; the
// file's contents are then unusable.
bool WritePagePngTo(std::FILE* file, const uint16_t* pixels);
