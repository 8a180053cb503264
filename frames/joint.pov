// Kovrel: one eye's view of the constant velocity joint. The pose of every part comes from
// pose<frame>.inc, written by kovrel-framepose; this file holds the cameras, the light and
// the look. Render with Declare=Eye=1 (right eye) or Declare=Eye=-1 (left eye), and
// Declare=Mask=1 for a flat white silhouette of the model, Declare=Mask=2 for that of the
// visible part of the far shaft alone.
#version 3.7;

#ifndef (Eye) #declare Eye = 1; #end
#ifndef (Mask) #declare Mask = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 5 }
background { rgb 0 }

// Two parallel eyes side by side (no toe-in), so a point lies on the same row in both views.
// The image plane is shifted sideways instead, which puts zero disparity at depth Z0.
#declare Focal = 2.307;   // focal length in image widths: 1153 pixels for a 500-pixel view
#declare Baseline = 0.462; // distance between the eyes, in scene units (shaft radius 0.267)
#declare Z0 = 7.025;       // depth that shows the same in both views
// The frustum is shifted, not turned, so that the near end face stays where the pictures want
// it while the focal length sets the model's size: 5 pixels right, 7 down.
#declare ShiftX = -0.0106;
#declare ShiftY = 0.0146;
camera {
  perspective
  location <Eye * Baseline / 2, 0, 0>
  right x
  up y
  direction <-Eye * Baseline / (2 * Z0) * Focal + ShiftX, ShiftY, Focal>
}

// One parallel light from just above and left of the viewer. Ambient and diffuse halves make a
// fully lit face the saturated colour and one turned away half as bright, in the same hue. It
// casts no shadows: each surface is shaded by its own slope alone, so tubes built of several
// pieces show no seams and no part throws a hard-edged patch on another.
light_source { <-20, 26, -60> rgb 1 parallel point_at <0, 0, 8.5> shadowless }

#macro Flat(Colour)
  #if (Mask = 1)
    texture { pigment { rgb 1 } finish { ambient 1 diffuse 0 } }
  #elseif (Mask = 2)
    texture { pigment { rgb 0 } finish { ambient 0 diffuse 0 } }
  #else
    texture { pigment { rgb Colour } finish { ambient 0.5 diffuse 0.5 } }
  #end
#end
#declare T_Cyan = Flat(<0, 1, 1>)
#declare T_Red = Flat(<1, 0, 0>)
#declare T_Blue = Flat(<0, 0, 1>)
#declare T_Yellow = Flat(<1, 1, 0>)
#declare T_White = Flat(<1, 1, 1>)
// The far shaft turns about its own axis, so what shows of it never changes; Mask=2 renders
// only the part of it that nothing hides, to check that in the frames.
#if (Mask = 2)
  #declare T_FarShaft = texture { pigment { rgb 1 } finish { ambient 1 diffuse 0 } }
#else
  #declare T_FarShaft = T_White;
#end

// A blue sleeve with a yellow disc on its end face at B.
#macro Sleeve(A, B, R)
  union {
    cylinder { A, B, R texture { T_Blue } }
    cylinder { B, B + 0.012 * vnormalize(B - A), R * 0.8 texture { T_Yellow } }
  }
#end

// Turns y onto the unit vector Axis (for shapes round y, so the turn about Axis is free).
#macro YOnto(Axis)
  #local Across = vnormalize(vcross(Axis, (abs(Axis.x) < 0.9 ? x : z)));
  #local Other = vcross(Across, Axis);
  matrix <Across.x, Across.y, Across.z, Axis.x, Axis.y, Axis.z, Other.x, Other.y, Other.z, 0, 0, 0>
#end

// The centre body: a yellow ball with fine concentric grooves round Axis.
#macro CentreBody(C, R, Axis)
  difference {
    sphere { 0, R }
    #for (I, 1, 6)
      torus { R * sin(radians(I * 13)), R * 0.035 translate y * R * cos(radians(I * 13)) }
    #end
    texture { T_Yellow }
    YOnto(Axis)
    translate C
  }
#end

#macro Ring(C, Major, Minor, Axis)
  torus { Major, Minor texture { T_Blue } YOnto(Axis) translate C }
#end

#include concat("pose", str(frame_number, 0, 0), ".inc")
