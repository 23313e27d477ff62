"""The optimiser beyond the profile's options in Python: a sections start
given as an array of (radius, length) rows gives the command line's horn
from the same sections in a file, and free=K gives the horn as its
sections."""

import csv
import io
import os
import subprocess
import tempfile

import numpy as np

import flaron

BINARY = os.environ.get("FLARON_BINARY", "build/default/flaron")
SEARCH = dict(band_ghz=(11, 13), modes=20, points=5, max_analyses=60)
SEARCH_WORDS = ["--band", "11:13", "--modes", "20", "--points", "5", "--max-analyses", "60"]


def cone_sections():
    run = subprocess.run([BINARY, "profile", "--band", "11:13", "--aperture", "40", "--slant",
                          "160", "--format", "sections"], capture_output=True, text=True,
                         check=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    return np.array([[float(value) for value in row] for row in rows[1:]])


def test_a_sections_start_from_rows_is_the_command_lines_from_a_file():
    sections = cone_sections()
    result = flaron.optimise(sections=sections, **SEARCH)
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as file:
        file.write("radius_mm,length_mm\n")
        for radius, length in sections:
            file.write(f"{radius!r},{length!r}\n")
    try:
        run = subprocess.run([BINARY, "optimise", "--sections", file.name, *SEARCH_WORDS,
                              "--format", "csv"], capture_output=True, text=True, check=True)
    finally:
        os.unlink(file.name)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    column = rows[0].index("return_loss_db")
    from_file = np.array([float(row[column]) for row in rows[1:]])
    assert result.summary["from_sections"]
    assert result.summary["profile_options"] is None
    np.testing.assert_allclose(np.asarray(result["return_loss_db"]), from_file, rtol=1e-12)


def test_free_form_gives_the_horn_as_its_sections():
    result = flaron.optimise(aperture=40, slant=160, free=3, **SEARCH)
    assert result.summary["free_form"]
    sections = np.asarray(result.sections)
    # The input guide and 36 slots and teeth, the input radius as the
    # profile draws it: the corrections leave the interface alone.
    assert sections.shape == (73, 2)
    assert abs(sections[0, 0] - cone_sections()[0, 0]) < 1e-4, "printed to six digits"
    assert np.all(sections[2::2, 0][1:] >= sections[2::2, 0][:-1]), "a monotone flare"
