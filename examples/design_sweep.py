"""Horns for a 9 GHz feed with a 30 degree beam at -10 dB, over S from 0 to 1:
aperture and slant radius, and the efficiencies of a dish whose rim is 20
degrees off the feed's axis (about where such a beam is 10 dB down with the
space loss), against S.

    PYTHONPATH=build/default/python /usr/bin/python3 examples/design_sweep.py [out.png]
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import flaron  # noqa: E402

horns = flaron.design(9.0, 30.0, level_db=10, s=(0, 1, 0.05), unit="mm", edge_angle_deg=20)

figure, (sizes, efficiency) = plt.subplots(2, 1, sharex=True, figsize=(7, 6))
sizes.plot(horns["s"], horns["aperture_radius_mm"], label="aperture radius")
sizes.plot(horns["s"], horns["slant_radius_mm"], label="slant radius")
sizes.set_ylabel("mm")
sizes.set_ylim(0, 3 * horns["aperture_radius_mm"].max())
sizes.legend()
sizes.set_title("Horns of 30 deg at -10 dB, 9 GHz")
efficiency.plot(horns["s"], horns["aperture_eff"], label="aperture")
efficiency.plot(horns["s"], horns["spillover_eff"], label="spillover")
efficiency.plot(horns["s"], horns["phase_eff"], label="phase")
efficiency.set_xlabel("S (cycles)")
efficiency.set_ylabel("efficiency, 20 deg rim")
efficiency.legend()
figure.tight_layout()
figure.savefig(sys.argv[1] if len(sys.argv) > 1 else "design_sweep.png", dpi=100)
