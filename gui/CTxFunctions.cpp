/*
 * Holds the RX/TX button, forwards its startRx and startTx unchanged and sizes the button to fill
 * the box.
 */
#include "CTxFunctions.h"

#include "CLedButton.h"

CTxFunctions::CTxFunctions(QWidget* parent, const char* name) : QGroupBox(parent) {
    setObjectName(QString::fromLatin1(name));
    setFlat(true);
    RXTX = new CLedButton(this, "RXTX");
    connect(RXTX, &CLedButton::startRx, this, &CTxFunctions::startRx);
    connect(RXTX, &CLedButton::startTx, this, &CTxFunctions::startTx);
    languageChange();
}

void CTxFunctions::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    calculateSizeofComponents();
}

void CTxFunctions::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int x = 5 * W / 100;
    const int y = 15 * H / 100;
    // Margins of 5 % on each side and 15 % at the top and bottom.
    RXTX->setGeometry(x, y, W - 2 * x, H - 2 * y);
}
