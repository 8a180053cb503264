// Writes the joint's pose for each of the eight frames as pose1.inc … pose8.inc, for the
// scene frames/joint.pov; with --check, reports the narrowest gap between parts over a turn.
//
//   kovrel-framepose OUTDIR
//   kovrel-framepose --check

#include "clearance.h"
#include "framephase.h"
#include "jointmodel.h"
#include "povinclude.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: kovrel-framepose OUTDIR | --check\n";
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--check") {
        // Every pair of parts not meant to touch, with its narrowest gap over a third of a turn.
        std::map<std::pair<std::string, std::string>, double> narrowest;
        for (int step = 0; step < 240; ++step) {
            const JointModel model(FramePhase::ofFrame(1) + step * FramePhase::period / 240);
            for (const auto &[pair, gap] : Clearance::gaps(model)) {
                auto [it, added] = narrowest.emplace(pair, gap);
                if (!added && gap < it->second)
                    it->second = gap;
            }
        }
        for (const auto &[pair, gap] : narrowest)
            if (gap < 0.05)
                std::printf("%-12s %-12s %.4f\n", pair.first.c_str(), pair.second.c_str(), gap);
        return 0;
    }
    for (int frame = 1; frame <= FramePhase::frameCount; ++frame) {
        const std::string path = arg + "/pose" + std::to_string(frame) + ".inc";
        std::ofstream out(path);
        PovInclude::write(out, JointModel(FramePhase::ofFrame(frame)));
        if (!out) {
            std::cerr << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
