// The axis steps of the curve viewer's charts: the configured steps of the
// three axes, the automatic steps derived from an axis's data range, and the
// rounding of a step to a pleasant value.
#pragma once

class DAxis;

// The axis setup of one viewer window, as its configuration dialog stores it.
struct QDKVXSettings {
  enum Axis { X = 0, Y = 1, Z = 2 };
  bool automaticScale = true;
  bool showLines[3] = {true, true, true};
  bool showUnits[3] = {true, true, true};
  bool showDots[3] = {true, true, true};
  float lineStep[3] = {1.0f, 1.0f, 1.0f};
  float unitStep[3] = {1.0f, 1.0f, 1.0f};
  float dotStep[3] = {0.5f, 0.5f, 0.5f};
};

// Rounds a step (not below 0) to one or two significant digits; 1 for 0.
// Infinity counts as the largest float and NaN as 0, so every value ends.
float kvxNiceValue(float x);

// Sets the line, unit and dot steps of an axis whose data range the updater
// filled: automatic steps from the range, else the configured steps of `which`.
void kvxAxisSetup(DAxis* axis, int which, bool timeAxis, const QDKVXSettings& settings);
