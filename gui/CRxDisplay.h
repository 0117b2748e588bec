#ifndef KESTRO_CRXDISPLAY_H
#define KESTRO_CRXDISPLAY_H

#include "ModemCatalog.h"
#include "ReceiveChain.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <vector>

class CRecording;
class CRxChannel;
class CSquelch;
class CTrigger;
class FrequencySelect;
class Input;
class MyTabBar;
class QTimer;

// Upper panel of the main window: the receive controls, one tab per channel and the active
// channel's pane. Its timer-paced tick reads a block from the source, keeps the active channel
// and the controls in step, and runs the block through the receive chain.
class CRxDisplay : public QFrame {
    Q_OBJECT
public:
    static constexpr int BlockSize = ModemCatalog::BlockSize;
    static constexpr int SoundCardTick = 160; // ms
    static constexpr int DemoTick = 350;      // ms

    CRxDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CRxDisplay() override;

    bool start_process_loop();
    void stop_process_loop();
    void setColorList(std::vector<QColor>* colours);
    // What text in a channel's colour stands on: a pane's rows, a tab's label.
    QColor paneGround() const;
    QColor labelGround() const;
    // Ends every channel's recording, writing the rows still on screen.
    void stopRecordings();
    bool isReceiving() const;
    // Why reception last failed to start or stopped by itself.
    const QString& failure() const { return Failure; }

    FrequencySelect* RxFreq;
    CRecording* RecordingBox;

public slots:
    void addRxWindow(int frequency, Mode mode, QString heading);
    void setRxFrequency(double frequency);

signals:
    void startPlotting(double* spectrum, bool overload);
    void newActiveChannel();
    // The active channel receives another mode.
    void activeModeChanged();
    // The active channel's demodulator was replaced: its phase-scope points are new ones.
    void activeDemodulatorReplaced();
    // The operator tuned the active channel (not the tracked frequency written back by a tick).
    void activeFrequencyTuned();
    void new_IMD(float imd);
    // The source went away during reception; the loop has been stopped.
    void receptionStopped(const QString& message);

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
    void loseSource();
    void watchChannel(CRxChannel* channel);

    CTrigger* TriggerBox;
    CSquelch* SquelchBox;
    MyTabBar* Tabs;
    Input* Source = nullptr;
    double InputBuffer[BlockSize] = {};
    CRxChannel* FirstChannel = nullptr;
    QTimer* RxTimer;
    bool WritingBack = false; // the selector is being set from the channel, not by the operator
    QString Failure;
    // Decimation, channel feed and spectrum of every tick.
    ReceiveChain Chain;
};

#endif
