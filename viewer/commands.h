#pragma once

#include <array>
#include <cstdint>

// The characters that steer the joint and the command each stores. "+" and "*" give the same
// commands as "," and ".", so the operator keys of a numeric keypad carry all four.
struct KeyCommand
{
    char16_t character;
    std::int16_t command;
};

inline constexpr std::int16_t escapeKey = 27;

inline constexpr std::array<KeyCommand, 6> keyCommands{{
    {u'-', -1}, // reverse
    {u'+', 3},  // forward
    {u',', 3},
    {u'/', -2}, // step back
    {u'*', 2},  // step forward
    {u'.', 2},
}};

// The interval in milliseconds, before rounding, that a mouse move at (X, Y) of the picture
// box's scale sets in normal mode: 1 anywhere over the picture.
inline double speedInterval(float X, float Y)
{
    return static_cast<double>(X) * static_cast<double>(Y) / 500.0 + 1.0;
}
