#pragma once

#include <QImage>
#include <QWidget>

#include "ports/ImageCanvas.h"

namespace tavrion::ui {

// The image canvas on a Qt widget: drawing goes into an image the size of four frames, which
// the widget shows and keeps across repaints of the window.
class ImageCanvasView : public QWidget, public ImageCanvas {
  public:
    explicit ImageCanvasView(QWidget* parent = nullptr);

    int DotsPerInch() const override;
    void FillSquare(const CanvasSquare& square, CanvasColour colour) override;
    void EtchedFrame(const CanvasSquare& square) override;
    void CentredText(const CanvasSquare& square, const std::string& text) override;
    void Refresh() override;

    const QImage& Image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

} // namespace tavrion::ui
