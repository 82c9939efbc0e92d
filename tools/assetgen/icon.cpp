// The desktop and window icon: a security robot facing the viewer, standing
// in a corner of the maze, on a dark tile with a steel rim. Written as a PNG
// for the desktop and as a BMP the game's window can load without a PNG
// reader (magenta, which no picture uses, marks the clear corners).
#include "art.h"

#include <png.h>

#include <cstdio>

namespace {

constexpr int IconSize = 96;
constexpr int Rim = 6;

// Outside the rounded tile: clear.
bool InsideTile(int x, int y) {
    const int radius = 14;
    int dx = 0, dy = 0;
    if (x < radius) dx = radius - x;
    if (x >= IconSize - radius) dx = x - (IconSize - radius - 1);
    if (y < radius) dy = radius - y;
    if (y >= IconSize - radius) dy = y - (IconSize - radius - 1);
    return dx * dx + dy * dy <= radius * radius;
}

Canvas DrawIcon() {
    Canvas icon;
    icon.name = "icon";
    icon.width = IconSize;
    icon.height = IconSize;
    icon.pixels.assign(IconSize * IconSize, 0);
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x) {
            if (!InsideTile(x, y)) continue;
            const bool rim = !InsideTile(x - Rim / 2, y) || !InsideTile(x + Rim / 2, y) ||
                             !InsideTile(x, y - Rim / 2) || !InsideTile(x, y + Rim / 2);
            Plot(icon, x, y, static_cast<uint8_t>(rim ? SteelBase + 9 - y / 16 : ColPanelDark));
        }
    // Two walls of the maze meeting behind the robot.
    FillBox(icon, 14, 18, 81, 23, static_cast<uint8_t>(SteelBase + 6));
    FillBox(icon, 14, 18, 19, 80, static_cast<uint8_t>(SteelBase + 6));
    FillBox(icon, 14, 18, 81, 19, static_cast<uint8_t>(SteelBase + 12));
    FillBox(icon, 14, 18, 15, 80, static_cast<uint8_t>(SteelBase + 12));
    // The robot's legs and turret, facing south, the way its pictures pair up.
    Canvas robot;
    robot.width = 96;
    robot.height = 70;
    robot.pixels.assign(96 * 70, 0);
    DrawRobot(robot, 48, 62, 0, 4, 1);
    DrawRobot(robot, 48, 62, 1, 4, 1);
    Blit(icon, robot, 2, 20);
    return icon;
}

uint8_t Component(uint8_t sixBits) { return static_cast<uint8_t>(sixBits * 255 / 63); }

bool WritePng(const Canvas& icon, const char* path) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(icon.width) * icon.height * 4);
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint8_t index = icon.pixels[i];
        for (int k = 0; k < 3; ++k) rgba[4 * i + k] = Component(ArtPalette[index][k]);
        rgba[4 * i + 3] = index == 0 ? 0 : 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(icon.width);
    image.height = static_cast<png_uint_32>(icon.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "droidmaze-assets: cannot write %s\n", path);
        return false;
    }
    return true;
}

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 24 bits, bottom-up rows padded to 4 bytes: the plainest BMP there is.
std::vector<uint8_t> EncodeBmp(const Canvas& icon) {
    const uint32_t rowBytes = (static_cast<uint32_t>(icon.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(icon.height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, 14 + 40 + pixelBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 14 + 40, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, static_cast<uint32_t>(icon.width), 4);
    PutLittle(out, static_cast<uint32_t>(icon.height), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4);
    PutLittle(out, pixelBytes, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    for (int y = icon.height - 1; y >= 0; --y) {
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t index = icon.pixels[static_cast<std::size_t>(y) * icon.width + x];
            if (index == 0) {
                out.insert(out.end(), {255, 0, 255});
            } else {
                out.push_back(Component(ArtPalette[index][2]));
                out.push_back(Component(ArtPalette[index][1]));
                out.push_back(Component(ArtPalette[index][0]));
            }
        }
        for (uint32_t pad = static_cast<uint32_t>(icon.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace

bool WriteIcons(const std::string& folder) {
    const Canvas icon = DrawIcon();
    if (!WritePng(icon, (folder + "/droidmaze.png").c_str())) return false;
    const std::vector<uint8_t> bmp = EncodeBmp(icon);
    const std::string path = folder + "/droidmaze.bmp";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool good = file != nullptr && std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
    if (file != nullptr) good = std::fclose(file) == 0 && good;
    if (!good) std::fprintf(stderr, "droidmaze-assets: cannot write %s\n", path.c_str());
    return good;
}
