// The beam tracer. One integer line stepper serves three purposes: it draws
// every actor's barrel and aiming line (or firing beam) and the blast at its
// end, and with a limit of six steps it is the collision probe of every move
// and turn. What stops a beam, and what the contact does, is the point test.
#include "lasers/beam.h"

#include "actors/actors.h"
#include "actors/player.h"
#include "assets/catalogue.h"
#include "lasers/direction.h"
#include "lasers/pointtest.h"
#include "world/play.h"
#include "world/render.h"

SpriteBlock* BeamCentreImage;

namespace {

constexpr int32_t ProbeLimit = 6;

struct Offset {
    int8_t x, y;
};

// One octant of the stepper: the unit steps along the major and minor axes,
// whether x is the major axis, and where the three edge pixels sit around
// the new point after a straight and after a diagonal step. With the point
// they make the firing beam three pixels wide.
struct Octant {
    int32_t lastAngle;
    bool xMajor;
    Offset major;
    Offset minor;
    Offset straight[3];
    Offset diagonal[3];
};

const Octant Octants[8] = {
    {45, true, {1, 0}, {0, 1}, {{0, 1}, {0, -1}, {0, -1}}, {{0, 1}, {1, 0}, {0, -1}}},
    {90, false, {0, 1}, {1, 0}, {{-1, 0}, {1, 0}, {-1, 0}}, {{0, 1}, {1, 0}, {-1, 0}}},
    {135, false, {0, 1}, {-1, 0}, {{-1, 0}, {1, 0}, {1, 0}}, {{-1, 0}, {0, 1}, {1, 0}}},
    {180, true, {-1, 0}, {0, 1}, {{0, -1}, {0, 1}, {0, 1}}, {{-1, 0}, {0, 1}, {0, -1}}},
    {225, true, {-1, 0}, {0, -1}, {{0, -1}, {0, 1}, {0, 1}}, {{0, -1}, {-1, 0}, {0, 1}}},
    {270, false, {0, -1}, {-1, 0}, {{-1, 0}, {1, 0}, {1, 0}}, {{-1, 0}, {0, -1}, {1, 0}}},
    {315, false, {0, -1}, {1, 0}, {{-1, 0}, {1, 0}, {1, 0}}, {{0, -1}, {1, 0}, {-1, 0}}},
    {359, true, {1, 0}, {0, -1}, {{0, 1}, {0, -1}, {0, -1}}, {{1, 0}, {0, -1}, {0, 1}}},
};

struct Point {
    int32_t x, y;
};

bool IsPlayerShooter() { return Play.CurrentActor == 0; }

// The white beam with green edges: the player's in the frame after its shot,
// a robot's in the last eight frames of its firing sequence. Read afresh at
// every use, because the point test may end the shot in the middle of a trace.
bool FiringVisible(const ActorPart& shooter) {
    if (shooter.laser <= LaserStates::Ready) return false;
    return IsPlayerShooter() ? shooter.frame == 1 : shooter.frame > 15;
}

void CopyColour(int to, int from) {
    for (int k = 0; k < 3; ++k) GamePalette[to][k] = GamePalette[from][k];
}

// The shooter's centre sits on the doubled world scale of the screen, but
// the beam's offset from it is drawn at single scale.
struct ScreenMap {
    int32_t baseX, baseY;  // screen position of the centre minus the centre
    PixelTarget target;    // where its single pixels go
};

ScreenMap MakeScreenMap(const ActorPart& shooter) {
    const auto [cx, cy] = ActorCentre(shooter);
    return {2 * (cx - Play.CameraX) - cx, 2 * (cy - Play.CameraY) - cy - 40, CurrentPixelTarget()};
}

// A beam pixel's picture as it will come out: the palette does not change
// during a trace, so its one pixel is looked up once. A picture of other
// sizes is drawn as it is.
struct Pen {
    const SpriteBlock* image;
    bool single;   // a 1 x 1 picture, drawn as its colour
    bool visible;  // it puts its colour on the page
    uint16_t colour;
};

Pen PenFor(const SpriteBlock* image) {
    Pen pen = {image, false, false, 0};
    pen.single = image != nullptr && image->width == 1 && image->height == 1;
    if (pen.single) pen.visible = SinglePixelColour(image, GamePalette, &pen.colour);
    return pen;
}

inline void PlotBeamPixel(const ScreenMap& map, Point p, const Pen& pen) {
    const int32_t sx = map.baseX + p.x;
    const int32_t sy = map.baseY + p.y;
    if (sx <= 10 || sx >= 620 || sy <= 10 || sy >= 390) return;
    if (!pen.single) PutBlock(sx, sy, pen.image, GamePalette, 1);
    else if (pen.visible) PutTargetPixel(map.target, sx, sy, pen.colour);
}

// The edge pixels sit around the point as the step that reached it left them.
inline void PlotEdges(const ScreenMap& map, Point p, const Offset around[3], const Pen& pen) {
    for (int k = 0; k < 3; ++k) PlotBeamPixel(map, {p.x + around[k].x, p.y + around[k].y}, pen);
}

// What a section of the line shows, from the shooter's laser as it stands.
// Only a point test changes that, so it is looked at again after each one.
struct SectionLook {
    int32_t first, last;  // the barrel's steps
    bool barrel;          // the barrel is drawn
    bool firing;          // the green edges of a firing beam are drawn
};

SectionLook LookOf(const ActorPart& shooter) {
    return {Play.BarrelWindow.first, Play.BarrelWindow.last,
            !IsPlayerShooter() || shooter.laser == LaserStates::Ready ||
                (shooter.laser > LaserStates::Ready && shooter.frame > 8),
            FiringVisible(shooter)};
}

struct Pens {
    Pen barrelCentre, barrelEdge, centre, green;
};

void DrawSection(const ScreenMap& map, const Pens& pens, const SectionLook& look, int32_t i, Point p,
                 const Offset around[3]) {
    if (i >= look.first && i <= look.last && look.barrel) {
        PlotBeamPixel(map, p, pens.barrelCentre);
        PlotEdges(map, p, around, pens.barrelEdge);
    }
    if (i > look.last) {
        PlotBeamPixel(map, p, pens.centre);
        if (look.firing) PlotEdges(map, p, around, pens.green);
    }
}

void DrawBlast(const ScreenMap& map, Point end) {
    const ActorPart& shooter = Current().lower;
    if (shooter.laser <= LaserStates::Ready) return;
    int32_t blast = -1;
    if (!IsPlayerShooter()) {
        if (shooter.frame > 15) blast = shooter.frame - 16;
    } else if (shooter.frame <= 8) {
        blast = shooter.frame;
    }
    if (blast < 0 || blast > 8) return;
    const int32_t sx = map.baseX + end.x;
    const int32_t sy = map.baseY + end.y;
    if (sx > 42 && sx < 588 && sy > 42 && sy < 358) PutBlock(sx - 32, sy - 32, BlastFrames[blast], GamePalette, 1);
}

const Octant* OctantOf(int32_t angle) {
    if (angle < 0 || angle > 359) return nullptr;
    for (const Octant& o : Octants)
        if (angle <= o.lastAngle) return &o;
    return nullptr;
}

}  // namespace

int32_t TraceBeam(uint8_t mode, int32_t limit, int32_t x, int32_t y, int32_t angle) {
    const ActorPart& shooter = Current().lower;
    BeamCentreImage = FiringVisible(shooter) ? BeamWhiteImage : BeamRedImage;
    // The barrel pixels use entries 202 and 203, repainted in the shooter's
    // colours before every trace.
    if (IsPlayerShooter()) {
        CopyColour(202, 110);
        CopyColour(203, 111);
    } else {
        CopyColour(202, 180);
        CopyColour(203, 179);
    }
    // A probe draws nothing: it needs no screen, pens or look.
    const bool drawing = mode == BeamDrawMode;
    ScreenMap map = {};
    Pens pens = {};
    SectionLook look = {};
    if (drawing) {
        map = MakeScreenMap(shooter);
        pens = {PenFor(BarrelCentreImage), PenFor(BarrelEdgeImage), PenFor(BeamCentreImage), PenFor(BeamGreenImage)};
        look = LookOf(shooter);
    }

    int32_t n = 0;
    int32_t i = 0;
    Point p = {x, y};
    // Before the first step the edges lie on the point itself.
    static constexpr Offset OnThePoint[3] = {};
    const Offset* around = OnThePoint;

    if (const Octant* o = OctantOf(angle)) {
        const Direction d = DirectionTable[angle];
        const int32_t ax = d.dx < 0 ? -d.dx : d.dx;
        const int32_t ay = d.dy < 0 ? -d.dy : d.dy;
        const int32_t major = o->xMajor ? ax : ay;
        const int32_t minor = o->xMajor ? ay : ax;
        for (int pass = 0; pass < 2; ++pass) {
            const int32_t incE = 2 * minor;
            const int32_t incNE = 2 * minor - 2 * major;
            int32_t err = incNE;
            bool going = true;
            // The first pass looks at the actors near it only. A probe's
            // caller marks once for all eight of its directions.
            const bool marking = pass == 0 && !ActorsNearBeamMarked();
            if (marking) MarkActorsNearBeam();
            OpenStretch stretch = OpenStretchAt(p.x, p.y);
            do {
                if (drawing) DrawSection(map, pens, look, i, p, around);
                p.x += o->major.x;
                p.y += o->major.y;
                ++n;
                around = o->straight;
                if (err >= 0) {
                    p.x += o->minor.x;
                    p.y += o->minor.y;
                    err += incNE;
                    ++n;
                    around = o->diagonal;
                } else {
                    err += incE;
                }
                bool passes = true;
                if (pass == 0) {
                    if (!InStretch(stretch, p.x, p.y)) stretch = OpenStretchAt(p.x, p.y);
                    if (!InStretch(stretch, p.x, p.y) || !StretchLetsPass(stretch, p.x, p.y)) {
                        passes = BeamPointTest(mode, p.x, p.y) == 0;
                        if (drawing) look = LookOf(shooter);
                    }
                }
                going = passes && n < limit;
                ++i;
            } while (going);
            if (marking) ForgetActorsNearBeam();
            // A probe never draws, so it needs no second pass. A drawn beam
            // makes as many moves again, untested: the first pass measured
            // the way to the struck point in world pixels, but the line is
            // drawn at single scale from a centre placed at double scale, so
            // it takes twice the moves to reach the struck point on screen.
            if (pass == 0) {
                if (limit == ProbeLimit) break;
                limit = n;
                n = 0;
            }
        }
    }

    if (drawing) DrawBlast(map, p);
    return n;
}

bool ProbeBlocked() {
    const ActorPart& lower = Current().lower;
    const int32_t x = lower.x + 25;
    const int32_t y = lower.y + 19;
    // No actor moves while the probes run, so one marking serves them all;
    // a probe's points stay within its six moves of the start.
    MarkActorsNear(x - ProbeLimit, y - ProbeLimit, x + ProbeLimit, y + ProbeLimit);
    bool blocked = false;
    for (int32_t d = 0; d < 360 && !blocked; d += 45)
        blocked = TraceBeam(BeamProbeMode, ProbeLimit, x, y, d) < ProbeLimit;
    ForgetActorsNearBeam();
    return blocked;
}
