#pragma once
// A photograph's make-up for the benches that handle pictures: light from
// one corner to the other, soft shapes of every size and sensor grain, so
// that each picture differs and compresses as a photograph does.
#include <QColor>
#include <QImage>
#include <cstdint>
#include <random>

struct PhotoLook {
    int width = 0;
    int height = 0;
    int shapes = 0;
    int least_radius = 0;
    int most_radius = 0;
    int shape_alpha = 0;  // the shapes' opacity at their centre
    double roundness = 1; // an ellipse's height to its width
    int grain = 0;        // each channel moved by up to this much either way
};

// `random` draws the shapes; `grain_seed` the grain.
QImage photo_like(const PhotoLook& look, QColor light_from, QColor light_to, std::mt19937& random,
                  std::uint32_t grain_seed);
