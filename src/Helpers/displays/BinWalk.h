#pragma once

#include <functional>

#include "Helpers/displays/Axes.h"
#include "Helpers/displays/Resolution.h"

/// The bins `first` ... `end` - 1.
struct BinRange {
    int first = 0;
    int end = 0;
};

/// Says which bins of a spectrum lie behind each point of a logarithmic axis. Whatever the rate and the
/// range, it names only bins up to `lastBin` and points below the axis' width.
struct BinWalk {
    /// One point of an axis without bands.
    struct Point {
        int index;
        BinRange bins;
        /// Where points lie closer than bins, how far this one is on the way from the last point without a
        /// fraction to its own single bin; otherwise 0.
        float fraction;
    };

    struct Band {
        int firstPoint;
        int endPoint;   ///< one past the last; equal to the first for a band that is narrower than a pixel
        BinRange bins;  ///< empty above the spectrum
        bool widened;   ///< or cut: the bins are not those between its edges
    };

    /// What stands in for a point before the first.
    BinRange BinBeforeAxis() const;
    /// Visits the points from the left, as far as the spectrum reaches, and answers how many those were.
    int ForEachPoint(const std::function<void(const Point&)>& visit) const;
    /// Visits the bands from the left, and answers the width of the first that is whole, or 0.
    int ForEachBand(ResolutionMode mode, const std::function<void(const Band&)>& visit) const;

    LogAxis axis;
    int lastBin;
    float sampleRate;  ///< above 0

private:
    double BinOf(double frequency) const { return frequency * 2 * lastBin / sampleRate; }
};
