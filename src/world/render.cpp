// The camera and the drawing of the maze and the actors.
//
// Walls are raised blocks whose faces rise above their cells. Each actor is
// drawn in between the wall images of the cells around it, by "passes" that
// go through the draw order and pick the actors standing in a window of the
// cell: walls in front of an actor then hide it, walls behind it do not. An
// actor may fall into several windows and is simply drawn again each time.
#include "world/render.h"

#include <algorithm>

#include "actors/actors.h"
#include "actors/palette.h"
#include "assets/catalogue.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"

// The actor windows of the cell steps; G is the plain floor pass.
enum Window { W1, W2, W3, W4, W5, W6, W7, W8, W9, W10, W11, W12, G };

void UpdateCamera() {
    int32_t focusX, focusY;
    if (Play.EditMode) {
        focusX = CellSize * Play.EditCursorColumn;
        focusY = CellSize * Play.EditCursorRow;
    } else {
        focusX = Play.ActorTable[0].upper.x;
        focusY = Play.ActorTable[0].upper.y;
    }
    Play.CameraX = focusX - 160;
    Play.CameraY = focusY - 100;
}

// Deeper actors (further down the screen) are drawn later. This exact
// exchange sort decides the order of actors standing on the same line.
void SortDrawOrder() {
    int32_t key[MaxActors];
    const int count = ActorsInUse();
    for (int i = 0; i < count; ++i) {
        key[i] = ActorCentre(Play.ActorTable[i].lower).y;
        Play.DrawOrder[i] = static_cast<int8_t>(i);
    }
    for (int i = 0; i < count; ++i)
        for (int j = i; j < count; ++j)
            if (key[i] > key[j]) {
                const int32_t k = key[i];
                key[i] = key[j];
                key[j] = k;
                const int8_t d = Play.DrawOrder[i];
                Play.DrawOrder[i] = Play.DrawOrder[j];
                Play.DrawOrder[j] = d;
            }
}

static bool InWindow(Window window, int32_t x, int32_t y, int32_t cx, int32_t cy) {
    const bool centreColumn = cx < x + CentreOffsetX && x + CentreOffsetX <= cx + CellSize;
    switch (window) {
        case W1: return centreColumn && cy < y + 8 && y + 8 <= cy + CellSize;
        case W2: return x + 26 <= cx + CellSize && x + 32 > cx && y <= cy + CellSize && y + 22 > cy;
        case W3: return centreColumn && y - 2 <= cy + 10 && y + 17 > cy;
        case W4: return x + 32 <= cx + CellSize && x + 22 > cx && y - 2 <= cy + CellSize && y + 17 > cy + 10;
        case W5: return centreColumn && y - 2 <= cy + CellSize && y + 17 > cy + 10;
        case W6: return centreColumn && y + 8 <= cy + CellSize && y + 20 > cy;
        case W7: return centreColumn && y + 8 <= cy + CellSize && y + 18 > cy;
        case W8: return centreColumn && y + 8 <= cy + CellSize && y + 7 > cy;
        case W9: return x + 18 <= cx + CellSize && x + 25 > cx && y + 15 <= cy + CellSize && y + 22 > cy;
        case W10: return x + 18 <= cx + CellSize && x + 25 > cx && y + 15 <= cy + CellSize && y + 20 > cy;
        case W11: return x + 17 <= cx + CellSize && x + 25 > cx && y + 15 <= cy + CellSize && y + 22 > cy;
        case W12: return x + 18 <= cx + CellSize && x + 34 > cx && y <= cy + CellSize && y + 17 > cy;
        case G: return centreColumn && cy < y + 18 && y + 18 <= cy + CellSize;
    }
    return false;
}

static int Wrap(int32_t value, int32_t limit) {
    const int32_t m = value % limit;
    return m < 0 ? m + limit : m;
}

static bool ValidDirection(int32_t value, int32_t rows) { return value >= 0 && value < rows; }

// The legs and body pictures of actor i for this frame. The P key stores
// MoveCodes::PKey (64), and a figure with any move outside 0..8 is shown standing.
static void ChooseImages(int i, SpriteBlock** legs, SpriteBlock** body) {
    const ActorPart& L = Play.ActorTable[i].lower;
    const bool player = i == 0;
    const int facing = Wrap(L.facing, 8);
    const int column = Wrap(L.frame, 12);
    const bool firing = L.frame > 0 && L.laser > LaserStates::Ready;
    const bool standing =
        L.move == MoveCodes::Stand || L.state == ActorStates::Turning || !ValidDirection(L.move, MoveCodes::Directions);
    if (standing) {
        if (player) {
            *legs = PlayerLegs[facing][1];
            *body = firing ? PlayerBodyFiring[facing][1] : PlayerBody[facing][1];
        } else {
            *legs = RobotLegs[Wrap(L.savedMove, 9)][1];
            *body = RobotBody[facing];
        }
    } else {
        const int step = LegFrameTable[L.move][facing] & 7;
        if (player) {
            *legs = PlayerLegs[step][column];
            *body = firing ? PlayerBodyFiring[facing][column] : PlayerBody[facing][column];
        } else {
            *legs = RobotLegs[step][column];
            *body = RobotBody[facing];
        }
    }
    if (L.state == ActorStates::Destroyed) {
        // The wreck runs frames 0..15; hold the last picture should it overrun.
        const int wreck = L.frame < 0 ? 0 : (L.frame > 15 ? 15 : L.frame);
        *legs = player ? PlayerWreckLegs[wreck] : RobotWreckLegs[wreck];
        *body = player ? PlayerWreckBody[wreck] : RobotWreckBody[wreck];
    }
}

static void DrawActor(int i, bool maySelect) {
    const ActorPart& U = Play.ActorTable[i].upper;
    const ActorPart& L = Play.ActorTable[i].lower;
    SpriteBlock* legs;
    SpriteBlock* body;
    ChooseImages(i, &legs, &body);
    if (InView(L.x, L.y - 10))
        PutBlock(2 * (L.x - Play.CameraX) - 4, 2 * (L.y - 14 - Play.CameraY), legs, GamePalette, 1);
    if (InView(U.x, U.y)) PutBlock(2 * (U.x - Play.CameraX) - 4, 2 * (U.y - 4 - Play.CameraY), body, GamePalette, 1);
    if (maySelect && Play.SelectedObject == SelectionOfActor(i)) {
        Play.SelectedLowerImage = legs;
        Play.SelectedUpperImage = body;
    }
}

// How far from an actor's lower part (x, y) a cell corner (cx, cy) can be
// for one of the cell's windows to hold the actor, found by trying the
// windows themselves at every offset nearby (the windows compare offsets
// only), so the bounds cannot drift from them. Tried further out until no
// window reaches the edge of what was tried.
struct WindowReach {
    int32_t left, right, top, bottom;  // cx - x and cy - y, inclusive
};

static WindowReach FindWindowReach() {
    for (int32_t tried = 32;; tried *= 2) {
        WindowReach reach = {tried, -tried, tried, -tried};
        for (int w = W1; w <= G; ++w)
            for (int32_t dx = -tried; dx <= tried; ++dx)
                for (int32_t dy = -tried; dy <= tried; ++dy) {
                    if (!InWindow(Window(w), 0, 0, dx, dy)) continue;
                    reach.left = std::min(reach.left, dx);
                    reach.right = std::max(reach.right, dx);
                    reach.top = std::min(reach.top, dy);
                    reach.bottom = std::max(reach.bottom, dy);
                }
        if (reach.left > -tried && reach.right < tried && reach.top > -tried && reach.bottom < tried) return reach;
    }
}

// Which actors stand close enough to a cell for one of its windows to hold
// them, worked out once a frame for the columns and the rows in view, so that
// the many cells far from every actor skip their passes.
constexpr int NearSpan = 24;  // more than the 16 columns and 20 rows in view
struct NearActors {
    int32_t firstColumn, firstRow;
    uint32_t column[NearSpan], row[NearSpan];
};
static NearActors Near;

static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Sets bit i in masks[first - origin .. last - origin], cut to the span.
static void MarkSpan(uint32_t* masks, int32_t origin, int64_t first, int64_t last, int i) {
    for (int64_t k = std::max<int64_t>(first - origin, 0); k <= std::min<int64_t>(last - origin, NearSpan - 1); ++k)
        masks[k] |= uint32_t(1) << i;
}

static void FindActorsNear(int32_t firstColumn, int32_t firstRow) {
    static_assert(MaxActors <= 32, "one bit per actor");
    Near.firstColumn = firstColumn;
    Near.firstRow = firstRow;
    for (int k = 0; k < NearSpan; ++k) Near.column[k] = Near.row[k] = 0;
    static const WindowReach Reach = FindWindowReach();
    const int count = ActorsInUse();
    for (int i = 0; i < count; ++i) {
        const ActorPart& L = Play.ActorTable[i].lower;
        MarkSpan(Near.column, firstColumn, FloorDiv(int64_t(L.x) + Reach.left, CellSize),
                 FloorDiv(int64_t(L.x) + Reach.right, CellSize), i);
        MarkSpan(Near.row, firstRow, FloorDiv(int64_t(L.y) + Reach.top, CellSize),
                 FloorDiv(int64_t(L.y) + Reach.bottom, CellSize), i);
    }
}

static uint32_t ActorsNearCell(int32_t c, int32_t r) {
    const int32_t k = c - Near.firstColumn, l = r - Near.firstRow;
    if (k < 0 || k >= NearSpan || l < 0 || l >= NearSpan) return ~uint32_t(0);
    return Near.column[k] & Near.row[l];
}

static void ActorPass(Window window, int32_t cx, int32_t cy, bool maySelect = true) {
    const uint32_t near = ActorsNearCell(cx / CellSize, cy / CellSize);
    if (near == 0) return;
    const int count = ActorsInUse();
    for (int k = 0; k < count; ++k) {
        const int i = Play.DrawOrder[k];
        if (i < 0 || i >= count || (near >> i & 1) == 0) continue;
        const ActorPart& L = Play.ActorTable[i].lower;
        if (InWindow(window, L.x, L.y, cx, cy)) DrawActor(i, maySelect);
    }
}

// One cell's wall pictures; all of a cell's images share one visibility test.
struct CellImages {
    bool visible;
    int x, y;  // screen point of the north face's top-left corner
};

static void DrawNorth(const CellImages& at) {
    if (at.visible) PutBlock(at.x, at.y, WallImageNorth, GamePalette, 1);
}
static void DrawWest(const CellImages& at) {
    if (at.visible) PutBlock(at.x, at.y, WallImageWest, GamePalette, 1);
}
static void DrawEast(const CellImages& at) {
    if (at.visible) PutBlock(at.x + 20, at.y, WallImageEast, GamePalette, 1);
}
static void DrawSouth(const CellImages& at, int slot) {
    if (at.visible) PutBlock(at.x, at.y + 20, WallImageSouth[slot], GamePalette, 1);
}
static void DrawTransporter(const CellImages& at) {
    if (at.visible) PutBlock(at.x, at.y, TransporterImage, GamePalette, 1);
}

// Plain south faces vary by position so long walls do not repeat every block.
static int SouthSlot(int c, int r) { return ((c + r) * c) % 4; }

static void DrawCell(int c, int r) {
    const int32_t cx = CellSize * c;
    const int32_t cy = CellSize * r;
    const uint32_t code = InGrid(c, r) ? (Cell(c, r) & CellCodeMask) : Empty;
    CellImages at;
    at.visible = InView(cx, cy - 21);
    at.x = 2 * (cx - Play.CameraX) - 2;
    at.y = 2 * (cy - 21 - Play.CameraY);
    switch (code) {
        case WallNorth:
            ActorPass(W1, cx, cy);
            DrawNorth(at);
            ActorPass(W2, cx, cy);
            ActorPass(G, cx, cy);
            break;
        case WallEast:
            ActorPass(W3, cx, cy);
            DrawEast(at);
            ActorPass(W4, cx, cy);
            break;
        case WallWest:
            ActorPass(W3, cx, cy);
            DrawWest(at);
            ActorPass(W5, cx, cy);
            break;
        case WallSouth:
            ActorPass(W6, cx, cy);
            DrawSouth(at, SouthSlot(c, r));
            break;
        case Transporter:
            DrawTransporter(at);
            ActorPass(W7, cx, cy, false);
            break;
        case SolidBlock:
            ActorPass(W1, cx, cy);
            DrawNorth(at);
            DrawWest(at);
            DrawEast(at);
            DrawSouth(at, Play.CellVariant[c * GridRows + r] % 10);
            ActorPass(W8, cx, cy);
            break;
        case CornerNorthWest:
            DrawNorth(at);
            DrawWest(at);
            ActorPass(W9, cx, cy);
            break;
        case CornerSouthWest:
            ActorPass(W10, cx, cy);
            DrawWest(at);
            DrawSouth(at, SouthSlot(c, r));
            break;
        case CornerSouthEast:
            ActorPass(W11, cx, cy);
            DrawEast(at);
            DrawSouth(at, SouthSlot(c, r));
            break;
        case CornerNorthEast:
            ActorPass(G, cx, cy);
            DrawNorth(at);
            DrawEast(at);
            ActorPass(W12, cx, cy);
            break;
        default:  // Empty, and the editor's start markers
            ActorPass(G, cx, cy);
            break;
    }
}

void RenderWorld() {
    if (Play.ExitState == ExitStates::WarpingOut) WarpOutGlow();
    FindActorsNear(Play.CameraX / CellSize + 1, Play.CameraY / CellSize + 1);
    for (int32_t r = Play.CameraY / CellSize + 1; r < (Play.CameraY + 400) / CellSize; ++r)
        for (int32_t c = Play.CameraX / CellSize + 1; c < (Play.CameraX + 320) / CellSize; ++c) DrawCell(c, r);
}
