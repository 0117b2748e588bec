#ifndef KESTRO_CRECORDING_H
#define KESTRO_CRECORDING_H

#include "FrameBox.h"

class QRadioButton;

// The switch that records the active channel's text; the main window connects it.
class CRecording : public FrameBox {
    Q_OBJECT
public:
    CRecording(QWidget* parent = nullptr, const char* name = nullptr);

    QRadioButton* Record;

protected:
    virtual void languageChange();
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
};

#endif
