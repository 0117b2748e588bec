/*
 * A raised panel frame that draws its title in one text line just inside the top frame edge.
 */
#include "FrameBox.h"

#include <QPainter>

FrameBox::FrameBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
}

void FrameBox::setTitle(const QString& title) {
    Title = title;
    update();
}

void FrameBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (Title.isEmpty())
        return;
    QPainter painter(this);
    // The frame width keeps the text off the border.
    const int top = frameWidth();
    painter.drawText(QRect(0, top, width(), fontMetrics().height()),
                     Qt::AlignHCenter | Qt::AlignTop, Title);
}
