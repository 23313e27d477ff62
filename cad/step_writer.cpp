// The body as a STEP solid of revolution, written with OpenCASCADE: the
// one function of the STEP module (libflaron_step.so), which the program
// loads only when a run asks for a STEP file, so that OpenCASCADE's dozen
// libraries cost nothing to every other run.

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <numbers>
#include <stdexcept>

#include "cad/half_section.hpp"
#include "cad_module.hpp"

namespace flaron::cad {
namespace {

// The unit's name as STEP and OpenCASCADE's unit settings take it.
const char* stepUnit(std::string_view unit) {
    if (unit == "in") {
        return "INCH";
    }
    if (unit == "cm") {
        return "CM";
    }
    return unit == "m" ? "M" : "MM";
}

// The half-section in the model's x-z plane (x the radius, z the axis),
// revolved a full turn about the z axis.
TopoDS_Shape revolvedBody(const HalfSection& section) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const SectionPoint& point : section.points) {
        polygon.Add(gp_Pnt(point.r, 0.0, point.z));
    }
    polygon.Close();
    if (!polygon.IsDone()) {
        throw std::runtime_error("the half-section is no closed polygon");
    }
    // A vertex within OpenCASCADE's tolerance of the one before is dropped:
    // a horn that small draws no solid with the faces it should have.
    if (static_cast<std::size_t>(polygon.Wire().NbChildren()) != section.points.size()) {
        throw std::runtime_error(
            "the half-section has edges shorter than the solid modeller's tolerance: the horn "
            "is too small to draw in its unit");
    }
    const BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
    if (!face.IsDone()) {
        throw std::runtime_error("the half-section bounds no face");
    }
    BRepPrimAPI_MakeRevol revolved(face.Face(), gp_Ax1(gp_Pnt(0.0, 0.0, 0.0), gp::DZ()),
                                   2.0 * std::numbers::pi);
    revolved.Build();
    if (!revolved.IsDone() || !BRepCheck_Analyzer(revolved.Shape()).IsValid()) {
        throw std::runtime_error("the body of revolution is not a valid solid");
    }
    return revolved.Shape();
}

// The body as a STEP file at `path`.
void writeStep(const HalfSection& section, const char* path) {
    try {
        // OpenCASCADE reports its transfers on standard output, where the
        // study's own rows go: its messages are dropped.
        Message::DefaultMessenger()->ChangePrinters().Clear();
        const TopoDS_Shape body = revolvedBody(section);
        // The controller registers the unit settings, which a writer reads
        // when it is made: the coordinates are taken in the unit, and STEP
        // records them in it too.
        STEPControl_Controller::Init();
        Interface_Static::SetCVal("xstep.cascade.unit", stepUnit(section.unit));
        Interface_Static::SetCVal("write.step.unit", stepUnit(section.unit));
        Interface_Static::SetCVal("write.step.product.name", "corrugated horn");
        STEPControl_Writer writer;
        if (writer.Transfer(body, STEPControl_AsIs) != IFSelect_RetDone) {
            throw std::runtime_error("cannot make the STEP model of the body");
        }
        if (writer.Write(path) != IFSelect_RetDone) {
            throw std::runtime_error("cannot write the STEP file");
        }
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("OpenCASCADE: ") + failure.GetMessageString());
    }
}

}  // namespace
}  // namespace flaron::cad

FLARON_CAD_ENTRY_POINT(flaronStepDocument, flaron::cad::writeStep)
