/*
 * Holds the help texts of the design, response, pattern, feed and profile functions, each with a
 * summary line, its arguments, the result and the errors. They are raw string literals, so line
 * breaks and indents stand as typed, and a closing parenthesis directly followed by a double quote
 * would end a text early. The pointers are constexpr and so local to each source that includes
 * them, which lets several include this header. The limits and defaults are prose that no code
 * here checks, so a limit changed in a study has to be changed here by hand.
 */
#pragma once

// The help of each Python function, as the man page tells the commands.

namespace flaron::python {

// The dtypes follow ColumnBuffer::array: a column that has met flags and no numbers, such as cone,
// comes out as bool, and a column of numbers as float64. <unit> in a name stands for the unit
// argument, so "mm" gives aperture_radius_mm and slant_radius_mm.
constexpr const char* kDesignDoc = R"(Horns designed to a beamwidth over a sweep of S.

Each row is the conical corrugated horn whose full beamwidth at level_db
below the axis is beamwidth_deg at frequency_ghz, for one phase deviation S
(cycles at the aperture rim). As `flaron design`.

Arguments:
  frequency_ghz    design frequency in GHz (above 0)
  beamwidth_deg    full beamwidth in degrees, in (0, 180)
  level_db         level of the beamwidth in dB below the axis, in (0, 40]
  s                S in cycles: (start, stop, step) expanded as START:STOP:STEP,
                   a 1-D list of values, or one value; not below 0
  method           "pattern" (solved from the far field at each level) or
                   "tables" (the universal tables: 3, 6, 10 and 20 dB only)
  unit             length unit of the results: "mm", "cm", "in" or "m"
  edge_angle_deg   reflector half-angle in degrees, (0, 90]: adds the feed
                   figures (edge taper, spillover, illumination, phase and
                   aperture efficiency)

Returns a Study: one NumPy array per column, named as the CSV header of
`flaron design --format csv` (s, aperture_radius_<unit>, slant_radius_<unit>,
cone, gain_dbi, phase_centre_<unit>, ...); float64 with NaN where the CSV is
empty, bool for `cone`. Raises ValueError for an input the command line
refuses; warnings at the model's edges go through the warnings module and
into .warnings.)";

// The slant radius runs from the cone's apex to the rim and the aperture radius from the axis to
// the rim, at a right angle to the axis, so slant has to be the larger. An infinite slant means no
// phase deviation at the rim, so S is 0. Levels of 3 and 10 give the columns beamwidth_3db_deg and
// beamwidth_10db_deg. A 4 mm slot in a 5 mm pitch has a slot_ratio of 0.8.
constexpr const char* kResponseDoc = R"(The frequency response of one horn.

Beamwidths at each level, gain, phase centre and S of the horn of aperture
radius `aperture` and slant radius `slant` (in `unit`; slant may be
float('inf')) at each frequency. As `flaron response`.

Arguments:
  aperture, slant  radii in `unit`; slant larger than aperture
  frequency_ghz    GHz: (start, stop, step), a 1-D list, or one value
  levels_db        beamwidth levels in dB below the axis, each in (0, 40]
  method           "pattern" or "tables" (3, 6, 10 and 20 dB only)
  unit             "mm", "cm", "in" or "m"
  edge_angle_deg   reflector half-angle in degrees, (0, 90]: adds the feed
                   figures
  focus_frequency_ghz, focus_offset
                   a feed fixed across the band (with edge_angle_deg; one of
                   them): the focus at its phase centre at this frequency, or
                   this length (in `unit`) behind the aperture. The feed
                   figures take the phase about that fixed point, and a
                   defocus_<unit> column gives the phase centre's distance
                   behind the focus
  slot_depth, slot_ratio
                   a real wall's slots (depth in `unit`; width over pitch in
                   (0, 1], 0.8): adds the single hybrid mode's columns
                   (hybrid_factor, beta_over_k, xpol_peak_db, ...,
                   beamwidth_e_<level>db_deg, beamwidth_h_<level>db_deg,
                   directivity_hybrid_dbi) and .summary["band"], the runs
                   of frequencies whose cross-polar peak holds at or below
                   -30 and -35 dB. A single hybrid mode at the aperture: an
                   optimistic estimate of the cross-polar level; the shape of
                   the band, not a full-wave result

Returns a Study with the columns of `flaron response --format csv`
(frequency_ghz, beamwidth_<level>db_deg, gain_dbi, phase_centre_<unit>, s,
...). Raises ValueError as the command line refuses.)";

// The shapes are those PythonSink::result gives a run in groups, here one group per frequency.
// With 2 frequencies and 5 angles the 10 rows become 2 values of frequency_ghz, 5 of theta_deg, a
// 2 x 5 level_db and 2 values of s. level_db[1, 3] then belongs to the second frequency and the
// fourth angle.
constexpr const char* kPatternDoc = R"(The far-field pattern of one horn.

The far field of the horn of aperture radius `aperture` and slant radius
`slant` (in `unit`) at each frequency and angle from the axis. As `flaron
pattern`.

Arguments:
  aperture, slant  radii in `unit`; slant larger than aperture
  frequency_ghz    GHz: (start, stop, step), a 1-D list, or one value
  theta_deg        angles in degrees, [0, 180]: (start, stop, step), a list,
                   or one value
  unit             "mm", "cm", "in" or "m"
  edge_angle_deg   reflector half-angle in degrees, (0, 90]: adds the feed
                   figures of each frequency
  slot_depth, slot_ratio
                   a real wall's slots: adds co_e_db, co_h_db, co_45_db and
                   xpol_45_db (frequency x angle, dB from the on-axis
                   co-polar level) of the single hybrid mode, and per
                   frequency hybrid_factor, xpol_peak_db,
                   xpol_peak_theta_deg and directivity_hybrid_dbi

Returns a Study: frequency_ghz and theta_deg (1-D), level_db,
directivity_dbi, phase_deg and phase_pc_deg (frequency x angle, dB, dBi and
degrees; phase_pc_deg about the phase centre), the feed figures (one per
frequency), and per frequency axis_directivity_dbi, phase_centre_<unit>
and s.)";

// The limits of f_over_d and edge_angle_deg agree: f/D = 0.25 gives 2 atan(1) = 90 degrees. At f/D
// = 0.5 the half-angle is 2 atan(0.5) = 53.13 degrees, its cosine 0.6 and the space loss -20
// log10(0.8) = 1.94 dB, so an edge illumination of 12 dB asks the feed for a taper of 10.06 dB.
// Each of the two targets fixes the other, hence the rule of exactly one.
constexpr const char* kFeedDoc = R"(The horn that feeds a prime-focus paraboloid.

For each phase deviation S, the conical corrugated horn that gives the dish
a chosen edge illumination, the feed a chosen edge taper, or the dish the
largest aperture efficiency, at frequency_ghz. As `flaron feed`. Offset and
dual reflectors are outside the study.

Arguments (exactly one of f_over_d and edge_angle_deg, and exactly one of
edge_illumination_db, edge_taper_db and best=True):
  frequency_ghz        frequency in GHz (above 0)
  f_over_d             the paraboloid's f/D, at least 0.25: its rim
                       half-angle is 2 atan(1 / (4 f/D))
  edge_angle_deg       the rim half-angle seen from the focus, (0, 90]
  edge_illumination_db the dish's illumination at the rim in dB below its
                       centre: the feed's taper plus the space loss
                       -20 log10((1 + cos theta_e) / 2)
  edge_taper_db        the feed's own taper at the rim, (0, 40] dB
  best                 the aperture radius of the largest aperture efficiency
  s                    S in cycles: (start, stop, step), a 1-D list or one
                       value, each in [0, 100]
  unit                 "mm", "cm", "in" or "m"

Returns a Study with the columns of `flaron feed --format csv` (s,
aperture_radius_<unit>, ..., edge_taper_db, edge_illumination_db,
space_loss_db, spillover_eff, illumination_eff, phase_eff, aperture_eff, ...,
best) and .summary: best_s, best_aperture_eff (None where no row is a cone
with feed figures), edge_angle_deg and space_loss_db. Raises ValueError for
an input the command line refuses, and for no geometry or target, or two.)";

constexpr const char* kProfileDoc = R"(The corrugations of the horn one can build.

The slots of a conical corrugated horn by the published design rules: the
band gives fc, fo and the throat; the profile is the cone of `slant` (a
linear profile, the horn FLARON's pattern model describes) or a shape of
axial `length`. As `flaron profile`.

Arguments (lengths in `unit`; exactly one of slant and length, a length
with a shape):
  band_ghz         (fmin, fmax), fmax/fmin at most 2.05; narrowband up to 1.4
  aperture         aperture radius
  slant            slant radius of the cone (finite, above the aperture)
  length, shape    axial length of a "linear", "sinusoid", "tangential",
                   "xpower", "asym-sine2", "exponential", "hyperbolic" or
                   "polynomial" profile
  fo_factor        fo / fc: [1, 1.05] narrowband (1.02), [1.05, 1.15] wide (1.10)
  input_radius     throat radius (3 lambda_c / 2 pi; at least TE11 cut-off)
  pitch_divisor    D of the pitch lambda_c / D, 5 to 10
  slot_ratio       slot width over pitch, 0.7 to 0.9
  converter        "variable-depth" (fmax up to 1.8 fmin) or
                   "variable-width" (up to 2.05)
  converter_slots  5 to 12
  first_depth      sigma, the first slot's depth in lambda_c, 0.4 to 0.5
  min_slot_ratio   first slot ratio of a variable-width converter
  shape_a, rho, gamma  the shape's A (0 to 1), power and L2/L1
  slots            N (round(L / p) + 1); at least converter_slots + 2
  wall             metal outside the deepest slot (lambda_c / 10, >= 1 mm)
  unit             "mm", "cm", "in" or "m"

Returns a Study with the columns of `flaron profile --format csv` (j, kind,
z_<unit>, radius_<unit>, depth_<unit>, slot_width_<unit>,
tooth_width_<unit>; kind is an array of str), .summary (fc_ghz, fo_ghz,
pitch, slots, kappa_throat, s_at_fo, ...) and .outline, the closed
half-section as an N x 2 array of (z, r). Raises ValueError as the command
line refuses.)";

}  // namespace flaron::python
