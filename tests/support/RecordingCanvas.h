/*
 * Keeps fills, frames and texts in one list, so a test can check what was drawn and in which
 * order. Nothing is rendered, and a refresh is only counted, leaving the list as it was.
 */
#pragma once

#include <string>
#include <vector>

#include "ports/ImageCanvas.h"

namespace tavrion::testing {

// An image canvas that keeps every drawing call, in order, for assertions.
class RecordingCanvas : public ImageCanvas {
  public:
    enum class Kind { Fill, Etch, Text };
    struct Drawn {
        Kind kind;
        CanvasSquare square;
        // Only fills set this; frames and texts leave it at its default.
        CanvasColour colour{};
        std::string text;
    };

    int dotsPerInch = 96;
    std::vector<Drawn> drawn;
    int refreshes = 0;

    int DotsPerInch() const override { return dotsPerInch; }
    void FillSquare(const CanvasSquare& square, CanvasColour colour) override {
        drawn.push_back({Kind::Fill, square, colour, {}});
    }
    void EtchedFrame(const CanvasSquare& square) override {
        drawn.push_back({Kind::Etch, square, {}, {}});
    }
    void CentredText(const CanvasSquare& square, const std::string& text) override {
        drawn.push_back({Kind::Text, square, {}, text});
    }
    void Refresh() override { ++refreshes; }

    // Returns copies in drawing order, so the result stays valid while more is drawn.
    std::vector<Drawn> OfKind(Kind kind) const {
        std::vector<Drawn> found;
        for (const Drawn& d : drawn)
            if (d.kind == kind)
                found.push_back(d);
        return found;
    }
};

} // namespace tavrion::testing
