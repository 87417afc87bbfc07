#include "Helpers/displays/GridLines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/displays/Notes.h"
#include "Helpers/displays/Resolution.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kLinesPerRun = 10;
constexpr int kLineSpacing = 10;
constexpr double kLargestStep = 1e9;  // an axis of a few pixels never has room for two lines
constexpr int kLabelSpacing = 20;
constexpr float kKilohertz = 1000;

constexpr std::array<float, 6> kDbSteps = {1, 2, 5, 10, 20, 50};
constexpr int kDbLineSpacing = 15;
constexpr int kDbTopMargin = 10;

/// "2k" or "1.25k".
std::string KilohertzText(float frequency) {
    std::string text = FormatToStaticBuffer("%.2f", std::trunc(frequency / 10) * 0.01);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text + "k";
}

}  // namespace

std::vector<FreqLine> DecadeLines(const LogAxis& axis, int left) {
    std::vector<FreqLine> lines;
    double step = 1;
    double previousStep = 0;
    double base = std::trunc(axis.hertz.low);
    int lastX = axis.PixelOf(base);
    while (base < axis.hertz.high && lines.size() < kMaxFreqLines && step < kLargestStep) {
        while (axis.PixelOf(base + step) - lastX <= kLineSpacing && step < kLargestStep) {
            step *= kLinesPerRun;
        }
        // With a new step the run that holds `base` is drawn; with the old one, the run after it.
        const bool newStep = step > previousStep;
        const double run = kLinesPerRun * step;
        const double start = run * std::trunc(base / run) + (newStep ? 0 : run);
        for (int j = 0; j < kLinesPerRun && lines.size() < kMaxFreqLines; ++j) {
            base = start + j * step;
            if (base >= axis.hertz.low) {
                lastX = axis.PixelOf(base);
                const bool major = j == 0 || (j == 1 && newStep);
                lines.push_back({static_cast<float>(base), left + lastX, left + lastX, major});
            }
        }
        previousStep = step;
    }
    return lines;
}

std::vector<FreqLine> NoteLines(const LogAxis& axis, int left) {
    double frequency = kConcertPitch;
    int key = kConcertKey;
    for (; frequency >= axis.hertz.low && key >= 1; --key) {
        frequency /= kSemitoneRatio;
    }

    std::vector<FreqLine> lines;
    int previousX = axis.PixelOf(frequency);
    while (lines.size() < kMaxFreqLines) {
        frequency *= kSemitoneRatio;
        if (frequency >= axis.hertz.high * kSemitoneRatio) {
            break;
        }
        const int x = axis.PixelOf(frequency);
        FreqLine line{static_cast<float>(frequency), left + x, left + (x + std::exchange(previousX, x)) / 2};
        line.major = FrequencyToNoteName(line.note, ++key);
        lines.push_back(line);
    }
    return lines;
}

std::vector<FreqLabel> LabelsFor(const std::vector<FreqLine>& lines) {
    std::vector<FreqLabel> labels;
    int lastX = 0;
    std::string lastKilohertz;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        const auto crowds = [&](const FreqLine& later) {
            return later.major && later.x > line->x && later.x - line->x < kLabelSpacing;
        };
        if (line->x - lastX < kLabelSpacing || std::any_of(line + 1, lines.end(), crowds)) {
            continue;
        }
        std::string text(TextOf(line->note));
        if (text.empty() && line->frequency < kKilohertz) {
            text = FormatToStaticBuffer("%.0f", line->frequency);
        } else if (text.empty()) {
            text = KilohertzText(line->frequency);
            if (text == std::exchange(lastKilohertz, text)) {
                text.clear();
            }
        }
        labels.push_back({line->frequency, line->x, std::move(text)});
        lastX = line->x;
    }
    return labels;
}

std::vector<DbLine> DbLines(AxisRange range, int height) {
    const auto pixelsFor = [&](float db) { return db * static_cast<float>(height) / range.Span(); };
    const auto step =
        std::ranges::find_if(kDbSteps, [&](float db) { return pixelsFor(db) > kDbLineSpacing; });
    std::vector<DbLine> lines;
    if (step == kDbSteps.end() || !(range.Span() > 0)) {
        return lines;
    }
    // Counted in steps, so that the line at 0 is not labelled "-0".
    for (int steps = Truncate((*step + range.high) / *step); lines.size() < kMaxDbLines; --steps) {
        const float db = static_cast<float>(steps) * *step;
        if (db <= range.low) {
            break;
        }
        if (const int y = Truncate(pixelsFor(range.high - db)); y >= kDbTopMargin) {
            lines.push_back({db, y});
        }
    }
    return lines;
}
