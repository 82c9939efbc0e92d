// The window's icon file: the plainest BMP there is (24 bits, uncompressed),
// as the asset generator writes it, with magenta marking the clear pixels.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MaxIconSide = 256;

// Reads an icon BMP into argb (0xAARRGGBB, rows top to bottom, room for
// MaxIconSide x MaxIconSide). False, with argb untouched past what it read,
// for anything but a whole 24-bit uncompressed picture of 1..MaxIconSide
// pixels a side.
bool ReadIconBmp(const uint8_t* bytes, std::size_t size, uint32_t* argb, int* width, int* height);
