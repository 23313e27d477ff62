// The plot command: a report file of the dialogue, drawn.

#include "command_options.hpp"

namespace flaron::cli {

// Declares the plot subcommand with its required report and optional output. CLI11 keeps
// references to the fields of typed and fills them while parsing, so typed must outlive the parse.
// Nothing is read or drawn here.
CLI::App* addPlotCommand(CLI::App& app, PlotCommand& typed) {
    CLI::App* plotCommand = app.add_subcommand(
        "plot", "draw every table of a report file of the dialogue as an SVG, PNG or PDF document");
    plotCommand->add_option("report", typed.report, "the report file")
        ->required()
        ->type_name("FILE");
    plotCommand
        ->add_option("-o,--output", typed.output,
                     "the document: .svg, .png or .pdf (default: the report's name with .svg)")
        ->type_name("FILE");
    return plotCommand;
}

}  // namespace flaron::cli
