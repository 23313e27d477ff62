// The command line in the browser: runWords runs the program on the words
// of one command line (what `flaron` would get after its name), its
// standard output and error caught in files of the module's file system,
// which run.js hands back with the files the run wrote; describe gives the
// studies' descriptions as JSON, for the page's forms; progress goes to the
// page as the rows come. runPart makes one part of a run's rows, for a
// worker of the page that shares a run with others, and runWords takes
// every part's rows in place of making them.

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/cad_module.hpp"
#include "cli/app.hpp"
#include "cli/study_output.hpp"
#include "modules/module_loader.hpp"
#include "study/flaron.hpp"

namespace {

using flaron::Parameter;
using flaron::StudyDescription;

constexpr const char* kStandardOutput = "/flaron-stdout";
constexpr const char* kStandardError = "/flaron-stderr";
constexpr const char* kPart = "/flaron-part";

// Descriptor `target` onto a new file at `path`; returns the descriptor it
// was, to put back.
int redirect(int target, const char* path) {
    const int saved = ::dup(target);
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(file, target);
    ::close(file);
    return saved;
}

void restore(int target, int saved) {
    ::dup2(saved, target);
    ::close(saved);
}

// Progress as the rows come, to the page: a function flaronProgress the
// worker defines.
// clang-format off
EM_JS(void, tellProgress, (double done, double total), {
    if (typeof flaronProgress === "function") {
        flaronProgress(done, total);
    }
});
// clang-format on

void progressToPage(std::size_t done, std::size_t total) {
    tellProgress(double(done), double(total));
}

// Where a search stands (its stage, evaluation, analyses, the best point's
// least figure and margins, the time: the run sink's progress figures), to
// the page as JSON: a function flaronSearch the worker defines.
// clang-format off
EM_JS(void, tellSearch, (const char* progress), {
    if (typeof flaronSearch === "function") {
        flaronSearch(JSON.parse(UTF8ToString(progress)));
    }
});
// clang-format on

void searchToPage(const std::string& progress) {
    tellSearch(progress.c_str());
}

// The formats written beside the table, as pairs of words: "csv", path,
// "json", path.
std::vector<flaron::cli::AlsoWritten> alsoWrittenOf(const std::vector<std::string>& pairs) {
    std::vector<flaron::cli::AlsoWritten> outputs;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (const std::optional<flaron::cli::Format> format = flaron::cli::formatNamed(pairs[i])) {
            outputs.push_back({*format, pairs[i + 1]});
        }
    }
    return outputs;
}

// The command line's run of the words, its standard output and error in
// their files.
int runCommand(const std::vector<std::string>& words) {
    static const bool kLinked = [] {
        // The DXF writer is linked into the page's program, not loaded.
        flaron::modules::registerLinkedModule(flaron::cad::kDxfModule.fileName,
                                              flaron::cad::kDxfModule.entryPoint,
                                              reinterpret_cast<void*>(&flaronDxfDocument));
        flaron::cli::setProgressListener(progressToPage);
        flaron::cli::setProgressFiguresListener(searchToPage);
        return true;
    }();
    static_cast<void>(kLinked);
    std::vector<std::string> arguments{"flaron"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const int savedOutput = redirect(STDOUT_FILENO, kStandardOutput);
    const int savedError = redirect(STDERR_FILENO, kStandardError);
    const int status =
        flaron::cli::runCommandLine(static_cast<int>(arguments.size()), argv.data(), false);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    restore(STDOUT_FILENO, savedOutput);
    restore(STDERR_FILENO, savedError);
    return status;
}

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The run of the words, with `also` written beside its table, taking the
// rows of the parts in the files `parts` (each a part's bytes, as
// runPart wrote them) where there are any.
int runWords(const std::vector<std::string>& words, const std::vector<std::string>& also,
             const std::vector<std::string>& parts) {
    flaron::cli::SharedRun shared;
    for (const std::string& path : parts) {
        shared.madeParts.push_back(contentsOf(path));
    }
    flaron::cli::setSharedRun(std::move(shared));
    flaron::cli::setAlsoWritten(alsoWrittenOf(also));
    const int status = runCommand(words);
    flaron::cli::setAlsoWritten({});
    flaron::cli::setSharedRun({});
    return status;
}

void writePart(const std::string& bytes) {
    std::ofstream(kPart, std::ios::binary | std::ios::trunc) << bytes;
}

// Part `index` of `parts` of the run of the words: its rows' bytes in the
// file kPart, where the study's rows are shared out (no file where they
// are not, or the run is refused).
int runPart(const std::vector<std::string>& words, int index, int parts) {
    std::remove(kPart);
    flaron::cli::setSharedRun(
        {.part = flaron::RunPart{std::size_t(index), std::size_t(parts)}, .listener = writePart});
    const int status = runCommand(words);
    flaron::cli::setSharedRun({});
    return status;
}

const char* takesName(flaron::Takes takes) {
    switch (takes) {
        case flaron::Takes::Number:
            return "number";
        case flaron::Takes::Sweep:
            return "sweep";
        case flaron::Takes::List:
            return "list";
        case flaron::Takes::NumberOrWord:
            return "number-or-word";
        case flaron::Takes::Word:
            return "word";
        case flaron::Takes::Flag:
            return "flag";
        case flaron::Takes::Band:
            return "band";
        case flaron::Takes::Table:
            return "table";
    }
    return "number";
}

nlohmann::ordered_json parameterJson(const Parameter& parameter, const StudyDescription& study) {
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (const std::string_view word : parameter.words) {
        words.push_back(word);
    }
    return {{"key", parameter.key},
            {"option", flaron::optionOf(parameter)},
            {"short", parameter.shortOption},
            {"takes", takesName(parameter.takes)},
            {"type", parameter.type},
            {"help", flaron::spelledText(parameter.help, study, flaron::Spelling::CommandLine)},
            {"unit", parameter.unit},
            {"keyword", flaron::keywordOf(parameter)},
            {"default", parameter.defaultValue},
            {"words", words},
            {"required", parameter.required}};
}

// The extension of a file of this kind that the page offers to download;
// empty for a solid (STEP), which the installed program's module writes.
const char* downloadExtension(flaron::FileKind kind) {
    switch (kind) {
        case flaron::FileKind::Dxf:
            return "dxf";
        case flaron::FileKind::Step:
            return "";
        case flaron::FileKind::Touchstone:
            return "s1p";
        case flaron::FileKind::Cut:
            return "cut";
        case flaron::FileKind::Sph:
            return "sph";
        case flaron::FileKind::Sections:
            return "sections.csv";  // beside the run's own .csv
    }
    return "";
}

// The studies as the page's forms are made from them: each parameter's
// option, kind of value, default, words and help, the study's views, its
// files (with the extension of each the page offers) and the example its
// form starts with.
std::string describe() {
    nlohmann::ordered_json studies = nlohmann::ordered_json::array();
    for (const StudyDescription* study : flaron::studyDescriptions()) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
        for (const Parameter& parameter : study->parameters) {
            if (parameter.pythonOnly) {
                continue;  // arrays a Python script merges: no field of a form
            }
            parameters.push_back(parameterJson(parameter, *study));
        }
        nlohmann::ordered_json views = nlohmann::ordered_json::array({"table", "csv", "json"});
        for (const std::string_view view : study->views) {
            views.push_back(view);
        }
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (const flaron::FileOption& file : study->files) {
            files.push_back({{"option", file.option},
                             {"help", file.help},
                             {"extension", downloadExtension(file.kind)}});
        }
        studies.push_back({{"name", study->name},
                           {"help", study->help},
                           {"parameters", parameters},
                           {"views", views},
                           {"files", files},
                           {"parts", study->rowsInParts},
                           {"example", study->example}});
    }
    return nlohmann::ordered_json{{"version", FLARON_VERSION}, {"studies", studies}}.dump();
}

}  // namespace

EMSCRIPTEN_BINDINGS(flaron) {
    emscripten::register_vector<std::string>("Words");
    emscripten::function("runWords", &runWords);
    emscripten::function("runPartWords", &runPart);
    emscripten::function("describe", &describe);
}
