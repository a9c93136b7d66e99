#pragma once

#include <cstdint>
#include <string>

namespace tavrion {

struct CanvasColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const CanvasColour&) const = default;
};

// A square of the image view in device pixels, from its top left corner.
struct CanvasSquare {
    int x = 0;
    int y = 0;
    int size = 0;
    bool operator==(const CanvasSquare&) const = default;
};

// The surface the fluorescence image view is drawn on. What is drawn stays until drawn over;
// Refresh shows it.
class ImageCanvas {
  public:
    virtual ~ImageCanvas() = default;
    virtual int DotsPerInch() const = 0;
    virtual void FillSquare(const CanvasSquare& square, CanvasColour colour) = 0;
    // A sunken frame along the square's edges.
    virtual void EtchedFrame(const CanvasSquare& square) = 0;
    virtual void CentredText(const CanvasSquare& square, const std::string& text) = 0;
    virtual void Refresh() = 0;
};

} // namespace tavrion
