#include "PixmapArea.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

PixmapArea::PixmapArea(QWidget* parent, const QPixmap* image) : QWidget(parent), Image(image) {
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

void PixmapArea::paintEvent(QPaintEvent* event) {
    if (Image->isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(event->rect(), *Image, event->rect());
}
