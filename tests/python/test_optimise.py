"""The optimiser from Python: its progress callable is told where the
search stands, stage by stage, from the study itself; what the callable
raises ends the run; and the result carries the start's outline beside the
optimised horn's."""

import os

import pytest

import flaron

pytestmark = pytest.mark.filterwarnings("ignore::UserWarning")

# A short cone at few modes: a run of about a second.
SMALL_CONE = dict(band_ghz=(11, 13), aperture=40, slant=160, modes=20, points=5, max_analyses=100)


def test_progress_is_told_each_stage_with_its_figures():
    told = []
    result = flaron.optimise(**SMALL_CONE, progress=told.append)
    stages = [figures["stage"] for figures in told]
    # Cases: the search from the start, each of its evaluations, then the
    # verification, in that order.
    assert stages[0] == "search"
    assert "verification" in stages
    assert stages.index("verification") > stages.index("search")
    searched = [f for f in told if f["stage"] == "search"]
    # The start horn's search, then one slot fewer, one more and the other
    # converter, each a search of its own.
    assert searched[0]["start"] == 1 and searched[0]["starts"] == 4
    assert [f["start"] for f in searched] == sorted(f["start"] for f in searched)
    evaluations = [f["evaluation"] for f in told]
    assert evaluations == sorted(evaluations), "counted up as the search goes"
    assert evaluations[-1] == result.summary["evaluations"]
    last = told[-1]
    assert set(last) >= {"evaluation", "analyses", "least_figure", "return_loss_margin_db",
                         "xpol_margin_db", "elapsed_s"}
    assert last["analyses"] == result.summary["analyses"]
    # The best point's margins: this search meets its limits (20 dB, -30 dB).
    assert last["return_loss_margin_db"] > 0 and last["xpol_margin_db"] > 0


def test_what_progress_raises_ends_the_run():
    class Enough(Exception):
        pass

    def stop(figures):
        if figures["evaluation"] >= 3:
            raise Enough()

    with pytest.raises(Enough):
        flaron.optimise(**SMALL_CONE, progress=stop)


@pytest.mark.parametrize("progress, error", [
    (3, TypeError),        # not a callable
    ("print", TypeError),  # a name is no callable either
])
def test_progress_refuses_what_it_cannot_call(progress, error):
    with pytest.raises(error, match="progress"):
        flaron.optimise(**SMALL_CONE, progress=progress)


def test_no_progress_leaves_the_result_alike():
    with_progress = flaron.optimise(**SMALL_CONE, progress=lambda figures: None)
    without = flaron.optimise(**SMALL_CONE)
    assert with_progress.summary["profile_options"] == without.summary["profile_options"]
    assert with_progress.start_outline.shape[1] == 2
    assert with_progress.outline.shape[1] == 2
