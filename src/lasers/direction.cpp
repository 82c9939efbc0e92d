// The per-degree direction table. The tracer never calls a trigonometric
// function: it steps along the ratio of these integer pairs, so every beam
// path in the game depends on the exact values below, not on the angle they
// approximate.
#include "lasers/direction.h"

Direction DirectionTable[360];

// Quadrant 0..90 degrees, east to south. Each pair points within a hundredth
// of a degree of its angle; the scales differ from entry to entry because
// only the signs and the ratio matter.
static const Direction BaseDirections[91] = {
    {320, 0},           // 0
    {36800, 642},       // 1
    {27520, 961},       // 2
    {61120, 3203},      // 3
    {13760, 962},       // 4
    {84160, 7363},      // 5
    {88320, 9282},      // 6
    {125120, 15362},    // 7
    {38720, 5441},      // 8
    {6080, 962},        // 9
    {110720, 19522},    // 10
    {90560, 17603},     // 11
    {25600, 5441},      // 12
    {4160, 960},        // 13
    {115520, 28802},    // 14
    {17920, 4801},      // 15
    {2240, 642},        // 16
    {11520, 3522},      // 17
    {63040, 20482},     // 18
    {19520, 6721},      // 19
    {3520, 1281},       // 20
    {31680, 12160},     // 21
    {16640, 6722},      // 22
    {10560, 4482},      // 23
    {2880, 1282},       // 24
    {52160, 24322},     // 25
    {64960, 31683},     // 26
    {16960, 8641},      // 27
    {25280, 13441},     // 28
    {26560, 14722},     // 29
    {31040, 17920},     // 30
    {1600, 961},        // 31
    {283200, 176963},   // 32
    {24640, 16001},     // 33
    {13760, 9281},      // 34
    {3200, 2240},       // 35
    {37440, 27201},     // 36
    {23360, 17603},     // 37
    {10240, 8000},      // 38
    {6720, 5441},       // 39
    {27840, 23360},     // 40
    {41600, 36162},     // 41
    {3200, 2881},       // 42
    {23680, 22081},     // 43
    {9280, 8961},       // 44
    {320, 320},         // 45
    {45120, 46723},     // 46
    {26560, 28482},     // 47
    {66560, 73922},     // 48
    {6400, 7362},       // 49
    {61760, 73602},     // 50
    {42240, 52162},     // 51
    {165760, 212163},   // 52
    {16640, 22082},     // 53
    {29760, 40961},     // 54
    {102400, 146242},   // 55
    {45760, 67841},     // 56
    {36160, 55681},     // 57
    {1600, 2560},       // 58
    {43840, 72962},     // 59
    {31040, 53762},     // 60
    {16320, 29442},     // 61
    {21440, 40322},     // 62
    {25600, 50242},     // 63
    {6400, 13121},      // 64
    {28800, 61761},     // 65
    {19520, 43842},     // 66
    {33280, 78402},     // 67
    {12800, 31681},     // 68
    {38080, 99201},     // 69
    {31680, 87040},     // 70
    {23360, 67842},     // 71
    {4160, 12803},      // 72
    {15360, 50240},     // 73
    {12480, 43522},     // 74
    {31040, 115842},    // 75
    {29760, 119360},    // 76
    {56000, 242562},    // 77
    {14080, 66241},     // 78
    {28800, 148163},    // 79
    {23360, 132481},    // 80
    {16320, 103040},    // 81
    {593600, 4223683},  // 82
    {31040, 252800},    // 83
    {11200, 106560},    // 84
    {32000, 365761},    // 85
    {3200, 45762},      // 86
    {11840, 225920},    // 87
    {217280, 6222083},  // 88
    {22080, 1264961},   // 89
    {0, 320},           // 90
};

// These directions were tuned separately from their mirror images, so beams
// at them do not retrace the mirrored paths step for step.
struct TunedDirection {
    int degree;
    Direction value;
};
static const TunedDirection TunedDirections[11] = {
    {91, {-32000, 1833280}},    {92, {-256000, 7330883}},   {98, {-635200, 4519683}},   {212, {-283200, -176962}},
    {262, {-543680, -3868483}}, {268, {-185600, -5314883}}, {269, {-100480, -5756483}}, {271, {32000, -1833282}},
    {272, {322880, -9246083}},  {278, {701760, -4993283}},  {304, {45760, -67842}},
};

void BuildDirectionTable() {
    for (int d = 0; d <= 90; ++d) DirectionTable[d] = BaseDirections[d];
    for (int d = 91; d <= 180; ++d) {
        const Direction& b = BaseDirections[180 - d];
        DirectionTable[d] = {-b.dx, b.dy};
    }
    for (int d = 181; d <= 269; ++d) {
        const Direction& b = BaseDirections[d - 180];
        DirectionTable[d] = {-b.dx, -b.dy};
    }
    for (int d = 270; d <= 359; ++d) {
        const Direction& b = BaseDirections[360 - d];
        DirectionTable[d] = {b.dx, -b.dy};
    }
    for (const TunedDirection& t : TunedDirections) DirectionTable[t.degree] = t.value;
}
