#ifndef KESTRO_CTXDISPLAY_H
#define KESTRO_CTXDISPLAY_H

#include <QFrame>

class CTxFunctions;
class CTxWindow;
class FrequencySelect;

// Middle band of the main window: the transmit frequency, the RX/TX button and the text entry.
// It starts and stops nothing itself; the main window answers its two signals.
class CTxDisplay : public QFrame {
    Q_OBJECT
public:
    CTxDisplay(QWidget* parent = nullptr, const char* name = nullptr);

    CTxWindow* TxWindow;
    FrequencySelect* TxFreq;
    CTxFunctions* TxFunctions;

signals:
    void startRx();
    void startTx();

public slots:
    void abbruch();

protected slots:
    virtual void languageChange() {}

protected:
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
};

#endif
