/*
 * Paints only the exposed part of the owner's pixmap. The auto-filled ground colour shows wherever
 * the image is null or does not reach.
 */
#include "PixmapArea.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

PixmapArea::PixmapArea(QWidget* parent, const QPixmap* image, QColor ground)
    : QWidget(parent), Image(image) {
    QPalette plain = palette();
    plain.setColor(QPalette::Window, ground);
    setPalette(plain);
    setAutoFillBackground(true);
}

void PixmapArea::paintEvent(QPaintEvent* event) {
    if (Image->isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(event->rect(), *Image, event->rect());
}
