// The half-section as a DXF drawing, written with dxflib.

#include <dxflib/dl_dxf.h>

#include <memory>
#include <stdexcept>

#include "cad/half_section.hpp"
#include "scratch_file.hpp"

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

// The tables a DXF reader expects: a viewport, the continuous line type,
// layer 0 and the standard style.
void writeTables(DL_Dxf& dxf, DL_WriterA& writer) {
    writer.sectionTables();
    dxf.writeVPort(writer);
    writer.tableLinetypes(1);
    dxf.writeLinetype(writer, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    writer.tableEnd();
    writer.tableLayers(1);
    dxf.writeLayer(writer, DL_LayerData("0", 0),
                   DL_Attributes("0", 7, 0x00ff0000, 25, "CONTINUOUS"));
    writer.tableEnd();
    writer.tableStyle(1);
    dxf.writeStyle(writer, DL_StyleData("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
    writer.tableEnd();
    dxf.writeView(writer);
    dxf.writeUcs(writer);
    writer.tableAppid(1);
    dxf.writeAppid(writer, "ACAD");
    writer.tableEnd();
    dxf.writeDimStyle(writer, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(writer);
    writer.tableEnd();
    writer.sectionEnd();
}

}  // namespace

std::string dxfDocument(const HalfSection& section) {
    const ScratchFile file(".dxf");
    {
        DL_Dxf dxf;
        const std::unique_ptr<DL_WriterA> writer(dxf.out(file.path().c_str(), DL_VERSION_2000));
        if (!writer) {
            throw std::runtime_error("cannot write the DXF drawing");
        }
        writeHeader(dxf, *writer, section.unit);
        writeTables(dxf, *writer);
        writer->sectionBlocks();
        dxf.writeBlock(*writer, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*writer, "*Model_Space");
        dxf.writeBlock(*writer, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*writer, "*Paper_Space");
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
        dxf.writeObjects(*writer);
        dxf.writeObjectsEnd(*writer);
        writer->dxfEOF();
        writer->close();
    }
    return file.contents();
}

}  // namespace flaron::cad
