/*
 * Turns each part of a joint model into scene-description text for the renderer, writing one block
 * per part headed by a comment with its name. A chain becomes a union of spheres at every point
 * and cylinders between neighbouring points, so its bends stay round. Plain cylinders, capped
 * sleeves, the centre ball and the ring are written as a cylinder or as calls to the scene's
 * macros.
 */
#include "povinclude.h"

#include "jointmodel.h"

#include <ostream>

namespace {

struct Pov
{
    Vec3 v;
};

std::ostream &operator<<(std::ostream &out, Pov p)
{
    return out << '<' << p.v.x << ", " << p.v.y << ", " << p.v.z << '>';
}

const char *texture(Colour c)
{
    switch (c) {
    case Colour::Cyan:
        return "T_Cyan";
    case Colour::Red:
        return "T_Red";
    case Colour::Blue:
        return "T_Blue";
    case Colour::Yellow:
        return "T_Yellow";
    case Colour::White:
        return "T_White";
    }
    // This line is reached only for a value outside the enum's named values.
    return "T_White";
}

} // namespace

void PovInclude::write(std::ostream &out, const JointModel &model)
{
    // Nine significant digits keep the coordinates close to the model's doubles, where the
    // stream's default of six would round them.
    out.precision(9);
    for (const Part &p : model.parts()) {
        out << "// " << p.name << '\n';
        switch (p.shape) {
        case Shape::Chain:
            out << "union {\n";
            for (size_t i = 0; i < p.points.size(); ++i) {
                out << "  sphere { " << Pov{p.points[i]} << ", " << p.radius << " }\n";
                if (i > 0)
                    out << "  cylinder { " << Pov{p.points[i - 1]} << ", " << Pov{p.points[i]}
                        << ", " << p.radius << " }\n";
            }
            out << "  texture { " << texture(p.colour) << " }\n}\n";
            break;
        // Only the far shaft takes its own texture, T_FarShaft, in place of the texture for its
        // colour.
        case Shape::Cylinder:
            if (p.yellowCap)
                out << "Sleeve(" << Pov{p.points[0]} << ", " << Pov{p.points[1]} << ", " << p.radius
                    << ")\n";
            else
                out << "cylinder { " << Pov{p.points[0]} << ", " << Pov{p.points[1]} << ", "
                    << p.radius << " texture { "
                    << (p.name == "farShaft" ? "T_FarShaft" : texture(p.colour)) << " } }\n";
            break;
        case Shape::Ball:
            out << "CentreBody(" << Pov{p.points[0]} << ", " << p.radius << ", " << Pov{p.axis}
                << ")\n";
            break;
        case Shape::Ring:
            out << "Ring(" << Pov{p.points[0]} << ", " << p.ringRadius << ", " << p.radius << ", "
                << Pov{p.axis} << ")\n";
            break;
        }
    }
}
