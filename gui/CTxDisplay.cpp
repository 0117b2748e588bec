/*
 * Builds the transmit band from the frequency selector, the RX/TX box and the text entry, placed
 * side by side in proportion to the frame's width. The RX/TX box's startRx and startTx are passed
 * straight on as this frame's own signals. abbruch returns the button to STATUS_IDLE.
 */
#include "CTxDisplay.h"

#include "CLedButton.h"
#include "CTxFunctions.h"
#include "CTxWindow.h"
#include "FrequencySelect.h"

CTxDisplay::CTxDisplay(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(540, 96);
    setBaseSize(540, 96);
    TxWindow = new CTxWindow(this, "TxWindow");
    TxFreq = new FrequencySelect(this, "TxFreq", false);
    TxFreq->setFunctionText(tr("Net"));
    TxFreq->setTitle(tr("Tx Freq"));
    // On by default: a transmission starts on the active channel's frequency.
    TxFreq->setState(true);
    TxFunctions = new CTxFunctions(this, "TxFunctions");
    // Signal-to-signal connections, so nothing in this frame acts on them.
    connect(TxFunctions, &CTxFunctions::startRx, this, &CTxDisplay::startRx);
    connect(TxFunctions, &CTxFunctions::startTx, this, &CTxDisplay::startTx);
    languageChange();
}

void CTxDisplay::abbruch() {
    TxFunctions->RXTX->setStatus(STATUS_IDLE);
}

void CTxDisplay::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    calculateSizeofComponents();
}

// At the minimum size of 540 x 96 this gives TxFreq (5, 14, 97, 67), the RX/TX box (107, 1, 54,
// 94) and the entry (166, 1, 369, 94), which fills the rest, with 1 % gaps between them.
void CTxDisplay::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int m = W / 100;
    const int freqHeight = 70 * H / 100;
    TxFreq->setGeometry(m, (H - freqHeight) / 2, 18 * W / 100, freqHeight);
    const int top = 2 * H / 100;
    const int x = m + 18 * W / 100 + m;
    TxFunctions->setGeometry(x, top, 10 * W / 100, H - 2 * top);
    const int entryX = x + 10 * W / 100 + m;
    TxWindow->setGeometry(entryX, top, W - entryX - m, H - 2 * top);
}
