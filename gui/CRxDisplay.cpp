#include "CRxDisplay.h"

#include "CRecording.h"
#include "CRxChannel.h"
#include "CRxWindow.h"
#include "CSquelch.h"
#include "CTrigger.h"
#include "FrequencySelect.h"
#include "Input.h"
#include "MyTabBar.h"
#include "Parameter.h"
#include "SoundDevice.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

CRxDisplay::CRxDisplay(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    RxFreq = new FrequencySelect(this, "RxFreq", true);
    RxFreq->setTitle(tr("Rx Freq"));
    RxFreq->setFunctionText(tr("AFC"));
    RecordingBox = new CRecording(this, "Recording");
    TriggerBox = new CTrigger(this, "Trigger");
    SquelchBox = new CSquelch(this, "Squelch");
    Tabs = new MyTabBar(this);

    const int id = Tabs->addTab(QStringLiteral("Rx 1"));
    FirstChannel = new CRxChannel(id, this, BPSK, 1000);
    settings.FirstRxChannel = FirstChannel;
    settings.ActiveChannel = FirstChannel;
    RxFreq->setState(FirstChannel->getAFC());
    SquelchBox->setSquelchState(FirstChannel->getSquelchState());

    languageChange();
    RxTimer = new QTimer(this);

    connect(RxTimer, &QTimer::timeout, this, &CRxDisplay::process_rxdata);
    connect(RxFreq, &FrequencySelect::FrequencyChanged, this, &CRxDisplay::setRxFrequency);
    connect(Tabs, &QTabBar::currentChanged, this, &CRxDisplay::changeActiveRxWindow);
    connect(RxFreq, &FrequencySelect::toggleAFC, this, &CRxDisplay::setAFC);
    connect(TriggerBox->Activate, &QRadioButton::clicked, this, &CRxDisplay::trigger);
    connect(TriggerBox->TriggerText, &QLineEdit::returnPressed, this, &CRxDisplay::trigger);
    connect(FirstChannel, &CRxChannel::Triggered, Tabs, &QTabBar::setCurrentIndex);
    watchChannel(FirstChannel);
    trigger();

    Chain.Init();
}

CRxDisplay::~CRxDisplay() {
    stop_process_loop();
    // The panes are children of this frame; their channels go first, while they still live.
    CRxChannel* channel = FirstChannel;
    while (channel != nullptr) {
        CRxChannel* next = channel->getNextChannel();
        delete channel;
        channel = next;
    }
    if (settings.FirstRxChannel == FirstChannel) {
        settings.FirstRxChannel = nullptr;
        settings.ActiveChannel = nullptr;
    }
}

void CRxDisplay::languageChange() {
    setWindowTitle(tr("RxDisplay"));
}

void CRxDisplay::setColorList(std::vector<QColor>* colours) {
    Tabs->setColorList(colours);
}

QColor CRxDisplay::paneGround() const {
    return FirstChannel->pane()->ground();
}

QColor CRxDisplay::labelGround() const {
    return Tabs->labelGround();
}

bool CRxDisplay::isReceiving() const {
    return RxTimer->isActive();
}

bool CRxDisplay::start_process_loop() {
    if (Source == nullptr)
        Source = SoundDevice::create();
    // Reception starts anew as on fresh channels: nothing from before the break (the filter's
    // samples, the spectrum, the demodulators' bits and symbols) goes into the first blocks.
    Chain.Init();
    for (CRxChannel* c = FirstChannel; c != nullptr; c = c->getNextChannel())
        c->restartReceiver();
    QString message;
    if (Source->open_Device_read(&message)) {
        RxTimer->start(settings.DemoMode ? DemoTick : SoundCardTick);
        return true;
    }
    Failure = message;
    QMessageBox box(settings.DemoMode ? QMessageBox::Information : QMessageBox::Critical,
                    QStringLiteral("Kestro"), message, QMessageBox::Ok);
    box.exec();
    delete Source;
    Source = nullptr;
    return false;
}

void CRxDisplay::stop_process_loop() {
    RxTimer->stop();
    if (Source != nullptr) {
        Source->close_Device();
        delete Source;
    }
    Source = nullptr;
}

void CRxDisplay::loseSource() {
    const QString device = Source->deviceName();
    stop_process_loop();
    Failure = tr("Reception stopped: the input device %1 delivers no audio").arg(device);
    emit receptionStopped(Failure);
}

void CRxDisplay::stopRecordings() {
    for (CRxChannel* c = FirstChannel; c != nullptr; c = c->getNextChannel())
        c->record(false);
    // The switch follows; its toggle reaches a channel that is no longer recording.
    RecordingBox->Record->setChecked(false);
}

void CRxDisplay::showFrequency(CRxChannel* channel) {
    // What the selector emits now is the tracked frequency coming back, not a new tuning.
    WritingBack = true;
    RxFreq->setFrequency(FrequencySelect::wholeHertz(channel->getRxFrequency()));
    WritingBack = false;
    // When the selector already shows the clamped value it emits nothing.
    const double f = channel->getRxFrequency();
    if (f < FrequencySelect::MinimumFrequency || f > FrequencySelect::MaximumFrequency)
        channel->setRxFrequency(FrequencySelect::wholeHertz(f));
}

void CRxDisplay::process_rxdata() {
    // File/Exit restores a parameter snapshot that has no active channel.
    if (Source == nullptr || settings.ActiveChannel == nullptr)
        return;
    if (Source->getSamples(InputBuffer, BlockSize) == 0) {
        if (Source->stopped())
            loseSource();
        return;
    }

    CRxChannel* active = settings.ActiveChannel;
    showFrequency(active);
    SquelchBox->setSquelchLevel(active->getSquelchValue());
    active->setThreshold(SquelchBox->getThreshold());
    active->setSquelch(SquelchBox->getSquelchState());
    active->setAFCWide(RxFreq->getAFCWide());

    Chain.Process(InputBuffer, FirstChannel);
    // A trigger during the feed may have made another channel active.
    emit new_IMD(settings.ActiveChannel->getIMD());
    emit startPlotting(Chain.spectrum(), Chain.overload());
}

void CRxDisplay::changeActiveRxWindow(int id) {
    CRxChannel* old = settings.ActiveChannel;
    if (old == nullptr)
        return;
    old->hide();
    old->setQsoData(*settings.CurrentQso);
    CRxChannel* active = old->getChannel(id);
    settings.ActiveChannel = active;
    *settings.CurrentQso = active->getQsoData();

    RxFreq->setState(active->getAFC());
    showFrequency(active);
    SquelchBox->setSquelchState(active->getSquelchState());
    SquelchBox->setThreshold(active->getThreshold());
    TriggerBox->Activate->setChecked(active->pane()->getTriggerStatus());
    TriggerBox->TriggerText->setText(active->pane()->getTriggerText());
    RecordingBox->Record->setChecked(active->pane()->getRecordingState());

    calculateSizeofComponents();
    active->show();
    emit newActiveChannel();
    Tabs->setCurrentIndex(id);
    RxFreq->setAFCWide(active->getAFCWide());
}

void CRxDisplay::addRxWindow(int frequency, Mode mode, QString heading) {
    const int id = Tabs->addTab(heading);
    const int clamped = FrequencySelect::wholeHertz(frequency);
    auto* channel = new CRxChannel(id, this, mode, unsigned(clamped));
    connect(channel, &CRxChannel::Triggered, this, &CRxDisplay::changeActiveRxWindow);
    watchChannel(channel);
    FirstChannel->insertChannel(channel);
    // Making the channel active loads the trigger box from its fresh pane; the operator's
    // text and switch are what the new channel is to be armed with.
    const QString text = TriggerBox->TriggerText->text();
    const bool armed = TriggerBox->Activate->isChecked();
    Tabs->setCurrentIndex(id);
    Tabs->update();
    TriggerBox->TriggerText->setText(text);
    TriggerBox->Activate->setChecked(armed);
    trigger();
}

void CRxDisplay::watchChannel(CRxChannel* channel) {
    connect(channel, &CRxChannel::modeChanged, this, [this, channel] {
        if (channel == settings.ActiveChannel)
            emit activeModeChanged();
    });
    connect(channel, &CRxChannel::demodulatorReplaced, this, [this, channel] {
        if (channel == settings.ActiveChannel)
            emit activeDemodulatorReplaced();
    });
}

void CRxDisplay::setRxFrequency(double frequency) {
    if (settings.ActiveChannel == nullptr)
        return;
    // The tracked frequency coming back from the selector is left as the AFC has it: cut to
    // whole hertz, a station on a whole frequency would be thrown a hertz low whenever the AFC
    // dithered just below it.
    if (!WritingBack) {
        settings.ActiveChannel->tuneRxFrequency(FrequencySelect::wholeHertz(frequency));
        emit activeFrequencyTuned();
    }
}

void CRxDisplay::setAFC(bool on) {
    if (settings.ActiveChannel != nullptr)
        settings.ActiveChannel->setAFC(on);
}

void CRxDisplay::trigger() {
    if (settings.ActiveChannel == nullptr)
        return;
    CRxWindow* pane = settings.ActiveChannel->pane();
    pane->activateTrigger(TriggerBox->TriggerText->text());
    if (!TriggerBox->Activate->isChecked())
        pane->deactivateTrigger();
}

void CRxDisplay::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    calculateSizeofComponents();
}

void CRxDisplay::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int u = W / 100;
    const int a = 5 * H / 100;
    const int b = 25 * H / 100;
    const int c = 33 * H / 100;
    const int v = H / 100;
    const int L = 18 * W / 100;
    RecordingBox->setGeometry(u, a, L, b);
    TriggerBox->setGeometry(u, a + b + v, L, c);
    RxFreq->setGeometry(u, a + b + v + c + v, L, c);
    SquelchBox->setGeometry(L + 2 * u, a, 10 * W / 100, H - 2 * a);
    const int t = L + 2 * u + 10 * W / 100 + u;
    // The labels need the tabs' own height where a tenth of the panel is less.
    const int tabs = std::max(10 * H / 100, Tabs->sizeHint().height());
    Tabs->setGeometry(t, a, W - t - u, tabs);
    if (settings.ActiveChannel != nullptr)
        settings.ActiveChannel->setGeometry(t, a + tabs, W - t - u, H - tabs - a);
}
