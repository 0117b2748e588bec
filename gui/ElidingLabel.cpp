/*
 * Draws the label's text cut to its width with a trailing ellipsis and keeps a tooltip showing the
 * whole text while it is cut. Every path that can change the cut (new text, resize, font or style
 * change) runs followCut().
 */
#include "ElidingLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Notes carry file and device names: drawn as they are, never as markup.
    setTextFormat(Qt::PlainText);
    followCut();
}

void ElidingLabel::setText(const QString& text) {
    QLabel::setText(text);
    followCut();
}

// The contents rectangle, already inside the frame, shrunk further by the label's own margin on
// every side.
QRect ElidingLabel::textRect() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

QSize ElidingLabel::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    const QMargins frame = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QChar(0x2026));
    // The width allows just the ellipsis plus frame and margins; the height comes from QLabel.
    return {ellipsis + frame.left() + frame.right() + 2 * margin(), hint.height()};
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // visualAlignment mirrors left and right under a right-to-left layout.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textRect(), int(align), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    followCut();
}

void ElidingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        followCut();
}

void ElidingLabel::followCut() {
    const QString tip = isCut() ? text() : QString();
    // Set only on change, so repeated resizes do not reset the tooltip.
    if (toolTip() != tip)
        setToolTip(tip);
}
