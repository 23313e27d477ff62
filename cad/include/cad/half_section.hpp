#pragma once

// A body of revolution as CAD tools take it: its closed half-section in the
// (z, r) plane, z along the axis, in the drawing's unit.

#include <string>
#include <string_view>
#include <vector>

namespace flaron::cad {

struct SectionPoint {
    double z;
    double r;
};

struct HalfSection {
    std::vector<SectionPoint> points;  // closed: the first is not repeated
    std::string_view unit;             // mm, cm, in or m
};

// Load the DXF or the STEP module now, once a run, so that a run that
// cannot write its drawing is told before it computes anything. Each
// throws std::runtime_error naming every place the module was looked for.
void loadDxfWriter();
void loadStepWriter();

// The half-section as a DXF drawing (dxflib): one closed polyline of its
// vertices, x along the axis and y the radius, with $INSUNITS set to the
// unit. Throws std::runtime_error when it cannot be written.
std::string dxfDocument(const HalfSection& section);

// The body as a STEP solid (OpenCASCADE): the half-section revolved a full
// turn about the axis, which is the model's z axis, in the unit. Throws
// std::runtime_error when the solid cannot be made or written.
std::string stepDocument(const HalfSection& section);

}  // namespace flaron::cad
