#include "arguments.hpp"

#include <pybind11/numpy.h>

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace flaron::python {
namespace {

// The keyword of each argument, in Argument's order.
constexpr std::array<const char*, 33> kKeywordOf{
    "",
    "frequency_ghz",
    "beamwidth_deg",
    "level_db",
    "levels_db",
    "s",
    "aperture",
    "slant",
    "theta_deg",
    "edge_angle_deg",
    "method tables",
    "focus_frequency_ghz",
    "focus_offset",
    "f_over_d",
    "edge_illumination_db",
    "edge_taper_db",
    "band_ghz",
    "fo_factor",
    "input_radius",
    "pitch_divisor",
    "slot_ratio",
    "converter",
    "converter_slots",
    "first_depth",
    "min_slot_ratio",
    "shape",
    "shape_a",
    "rho",
    "gamma",
    "length",
    "slots",
    "wall",
    "slot_depth",
};

}  // namespace

void raiseInputError(const InputError& error) {
    const std::string keyword = kKeywordOf[static_cast<std::size_t>(error.argument())];
    throw py::value_error(keyword.empty() ? error.what() : keyword + ": " + error.what());
}

float singleOf(double value) {
    if (!std::isfinite(value)) {
        return static_cast<float>(value);
    }
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    float single = 0.0f;
    const auto read = std::from_chars(text.data(), written.ptr, single);
    if (read.ec == std::errc::result_out_of_range) {
        return static_cast<float>(value);  // beyond single precision: infinite, or 0
    }
    return single;
}

std::string shownOf(float value) {
    return shortestDecimal(StudyCell{value});
}

RangeArgument::RangeArgument(const py::handle& given, Argument argument) {
    if (py::isinstance<py::tuple>(given) && py::len(given) == 3) {
        const py::tuple parts = py::reinterpret_borrow<py::tuple>(given);
        const Sweep sweep{singleOf(parts[0].cast<double>()), singleOf(parts[1].cast<double>()),
                          singleOf(parts[2].cast<double>())};
        checkSweep(sweep, argument,
                   shownOf(sweep.start) + ":" + shownOf(sweep.stop) + ":" + shownOf(sweep.step));
        sweep_ = sweep;
        return;
    }
    if (py::isinstance<py::float_>(given) || py::isinstance<py::int_>(given)) {
        values_.push_back(singleOf(given.cast<double>()));  // one value, without NumPy
        return;
    }
    const py::array_t<double, py::array::c_style | py::array::forcecast> array =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(given);
    if (!array || array.ndim() > 1 || array.size() == 0) {
        throw py::value_error(std::string(kKeywordOf[static_cast<std::size_t>(argument)]) +
                              ": neither (start, stop, step), a 1-D list of values nor one value");
    }
    for (py::ssize_t i = 0; i < array.size(); ++i) {
        values_.push_back(singleOf(array.data()[i]));
    }
}

std::vector<float> RangeArgument::values() const {
    std::vector<float> all;
    all.reserve(count());
    for (std::size_t row = 0; row < count(); ++row) {
        all.push_back(at(row));
    }
    return all;
}

LengthUnit unitOf(const std::string& word) {
    if (const std::optional<LengthUnit> unit = lengthUnitNamed(word)) {
        return *unit;
    }
    throw py::value_error("unit: '" + word + "' is none of mm, cm, in, m");
}

Method methodOf(const std::string& word) {
    const std::string lower = lowerCase(word);
    if (lower == "pattern") {
        return Method::Pattern;
    }
    if (lower == "tables") {
        return Method::Tables;
    }
    throw py::value_error("method: '" + word + "' is neither pattern nor tables");
}

}  // namespace flaron::python
