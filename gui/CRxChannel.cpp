/*
 * Wraps one demodulator and its text pane, passing the demodulator's symbols to the pane and the
 * pane's trigger on with the channel's id. Channels form a doubly linked chain, which the
 * destructor closes over. Replacing the demodulator reads its settings, destroys it, builds one
 * for the new mode and writes the settings back, so callers keep one continuous receiver.
 */
#include "CRxChannel.h"

#include "CDemodulator.h"
#include "CRxWindow.h"
#include "ModemCatalog.h"

#include <QApplication>
#include <cmath>

namespace {
// A function-local static, shared by every channel; while it is empty, the catalog builds
// demodulators.
CRxChannel::DemodulatorFactory& factoryOverride() {
    static CRxChannel::DemodulatorFactory factory;
    return factory;
}
} // namespace

void CRxChannel::setDemodulatorFactory(DemodulatorFactory factory) {
    factoryOverride() = std::move(factory);
}

double CRxChannel::sampleRateFor(Mode mode) {
    return ModemCatalog::demodulatorSampleRate(mode);
}

int CRxChannel::blockSizeFor(Mode mode) {
    return ModemCatalog::demodulatorBlockSize(mode);
}

// The channel has no QObject parent, so whoever creates it deletes it; the pane is a child of the
// given widget.
CRxChannel::CRxChannel(int id, QWidget* parent, Mode mode, unsigned int frequency)
    : QObject(nullptr), ModulationType(mode), ID(id) {
    makeDemodulator(mode);
    Demodulator->tuneRxFrequency(double(frequency));
    Demodulator->setAfc(true);
    RxWindow = new CRxWindow(parent);
    connect(Demodulator.get(), &CDemodulator::newSymbol, RxWindow, &CRxWindow::updateRx);
    connect(RxWindow, &CRxWindow::Triggered, this, &CRxChannel::triggered);
}

CRxChannel::~CRxChannel() {
    // The demodulator goes before the pane it signals into.
    Demodulator.reset();
    delete RxWindow;
    // Unlinks the channel by joining its neighbours to each other; where there is only one
    // neighbour, the chain ends there.
    if (PrevChannel != nullptr)
        PrevChannel->changeChain(NextChannel);
    if (NextChannel != nullptr)
        NextChannel->setPrevChannel(PrevChannel);
}

void CRxChannel::makeDemodulator(Mode mode) {
    const DemodulatorFactory& factory = factoryOverride();
    Demodulator.reset(factory ? factory(mode) : ModemCatalog::createDemodulator(mode));
    Demodulator->Init(sampleRateFor(mode), blockSizeFor(mode));
}

// Appends at the tail found by walking forward from this channel; the new channel's own next link
// is left as it is.
void CRxChannel::insertChannel(CRxChannel* channel) {
    CRxChannel* tail = this;
    while (tail->NextChannel != nullptr)
        tail = tail->NextChannel;
    tail->NextChannel = channel;
    channel->PrevChannel = tail;
}

// Walks forward for a larger id and backward for a smaller one, so it finds a channel only if ids
// grow along NextChannel. With ids 0, 1, 2, asking channel 1 for 5 walks 1 and 2 and returns
// channel 1 itself, as an equal id does.
CRxChannel* CRxChannel::getChannel(int id) {
    if (id > ID) {
        for (CRxChannel* c = this; c != nullptr; c = c->NextChannel)
            if (c->ID == id)
                return c;
    } else if (id < ID) {
        for (CRxChannel* c = this; c != nullptr; c = c->PrevChannel)
            if (c->ID == id)
                return c;
    }
    return this;
}

void CRxChannel::setMode(Mode mode) {
    // The same mode keeps the running demodulator and emits no modeChanged.
    if (mode == ModulationType)
        return;
    replaceDemodulator(mode, false);
    emit modeChanged();
}

void CRxChannel::restartReceiver() {
    replaceDemodulator(ModulationType, true);
}

void CRxChannel::replaceDemodulator(Mode mode, bool keepAll) {
    // Cut off first, so the outgoing demodulator delivers nothing while it is read and destroyed.
    Demodulator->disconnect();
    const double frequency = Demodulator->getRxFrequency();
    const double tuned = Demodulator->getTunedFrequency();
    const bool afc = Demodulator->getAFC();
    const bool wide = Demodulator->getAFCWide();
    const bool squelch = Demodulator->getSquelchState();
    const int threshold = Demodulator->getThreshold();
    // This points into the old demodulator, so it is copied before the reset below.
    const auto* held = static_cast<const ExtraParameter*>(Demodulator->getParameter(PARAM_EXTRA));
    const bool hasOptions = keepAll && held != nullptr;
    ExtraParameter options;
    if (hasOptions)
        options = *held;
    // The old demodulator is destroyed before the new one is made.
    Demodulator.reset();
    ModulationType = mode;
    makeDemodulator(mode);
    // The options first: a spacing of their own retunes an RTTY receiver's upper tone.
    if (hasOptions)
        Demodulator->setParameter(PARAM_EXTRA, &options);
    Demodulator->tuneRxFrequency(tuned);
    Demodulator->setRxFrequency(frequency);
    Demodulator->setAfc(afc);
    if (keepAll)
        Demodulator->setAFCWide(wide);
    Demodulator->setThreshold(threshold);
    Demodulator->setSquelch(squelch);
    // Only newSymbol was lost with the disconnect; the trigger link belongs to the pane and stays.
    connect(Demodulator.get(), &CDemodulator::newSymbol, RxWindow, &CRxWindow::updateRx);
    emit demodulatorReplaced();
}

void CRxChannel::setGeometry(int x, int y, int w, int h) {
    if (RxWindow != nullptr)
        RxWindow->setGeometry(x, y, w, h);
}

void CRxChannel::processInput(double* samples, double* spectrum) {
    Demodulator->ProcessInput(samples, spectrum);
}

void CRxChannel::setRxFrequency(double frequency) {
    Demodulator->setRxFrequency(frequency);
}

void CRxChannel::tuneRxFrequency(double frequency) {
    Demodulator->tuneRxFrequency(frequency);
}

double CRxChannel::getRxFrequency() const {
    // Unlike the other forwards here, this one answers 0.0 when there is no demodulator.
    return Demodulator != nullptr ? Demodulator->getRxFrequency() : 0.0;
}

int CRxChannel::get2RxFrequency() const {
    // Truncates toward zero, so 1500.9 gives 1500.
    return int(std::trunc(Demodulator->get2RxFrequency()));
}

void CRxChannel::setAFC(bool on) {
    Demodulator->setAfc(on);
}

bool CRxChannel::getAFC() const {
    return Demodulator->getAFC();
}

void CRxChannel::setAFCWide(bool on) {
    Demodulator->setAFCWide(on);
}

bool CRxChannel::getAFCWide() const {
    return Demodulator->getAFCWide();
}

void CRxChannel::setSquelch(bool on) {
    Demodulator->setSquelch(on);
}

bool CRxChannel::getSquelchState() const {
    return Demodulator->getSquelchState();
}

void CRxChannel::setThreshold(int threshold) {
    Demodulator->setThreshold(threshold);
}

int CRxChannel::getThreshold() const {
    return Demodulator->getThreshold();
}

int CRxChannel::getSquelchValue() const {
    return Demodulator->getSquelchValue();
}

float CRxChannel::getIMD() const {
    return Demodulator->getIMD();
}

std::complex<float>* CRxChannel::getPhasePointer() {
    // Only BPSK and QPSK lend phase points. The pointer belongs to the demodulator and goes with a
    // replacement.
    if (ModulationType != BPSK && ModulationType != QPSK)
        return nullptr;
    return Demodulator->getPhasePointer();
}

void CRxChannel::setParameter(RxTxParameterType type, void* value) {
    Demodulator->setParameter(type, value);
}

void* CRxChannel::getParameter(RxTxParameterType type) {
    return Demodulator->getParameter(type);
}

void CRxChannel::updateRx(char c) {
    RxWindow->updateRx(c);
}

void CRxChannel::clearRxWindow() {
    RxWindow->clearRxWindow();
}

void CRxChannel::setWindowColor(QColor colour) {
    RxWindow->setColor(colour);
}

void CRxChannel::hide() {
    RxWindow->hide();
}

void CRxChannel::show() {
    RxWindow->show();
}

void CRxChannel::record(bool on) {
    // Acts only on a change of state; channel id 2 records to Window_2.txt in the current
    // directory.
    if (on && !RxWindow->getRecordingState())
        RxWindow->startRecording(QStringLiteral("Window_%1.txt").arg(ID));
    else if (!on && RxWindow->getRecordingState())
        RxWindow->stopRecording();
}

void CRxChannel::triggered() {
    // Re-emits with the channel's id, which the display uses as a tab index.
    emit Triggered(ID);
    QApplication::beep();
}
