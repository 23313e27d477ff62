"""The tolerance study in Python and on a Dask cluster: the command line's
numbers, a run split into parts and gathered giving the whole run's result
bit for bit, and a local cluster of two worker processes giving the
command line's run."""

import csv
import io
import os
import subprocess

import numpy as np
import pytest

import flaron
import flaron.dask

BINARY = os.environ.get("FLARON_BINARY", "build/default/flaron")

SMALL_HORN = dict(band_ghz=(11, 13), aperture=40, slant=160, frequency_ghz=(11, 13, 0.5),
                  modes=40, depth_tolerance=0.05, width_tolerance=0.05)
SMALL_HORN_WORDS = ["--band", "11:13", "--aperture", "40", "--slant", "160", "--frequency",
                    "11:13:0.5", "--modes", "40", "--depth-tolerance", "0.05",
                    "--width-tolerance", "0.05"]
COLUMNS = ("sample", "redraws", "refused", "frequency_ghz", "return_loss_db", "xpol_peak_db")


def command_line_columns(samples):
    run = subprocess.run([BINARY, "tolerance", *SMALL_HORN_WORDS, "--samples", str(samples),
                          "--format", "csv"], capture_output=True, text=True, check=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    return {name: np.array([float(row[i]) if row[i] else np.nan for row in rows[1:]])
            for i, name in enumerate(rows[0])}


def same(a, b):
    return np.array_equal(np.asarray(a), np.asarray(b), equal_nan=True)


def test_the_command_lines_numbers_and_the_samples_band_worst_figures():
    result = flaron.tolerance(samples=12, **SMALL_HORN)
    for name, values in command_line_columns(12).items():
        assert same(result[name], values), name
    worst = result.samples["return_loss_band_worst_db"]
    assert list(result.samples["sample"]) == list(range(1, 13))
    assert np.nanmin(worst) == np.nanmin(result["return_loss_worst_db"])


def test_parts_gathered_give_the_whole_run_bit_for_bit():
    whole = flaron.tolerance(samples=10, **SMALL_HORN)
    parts = [flaron.tolerance(samples=part, **SMALL_HORN) for part in ([1, 2, 3], range(4, 11))]
    gathered = np.vstack([np.column_stack([p.sample_figures[c] for c in COLUMNS])
                          for p in parts])
    merged = flaron.tolerance(samples=10, figures=gathered, **SMALL_HORN)
    for name in ("return_loss_mean_db", "return_loss_std_db", "return_loss_p5_db",
                 "xpol_peak_p95_db", "xpol_peak_worst_db"):
        assert same(merged[name], whole[name]), name
    assert merged.summary == whole.summary


def test_a_local_cluster_gives_the_command_lines_run():
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            result = flaron.dask.tolerance(client, samples=64, chunk=9, **SMALL_HORN)
    for name, values in command_line_columns(64).items():
        assert same(result[name], values), name
    assert result.summary == flaron.tolerance(samples=64, **SMALL_HORN).summary


def test_a_client_that_is_gone_is_refused_before_any_work():
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster:
        client = distributed.Client(cluster)
        client.close()
        with pytest.raises(ValueError, match="client: the Dask client is not running"):
            flaron.dask.tolerance(client, samples=4, **SMALL_HORN)
