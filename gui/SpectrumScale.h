#ifndef KESTRO_SPECTRUMSCALE_H
#define KESTRO_SPECTRUMSCALE_H

// The arithmetic of the spectrum display: which transform bin each pixel column shows, the
// level of a power value, the ruler and the frequency under a pixel column. Integer divisions
// truncate, as the drawing relies on them.
namespace SpectrumScale {

constexpr int Bins = 2048;               // entries of the power spectrum
constexpr double TopFrequency = 2756.25; // bin 1024 at 5512.5 samples per second
constexpr double LevelsPerDecade = 18.4;
constexpr int HighestLevel = 1000; // far above any real signal; keeps garbage off the screen
constexpr int LowestTuning = 300;
constexpr int HighestTuning = 2500;

// The bin of the band's upper end.
int topBin(int maxFrequency);
// The bin shown by pixel column `column` of a trace `width` columns wide.
int columnBin(int column, int width, int minFrequency, int maxFrequency);
// Displayed level of a power value: 0 for no power, 18.4 per decade above 100.
int level(double power);
// Palette entry of a waterfall pixel at a level.
int waterfallEntry(int level);
// Number of ruler divisions for a span: the first of 7, 6 and 5 that divides it, else 4.
int rulerDivisions(int span);
// Label of ruler tick k (1 to divisions - 1) at column k * (width / divisions).
int rulerLabel(int k, int divisions, int width, int minFrequency, int maxFrequency);
// Column of a channel marker; outside 0 .. width - 1 when the frequency is outside the band.
int markerColumn(double frequency, int width, int minFrequency, int maxFrequency);
// Frequency under a column, as the display computes it.
int frequencyAt(int column, int width, int minFrequency, int maxFrequency);
// Frequency that a press on a column tunes to: the frequency under it, kept to 300-2500 Hz.
double tuningFrequency(int column, int width, int minFrequency, int maxFrequency);

} // namespace SpectrumScale

#endif
