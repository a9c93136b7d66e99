/*
 * Paints the icon in code, with every measure a share of the size so that the proportions hold at
 * each of them.
 */
#include "ui/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace tavrion::ui {

namespace {

QPixmap Draw(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, which would show outside the rounded corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2F, 0x3E, 0x4E));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    // FAM, HEX, ROX and CY5, in the order of the channels.
    const QColor dyes[] = {QColor(0x3C, 0xC8, 0x5A), QColor(0xF0, 0xC8, 0x28),
                           QColor(0xE8, 0x5A, 0x32), QColor(0xB4, 0x3C, 0xC8)};
    const double cell = size / 2.0;
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(dyes[i]);
        // The remainder is the column and the integer quotient the row: at size 32 a cell is 16,
        // so i = 3 is centred at (24, 24).
        const QPointF centre((i % 2 + 0.5) * cell, (i / 2 + 0.5) * cell);
        painter.drawEllipse(centre, cell * 0.32, cell * 0.32);
    }
    return pixmap;
}

} // namespace

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addPixmap(Draw(size));
    return icon;
}

} // namespace tavrion::ui
