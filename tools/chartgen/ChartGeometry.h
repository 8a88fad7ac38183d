#pragma once

// Where everything lies on a generated chart scan, in pixels at 300 dots per inch. The reading settings of
// the demo installation (tachograph type 1) carry the same radii and thresholds, so keep the two in step.
namespace chartgeo {

constexpr int kDpi = 300;
constexpr int kScanWidth = 1445;
constexpr int kScanHeight = 1461;
constexpr int kSteps = 2880; // dial positions per turn, one per half-minute

constexpr double kDiscRadius = 726.0; // a 123 mm disc
constexpr double kHoleRadius = 92.0;  // compared with exact pixel distances from the centre
// The keyway slot runs from the hole outward (towards 3 o'clock on an unturned disc); its parallel sides
// keep about 130 radial lines dark from radius 80 to 160, which is what the time reference looks for.
constexpr double kSlotHalfWidth = 22.5; // half-pixel edges: no pixel centre lies on them
constexpr double kSlotEnd = 172.5;
// On a white scanner lid the hole shows white; the paper edge casts a thin shadow, which is what the
// centre ring of radius 90-91 then finds.
constexpr double kRimWidth = 3.0;
// A pear-shaped hole instead: radius kHoleRadius + kPearReach x cos(a)^6 at angle a from the key direction
// (cos(a) > 0), so that its narrow end reaches radius 135, short of the 160 the time reference needs.
constexpr double kPearReach = 43.0;

// The thin printed circle at 0.865 in that the centre refinement checks.
constexpr double kPrintedCircleInner = 261.5;
constexpr double kPrintedCircleOuter = 263.5;

// Activity band, outside the distance band where a pixel spans fewer dial steps: strokes from a common
// inner radius outward; thickness by kind.
constexpr int kActivitySampleInner = 334; // radii the reader samples (settings)
constexpr int kActivitySampleOuter = 404;
constexpr double kActivityBase = 346.0; // common inner radius of the strokes
constexpr double kDrivingWidth = 14.0;
constexpr double kWorkWidth = 8.5;
constexpr double kAvailabilityWidth = 4.5;
constexpr double kRestWidth = 0.7;
// Classification limits of the settings (pixels): driving, work, availability.
constexpr int kDrivingThreshold = 12;
constexpr int kWorkThreshold = 8;
constexpr int kAvailabilityThreshold = 4;

// Distance band: a zig-zag between two radii, one stroke per 5 km.
constexpr int kDistanceSampleInner = 266;
constexpr int kDistanceSampleOuter = 324;
constexpr double kDistanceLow = 270.0;
constexpr double kDistanceHigh = 317.0;
constexpr double kDistanceLineWidth = 2.4; // at rest its radial runs stay within the noise limit (4)
constexpr int kKmPerStroke = 5;

// Consumption band: a thin base line with one tooth per counted unit.
constexpr int kConsoSampleInner = 412;
constexpr int kConsoSampleOuter = 458;
constexpr double kConsoBase = 418.0;
constexpr double kConsoBaseWidth = 2.0;
constexpr double kConsoToothHeight = 22.0;
constexpr double kConsoToothHalfWidth = 3.0; // half-minutes
constexpr int kConsoThreshold = 12;          // tooth length the reader must see (settings "Conso")
constexpr int kLitresPerTooth = 5;

// Printed hour scale, outside every band.
constexpr double kHourTickInner = 480.0;
constexpr double kHourTickOuter = 494.0;
constexpr double kNumeralRadius = 520.0;
constexpr double kScaleCircle = 472.0;
constexpr double kOuterPrintedCircle = 700.0;
// Printed 5-minute marks of the "real" traits, outward from this radius.
constexpr double kMinuteMarkInner = 600.0;

// A settings length (thousandths of a centimetre) for a pixel length, and back the way the settings
// reader converts it (single-precision quotient, ties to even).
int settingsLengthFor(int pixels, int dpi = kDpi);
int pixelsForSettingsLength(int stored, int dpi = kDpi);

} // namespace chartgeo
