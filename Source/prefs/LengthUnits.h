// Lengths shown and typed in plain numbers, metres or feet and inches.
#pragma once

#include "core/String.h"

class LengthUnits {
public:
    enum Mode { kPlain = 0, kMetric = 1, kFeetInches = 2 };

    void setPlain() { unitMode = kPlain; }
    void setMetric() { unitMode = kMetric; }
    void setFeetInches() { unitMode = kFeetInches; }
    bool isMetric() const { return unitMode == kMetric; }
    bool isFeetInches() const { return unitMode == kFeetInches; }
    // Scene units per displayed unit: per metre in the metric and the feet
    // and inches modes, per displayed number in the plain mode.
    void setScale(double sceneUnitsPerUnit) { unitScale = sceneUnitsPerUnit; }
    double scale() const { return unitScale; }

    // The length as the user reads it: "%g", "%.4gm", or feet and inches
    // such as 5' 6.000". A scale of 0 is first replaced by 0.0001.
    String format(double length);
    // The typed text in scene units. Fails, leaving length unchanged, on
    // anything that is not a number in the current mode's form; metric
    // text may end in m, cm, mm or km.
    bool parse(const char* text, double& length) const;

private:
    int unitMode = kMetric;
    double unitScale = 1.0;
};

// The one units object of the program, through which every length field,
// label and typed value goes.
extern LengthUnits lengthUnits;

// lengthUnits.parse.
bool parseLength(const char* text, double& length);
