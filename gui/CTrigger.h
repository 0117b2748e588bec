#ifndef KESTRO_CTRIGGER_H
#define KESTRO_CTRIGGER_H

#include "FrameBox.h"

class QLineEdit;
class QRadioButton;

// The trigger text and the switch that arms it; the receive display connects and reads both.
class CTrigger : public FrameBox {
    Q_OBJECT
public:
    CTrigger(QWidget* parent = nullptr, const char* name = nullptr);

    QLineEdit* TriggerText;
    QRadioButton* Activate;

protected:
    virtual void languageChange();
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
};

#endif
