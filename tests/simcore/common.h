// Shared set-up for the simulation tests: a clean world and level texts.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "game/game.h"
#include "lasers/direction.h"
#include "shell/input.h"
#include "world/level.h"
#include "world/menu.h"

#include "support/world.h"
#include "world/play.h"

namespace simcore {

// Every global the actor step reads back to its program-start value, so that
// tests also hold when the whole program runs in one process.
inline void ResetWorld() { support::ResetPlayState(); }

class World : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        BuildDirectionTable();
    }
};

// 40 rows of 64 floor characters, with the given rows drawn in from
// (column, row) on, joined by line ends of the given kind.
inline std::string LevelText(const std::vector<std::string>& drawn = {}, int column = 0, int row = 0,
                             const char* lineEnd = "\n") {
    std::vector<std::string> rows(40, std::string(64, '0'));
    for (std::size_t r = 0; r < drawn.size(); ++r)
        for (std::size_t c = 0; c < drawn[r].size(); ++c) rows[row + r][column + c] = drawn[r][c];
    std::string text;
    for (auto& line : rows) text += line + lineEnd;
    return text;
}

// The text as a level file would hold it, with every row given in full.
inline std::string JoinRows(const std::vector<std::string>& rows, const char* lineEnd) {
    std::string text;
    for (auto& line : rows) text += line + lineEnd;
    return text;
}

inline void Parse(const std::string& text) { ParseLevel(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

// The cell under an actor's centre.
inline int ActorColumn(int k) { return (Play.ActorTable[k].lower.x + 22) / 20; }
inline int ActorRow(int k) { return (Play.ActorTable[k].lower.y + 17) / 20; }

}  // namespace simcore
