#ifndef KESTRO_CTXFUNCTIONS_H
#define KESTRO_CTXFUNCTIONS_H

#include <QGroupBox>

class CLedButton;

// Frameless, untitled box around the RX/TX button; passes its signals on.
class CTxFunctions : public QGroupBox {
    Q_OBJECT
public:
    CTxFunctions(QWidget* parent = nullptr, const char* name = nullptr);

    CLedButton* RXTX;

signals:
    void startRx();
    void startTx();

protected:
    virtual void languageChange() {}
    // Neither frame nor title: a group box would still draw its line.
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
};

#endif
