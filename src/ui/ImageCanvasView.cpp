/*
 * Keeps a drawing in an off-screen image and shows it in a fixed-size widget. The drawing calls
 * paint into the image at once and ask for a repaint of just the square they touched; paintEvent
 * then copies the image to the window.
 */
#include "ui/ImageCanvasView.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tavrion::ui {

namespace {

QRect Rect(const CanvasSquare& square) {
    return {square.x, square.y, square.size, square.size};
}

} // namespace

// Two quadrants of two inches each way: a frame's 12 squares of a sixth of an inch.
ImageCanvasView::ImageCanvasView(QWidget* parent) : QWidget(parent) {
    // At 96 dots per inch this is 384 pixels: two frames of 12 squares of 16 pixels each way.
    const int side = 4 * DotsPerInch();
    image_ = QImage(side, side, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image_.fill(palette().color(QPalette::Window));
    setFixedSize(side, side);
    setAccessibleName("Fluorescence image");
}

int ImageCanvasView::DotsPerInch() const {
    return logicalDpiX();
}

void ImageCanvasView::FillSquare(const CanvasSquare& square, CanvasColour colour) {
    QPainter painter(&image_);
    painter.fillRect(Rect(square), QColor(colour.red, colour.green, colour.blue));
    update(Rect(square));
}

void ImageCanvasView::EtchedFrame(const CanvasSquare& square) {
    QPainter painter(&image_);
    qDrawShadeRect(&painter, Rect(square), palette(), true, 1);
    update(Rect(square));
}

void ImageCanvasView::CentredText(const CanvasSquare& square, const std::string& text) {
    QPainter painter(&image_);
    painter.setPen(Qt::black);
    painter.drawText(Rect(square), Qt::AlignCenter, QString::fromStdString(text));
    update(Rect(square));
}

void ImageCanvasView::Refresh() {
    update();
}

void ImageCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

} // namespace tavrion::ui
