"""The far field of one horn at the bottom, middle and top of its band, with
the -10 dB angle of each frequency marked.

    PYTHONPATH=build/default/python /usr/bin/python3 examples/pattern_three_frequencies.py [out.png]
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import flaron  # noqa: E402

frequencies = [8.0, 10.0, 12.0]
far = flaron.pattern(76.2, 254.0, frequencies, theta_deg=(0, 60, 0.25))

figure, axes = plt.subplots(figsize=(7, 4.5))
for row, frequency in enumerate(frequencies):
    level = far["level_db"][row]
    line, = axes.plot(far["theta_deg"], level, label=f"{frequency:g} GHz")
    # The first angle at which the main lobe falls 10 dB below the axis.
    below = np.nonzero(level <= -10.0)[0]
    if below.size:
        angle = far["theta_deg"][below[0]]
        axes.axvline(angle, color=line.get_color(), linestyle=":")
        axes.annotate(f"{angle:g} deg", (angle, -10.0), xytext=(4, 4 + 14 * row),
                      textcoords="offset points", color=line.get_color())
axes.axhline(-10.0, color="grey", linewidth=0.5)
axes.set_ylim(-40, 1)
axes.set_xlabel("angle from the axis (deg)")
axes.set_ylabel("level (dB)")
axes.set_title("Horn of 76.2 mm aperture radius, 254 mm slant radius")
axes.legend()
figure.tight_layout()
figure.savefig(sys.argv[1] if len(sys.argv) > 1 else "pattern_three_frequencies.png", dpi=100)
