#ifndef KESTRO_CRXDISPLAY_H
#define KESTRO_CRXDISPLAY_H

#include "ModemTypes.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <memory>
#include <vector>

class CRecording;
class CRxChannel;
class CSquelch;
class CTrigger;
class DecimatingFilter;
class FrequencySelect;
class Input;
class MyTabBar;
class PowerSpectrum;
class QTimer;

// Upper panel of the main window: the receive controls, one tab per channel and the active
// channel's pane. Its timer-paced tick reads a block from the source, decimates it, feeds
// every channel and computes the spectrum for the display.
class CRxDisplay : public QFrame {
    Q_OBJECT
public:
    static constexpr int BlockSize = 4096;
    static constexpr int DecimatedSize = BlockSize / 2;
    static constexpr double OverloadLevel = 0.77;
    static constexpr int SoundCardTick = 160; // ms
    static constexpr int DemoTick = 350;      // ms

    CRxDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CRxDisplay() override;

    bool start_process_loop();
    void stop_process_loop();
    void setColorList(std::vector<QColor>* colours);
    // Ends every channel's recording, writing the rows still on screen.
    void stopRecordings();
    bool isReceiving() const;

    FrequencySelect* RxFreq;
    CRecording* RecordingBox;

public slots:
    void addRxWindow(int frequency, Mode mode, QString heading);
    void setRxFrequency(double frequency);

signals:
    void startPlotting(double* spectrum, bool overload);
    void newActiveChannel();
    void new_IMD(float imd);

protected slots:
    void process_rxdata();
    void changeActiveRxWindow(int id);
    void setAFC(bool on);
    void trigger();
    virtual void languageChange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
    // Puts the selector on the channel's frequency and keeps the channel inside its range.
    void showFrequency(CRxChannel* channel);

    CTrigger* TriggerBox;
    CSquelch* SquelchBox;
    MyTabBar* Tabs;
    Input* Source = nullptr;
    double InputBuffer[BlockSize] = {};
    CRxChannel* FirstChannel = nullptr;
    std::unique_ptr<DecimatingFilter> Decimator;
    double DecimatedBuffer[DecimatedSize] = {};
    QTimer* RxTimer;
    double PowerSpectrumBins[DecimatedSize] = {}; // previous tick's spectrum until recomputed
    std::unique_ptr<PowerSpectrum> Spectrum;
};

#endif
