// The player and the security robots: small 3D models of shaded capsules,
// turned to each of the eight facings, projected at the game's slant and
// painted back to front. Also their walk cycles, the firing look, the
// destruction sequences and the beam's impact blasts.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float Pi = 3.14159265f;
// Depth is seen at a slant: a pixel southwards moves this much down the screen.
constexpr float Slant = 0.6f;

// outline, dark, middle, light
struct Ramp {
    uint8_t outline, dark, mid, light;
};
constexpr Ramp SuitRamp = {ColOutline, 106, 104, 101};
constexpr Ramp DarkRamp = {ColOutline, 56, 58, 60};
constexpr Ramp LimbRamp = {ColOutline, 58, 106, 104};
constexpr Ramp HelmetRamp = {ColOutline, 7, 8, ColHighlight};
constexpr Ramp GunRamp = {ColOutline, 111, 110, 106};
constexpr Ramp VisorRamp = {ColOutline, 60, 58, 42};
constexpr Ramp RobotRamp = {ColOutline, 180, 178, 176};
constexpr Ramp RobotDarkRamp = {ColOutline, 182, 181, 179};
constexpr Ramp RobotLegRamp = {ColOutline, 182, 4, 179};
constexpr Ramp RobotGunRamp = {ColOutline, 181, 180, 179};
// The robots' warm accent: an amber eye and beacon that read against the
// cold floor and the players' cyan visor.
constexpr Ramp WarmEyeRamp = {ColOutline, FireBase + 5, FireBase + 9, FireBase + 13};

// A segment with a radius in the figure's own frame: f forward, s to the
// figure's right, z up; pixels of the screen.
struct Capsule {
    float f1, s1, z1, f2, s2, z2, radius;
    Ramp ramp;
};

struct Model {
    Capsule parts[40];
    int count = 0;
    void Add(float f1, float s1, float z1, float f2, float s2, float z2, float radius, Ramp ramp) {
        if (count < 40) parts[count++] = {f1, s1, z1, f2, s2, z2, radius, ramp};
    }
};

// Facing octant 0 is north (up the screen), counting counter-clockwise.
float OctantAngle(int octant) { return (270.0f - 45.0f * static_cast<float>(octant)) * Pi / 180.0f; }

struct Projected {
    float x1, y1, x2, y2, radius, depth;
    Ramp ramp;
};

void PaintCapsule(Canvas& c, const Projected& p, int layer) {
    float dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    int steps = static_cast<int>(std::sqrt(dx * dx + dy * dy)) + 1;
    float r = p.radius;
    for (int i = 0; i <= steps; i++) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float x = p.x1 + dx * t, y = p.y1 + dy * t;
        switch (layer) {
            case 0:
                Disc(c, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(r + 1.0f),
                     p.ramp.outline);
                break;
            case 1:
                Disc(c, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(r),
                     p.ramp.dark);
                break;
            case 2:
                if (r >= 2.0f)
                    Disc(c, static_cast<int>(std::lround(x - r * 0.25f)), static_cast<int>(std::lround(y - r * 0.25f)),
                         static_cast<int>(r * 0.7f), p.ramp.mid);
                break;
            case 3:
                if (r >= 3.0f)
                    Disc(c, static_cast<int>(std::lround(x - r * 0.4f)), static_cast<int>(std::lround(y - r * 0.4f)),
                         static_cast<int>(r * 0.3f), p.ramp.light);
                break;
        }
    }
}

// Turns the model to the facing, projects it onto the canvas with the
// actor's centre (on the ground) at (ox, oy) and paints it back to front.
void RenderModel(Canvas& c, const Model& m, float ox, float oy, int octant) {
    float a = OctantAngle(octant);
    float fx = std::cos(a), fy = std::sin(a);
    float rx = -fy, ry = fx;
    Projected p[40];
    for (int i = 0; i < m.count; i++) {
        const Capsule& k = m.parts[i];
        float wx1 = k.f1 * fx + k.s1 * rx, wy1 = k.f1 * fy + k.s1 * ry;
        float wx2 = k.f2 * fx + k.s2 * rx, wy2 = k.f2 * fy + k.s2 * ry;
        p[i].x1 = ox + wx1;
        p[i].y1 = oy + wy1 * Slant - k.z1;
        p[i].x2 = ox + wx2;
        p[i].y2 = oy + wy2 * Slant - k.z2;
        p[i].radius = k.radius;
        p[i].depth = (wy1 + wy2) * 0.5f + (k.z1 + k.z2) * 0.35f;
        p[i].ramp = k.ramp;
    }
    int order[40];
    for (int i = 0; i < m.count; i++) order[i] = i;
    std::stable_sort(order, order + m.count, [&](int l, int r) { return p[l].depth < p[r].depth; });
    for (int i = 0; i < m.count; i++)
        for (int layer = 0; layer < 4; layer++) PaintCapsule(c, p[order[i]], layer);
}

// Walk cycle: column 1 is the standing pose, the other columns swing the legs.
float WalkPhase(int column) { return 2.0f * Pi * static_cast<float>(column - 1) / 12.0f; }

// How far the hips sink at a phase of the walk: lowest with the legs spread,
// highest as they pass each other.
float WalkDip(int column) {
    if (column == 1) return 0.0f;
    return 2.5f * std::fabs(std::sin(WalkPhase(column)));
}

void AddLeg(Model& m, float side, float phase, bool standing, float hipZ, float length, float radius, Ramp leg,
            Ramp boot, float bootLength) {
    float swing = standing ? 0.0f : 10.0f * std::sin(phase);
    float lift = standing ? 0.0f : 6.0f * std::max(0.0f, std::cos(phase));
    float footF = swing, footZ = 3.0f + lift;
    float kneeF = swing * 0.5f + 2.5f + lift * 0.5f;
    float kneeZ = hipZ - length * 0.5f + lift * 0.5f;
    m.Add(0.0f, side, hipZ, kneeF, side, kneeZ, radius, leg);
    m.Add(kneeF, side, kneeZ, footF, side, footZ + 1.0f, radius * 0.9f, leg);
    m.Add(footF - 2.0f, side, footZ, footF + bootLength, side, footZ, radius, boot);
}

// Where the beam leaves the rifle: a small hot flare at the muzzle, not a
// flash, since the firing images stay up for as long as the gun recharges.
void MuzzleFlare(Canvas& c, int x, int y) {
    Plot(c, x - 2, y, FireBase + 11);
    Plot(c, x + 2, y, FireBase + 11);
    Plot(c, x, y - 2, FireBase + 11);
    Plot(c, x, y + 2, FireBase + 11);
    Disc(c, x, y, 1, FireBase + 14);
    Plot(c, x, y, ColWhite);
}

}  // namespace

// The player: a suited figure with a helmet, holding a rifle at the
// centre line at 40 pixels above the ground (the beam starts there).
void DrawPlayer(Canvas& c, int originX, int originY, int part, int octant, int phase, bool firing) {
    Model m;
    bool standing = phase == 1;
    float p = WalkPhase(phase);
    float ox = static_cast<float>(originX), oy = static_cast<float>(originY);
    if (part == 0) {
        float hip = 29.0f - WalkDip(phase);
        m.Add(0.0f, -5.0f, hip, 0.0f, 5.0f, hip, 5.0f, SuitRamp);  // hips
        AddLeg(m, -4.5f, p, standing, hip - 1.0f, 25.0f, 3.8f, LimbRamp, DarkRamp, 6.0f);
        AddLeg(m, 4.5f, p + Pi, standing, hip - 1.0f, 25.0f, 3.8f, LimbRamp, DarkRamp, 6.0f);
        RenderModel(c, m, ox, oy, octant);
        return;
    }
    float sway = standing ? 0.0f : std::sin(p) * 2.0f;
    // Firing: the rifle kicks back and its muzzle rises while it recharges.
    float recoil = firing ? -2.0f : 0.0f;
    float rise = firing ? 4.0f : 0.0f;
    float z = -WalkDip(phase);
    m.Add(0.0f, -3.5f, 34.0f + z, 0.0f, -3.5f, 47.0f + z, 6.5f, SuitRamp);  // torso
    m.Add(0.0f, 3.5f, 34.0f + z, 0.0f, 3.5f, 47.0f + z, 6.5f, SuitRamp);
    m.Add(3.0f, 0.0f, 37.0f + z, 3.0f, 0.0f, 44.0f + z, 4.5f, GunRamp);     // chest plate
    m.Add(0.0f, -5.0f, 29.0f + z, 0.0f, 5.0f, 29.0f + z, 5.0f, DarkRamp);   // belt
    m.Add(-7.5f, -3.0f, 39.0f + z, -7.5f, 3.0f, 47.0f + z, 3.8f, GunRamp);  // back pack
    m.Add(0.0f, 0.0f, 58.0f + z, 0.0f, 0.0f, 59.0f + z, 7.0f, HelmetRamp);  // helmet
    m.Add(4.6f, -4.0f, 58.5f + z, 4.6f, 4.0f, 58.5f + z, 3.4f, VisorRamp);  // visor
    m.Add(-1.0f, 0.0f, 65.0f + z, 3.0f, 0.0f, 65.5f + z, 1.6f, LimbRamp);   // helmet crest
    m.Add(0.0f, 0.0f, 51.0f + z, 0.0f, 0.0f, 52.0f + z, 3.5f, DarkRamp);    // neck ring
    float gunBack = 1.0f + recoil, gunTip = 22.0f + recoil;
    for (int side = -1; side <= 1; side += 2) {
        float s = static_cast<float>(side);
        m.Add(0.0f, 8.5f * s, 47.0f + z, 0.0f, 9.0f * s, 46.0f + z, 3.6f, SuitRamp);  // shoulder
        float elbowF = 4.0f + sway * s;
        m.Add(0.0f, 9.5f * s, 45.0f + z, elbowF, 9.0f * s, 39.0f + z, 2.8f, LimbRamp);
        float handF = side < 0 ? gunBack + 4.0f : gunBack + 11.0f;
        float handZ = 40.0f + rise * (handF - gunBack) / (gunTip - gunBack);
        m.Add(elbowF, 9.0f * s, 39.0f + z, handF, 2.5f * s, handZ, 2.6f, LimbRamp);
        m.Add(handF, 2.0f * s, handZ, handF + 0.5f, 1.5f * s, handZ, 2.4f, DarkRamp);  // glove
    }
    // Turned away from the viewer the rifle would vanish behind the helmet:
    // the player then shoulders it on the right, where its muzzle shows.
    float a = OctantAngle(octant);
    bool away = std::sin(a) < -0.1f;
    float gunSide = away ? 10.5f : 0.0f;
    m.Add(gunBack, gunSide, 40.0f, gunTip, gunSide, 40.0f + rise, 2.8f, GunRamp);  // rifle
    m.Add(gunBack + 4.0f, gunSide, 43.5f + rise * 0.3f, gunBack + 11.0f, gunSide, 43.5f + rise * 0.6f, 1.8f,
          DarkRamp);  // sight
    if (firing)       // the charge cell glows while the laser recharges
        m.Add(gunBack + 2.0f, gunSide, 41.0f, gunBack + 5.0f, gunSide, 41.5f, 1.6f,
              {ColOutline, FireBase + 8, FireBase + 11, FireBase + 14});
    RenderModel(c, m, ox, oy, octant);
    if (firing) {
        float rx = -std::sin(a), ry = std::cos(a);
        float tipX = ox + std::cos(a) * (gunTip + 2.0f) + rx * gunSide;
        // on the beam's line, just off the raised muzzle
        float tipY = oy + (std::sin(a) * (gunTip + 2.0f) + ry * gunSide) * Slant - (40.0f + rise * 0.5f);
        MuzzleFlare(c, static_cast<int>(std::lround(tipX)), static_cast<int>(std::lround(tipY)));
    }
}

// The security robot: a squat turret on two short mechanical legs, its gun
// at the centre line 40 pixels above the ground.
void DrawRobot(Canvas& c, int originX, int originY, int part, int octant, int phase) {
    Model m;
    bool standing = phase == 1;
    float p = WalkPhase(phase);
    float ox = static_cast<float>(originX), oy = static_cast<float>(originY);
    if (part == 0) {
        float hip = 19.0f - WalkDip(phase);
        m.Add(0.0f, -9.0f, hip, 0.0f, 9.0f, hip, 4.5f, RobotDarkRamp);              // hip bar
        m.Add(0.0f, -3.0f, hip + 1.5f, 0.0f, 3.0f, hip + 1.5f, 2.0f, WarmEyeRamp);  // running light
        AddLeg(m, -10.0f, p, standing, hip, 16.0f, 4.2f, RobotLegRamp, RobotDarkRamp, 8.0f);
        AddLeg(m, 10.0f, p + Pi, standing, hip, 16.0f, 4.2f, RobotLegRamp, RobotDarkRamp, 8.0f);
        RenderModel(c, m, ox, oy, octant);
        return;
    }
    m.Add(0.0f, -7.0f, 28.0f, 0.0f, 7.0f, 28.0f, 12.0f, RobotRamp);        // hull
    m.Add(-2.0f, -6.0f, 20.0f, -2.0f, 6.0f, 20.0f, 8.0f, RobotDarkRamp);   // skirt
    m.Add(-1.0f, 0.0f, 38.0f, 0.0f, 0.0f, 40.0f, 8.5f, RobotRamp);         // dome
    m.Add(-2.0f, 14.0f, 28.0f, -2.0f, 15.0f, 26.0f, 4.5f, RobotDarkRamp);  // side pods
    m.Add(-2.0f, -14.0f, 28.0f, -2.0f, -15.0f, 26.0f, 4.5f, RobotDarkRamp);
    m.Add(9.5f, -5.0f, 33.0f, 9.5f, 5.0f, 33.0f, 2.4f, WarmEyeRamp);     // visor eye
    m.Add(4.0f, 0.0f, 40.0f, 19.0f, 0.0f, 40.0f, 2.6f, RobotGunRamp);    // gun
    m.Add(4.0f, 0.0f, 40.0f, 8.0f, 0.0f, 40.0f, 3.8f, RobotDarkRamp);    // gun mount
    m.Add(-5.0f, 4.0f, 44.0f, -6.0f, 5.0f, 54.0f, 0.8f, RobotDarkRamp);  // antenna
    m.Add(-6.0f, 5.0f, 55.0f, -6.0f, 5.0f, 55.5f, 1.6f, WarmEyeRamp);    // beacon
    RenderModel(c, m, ox, oy, octant);
}

namespace {

// Breaks a figure apart: for a blink the whole figure flashes white-hot,
// then tiles of it are thrown out and up, fall back and come to rest in a
// charred heap on the ground (row groundY), while a fireball swells, turns
// to smoke and leaves a thin plume over the wreck.
void Shatter(Canvas& out, const Canvas& whole, int frame, int centreX, int centreY, int groundY, uint32_t seed,
             bool fireball) {
    constexpr int Tile = 4;
    uint32_t rng = seed;
    const float t = static_cast<float>(frame);
    for (int ty = 0; ty < whole.height; ty += Tile)
        for (int tx = 0; tx < whole.width; tx += Tile) {
            int vx = RandomRange(rng, -5, 5), vy = RandomRange(rng, -6, -1);
            int rest = RandomRange(rng, -4, 2);  // where on the ground it lands
            int glow = RandomRange(rng, 0, 5);
            int fill = RandomRange(rng, 0, 100);  // how high up the heap it comes to rest
            bool any = false;
            for (int y = ty; y < ty + Tile && !any; y++)
                for (int x = tx; x < tx + Tile && !any; x++) any = Peek(whole, x, y) != 0;
            if (!any) continue;
            // The lowest parts barely leave the ground: they slump where they stood.
            bool low = ty + Tile > groundY - 14;
            float dx = static_cast<float>(tx + Tile / 2 - centreX);
            float mx = (dx * 0.05f + static_cast<float>(vx) * (low ? 0.1f : 0.3f)) * t;
            // the scrap stays near where the figure stood, heaped in the middle
            float endX = std::clamp(static_cast<float>(tx + Tile / 2) + mx, static_cast<float>(centreX - 22),
                                    static_cast<float>(centreX + 22));
            mx = endX - static_cast<float>(tx + Tile / 2);
            float heap = std::max(0.0f, 10.0f - std::fabs(endX - static_cast<float>(centreX)) / 2.5f) *
                         static_cast<float>(fill) / 100.0f;
            float my = (static_cast<float>(vy) * (low ? 0.1f : 0.7f)) * t + 0.9f * t * t;
            float landing = static_cast<float>(groundY + rest) - heap - static_cast<float>(ty + Tile);
            bool landed = my >= landing;
            if (landed) my = landing;
            for (int y = ty; y < ty + Tile; y++)
                for (int x = tx; x < tx + Tile; x++) {
                    uint8_t p = Peek(whole, x, y);
                    if (p == 0) continue;
                    if (frame <= 1) p = frame == 0 ? ColWhite : FireBase + 14;  // the flash
                    else if (frame <= 3) p = FireBase + 12 - (x + y) % 3;       // white-hot
                    else if (landed || frame > 6) {
                        // cooled: dark scrap with a few embers still glowing
                        p = ((x * 3 + y) % 5 == 0) ? 4 : 182;
                        if (glow == 0 && frame < 14) p = FireBase + 6 + (frame + x) % 3;
                        if (p == 182 && (x + y) % 7 == 0) p = 181;
                    } else if (((x + y + frame) % 4) < 2) p = FireBase + 4 + (x % 3);  // charring
                    Plot(out, x + static_cast<int>(mx), y + static_cast<int>(my), p);
                }
        }
    if (!fireball) return;
    uint32_t frng = seed * 7u + 3u;
    static const int radii[16] = {12, 20, 26, 29, 30, 30, 28, 26, 23, 20, 17, 14, 11, 9, 7, 6};
    int radius = radii[frame];
    for (int k = 0; k < 22; k++) {
        int px = centreX + RandomRange(frng, -radius, radius) * 2 / 3;
        int py = centreY + RandomRange(frng, -radius, radius) / 2 - frame * 2;
        int r = RandomRange(frng, radius / 3, radius / 2 + 2);
        if (frame >= 10) {  // the smoke thins to a plume rising from the wreck
            if (k % 3) continue;
            px = centreX + (px - centreX) / 3 + (frame - 10) * (k % 2 ? 1 : -1);
            r = r / 2;
        }
        uint8_t col = static_cast<uint8_t>(frame < 2    ? ColWhite
                                           : frame < 4  ? FireBase + 13 + (k % 3)
                                           : frame < 7  ? FireBase + 8 + (k % 5)
                                           : frame < 10 ? FireBase + 2 + (k % 3)
                                                        : (k % 2 ? 10 : 6));
        Disc(out, px, py, r, col);
        if (frame < 8) Disc(out, px - r / 4, py - r / 4, r / 2, frame < 4 ? ColWhite : FireBase + 14);
    }
}

}  // namespace

// A robot (facing west) coming apart, drawn with its centre at (ox, oy).
void DrawRobotWreck(Canvas& c, int ox, int oy, int frame) {
    Canvas whole, out;
    for (int part = 0; part < 2; part++) {
        int height = part == 0 ? 70 : 64, top = part == 0 ? 62 : 58;
        whole.width = out.width = 96;
        whole.height = out.height = height;
        whole.pixels.assign(96u * static_cast<unsigned>(height), 0);
        out.pixels.assign(96u * static_cast<unsigned>(height), 0);
        DrawRobot(whole, 48, top, part, 2, 1);
        Shatter(out, whole, frame, 48, part == 0 ? top - 18 : top - 36, top, part == 0 ? 99u : 77u, part == 1);
        Blit(c, out, ox - 48, oy - top);
    }
}

namespace {

void MakeWalkSet(const char* set, const int* numbers, int rows, bool robot, int part, bool firing) {
    const char letters[] = "abcdefgh";
    for (int row = 0; row < rows && row < 8; row++) {
        int lastNumber = -1;
        for (int col = 0; col < 12; col++) {
            if (numbers[col] == lastNumber) continue;  // to01 serves two columns
            lastNumber = numbers[col];
            char name[16];
            std::snprintf(name, sizeof name, "%s%02d%c", set, numbers[col], letters[row]);
            // A file shared by two columns shows the later one (column 1, standing).
            int phase = (col + 1 < 12 && numbers[col + 1] == numbers[col]) ? col + 1 : col;
            if (robot) {
                Canvas& c = NewPicture(name, 96, 70);
                DrawRobot(c, 48, 62, part, row, phase);
            } else if (part == 0) {
                Canvas& c = NewPicture(name, 96, 70);
                DrawPlayer(c, 48, 62, 0, row, phase, false);
            } else {
                Canvas& c = NewPicture(name, 96, 84);
                DrawPlayer(c, 46, 104, 1, row, phase, firing);
            }
        }
    }
}

void MakeDestruction(const char* set, int width, int height, int ox, int oy, bool robot, int part, uint32_t seed) {
    Canvas whole;
    whole.width = width;
    whole.height = height;
    whole.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    if (robot) DrawRobot(whole, ox, oy, part, 4, 1);
    else DrawPlayer(whole, ox, oy, part, 4, 1, false);
    int centreX = ox, centreY = part == 0 ? oy - 18 : oy - 36;
    for (int frame = 0; frame < 16; frame++) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%d", set, frame);
        Canvas& c = NewPicture(name, width, height);
        // oy is the ground row in every set; the player's body picture ends
        // above it, so its scrap falls out of the picture onto the legs' heap.
        Shatter(c, whole, frame, centreX, centreY, oy, seed, part == 1 || robot);
    }
}

// An impact burst: a white-hot core that cools and shrinks while a ring of
// fire spreads, thins out and breaks into embers.
void MakeBlasts() {
    for (int k = 0; k < 9; k++) {
        char name[16];
        std::snprintf(name, sizeof name, "blst%d", k);
        Canvas& c = NewPicture(name, 64, 64);
        uint32_t rng = 977u + static_cast<uint32_t>(k) * 31u;
        int ring = 6 + k * 3;  // outer radius of the ring
        int thickness = k < 3 ? ring : std::max(2, 7 - k / 2);
        int density = k < 4 ? 100 : 100 - (k - 3) * 14;  // percent of the ring drawn
        for (int y = -31; y <= 31; y++)
            for (int x = -31; x <= 31; x++) {
                int d2 = x * x + y * y;
                if (d2 > ring * ring || d2 < (ring - thickness) * (ring - thickness)) continue;
                uint32_t h = static_cast<uint32_t>((x + 40) * 131 + (y + 40) * 977 + k * 7919);
                h = (h ^ (h >> 7)) * 2654435761u;
                if (static_cast<int>((h >> 8) % 100u) >= density) continue;
                int depth = ring - static_cast<int>(std::sqrt(static_cast<float>(d2)));
                int level = 13 - k - (depth > 2 ? 2 : 0) + static_cast<int>((h >> 20) % 3u);
                Plot(c, 32 + x, 32 + y, static_cast<uint8_t>(FireBase + std::clamp(level, 1, 15)));
            }
        // the core
        int core = k < 3 ? 3 + k * 2 : std::max(0, 9 - k);
        if (core > 0) Disc(c, 32, 32, core, static_cast<uint8_t>(k < 4 ? ColWhite : FireBase + 12 - k));
        if (k < 3) Disc(c, 32, 32, core + 2, static_cast<uint8_t>(FireBase + 14)), Disc(c, 32, 32, core, ColWhite);
        // sparks and embers flying out
        for (int s = 0; s < 16; s++) {
            float a = static_cast<float>(RandomRange(rng, 0, 359)) * Pi / 180.0f;
            int r1 = ring + RandomRange(rng, -2, 3);
            int len = k < 4 ? RandomRange(rng, 3, 7) : 1;
            int r2 = std::min(31, r1 + len);
            if (r1 >= r2 || r1 < 0) continue;
            Line(c, 32 + static_cast<int>(std::cos(a) * static_cast<float>(r1)),
                 32 + static_cast<int>(std::sin(a) * static_cast<float>(r1)),
                 32 + static_cast<int>(std::cos(a) * static_cast<float>(r2)),
                 32 + static_cast<int>(std::sin(a) * static_cast<float>(r2)),
                 static_cast<uint8_t>(k < 4 ? FireBase + 15 : FireBase + 13 - k));
        }
    }
}

}  // namespace

void MakeFigures() {
    const char letters[] = "abcdefgh";
    for (int d = 0; d < 8; d++) {
        char name[16];
        std::snprintf(name, sizeof name, "rt01%c", letters[d]);
        Canvas& c = NewPicture(name, 96, 64);
        DrawRobot(c, 48, 58, 1, d, 1);
    }
    const int toNumbers[12] = {1, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
    const int rlNumbers[12] = {1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    const int leNumbers[12] = {0, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
    MakeWalkSet("to", toNumbers, 8, false, 1, false);
    MakeWalkSet("tu", toNumbers, 8, false, 1, true);
    MakeWalkSet("rl", rlNumbers, 8, true, 0, false);
    MakeWalkSet("le", leNumbers, 8, false, 0, false);
    MakeBlasts();
    MakeDestruction("rtx", 96, 64, 48, 58, true, 1, 1234567u);
    MakeDestruction("rlx", 96, 70, 48, 62, true, 0, 7654321u);
    MakeDestruction("mtx", 96, 84, 46, 104, false, 1, 2468013u);
    MakeDestruction("mlx", 96, 70, 48, 62, false, 0, 1357911u);
}
