#ifndef KESTRO_CRXCHANNEL_H
#define KESTRO_CRXCHANNEL_H

#include "ModemTypes.h"
#include "QsoInfo.h"
#include "ReceiveChannel.h"

#include <QColor>
#include <QObject>
#include <complex>
#include <functional>
#include <memory>

class CDemodulator;
class CRxWindow;
class QWidget;

// One receive channel: the demodulator of its mode feeding its own text pane, its id, the
// contact record parked while another channel is active, and its place in the chain.
class CRxChannel : public QObject, public ReceiveChannel {
    Q_OBJECT
public:
    // Makes the demodulator for a mode; tests put recording demodulators in its place.
    using DemodulatorFactory = std::function<CDemodulator*(Mode)>;
    static void setDemodulatorFactory(DemodulatorFactory factory);
    static double sampleRateFor(Mode mode);
    static int blockSizeFor(Mode mode);

    CRxChannel(int id, QWidget* parent, Mode mode, unsigned int frequency);
    ~CRxChannel() override;

    void insertChannel(CRxChannel* channel);
    void changeChain(CRxChannel* channel) { NextChannel = channel; }
    void setPrevChannel(CRxChannel* channel) { PrevChannel = channel; }
    CRxChannel* getNextChannel() const override { return NextChannel; }
    void setGeometry(int x, int y, int w, int h);
    void processInput(double* samples, double* spectrum) override;
    Mode getModulationType() const override { return ModulationType; }
    int getID() const { return ID; }
    bool getAFC() const;
    int getSquelchValue() const;
    void setThreshold(int threshold);
    bool getSquelchState() const;
    double getRxFrequency() const;
    int getThreshold() const;
    int get2RxFrequency() const;
    float getIMD() const;
    void setAFCWide(bool on);
    bool getAFCWide() const;
    void setWindowColor(QColor colour);
    void setParameter(RxTxParameterType type, void* value);
    void* getParameter(RxTxParameterType type);

    CRxWindow* pane() const { return RxWindow; }
    CDemodulator* demodulator() const { return Demodulator.get(); }

public slots:
    void setRxFrequency(double frequency);
    // The operator's choice of frequency, which the AFC stays near.
    void tuneRxFrequency(double frequency);
    void hide();
    void show();
    CRxChannel* getChannel(int id);
    void setAFC(bool on);
    std::complex<float>* getPhasePointer();
    void setSquelch(bool on);
    void updateRx(char c);
    void clearRxWindow();
    void setMode(Mode mode);
    // A fresh demodulator of the same mode, with the channel's frequencies, AFC, wide AFC,
    // squelch and RTTY options: nothing heard before a break in reception reaches the text.
    void restartReceiver();
    void setQsoData(QsoInfo record) { QsoData = record; }
    QsoInfo getQsoData() const { return QsoData; }
    void record(bool on);

signals:
    void Triggered(int id);
    // The channel receives another mode (a new demodulator).
    void modeChanged();
    // The demodulator was replaced; what it lent out (the phase-scope points) went with it.
    void demodulatorReplaced();

private slots:
    void triggered();

private:
    void makeDemodulator(Mode mode);
    // Replaces the demodulator by one for mode; keepAll carries the wide AFC and the RTTY
    // options over too, which a change of mode leaves to its caller.
    void replaceDemodulator(Mode mode, bool keepAll);

    CRxWindow* RxWindow = nullptr;
    std::unique_ptr<CDemodulator> Demodulator;
    CRxChannel* NextChannel = nullptr;
    CRxChannel* PrevChannel = nullptr;
    Mode ModulationType;
    int ID;
    QsoInfo QsoData;
};

#endif
