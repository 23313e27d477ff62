// FLARON in Python: each study of the horn model a function, generated from
// its description (its keywords, defaults and docstring), returning NumPy
// arrays with the command line's numbers, names and refusals.

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "arguments.hpp"
#include "dask_source.hpp"
#include "study/flaron.hpp"
#include "study_result.hpp"

namespace flaron::python {
namespace {

// A Python signal (Ctrl-C) seen between blocks of rows: the run ends, and
// Python's error stands once the GIL is back.
struct Interrupted {};

// The keywords of a study's call less `progress`: a callable given each
// of the run's progress figures as a dict, or None.
py::object progressOf(py::kwargs& keywords) {
    if (!keywords.contains("progress")) {
        return py::none();
    }
    py::object progress = keywords["progress"];
    PyDict_DelItemString(keywords.ptr(), "progress");
    if (!progress.is_none() && PyCallable_Check(progress.ptr()) == 0) {
        throw py::type_error("progress: takes a callable or None, not " +
                             std::string(py::str(py::type::of(progress).attr("__name__"))));
    }
    return progress;
}

StudyResult runOf(const StudyDescription& study, const py::args& positional,
                  const py::kwargs& given) {
    // A copy: the caller's dict is left as it was.
    auto keywords = py::reinterpret_steal<py::kwargs>(PyDict_Copy(given.ptr()));
    const py::object progress = progressOf(keywords);
    const Arguments arguments = argumentsOf(study, positional, keywords);
    PythonSink sink;
    // What the progress callable raised: the run ends, and it stands in
    // Python once the GIL is back (the search may ask once more on its
    // way out, and is told the same).
    std::optional<py::error_already_set> raised;
    if (!progress.is_none()) {
        // Called on the run's thread, the GIL taken for the call.
        sink.setProgress([&progress, &raised](const nlohmann::ordered_json& figures) {
            if (raised) {
                throw Interrupted{};
            }
            const py::gil_scoped_acquire acquired;
            try {
                progress(pythonOf(figures));
            } catch (py::error_already_set& error) {
                raised.emplace(std::move(error));
                throw Interrupted{};
            }
        });
    }
    try {
        const py::gil_scoped_release released;
        RunOptions options;
        options.checkInterrupt = [] {
            const py::gil_scoped_acquire acquired;
            if (PyErr_CheckSignals() != 0) {
                throw Interrupted{};
            }
        };
        runStudy(study, arguments, sink, options);
    } catch (const Interrupted&) {
        if (raised) {
            raised->restore();
        }
        throw py::error_already_set();
    }
    StudyResult result = sink.result();
    issueWarnings(result.warnings);
    return result;
}

// flaron.dask: its Python source run into a submodule, which `import
// flaron.dask` finds too.
void addDaskModule(py::module_& module) {
    py::module_ dask = module.def_submodule("dask", "FLARON's studies on a Dask cluster");
    py::exec(kDaskSource, dask.attr("__dict__"));
    py::module_::import("sys").attr("modules")["flaron.dask"] = dask;
}

}  // namespace
}  // namespace flaron::python

PYBIND11_MODULE(flaron, module) {
    using namespace flaron::python;  // NOLINT: the module's own functions
    module.doc() =
        "FLARON: conical corrugated horns designed to a beamwidth, their frequency "
        "response, far-field pattern, feed for a dish and corrugation profile, as NumPy arrays.";
    module.attr("__version__") = FLARON_VERSION;
    bindStudyResult(module);
    // An input a study refuses is ValueError, in Python's spelling.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): pybind11 passes it by value
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) {
                std::rethrow_exception(raised);
            }
        } catch (const flaron::InputError& error) {
            PyErr_SetString(PyExc_ValueError,
                            flaron::inputErrorMessage(error, flaron::Spelling::Python).c_str());
        }
    });
    addDaskModule(module);
    for (const flaron::StudyDescription* study : flaron::studyDescriptions()) {
        module.def(
            std::string(study->name).c_str(),
            [study](const py::args& positional, const py::kwargs& keywords) {
                return runOf(*study, positional, keywords);
            },
            docstringOf(*study).c_str());
    }
}
