#pragma once

// What each study draws: the panels of a design, a frequency response and a
// far-field pattern, from columns of values (missing values as NaN), for the
// command line's --plot and for the tables of a dialogue's report file.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "plot/figure.hpp"

namespace flaron::cli {

struct DesignCurves {
    std::string title;
    std::string lengthUnit;  // "mm", ..., or "report unit"
    std::vector<double> s, apertureRadius, slantRadius, gain, phaseCentre;
    // 1 where the row is a cone, 0 where it is none (R <= a); empty when
    // not known (a report file).
    std::vector<double> cone{};
};
// Aperture radius, slant radius (its own axis: infinite at S = 0), gain and
// phase centre, each against S; rows that are no cone stand out as hollow
// grey markers, named "no cone (R <= a)" in each panel's legend.
plot::Figure designFigure(const DesignCurves& curves);

struct ResponseCurves {
    std::string title;
    std::string lengthUnit;
    std::vector<double> frequency;
    std::vector<std::string> levelNames;          // "10 dB"
    std::vector<std::vector<double>> beamwidths;  // one column per level
    std::vector<double> gain, phaseCentre;
    // With a feed fixed across the band, or with a real wall's slots:
    // spillover, illumination, phase and aperture efficiency of the balanced
    // model; empty otherwise.
    std::vector<std::vector<double>> efficiencies{};
    // With slots: the hybrid mode's aperture and polarisation efficiency.
    std::vector<std::vector<double>> hybridEfficiencies{};
    bool fixedFeed = false;  // the feed held at one focus across the band
    // With a real wall's slots: the cross-polar peak, and the E- and
    // H-plane beamwidths at one level; empty otherwise.
    std::vector<double> crossPolar{};
    std::string planeLevelName{};
    std::vector<double> beamwidthE{}, beamwidthH{};
};
// Beamwidths (a curve per level), gain and phase centre against frequency,
// the efficiencies of a fixed feed, and a real wall's cross-polar peak (with
// -30 and -35 dB marked) and E- and H-plane beamwidths.
plot::Figure responseFigure(const ResponseCurves& curves);

struct FeedCurves {
    std::string title;
    std::string lengthUnit;
    std::vector<double> s, apertureRadius, slantRadius, edgeTaper, edgeIllumination;
    // Spillover, illumination, phase and aperture efficiency.
    std::vector<std::vector<double>> efficiencies;
    std::optional<double> bestS;  // the row of the largest aperture efficiency
    // 1 where the row is a cone, 0 where it is none (R <= a).
    std::vector<double> cone{};
};
// The efficiencies, the radii, and the edge taper and illumination, each
// against S, with the best S marked in every panel and the rows that are no
// cone as hollow grey markers.
plot::Figure feedFigure(const FeedCurves& curves);

struct BandFeedCurves {
    std::string title;
    std::string lengthUnit;
    std::string criterion;  // "worst" or "mean"
    std::vector<double> s, apertureRadius, focusOffset, worst, mean, atCentre;
    std::optional<double> bestS;
    std::vector<double> cone{};
    // The best row at each frequency of the band.
    std::vector<double> frequency{};
    std::vector<std::vector<double>> efficiencies{};  // spillover, polarisation, illumination,
                                                      // phase, aperture
    std::optional<double> worstFrequency{};
    std::vector<double> dishDirectivity{};  // dBi; empty or NaN without a dish
};
// A band's feed: the criterion (the worst and mean aperture efficiency over
// the band and that at fc) against S with the best S marked, the aperture
// radius and focus against S, and the best row's efficiencies against
// frequency with its worst frequency marked (the polarisation and phase
// efficiencies, both near 1, on a panel of their own scale), and the dish's
// directivity where it has a diameter.
plot::Figure bandFeedFigure(const BandFeedCurves& curves);

struct ProfileCurves {
    std::string title;
    std::string lengthUnit;
    std::vector<double> outlineZ{}, outlineR{};  // the closed half-section
    double throatRadius = 0.0;
    double apertureRadius = 0.0;
    double apertureFace = 0.0;  // z of the aperture face (from the throat at z = 0)
    std::vector<double> slotIndex{}, depth{};
    double quarterWave = 0.0;  // lambda_c / 4
};
// The half-section to scale with the throat radius, aperture radius and
// length dimensioned, each ending on the faces it measures, and the slot
// depths against their index with lambda_c / 4 and lambda_c / 2 marked.
plot::Figure profileFigure(const ProfileCurves& curves);

struct PatternCurves {
    std::string title;
    struct Cut {
        double frequencyGHz;
        std::vector<double> theta, level, phaseAboutCentre;
        // A real wall's hybrid mode: co-polar E, H and 45 degree planes and
        // the cross-polar 45 degree plane (dB from the axis).
        std::array<std::vector<double>, 4> hybrid{};
    };
    std::vector<Cut> cuts;  // of the frequencies drawn
    std::optional<double> edgeAngleDegrees;
    std::size_t frequencyCount = 0;  // of the study: more than the cuts when a plot draws a few
    bool withSlots = false;          // the hybrid mode's planes of the first cut drawn too
};
// The level against theta (a curve per frequency drawn, floored at -40 dB,
// the edge angle marked; the title says how many of the study's are drawn) and the phase about the
// phase centre over the main beam, up to the first minimum of the level.
plot::Figure patternFigure(const PatternCurves& curves);

struct AnalysisCurves {
    std::string title;
    std::vector<double> frequency, returnLoss, crossPolar, directivity;
    std::vector<double> returnLossLimits;  // 20 dB, and one asked for
    // |b|^2 of TE11, TM11, TE12 and TM12 at the aperture.
    std::array<std::vector<double>, 4> modePowers{};
    struct Cut {
        double frequencyGHz;
        std::vector<double> theta;
        // Co-polar E, H and 45 degree planes, cross-polar 45 degree plane.
        std::array<std::vector<double>, 4> planes{};
    };
    std::vector<Cut> cuts;  // at the band's ends and centre
    // With a rim: spillover, polarisation, illumination, phase and aperture
    // efficiency at the dish's one focus, and with a diameter its directivity.
    std::vector<std::vector<double>> efficiencies{};
    std::vector<double> dishDirectivity{};
    std::optional<double> focusOffset{};  // behind the aperture, in lengthUnit
    std::string lengthUnit{};
};
// |S11| against frequency with the return losses the band is held to, the
// cross-polar peak with -30 and -35 dB marked, the aperture modes' powers,
// the directivity (a mode cut off across the band is named in the title,
// not drawn), the feed's efficiencies and the dish's directivity where they
// were asked for, and the patterns of the planes at the band's ends and
// centre.
plot::Figure analysisFigure(const AnalysisCurves& curves);

}  // namespace flaron::cli
