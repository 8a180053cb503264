#pragma once

#include "kovrel.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <vector>

// Eight 1000 x 500 frames, each a different flat colour, as JPEG streams.
const std::vector<std::vector<std::byte>> &testFrames();

// The window as the program builds it, from its design with the test frames; not shown. Its
// timer is quieted so that only the ticks a test raises itself run.
std::unique_ptr<Kovrel> makeKovrel();

// Which frame (1 to 8) the picture box shows, by the identity of the picture object; 0 for none.
int shownFrame(const Kovrel &window);

// Raises one tick of Timer1, as its timer would.
void tick(Kovrel &window);

// Raises the window's activation, as the run time does when it is first shown.
void activate(Kovrel &window);

// Failures print the running state member by member.
void PrintTo(const RunningState &s, std::ostream *out);
