"""Tolerance studies on a Dask cluster.

flaron.dask.tolerance(client, ..., samples=N, chunk=M) takes the keywords of
flaron.tolerance and gives the same result, bit for bit: the samples are
split into chunks of M, each chunk's machined horns are solved on a worker
(its figures at every frequency come back, a few kilobytes a sample), the
chunks are gathered in sample order, and the statistics are made once from
the gathered figures by flaron.tolerance itself (figures=...), as a run on
one machine makes them. A sample's horn depends on (seed, sample) alone, so
any split gives the same horns. Chunks solved by different builds of the
mode matching (the AVX2 module and the portable one) are not merged: their
figures may differ in the last bits.

Dask (Debian python3-distributed) is imported by this function only.
"""

_COLUMNS = ("sample", "redraws", "refused", "frequency_ghz", "return_loss_db", "xpol_peak_db")


def _solve_chunk(samples, keywords):
    """One chunk on a worker: its samples' figures and the kernel that made them."""
    import numpy
    import flaron

    part = flaron.tolerance(samples=list(samples), **keywords)
    figures = numpy.column_stack([part.sample_figures[name] for name in _COLUMNS])
    return part.summary["kernel"], figures


def _sample_list(samples):
    """The samples a run names: N is samples 1 to N; else the indices given."""
    import numbers

    if isinstance(samples, numbers.Integral) and not isinstance(samples, bool):
        if samples < 1:
            raise ValueError("samples: %d is not a whole number of 1 or more" % samples)
        return list(range(1, int(samples) + 1))
    indices = [int(k) for k in samples]
    if not indices:
        raise ValueError("samples: names no sample")
    return indices


def tolerance(client, *, samples=100, chunk=None, **keywords):
    """flaron.tolerance on the workers of a Dask client (distributed.Client).

    samples: N (samples 1 to N) or a sequence of sample indices; chunk: the
    samples a worker solves at a time (default: the samples spread over
    twice the workers). Returns flaron.tolerance's Study, bit for bit the
    one a single machine gives. Raises ValueError for an input the study
    refuses (before any work is sent), and for a client that is not
    running.
    """
    import numpy
    import flaron

    status = getattr(client, "status", None)
    if status != "running":
        raise ValueError("client: the Dask client is not running (its status is %r)" % status)
    indices = _sample_list(samples)
    # The study reads and checks every input here first, on the nominal
    # horn alone: a refusal stops the run before a worker starts.
    flaron.tolerance(samples=[indices[0]], **keywords)
    workers = max(1, len(client.scheduler_info().get("workers", {})))
    if chunk is None:
        chunk = max(1, -(-len(indices) // (2 * workers)))
    if int(chunk) < 1:
        raise ValueError("chunk: %r is not a whole number of 1 or more" % chunk)
    chunk = int(chunk)
    parts = [indices[i:i + chunk] for i in range(0, len(indices), chunk)]
    futures = client.map(_solve_chunk, parts, keywords=keywords, pure=False)
    solved = client.gather(futures)
    kernels = sorted({kernel for kernel, _ in solved})
    if len(kernels) > 1:
        raise ValueError("client: the chunks ran different mode-matching kernels (%s): their "
                         "figures are not merged" % " and ".join(kernels))
    gathered = numpy.vstack([figures for _, figures in solved])
    return flaron.tolerance(samples=indices, figures=gathered, **keywords)
