"""The Python module against the command line: the same numbers bit for bit
(after the CSV's shortest decimal is read back), the same refusals and
warnings, and arrays of the documented kinds."""

import concurrent.futures
import csv
import io
import json
import math
import os
import random
import signal
import subprocess
import sys
import time
import warnings

import numpy as np
import pytest

import flaron

# Rows at the model's edges warn by design; the tests that mean to see a
# warning catch it themselves.
pytestmark = pytest.mark.filterwarnings("ignore::UserWarning")

BINARY = os.environ.get("FLARON_BINARY", "build/default/flaron")


def cli_csv(*arguments):
    """The rows of a command-line run in CSV, as columns of texts."""
    run = subprocess.run([BINARY, *arguments, "--format", "csv"], capture_output=True,
                         text=True, check=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    return {name: [row[i] for row in rows[1:]] for i, name in enumerate(rows[0])}


def cli_json(*arguments):
    run = subprocess.run([BINARY, *arguments, "--format", "json"], capture_output=True,
                         text=True, check=True)
    return json.loads(run.stdout)


def read_back(text):
    """A CSV cell as a reader gets it: NaN where it is empty."""
    if text == "":
        return math.nan
    if text in ("true", "false"):
        return text == "true"
    return float(text)


def assert_same_columns(study, columns, why):
    assert study.columns[:len(columns)] == list(columns), why
    for name, texts in columns.items():
        values = study[name]
        assert len(values) == len(texts), (why, name)
        if values.dtype.kind == "U":  # words: the CSV's texts, empty where there is none
            assert list(values) == texts, (why, name)
            continue
        for value, text in zip(values, texts):
            expected = read_back(text)
            if isinstance(expected, bool):
                assert bool(value) == expected, (why, name, text)
            elif math.isnan(expected):
                assert math.isnan(value), (why, name, value)
            else:
                assert value == expected, (why, name, value, text)


def decimal(value, places=3):
    return f"{value:.{places}f}"


def test_design_rows_equal_the_command_lines_in_each_method():
    generator = random.Random(11)
    for case in range(8):
        method = "tables" if case % 2 else "pattern"
        frequency = decimal(generator.uniform(2, 40))
        beamwidth = decimal(generator.uniform(8, 60), 2)
        level = generator.choice(["3", "6", "10", "20"]) if method == "tables" else decimal(
            generator.uniform(1, 30), 1)
        unit = generator.choice(["mm", "cm", "in", "m"])
        edge = ["--edge-angle", "60"] if case % 3 == 0 else []
        columns = cli_csv("design", "-f", frequency, "-b", beamwidth, "-l", level, "--s",
                          "0:1:0.25", "--method", method, "-u", unit, *edge)
        study = flaron.design(float(frequency), float(beamwidth), float(level), s=(0, 1, 0.25),
                              method=method, unit=unit,
                              edge_angle_deg=60 if edge else None)
        assert_same_columns(study, columns, (case, method, frequency, beamwidth, level))


def test_response_rows_equal_the_command_lines_in_each_method():
    generator = random.Random(12)
    for case in range(8):
        method = "tables" if case % 2 else "pattern"
        aperture = decimal(generator.uniform(10, 80), 2)
        slant = generator.choice(["inf", decimal(generator.uniform(100, 400), 1)])
        levels = "3,6,10,20" if method == "tables" else "3,12.5,30"
        edge = ["--edge-angle", "55"] if case % 3 == 0 else []
        columns = cli_csv("response", "-a", aperture, "-r", slant, "-f", "8:12:0.5", "--levels",
                          levels, "--method", method, *edge)
        study = flaron.response(float(aperture), float(slant), (8, 12, 0.5),
                                levels_db=[float(v) for v in levels.split(",")], method=method,
                                edge_angle_deg=55 if edge else None)
        assert_same_columns(study, columns, (case, method, aperture, slant))


def test_a_fixed_feed_equals_the_command_lines():
    columns = cli_csv("response", "-a", "76.2", "-r", "254", "-f", "8:12:0.5", "--edge-angle",
                      "60", "--focus-frequency", "10")
    study = flaron.response(76.2, 254, (8, 12, 0.5), edge_angle_deg=60, focus_frequency_ghz=10)
    assert_same_columns(study, columns, "focus frequency")
    assert study["defocus_mm"][4] == 0.0
    columns = cli_csv("response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:12:1",
                      "--edge-angle", "45", "--focus-offset", "2.5")
    study = flaron.response(3, 10, (8, 12, 1), unit="in", edge_angle_deg=45, focus_offset=2.5)
    assert_same_columns(study, columns, "focus offset")


def test_feed_rows_and_summary_equal_the_command_lines():
    for geometry, target, keywords in [
        (["--f-over-d", "0.4"], ["--best"], dict(f_over_d=0.4, best=True)),
        (["--edge-angle", "55"], ["--edge-illumination", "12"],
         dict(edge_angle_deg=55, edge_illumination_db=12)),
        (["--f-over-d", "0.5"], ["--edge-taper", "9.5"], dict(f_over_d=0.5, edge_taper_db=9.5)),
    ]:
        arguments = ["feed", "-f", "20", *geometry, *target, "--s", "0:0.6:0.2", "-u", "in"]
        study = flaron.feed(20, s=(0, 0.6, 0.2), unit="in", **keywords)
        assert_same_columns(study, cli_csv(*arguments), arguments)
        assert study.summary == cli_json(*arguments)["summary"], arguments
        assert study["best"].dtype == bool and study["best"].sum() == 1, arguments
        assert study.to_dict()["summary"] == study.summary


def test_profile_rows_summary_and_outline_equal_the_command_lines():
    arguments = ["profile", "--band", "10.7:14.5", "-a", "4.6933", "--length", "18.051",
                 "--shape", "hyperbolic", "--slots", "61", "-u", "cm"]
    study = flaron.profile((10.7, 14.5), 4.6933, length=18.051, shape="hyperbolic", slots=61,
                           unit="cm")
    columns = cli_csv(*arguments)
    assert list(study["kind"]) == columns.pop("kind")
    for name, texts in columns.items():
        assert list(study[name]) == [float(t) for t in texts], name
    assert study.summary == cli_json(*arguments)["summary"]
    run = subprocess.run([BINARY, *arguments, "--format", "outline"], capture_output=True,
                         text=True, check=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    assert rows[0] == ["z_cm", "r_cm"]
    assert study.outline.tolist() == [[float(z), float(r)] for z, r in rows[1:]]


def test_a_real_walls_hybrid_mode_equals_the_command_lines():
    arguments = ["response", "-a", "46.93", "-r", "inf", "-f", "8:26:1", "--slot-depth", "6.058",
                 "--slot-ratio", "0.75", "--edge-angle", "60"]
    study = flaron.response(46.93, math.inf, (8, 26, 1), slot_depth=6.058, slot_ratio=0.75,
                            edge_angle_deg=60)
    assert_same_columns(study, cli_csv(*arguments), "slot depth")
    assert study.summary == cli_json(*arguments)["summary"]
    assert "hybrid" in study.methods


def test_a_real_walls_pattern_levels_are_grids_of_the_command_lines():
    columns = cli_csv("pattern", "-a", "46.93", "-r", "inf", "-f", "10.7,14.5", "--theta",
                      "0:40:2.5", "--slot-depth", "6.058")
    study = flaron.pattern(46.93, math.inf, [10.7, 14.5], theta_deg=(0, 40, 2.5), slot_depth=6.058)
    for name in ("co_e_db", "co_h_db", "co_45_db", "xpol_45_db"):
        assert study[name].shape == (2, 17), name
        assert list(study[name].ravel()) == [read_back(t) for t in columns[name]], name
    summary = cli_json("pattern", "-a", "46.93", "-r", "inf", "-f", "10.7,14.5", "--theta", "0",
                       "--slot-depth", "6.058")["summary"]
    assert list(study["xpol_peak_db"]) == [entry["hybrid"]["xpol_peak_db"] for entry in summary]


def test_pattern_grids_equal_the_command_lines_rows():
    columns = cli_csv("pattern", "-a", "40", "-r", "200", "-f", "9,11", "--theta", "0:90:7.5",
                      "--edge-angle", "60")
    study = flaron.pattern(40, 200, [9, 11], theta_deg=(0, 90, 7.5), edge_angle_deg=60)
    angles = len(study["theta_deg"])
    assert study["level_db"].shape == (2, angles)
    for name in ("level_db", "directivity_dbi", "phase_deg", "phase_pc_deg"):
        assert list(study[name].ravel()) == [read_back(t) for t in columns[name]], name
    assert list(study["aperture_eff"]) == [read_back(columns["aperture_eff"][0]),
                                           read_back(columns["aperture_eff"][angles])]
    summary = cli_json("pattern", "-a", "40", "-r", "200", "-f", "9,11", "--theta", "0")
    assert list(study["axis_directivity_dbi"]) == [
        entry["axis_directivity_dbi"] for entry in summary["summary"]]


def test_refusals_are_the_command_lines_naming_the_python_argument():
    cases = [
        (lambda: flaron.design(9, 190), "beamwidth_deg: 190 is outside (0, 180)"),
        (lambda: flaron.design(9, 30, level_db=45), "level_db: 45 dB is outside (0, 40]"),
        (lambda: flaron.design(9, 30, level_db=12, method="tables"),
         "method tables: the tables know 3, 6, 10 and 20 dB only, not 12 dB"),
        (lambda: flaron.design(9, 30, s=(-1, 1, 0.1)),
         "s: an S below 0 gives a negative slant radius"),
        (lambda: flaron.design(9, 30, s=(0, 1, 0)), "s: the step of '0:1:0' is 0"),
        (lambda: flaron.design(9, 30, s=(0, 1, 1e-8)), "more than 10000000"),
        (lambda: flaron.design(0, 30), "frequency_ghz: 0 is not above 0"),
        (lambda: flaron.response(3, 3, 9), "slant: 3 is not larger than the aperture radius"),
        (lambda: flaron.response(3, 10, 9, levels_db=[3, 3]), "levels_db: 3 dB is given twice"),
        (lambda: flaron.response(3, 10, 9, unit="ft"), "unit: 'ft' is none of mm, cm, in, m"),
        (lambda: flaron.response(3, 10, 9, method="magic"), "method: 'magic' is neither"),
        (lambda: flaron.response(3, 10, 9, edge_angle_deg=95), "edge_angle_deg: 95 is outside"),
        (lambda: flaron.pattern(3, 10, 9, theta_deg=[0, 190]),
         "theta_deg: an angle is outside [0, 180]"),
        (lambda: flaron.pattern(75, math.inf, [10, 1200]), "far-field integration"),
        (lambda: flaron.response(76, 254, 9, focus_frequency_ghz=10),
         "focus_frequency_ghz: places a fixed feed, so it needs the edge angle"),
        (lambda: flaron.response(76, 254, 9, edge_angle_deg=60, focus_frequency_ghz=10,
                                 focus_offset=5),
         "focus_offset: the focus frequency and the focus offset exclude each other"),
        (lambda: flaron.feed(20, best=True), "one of f_over_d and edge_angle_deg"),
        (lambda: flaron.feed(20, f_over_d=0.4, edge_angle_deg=60, best=True),
         "f_over_d and edge_angle_deg both give the rim"),
        (lambda: flaron.feed(20, f_over_d=0.4), "one of edge_illumination_db"),
        (lambda: flaron.feed(20, f_over_d=0.4, edge_taper_db=10, edge_illumination_db=12),
         "edge_illumination_db, edge_taper_db and best each give the target"),
        (lambda: flaron.feed(20, f_over_d=0, best=True), "f_over_d: 0 is not above 0"),
        (lambda: flaron.feed(20, edge_angle_deg=95, best=True), "edge_angle_deg: 95 is outside"),
        (lambda: flaron.feed(20, f_over_d=0.4, edge_illumination_db=2),
         "edge_illumination_db: 2 dB at the rim less the space loss of 2.86 dB"),
        (lambda: flaron.feed(20, f_over_d=0.4, edge_taper_db=41),
         "edge_taper_db: 41 dB is outside (0, 40]"),
        (lambda: flaron.feed(20, f_over_d=0.4, best=True, s=[0.1, -0.1]),
         "s: an S outside [0, 100] cycles: -0.1"),
        (lambda: flaron.response(76, 254, 9, slot_depth=0), "slot_depth: 0 is not a depth"),
        (lambda: flaron.response(76, 254, 9, slot_depth=6, slot_ratio=1.5),
         "slot_ratio: 1.5 is outside (0, 1)"),
        (lambda: flaron.response(76, 254, 9, slot_ratio=0.7),
         "slot_ratio: a slot ratio needs the slot depth"),
        (lambda: flaron.profile((6, 12), 40, slant=160),
         "converter: the variable-depth converter serves fmax/fmin up to 1.8"),
        (lambda: flaron.profile((11, 13), 40), "give one of slant"),
        (lambda: flaron.profile((11, 13), 40, slant=math.inf), "slant: inf is a horn without"),
        (lambda: flaron.profile((11, 13), 40, slant=160, slots=6), "slots: 6 is outside"),
        (lambda: flaron.profile((11, 13), 40, length=100, shape="horn"), "shape: 'horn'"),
        (lambda: flaron.feed(11.7, band_ghz=(10.7, 12.75), f_over_d=0.38, best=True),
         "give one of frequency_ghz and band_ghz"),
        (lambda: flaron.feed(band_ghz=(10.7, 12.75), f_over_d=0.38, best=True, points=1),
         "points: '1' is not a whole number in [2, 201]"),
        (lambda: flaron.feed(11.7, f_over_d=0.38, best=True, slot_depth="deep"),
         "slot_depth: 'deep' is not a number"),
        (lambda: flaron.analyse(frequency_ghz=12), "give the horn: sections, or band_ghz"),
        (lambda: flaron.analyse(sections=[[10, 5]]), "frequency_ghz: is required with sections"),
        (lambda: flaron.analyse(sections=[[10, -5]], frequency_ghz=12),
         "sections: row 0: a length is finite and 0 or more"),
        (lambda: flaron.analyse(sections="/nonexistent.csv", frequency_ghz=12),
         "sections: cannot read '/nonexistent.csv'"),
        (lambda: flaron.analyse(band_ghz=(11, 13), aperture=30, slant=160, modes=2),
         "modes: 2 modes leave the narrowest section without its TE11 mode"),
    ]
    for call, message in cases:
        with pytest.raises(ValueError) as refused:
            call()
        assert message in str(refused.value), (message, str(refused.value))


def test_warnings_reach_the_warnings_module_and_match_the_command_line():
    with pytest.warns(UserWarning, match="cut-off"):
        study = flaron.response(0.3540855, math.inf, 10, levels_db=[10, 20, 40], unit="in")
    document = cli_json("response", "-a", "0.3540855", "-r", "inf", "-u", "in", "-f", "10",
                        "--levels", "10,20,40")
    assert study.warnings == document["warnings"]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        flaron.response(3, 10, 9, unit="in")  # inside the model: no warning


def test_arrays_have_the_documented_kinds_and_shapes():
    study = flaron.design(9, 30, s=[0.0, 0.5, 1.0], method="tables", unit="in")
    assert study["cone"].dtype == np.bool_
    assert study["gain_dbi"].dtype == np.float64
    assert study["s"].shape == (3,)
    assert "gain_dbi" in study and "nonsense" not in study
    with pytest.raises(KeyError):
        study["nonsense"]
    no_horn = flaron.design(10, 170, level_db=3, s=(0, 1, 0.5))
    assert np.isnan(no_horn["aperture_radius_mm"]).all()
    assert np.isinf(study["slant_radius_in"][0])
    pattern = flaron.pattern(2, 8, 10, theta_deg=5, unit="in")
    assert pattern["level_db"].shape == (1, 1)


def test_range_arguments_take_tuples_arrays_and_scalars_alike():
    by_tuple = flaron.response(3, 10, (8, 9, 0.5), unit="in")
    by_list = flaron.response(3, 10, [8, 8.5, 9], unit="in")
    by_array = flaron.response(3, 10, np.array([8, 8.5, 9]), unit="in")
    for name in by_tuple.columns:
        np.testing.assert_array_equal(by_tuple[name], by_list[name])
        np.testing.assert_array_equal(by_tuple[name], by_array[name])
    one = flaron.response(3, 10, 8.5, unit="in")
    assert one["gain_dbi"][0] == by_tuple["gain_dbi"][1]
    # 0.1 is read as the command line reads "0.1": the float nearest the decimal.
    assert flaron.design(9, 30, s=0.1)["s"][0] == 0.1


def test_concurrent_calls_give_the_sequential_results():
    calls = [lambda f=f: flaron.response(30, 150, (f, f + 2, 0.5), levels_db=[3, 10, 25])
             for f in (8, 9, 10, 11, 12, 13)]
    sequential = [call() for call in calls]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        concurrent_results = list(pool.map(lambda call: call(), calls))
    for one, other in zip(sequential, concurrent_results):
        for name in one.columns:
            np.testing.assert_array_equal(one[name], other[name])


def test_to_dict_loads_into_json():
    study = flaron.design(10, 170, level_db=3, s=(0, 1, 0.5), edge_angle_deg=60)
    text = json.dumps(study.to_dict(), allow_nan=False)
    document = json.loads(text)
    assert document["columns"]["aperture_radius_mm"][0] is None
    assert document["methods"]["gain"].startswith("directivity")
    assert document["warnings"]


def test_values_of_the_wrong_kind_are_type_errors_naming_the_keyword():
    for call, keyword in [
        (lambda: flaron.design("10", 30), "frequency_ghz"),
        (lambda: flaron.design(True, 30), "frequency_ghz"),
        (lambda: flaron.response(76, 254, ["10", "11"]), "frequency_ghz"),
        (lambda: flaron.response(76, 254, np.array([True, False])), "frequency_ghz"),
        (lambda: flaron.response(76, 254, np.array([10 + 1j])), "frequency_ghz"),
        (lambda: flaron.response(76, 254, (8, "x", 1)), "frequency_ghz"),
        (lambda: flaron.design(9, 30, method=3), "method"),
        (lambda: flaron.feed(20, f_over_d=0.4, best=1), "best"),
    ]:
        with pytest.raises(TypeError) as refused:
            call()
        assert str(refused.value).startswith(keyword + ":"), str(refused.value)


def test_an_integer_beyond_a_float_is_an_overflow_error_naming_the_keyword():
    for call, keyword in [
        (lambda: flaron.design(10**400, 30), "frequency_ghz"),
        (lambda: flaron.design(12, 24, s=-10**400), "s"),
        (lambda: flaron.design(12, 24, s=(0, 10**400, 0.1)), "s"),
        (lambda: flaron.response(76, 254, 10, levels_db=10**309), "levels_db"),
    ]:
        with pytest.raises(OverflowError) as refused:
            call()
        assert str(refused.value).startswith(keyword + ":"), str(refused.value)


def test_a_tuple_is_a_range_of_three_numbers():
    with pytest.raises(ValueError, match="s: a tuple is a range"):
        flaron.design(12, 24, s=(0, 1))
    with pytest.raises(ValueError, match="s: a tuple is a range"):
        flaron.design(12, 24, s=(0, 1, 0.5, 2))
    assert list(flaron.design(12, 24, s=[0, 1])["s"]) == [0.0, 1.0]


def test_messages_show_what_was_given_escaped():
    with pytest.raises(ValueError) as refused:
        flaron.response(76, 254, 10, unit="m\0m")
    assert str(refused.value) == "unit: 'm\\x00m' is none of mm, cm, in, m"


def test_sweeps_lie_on_the_grid_of_their_digits():
    study = flaron.response(76, 254, (10.7, 12.75, 0.05))
    assert study["frequency_ghz"][3] == 10.85
    assert len(study["frequency_ghz"]) == 42
    # The single-precision quotient of 1.8 by 0.001 falls short of 1800: the
    # digits still count the row at STOP, as the command line does.
    angles = flaron.pattern(40, 200, 10, (0, 1.8, 0.001))["theta_deg"]
    assert len(angles) == 1801 and angles[-1] == 1.8
    assert len(angles) == len(cli_csv("pattern", "-a", "40", "-r", "200", "-f", "10",
                                      "--theta", "0:1.8:0.001")["theta_deg"])


def test_frequencies_in_hz_and_f_over_d_as_a_percent_are_refused():
    with pytest.raises(ValueError, match="frequency_ghz: 1.17e.10 is above 10000 GHz"):
        flaron.design(11.7e9, 133)
    with pytest.raises(ValueError, match="f_over_d: 38 is above 10"):
        flaron.feed(11.7, f_over_d=38, best=True)
    with pytest.raises(ValueError, match="focus_frequency_ghz"):
        flaron.response(76.2, 254, (10, 11, 1), edge_angle_deg=60, focus_frequency_ghz=math.inf)


def test_the_cross_polar_peak_says_its_range():
    study = flaron.response(46.93, math.inf, (10, 14, 2), slot_depth=6.058)
    assert study.summary["xpol_peak_range_deg"] == [0.0, 90.0]


def test_a_long_call_stops_at_ctrl_c_within_a_second():
    script = ("import flaron, numpy as np, sys\n"
              "print('started', flush=True)\n"
              "try:\n"
              "    flaron.response(76.2, 254, np.linspace(8, 12, 300000))\n"
              "except KeyboardInterrupt:\n"
              "    print('interrupted', flush=True)\n")
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                             env=dict(os.environ))
    assert child.stdout.readline().strip() == "started"
    time.sleep(1.0)
    sent = time.monotonic()
    child.send_signal(signal.SIGINT)
    output, _ = child.communicate(timeout=30)
    assert output.strip() == "interrupted"
    assert time.monotonic() - sent < 1.5


def test_arrays_are_built_in_place():
    script = ("import resource, flaron, numpy as np\n"
              "before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss\n"
              "study = flaron.response(3, 10, np.linspace(8, 12, 400000), unit='in',\n"
              "                        method='tables', levels_db=[10])\n"
              "after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss\n"
              "size = sum(study[name].nbytes for name in study.columns)\n"
              "print((after - before) * 1024 / size)\n")
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         check=True)
    assert float(run.stdout) < 2.0, run.stdout


def test_a_profiles_dxf_audits_clean():
    ezdxf = pytest.importorskip("ezdxf")
    folder = os.path.dirname(os.path.abspath(BINARY))
    path = os.path.join(folder, "audit-test.dxf")
    subprocess.run([BINARY, "profile", "--band", "11:13", "-a", "40", "-r", "160", "--dxf", path,
                    "-o", os.devnull], check=True)
    try:
        document = ezdxf.readfile(path)
        auditor = document.audit()
        assert len(auditor.fixes) == 0 and len(auditor.errors) == 0
        assert len(document.modelspace().query("POLYLINE")) == 1
    finally:
        os.remove(path)


def test_an_analysis_equals_the_command_lines_with_its_aperture_waves(tmp_path):
    arguments = ["analyse", "--band", "11:13", "-a", "3", "-r", "16", "-u", "cm", "-f",
                 "6,11,12,13", "--modes", "24", "--edge-angle", "60"]
    study = flaron.analyse(band_ghz=(11, 13), aperture=3, slant=16, unit="cm",
                           frequency_ghz=[6, 11, 12, 13], modes=24, edge_angle_deg=60)
    assert_same_columns(study, cli_csv(*arguments), "analyse")
    assert study.summary == cli_json(*arguments)["summary"]
    # The waves of every mode propagating at the aperture: |b|^2 of the
    # lowest four are the power columns, NaN in the row below cut-off.
    assert study.aperture_modes[:4] == ["TE11", "TM11", "TE12", "TM12"]
    waves = study.aperture_waves
    assert waves.dtype == np.complex128 and waves.shape == (4, len(study.aperture_modes))
    assert np.isnan(waves[0]).all() and study["input_cut_off"][0]
    for name, column in zip(("te11_power", "tm11_power"), range(2)):
        assert np.allclose(np.abs(waves[1:, column]) ** 2, study[name][1:], rtol=1e-14), name
    # The profile's sections, as an array or as the file the command line
    # writes, give the same rows.
    drawn = flaron.profile((11, 13), 3, slant=16, unit="cm")
    path = tmp_path / "horn.csv"
    subprocess.run([BINARY, "profile", "--band", "11:13", "-a", "3", "-r", "16", "-u", "cm",
                    "--format", "sections", "-o", str(path)], check=True)
    for sections in (drawn.sections, str(path), path):
        again = flaron.analyse(sections=sections, unit="cm", frequency_ghz=12, modes=24)
        assert math.isclose(again["return_loss_db"][0], study["return_loss_db"][2],
                            rel_tol=1e-12), type(sections)


def test_a_dishs_one_focus_is_given_as_a_word_or_a_length_as_on_the_command_line():
    horn = ["analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11,12,13",
            "--modes", "24", "--f-over-d", "0.4", "--diameter", "600"]
    for focus, typed in (("phase-centre@12", "phase-centre@12"), (20, "20"), ("free", "free")):
        study = flaron.analyse(band_ghz=(11, 13), aperture=30, slant=160,
                               frequency_ghz=[11, 12, 13], modes=24, f_over_d=0.4,
                               diameter=600, focus=focus)
        arguments = [*horn, "--focus", typed]
        assert_same_columns(study, cli_csv(*arguments), typed)
        assert study.summary == cli_json(*arguments)["summary"], typed
    with pytest.raises(ValueError, match="focus: 'nowhere' is none of free, phase-centre"):
        flaron.analyse(band_ghz=(11, 13), aperture=30, slant=160, frequency_ghz=12, modes=24,
                       f_over_d=0.4, focus="nowhere")


def test_sections_of_the_wrong_kind_are_type_or_value_errors():
    with pytest.raises(TypeError, match="sections"):
        flaron.analyse(sections=b"horn.csv", frequency_ghz=12)
    with pytest.raises(ValueError, match="sections: takes an N x 2 array"):
        flaron.analyse(sections=[1.0, 2.0], frequency_ghz=12)
    with pytest.raises(TypeError, match="sections: takes real numbers"):
        flaron.analyse(sections=[["a", "b"]], frequency_ghz=12)


def test_a_sections_path_with_a_nul_byte_is_refused_not_cut_short(tmp_path):
    horn = tmp_path / "horn.csv"
    horn.write_text("radius_mm,length_mm\n8,10\n14,20\n")
    assert len(flaron.analyse(sections=str(horn), frequency_ghz=12, modes=60)["return_loss_db"]) == 1
    with pytest.raises(ValueError, match="sections: cannot read .*the name holds a NUL byte"):
        flaron.analyse(sections=str(horn) + "\0x", frequency_ghz=12, modes=60)


def test_feed_rows_of_one_length_each_carry_the_profile_that_draws_them():
    # A length too short for the converter beside one the profile draws: a
    # word column with a row that has none keeps its rows (the empty text).
    arguments = ["feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--length",
                 "10,60", "--points", "5", "--diameter", "900"]
    study = flaron.feed(band_ghz=(17.7, 20.2), f_over_d=0.42, best=True, length=[10, 60],
                        points=5, diameter=900)
    assert_same_columns(study, cli_csv(*arguments), "feed by length")
    assert study.summary == cli_json(*arguments)["summary"]
    assert list(study["length_mm"]) == [10, 60]
    assert study["profile_options"][0] == "" and "room for" in study["profile_refused"][0]
    assert study["profile_options"][1].endswith("--length 60 --shape linear")
    assert study["profile_refused"][1] == ""
    assert math.isnan(study["blockage_ratio"][0]) and study["blockage_ratio"][1] > 0


def test_a_band_feed_equals_the_command_lines_with_its_best_row_across_the_band():
    arguments = ["feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--s",
                 "0:0.4:0.2", "--points", "5", "--diameter", "1200", "--slot-depth", "auto"]
    study = flaron.feed(band_ghz=(10.7, 12.75), f_over_d=0.38, best=True, s=(0, 0.4, 0.2),
                        points=5, diameter=1200, slot_depth="auto")
    assert_same_columns(study, cli_csv(*arguments), "band feed")
    assert study.summary == cli_json(*arguments)["summary"]
    band = study.best_band
    assert list(band["frequency_ghz"]) == [10.7, 11.2125, 11.725, 12.2375, 12.75]
    best = list(study["best"]).index(True)
    assert min(band["aperture_eff"]) == study["band_worst_aperture_eff"][best]
    assert band["aperture_eff"][0] == study["aperture_eff_fmin"][best]
    assert 0.99 < min(band["polarisation_eff"]) <= 1.0
    assert study.summary["model"] == "hybrid"
    assert flaron.feed(11.7, f_over_d=0.38, best=True, s=0).best_band is None



def test_an_analysis_beyond_the_memory_raises_memory_error():
    # A 10,000-section horn at 34 modes: one row's junctions do not fit in
    # 350 MB of address space; Python gets MemoryError, not an abort.
    script = ("import resource, flaron\n"
              "rows = [(8.0 + 22.0 * min(1.0, i / 100.0) + (1.5 if i % 2 else 0.0), 0.5)\n"
              "        for i in range(10000)]\n"
              "limit = 350000 * 1024\n"
              "resource.setrlimit(resource.RLIMIT_AS, (limit, limit))\n"
              "try:\n"
              "    flaron.analyse(sections=rows, frequency_ghz=(12, 12.3, 0.1), modes=34)\n"
              "except MemoryError:\n"
              "    print('MemoryError')\n")
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "MemoryError"
