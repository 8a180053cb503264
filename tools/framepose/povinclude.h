#pragma once

#include <iosfwd>

class JointModel;

// Writes the parts of a joint as scene-description text for the renderer. The scene file
// supplies the textures (T_Cyan …) and the macros Sleeve, CentreBody and Ring.
class PovInclude
{
public:
    static void write(std::ostream &out, const JointModel &model);
};
