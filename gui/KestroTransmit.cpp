// Switching between receiving and transmitting, the transmit loop and the PTT device.

#include "Kestro.h"

#include "CLedButton.h"
#include "CModulator.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CTxBuffer.h"
#include "CTxDisplay.h"
#include "CTxFunctions.h"
#include "CTxWindow.h"
#include "ControlPanel.h"
#include "DeviceVolume.h"
#include "ElidingLabel.h"
#include "FrequencySelect.h"
#include "Input.h"
#include "ModemCatalog.h"
#include "Parameter.h"
#include "SerialLines.h"
#include "SoundDevice.h"
#include "SpectrumDisplay.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int TxBlockSize = ModemCatalog::BlockSize;
constexpr int TxTick = 150; // ms
// A sink that takes no block for this long has stopped; the transmission is given up.
constexpr int SinkPatience = 3000; // ms
} // namespace

void Kestro::startTx() {
    // One transmission at a time.
    if (Modulator != nullptr)
        return;
    CLedButton* button = TxDisplay->TxFunctions->RXTX;
    RxDisplay->stop_process_loop();
    CRxChannel* active = settings.ActiveChannel;
    if (active == nullptr) {
        const QString message = QStringLiteral("No active Channel available");
        showIdle(message);
        QMessageBox box(QMessageBox::Critical, QStringLiteral(" Programm Error! Kestro"), message,
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    const int mode = active->getModulationType();
    FrequencySelect* txFreq = TxDisplay->TxFreq;
    if (txFreq->State())
        txFreq->setFrequency(active->getRxFrequency());
    Modulator = ModemCatalog::createTransmitter(
        mode, txFreq->getFrequency(), TxBuffer.get(),
        static_cast<const ExtraParameter*>(active->getParameter(PARAM_EXTRA)));
    TransmitMode = mode;
    // An adapter plugged in since the last try is keyed without a visit to the settings.
    const QString pttOpen = retryPTTDevice();
    delete Sound;
    Sound = createSink();
    QString message;
    if (!Sound->open_Device_write(&message)) {
        delete Modulator;
        Modulator = nullptr;
        showIdle(message);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Pelmora "), message,
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    connect(Modulator, &CModulator::charSend, active, &CRxChannel::updateRx);
    LastPutResult = TxBlockSize;
    SinkIdle.start();
    process_txdata();
    // Ended within its first block (a marker left in the queue, a very short text): the
    // switch back to receive has been made already.
    if (Modulator == nullptr)
        return;
    TxTimer->start(TxTick);
    button->setStatus(STATUS_TRANSMITTING);
    Sound->PTT(true);
    showState({pttOpen, pttNote(true, Sound->pttFailure())});
    TxDisplay->TxWindow->setFocus();
    Control->Spectrum->hide();
    settings.RxTxStatus = button->getstatus();
}

void Kestro::startRx() {
    CLedButton* button = TxDisplay->TxFunctions->RXTX;
    if (Modulator != nullptr) {
        // One end marker is enough: a second would end the next transmission at once.
        if (!TxBuffer->containsEnd()) {
            // The transmit ticks drain the queue meanwhile; quitting ends the wait.
            while (TxBuffer->Filled() && TxBuffer->waitForRoom()) {
            }
            if (Modulator != nullptr && !TxBuffer->Filled() && !TxBuffer->containsEnd())
                TxBuffer->insert(TX_END);
        }
        settings.RxTxStatus = button->getstatus();
        return;
    }
    QStringList notes;
    notes.swap(CarriedNotes);
    if (Sound != nullptr) {
        // Unkeying is tried whatever became of the keying.
        Sound->PTT(false);
        notes << pttNote(false, Sound->pttFailure());
    }
    if (PTTPending) {
        PTTPending = false;
        notes << openPTTDevice();
    }
    if (RxDisplay->isReceiving() || RxDisplay->start_process_loop()) {
        button->setStatus(STATUS_RECEIVING);
    } else {
        button->setStatus(STATUS_IDLE);
        notes << RxDisplay->failure();
    }
    Control->Spectrum->show();
    settings.RxTxStatus = button->getstatus();
    showState(notes);
}

void Kestro::receptionStopped(const QString& message) {
    if (Modulator != nullptr)
        return;
    showIdle(message);
    reportDeviceStop(message);
}

void Kestro::showIdle(const QString& message) {
    CLedButton* button = TxDisplay->TxFunctions->RXTX;
    button->setStatus(STATUS_IDLE);
    settings.RxTxStatus = button->getstatus();
    showState({message});
}

void Kestro::reportDeviceStop(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kestro"), message, QMessageBox::Ok);
    box.exec();
}

void Kestro::showState(const QStringList& notes) {
    const BUTTONSTATUS state =
        TxDisplay != nullptr ? TxDisplay->TxFunctions->RXTX->getstatus() : STATUS_IDLE;
    QString text;
    if (state == STATUS_TRANSMITTING) {
        text = tr("Transmitting ") + ModemCatalog::transmitName(TransmitMode);
    } else if (state == STATUS_RECEIVING) {
        const CRxChannel* active = settings.ActiveChannel;
        text = tr("Receiving ") + (active != nullptr
                                       ? ModemCatalog::receiveName(active->getModulationType())
                                       : QString());
    } else {
        text = tr("Ready");
    }
    // Gathered apart: `notes` may be the notes shown now.
    QStringList shown;
    for (const QString& note : notes)
        if (!note.isEmpty()) {
            shown << note.simplified();
            text += QStringLiteral(" - ") + shown.last();
        }
    ShownNotes = shown;
    if (MessageLabel != nullptr)
        MessageLabel->setText(text);
}

void Kestro::followActiveMode() {
    showState(ShownNotes);
}

QString Kestro::pttNote(bool on, int error) const {
    if (error == 0)
        return QString();
    const QString reason = qt_error_string(error);
    return on ? tr("PTT %1 could not be keyed: %2").arg(PTTName, reason)
              : tr("PTT %1 could not be unkeyed: %2").arg(PTTName, reason);
}

void Kestro::process_txdata() {
    if (Modulator == nullptr || Sound == nullptr) {
        TxTimer->stop();
        return;
    }
    if (LastPutResult == 0) {
        offerBlock(TxBlockSize);
        return;
    }
    const int n = Modulator->CalcSignal(TxBlock, TxBlockSize);
    if (n > 0) {
        offerBlock(n);
        return;
    }
    // The end: the first -n samples are valid, the rest of the block is silence.
    std::fill(TxBlock + std::min(-n, TxBlockSize), TxBlock + TxBlockSize, 0.0);
    TxTimer->stop();
    LastPutResult = Sound->putSamples(TxBlock, TxBlockSize);
    while (LastPutResult == 0 && SinkIdle.elapsed() < SinkPatience) {
        usleep(10000);
        LastPutResult = Sound->putSamples(TxBlock, TxBlockSize);
    }
    if (LastPutResult == 0)
        abandonTransmission();
    else
        stopTx();
}

void Kestro::offerBlock(int count) {
    LastPutResult = Sound->putSamples(TxBlock, count);
    if (LastPutResult != 0)
        SinkIdle.start();
    else if (SinkIdle.elapsed() >= SinkPatience)
        abandonTransmission();
}

void Kestro::abandonTransmission() {
    TxTimer->stop();
    // The operator asked for the end already; what was not sent goes with it.
    if (TxBuffer->containsEnd())
        TxBuffer->clear();
    const QString device = Sound->deviceName();
    const QString message =
        device.isEmpty()
            ? tr("Transmission stopped: the output device takes no audio")
            : tr("Transmission stopped: the output device %1 takes no audio").arg(device);
    CarriedNotes << message;
    stopTx();
    reportDeviceStop(message);
}

void Kestro::stopTx() {
    TxTimer->stop();
    if (Modulator != nullptr)
        disconnect(Modulator, nullptr, nullptr, nullptr);
    if (Sound != nullptr)
        Sound->close_Device();
    delete Modulator;
    Modulator = nullptr;
    // A marker queued while the modulator sent its postamble belongs to this transmission.
    TxBuffer->dropEnds();
    startRx();
}

void Kestro::apply_settings() {
    // Reopening the device mid-transmission would drop the keyed lines.
    if (Modulator != nullptr)
        PTTPending = true;
    else
        selectPTTDevice();
    if (settings.InputDevice >= 0 && settings.InputDevice < settings.NumberOfInputDevices &&
        settings.InputDeviceIds)
        setVolume(settings.InputDeviceIds[settings.InputDevice], true,
                  settings.InputVolume / 100.0f);
    if (settings.OutputDevice >= 0 && settings.OutputDevice < settings.NumberOfOutputDevices &&
        settings.OutputDeviceIds)
        setVolume(settings.OutputDeviceIds[settings.OutputDevice], false,
                  settings.OutputVolume / 100.0f);
}

void Kestro::selectPTTDevice() {
    const QString note = openPTTDevice();
    if (!note.isEmpty())
        showMessage(note);
}

QString Kestro::openPTTDevice() {
    if (PTTDescriptor >= 0) {
        ::close(PTTDescriptor);
        PTTDescriptor = -1;
        // The last sink keys through the old descriptor; it has nothing left to do.
        if (Modulator == nullptr) {
            delete Sound;
            Sound = nullptr;
        }
    }
    settings.SerialPort = -1;
    PTTName.clear();
    const QString name = settings.PTTDevice;
    QString note;
    if (name != QLatin1String("None")) {
        // Never block on a line without carrier, never become its controlling process.
        const QByteArray path = QFile::encodeName(name);
        int fd = ::open(path.constData(), O_WRONLY | O_EXCL | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && isatty(fd) == 0) {
            ::close(fd);
            fd = -1;
            note = tr("PTT device %1 is no serial line: transmitting without PTT").arg(name);
        } else if (fd < 0 && name.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
            note = tr("PTT device %1 cannot be opened: transmitting without PTT").arg(name);
        }
        if (fd >= 0) {
            PTTDescriptor = fd;
            PTTName = name;
            settings.SerialPort = fd;
            return pttNote(false, SerialLines::key(fd, false));
        }
    }
    // The chosen device stays chosen, whatever became of this try; only the default's
    // spelling of "no device" is made the one the settings dialog offers.
    if (name.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        settings.PTTDevice = QStringLiteral("None");
    return note;
}

QString Kestro::retryPTTDevice() {
    if (settings.PTTDevice == QLatin1String("None"))
        return QString();
    // A line that went away (adapter pulled out) may be back under its name; one that has no
    // modem lines will not get them by reopening.
    const int failure = Sound != nullptr ? Sound->pttFailure() : 0;
    if (PTTDescriptor >= 0 && (failure == 0 || failure == ENOTTY))
        return QString();
    return openPTTDevice();
}

Input* Kestro::createSink() {
    return SoundDevice::create();
}

void Kestro::showMessage(const QString& note) {
    if (MessageLabel != nullptr)
        showState({note});
    else
        PendingMessage = note;
}

void Kestro::releaseTransmitter() {
    if (TxTimer != nullptr)
        TxTimer->stop();
    if (Sound != nullptr) {
        if (Modulator != nullptr)
            Sound->PTT(false);
        Sound->close_Device();
    }
    delete Modulator;
    Modulator = nullptr;
    delete Sound;
    Sound = nullptr;
    if (PTTDescriptor >= 0) {
        ::close(PTTDescriptor);
        if (settings.SerialPort == PTTDescriptor)
            settings.SerialPort = -1;
        PTTDescriptor = -1;
    }
}
