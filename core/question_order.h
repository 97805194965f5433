#pragma once
// The order in which both drills ask the ten problems.
#include <array>
#include <cstdint>
#include <functional>

// next_uniform gives fresh numbers in [0, 1). Positions 1..9 first form one
// single cycle (no problem there stays in its own place), then the first
// position is exchanged with a random one, so problem 0 leads one time in ten.
std::array<int16_t, 10> draw_question_order(const std::function<float()>& next_uniform);
