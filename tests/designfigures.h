#pragma once

#include <string>

// The window's title as it was laid out, spelled out in full: 18 spaces, the name, 18 spaces, the
// shafts' angle with its three double spaces, 22 spaces and the help, 184 characters.
inline const std::string designedTitle
    = "                  Kovrel CVJ (Constant Velocity Joint)                  shafts' angle:  "
      "from 0 (coaxial)  to  over 60 degrees (at 60 deg here)                      Use: Mouse "
      ", . / ESC";
