/*
 * The caption and lamp follow the status set from outside. A click only emits a request and leaves
 * the status to whoever answers it.
 */
#include "CLedButton.h"

#include <QPainter>

CLedButton::CLedButton(QWidget* parent, const char* name) : QPushButton(parent) {
    setObjectName(QString::fromLatin1(name));
    setText(QStringLiteral("RX"));
    connect(this, &QPushButton::clicked, this, &CLedButton::rxtx);
}

void CLedButton::rxtx() {
    // Only a click while receiving asks to transmit; idle and transmitting both ask to receive.
    if (Status == STATUS_RECEIVING)
        emit startTx();
    else
        emit startRx();
}

void CLedButton::setStatus(BUTTONSTATUS status) {
    Status = status;
    if (status == STATUS_IDLE || status == STATUS_TRANSMITTING)
        setText(QStringLiteral("RX"));
    else if (status == STATUS_RECEIVING)
        setText(QStringLiteral("TX"));
    repaint();
}

void CLedButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // Idle draws the plain button with no lamp.
    if (Status != STATUS_TRANSMITTING && Status != STATUS_RECEIVING)
        return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Status == STATUS_TRANSMITTING ? Qt::red : Qt::green);
    p.drawEllipse(4, 4, 14, 14);
}
