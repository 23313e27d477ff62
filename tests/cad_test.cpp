// The drawings of a horn's body read back by the libraries that wrote them:
// the DXF polyline is the outline, and the STEP file is one valid solid
// whose volume and extent are the half-section's.

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Reader.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cad/half_section.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

// A corrugated horn of 61 slots, its half-section in millimetres or
// centimetres: the body the tests read back.
cad::HalfSection hornSection(std::string_view unit) {
    // The profile is always designed in millimetres and only the finished points are scaled: a
    // radius of 46.933 becomes 4.6933 for "cm". Any other unit name leaves the numbers as they
    // are.
    const double perMillimetre = unit == "cm" ? 0.1 : 1.0;
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    inputs.apertureRadiusMm = 46.933;
    inputs.lengthMm = 180.51;
    inputs.shape = profile::Shape::Hyperbolic;
    inputs.slots = 61;
    cad::HalfSection section{{}, unit};
    for (const profile::OutlinePoint& point :
         profile::profileOutline(profile::designProfile(inputs))) {
        section.points.push_back({point.zMm * perMillimetre, point.rMm * perMillimetre});
    }
    return section;
}

std::filesystem::path written(const std::string& bytes, const std::string& name) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a reader opens it. The caller removes the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Receives dxflib's callbacks while DL_Dxf::in walks the file. Vertices of all polylines land in
// one list, so that list is a single outline only when polylines is 1.
class PolylineReader : public DL_CreationAdapter {
public:
    void addPolyline(const DL_PolylineData& data) override {
        ++polylines;
        // Bit 1 of a DXF polyline's flags marks it as closed; the other bits are masked out.
        closed = (data.flags & 1) != 0;
    }
    void addVertex(const DL_VertexData& data) override { vertices.push_back({data.x, data.y}); }
    void setVariableInt(const std::string& key, int value, int /*code*/) override {
        if (key == "$INSUNITS") {
            // In the DXF header 4 means millimetres and 5 centimetres. The initial -1 remains if
            // the file never sets the variable.
            units = value;
        }
    }
    int polylines = 0;
    bool closed = false;
    int units = -1;
    std::vector<cad::SectionPoint> vertices;
};

TEST(CadDrawings, DxfIsOneClosedPolylineOfTheOutline) {
    const cad::HalfSection section = hornSection("cm");
    const std::filesystem::path path = written(cad::dxfDocument(section), "flaron-test.dxf");
    PolylineReader reader;
    DL_Dxf dxf;
    ASSERT_TRUE(dxf.in(path.string(), &reader));
    std::filesystem::remove(path);
    EXPECT_EQ(reader.polylines, 1);
    EXPECT_TRUE(reader.closed);
    EXPECT_EQ(reader.units, 5) << "centimetres";
    // Has to stop the test on a mismatch, because the loop indexes both lists by the section's
    // length.
    ASSERT_EQ(reader.vertices.size(), section.points.size());
    for (std::size_t i = 0; i < section.points.size(); ++i) {
        EXPECT_NEAR(reader.vertices[i].z, section.points[i].z, 1e-9) << i;
        EXPECT_NEAR(reader.vertices[i].r, section.points[i].r, 1e-9) << i;
    }
}

TEST(CadDrawings, StepIsOneValidSolidOfThePappusVolumeAndTheOutlinesExtent) {
    // Removes OpenCASCADE's message printers so that its transfer reports stay out of the test
    // output.
    Message::DefaultMessenger()->ChangePrinters().Clear();
    const std::string inCentimetres = cad::stepDocument(hornSection("cm"));
    EXPECT_NE(inCentimetres.find("SI_UNIT(.CENTI.,.METRE.)"), std::string::npos)
        << "the file's unit is the drawing's";
    // Read back in millimetres, OpenCASCADE's own unit.
    const cad::HalfSection section = hornSection("mm");
    const std::filesystem::path path = written(cad::stepDocument(section), "flaron-test.step");
    // Sets the unit into which lengths are converted on reading. It must come before the file is
    // read and transferred, so that the volume is in cubic millimetres like the Pappus figure.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    STEPControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    std::filesystem::remove(path);
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    int solids = 0;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
        ++solids;
    }
    EXPECT_EQ(solids, 1);
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());

    std::vector<profile::OutlinePoint> outline;
    double largestRadius = 0.0;
    double zLow = 1e300;
    double zHigh = -1e300;
    for (const cad::SectionPoint& point : section.points) {
        outline.push_back({point.z, point.r});
        largestRadius = std::max(largestRadius, point.r);
        zLow = std::min(zLow, point.z);
        zHigh = std::max(zHigh, point.z);
    }
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shape, properties);
    // Pappus gives the volume as the section's area times the path of its centroid, independently
    // of the solid modeller. Mass() is comparable because the properties are computed with unit
    // density.
    const double pappus = profile::revolvedVolumeMm3(outline);
    EXPECT_NEAR(properties.Mass() / pappus, 1.0, 1e-6);
    std::cout << "STEP volume " << properties.Mass() << " mm^3, Pappus " << pappus
              << ", relative error " << properties.Mass() / pappus - 1.0 << "\n";

    Bnd_Box box;
    // The two false arguments leave out triangulation and shape tolerances. A box widened by
    // either could miss the 1e-6 agreement asked for below.
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    std::array<double, 6> bounds{};  // x, y, z low, then x, y, z high
    box.Get(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    const double yLow = bounds[1];
    const double zBoxLow = bounds[2];
    const double xHigh = bounds[3];
    const double zBoxHigh = bounds[5];
    // The body is turned about the z axis, so its largest radius must appear both at high x and,
    // negated, at low y. The low z is compared by difference, scaled by the length, because a
    // ratio would fail for an outline starting at 0.
    EXPECT_NEAR(xHigh / largestRadius, 1.0, 1e-6);
    EXPECT_NEAR(-yLow / largestRadius, 1.0, 1e-6);
    EXPECT_NEAR((zBoxHigh - zBoxLow) / (zHigh - zLow), 1.0, 1e-6);
    EXPECT_NEAR(zBoxLow, zLow, 1e-6 * (zHigh - zLow));
}

}  // namespace
}  // namespace flaron
