"""The example scripts run as a feed engineer would start them and write
their figures."""

import os
import pathlib
import subprocess
import sys

import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


@pytest.mark.parametrize("script", ["design_sweep.py", "pattern_three_frequencies.py"])
def test_example_writes_its_figure(script, tmp_path):
    figure = tmp_path / "figure.png"
    subprocess.run([sys.executable, str(EXAMPLES / script), str(figure)], check=True,
                   env=dict(os.environ, MPLCONFIGDIR=str(tmp_path)), timeout=300)
    assert figure.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
