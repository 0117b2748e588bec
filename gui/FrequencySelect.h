#ifndef KESTRO_FREQUENCYSELECT_H
#define KESTRO_FREQUENCYSELECT_H

#include "FrameBox.h"

class QRadioButton;
class QSpinBox;

// Shows and edits an audio frequency in whole hertz while keeping the exact value set from
// outside; a function switch and an optional "Wide" switch sit below the spin box.
class FrequencySelect : public FrameBox {
    Q_OBJECT
public:
    static constexpr int MinimumFrequency = 300;
    static constexpr int MaximumFrequency = 2500;

    FrequencySelect(QWidget* parent = nullptr, const char* name = nullptr, bool wide = false);

    void setFunctionText(const QString& text);
    bool State() const;
    void setState(bool on);
    bool getAFCWide() const;
    void setAFCWide(bool on);

    // A frequency in hertz truncated toward zero and kept within the selector's range.
    static int wholeHertz(double frequency);

    QRadioButton* Activate;
    QSpinBox* FrequencyBox;

public slots:
    double getFrequency() const { return CurrentFrequency; }
    void setFrequency(double frequency);

signals:
    void FrequencyChanged(double frequency);
    void toggleAFC(bool on);

protected slots:
    virtual void languageChange();
    void checkFrequency(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();

private:
    double CurrentFrequency = 1000.0;

public:
    QRadioButton* Wide = nullptr;
};

#endif
