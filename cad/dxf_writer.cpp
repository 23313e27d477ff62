// The half-section as a DXF drawing of release 12, written with dxflib: the
// one function of the DXF module (libflaron_dxf.so), which the program
// loads only for a DXF file.

#include <dxflib/dl_dxf.h>

#include <memory>
#include <stdexcept>

#include "cad/half_section.hpp"
#include "cad_module.hpp"

namespace flaron::cad {
namespace {

// The DXF's $INSUNITS codes of the units.
int insertionUnits(std::string_view unit) {
    if (unit == "in") {
        return 1;
    }
    if (unit == "cm") {
        return 5;
    }
    return unit == "m" ? 6 : 4;  // millimetres
}

void writeHeader(DL_Dxf& dxf, DL_WriterA& writer, std::string_view unit) {
    dxf.writeHeader(writer);
    writer.dxfString(9, "$INSUNITS");
    writer.dxfInt(70, insertionUnits(unit));
    writer.sectionEnd();
}

// The tables of an R12 drawing: the continuous line type, layer 0 and the
// standard text style. R12 needs no handles, so a strict reader finds no
// owner to mend.
void writeTables(DL_Dxf& dxf, DL_WriterA& writer) {
    writer.sectionTables();
    writer.tableLinetypes(1);
    dxf.writeLinetype(writer, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    writer.tableEnd();
    writer.tableLayers(1);
    dxf.writeLayer(writer, DL_LayerData("0", 0),
                   DL_Attributes("0", 7, 0x00ff0000, 25, "CONTINUOUS"));
    writer.tableEnd();
    writer.tableStyle(1);
    dxf.writeStyle(writer, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    writer.tableEnd();
    writer.sectionEnd();
}

// The drawing at `path`.
void writeDxf(const HalfSection& section, const char* path) {
    {
        DL_Dxf dxf;
        const std::unique_ptr<DL_WriterA> writer(dxf.out(path, DL_VERSION_R12));
        if (!writer) {
            throw std::runtime_error("cannot write the DXF drawing");
        }
        writeHeader(dxf, *writer, section.unit);
        writeTables(dxf, *writer);
        writer->sectionBlocks();
        writer->sectionEnd();
        writer->sectionEntities();
        const DL_Attributes attributes("0", 256, -1, -1, "BYLAYER");
        // Flag 1: a closed polyline.
        dxf.writePolyline(
            *writer, DL_PolylineData(static_cast<int>(section.points.size()), 0, 0, 1), attributes);
        for (const SectionPoint& point : section.points) {
            dxf.writeVertex(*writer, DL_VertexData(point.z, point.r, 0.0, 0.0));
        }
        dxf.writePolylineEnd(*writer);
        writer->sectionEnd();
        writer->dxfEOF();
        writer->close();
    }
}

}  // namespace
}  // namespace flaron::cad

FLARON_CAD_ENTRY_POINT(flaronDxfDocument, flaron::cad::writeDxf)
