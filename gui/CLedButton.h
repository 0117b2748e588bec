#ifndef KESTRO_CLEDBUTTON_H
#define KESTRO_CLEDBUTTON_H

#include "ModemTypes.h"

#include <QPushButton>

// The RX/TX button: its caption names what a click does, its lamp shows the present state.
class CLedButton : public QPushButton {
    Q_OBJECT
public:
    CLedButton(QWidget* parent = nullptr, const char* name = nullptr);

    void setStatus(BUTTONSTATUS status);
    BUTTONSTATUS getstatus() const { return Status; }

signals:
    void startRx();
    void startTx();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void rxtx();

private:
    BUTTONSTATUS Status = STATUS_IDLE;
};

#endif
