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
        QMessageBox box(QMessageBox::Critical, QStringLiteral(" Programm Error! Kestro"),
                        QStringLiteral("No active Channel available"), QMessageBox::Ok);
        box.exec();
        button->setStatus(STATUS_IDLE);
        settings.RxTxStatus = button->getstatus();
        return;
    }
    const int mode = active->getModulationType();
    FrequencySelect* txFreq = TxDisplay->TxFreq;
    if (txFreq->State())
        txFreq->setFrequency(active->getRxFrequency());
    Modulator = ModemCatalog::createTransmitter(
        mode, txFreq->getFrequency(), TxBuffer.get(),
        static_cast<const ExtraParameter*>(active->getParameter(PARAM_EXTRA)));
    delete Sound;
    Sound = createSink();
    if (settings.DemoMode)
        MessageLabel->setText(tr("Transmitting (Demo)"));
    QString message;
    if (!Sound->open_Device_write(&message)) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Pelmora "), message,
                        QMessageBox::Ok);
        box.exec();
        delete Modulator;
        Modulator = nullptr;
        button->setStatus(STATUS_IDLE);
        settings.RxTxStatus = button->getstatus();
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
    MessageLabel->setText(tr("Transmitting ") + ModemCatalog::transmitName(mode));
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
    if (Sound != nullptr)
        Sound->PTT(false);
    if (PTTPending) {
        PTTPending = false;
        selectPTTDevice();
    }
    if (RxDisplay->isReceiving() || RxDisplay->start_process_loop()) {
        button->setStatus(STATUS_RECEIVING);
        const CRxChannel* active = settings.ActiveChannel;
        MessageLabel->setText(tr("Receiving ") +
                              (active != nullptr
                                   ? ModemCatalog::receiveName(active->getModulationType())
                                   : QString()));
    } else {
        button->setStatus(STATUS_IDLE);
    }
    Control->Spectrum->show();
    settings.RxTxStatus = button->getstatus();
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
    // The operator asked for the end already; what was not sent goes with it.
    if (TxBuffer->containsEnd())
        TxBuffer->clear();
    stopTx();
    MessageLabel->setText(tr("Transmission stopped: the output device takes no audio"));
}

void Kestro::stopTx() {
    TxTimer->stop();
    if (Modulator != nullptr)
        disconnect(Modulator, nullptr, nullptr, nullptr);
    if (Sound != nullptr)
        Sound->close_Device();
    delete Modulator;
    Modulator = nullptr;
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
    const QString name = settings.PTTDevice;
    if (name != QLatin1String("None")) {
        // Never block on a line without carrier, never become its controlling process.
        const QByteArray path = QFile::encodeName(name);
        int fd = ::open(path.constData(), O_WRONLY | O_EXCL | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && isatty(fd) == 0) {
            ::close(fd);
            fd = -1;
            showMessage(tr("PTT device %1 is no serial line: transmitting without PTT").arg(name));
        } else if (fd < 0 && name.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
            showMessage(tr("PTT device %1 cannot be opened: transmitting without PTT").arg(name));
        }
        if (fd >= 0) {
            PTTDescriptor = fd;
            settings.SerialPort = fd;
            SerialLines::key(fd, false);
            return;
        }
    }
    settings.PTTDevice = QStringLiteral("None");
}

Input* Kestro::createSink() {
    return SoundDevice::create();
}

void Kestro::showMessage(const QString& text) {
    if (MessageLabel != nullptr)
        MessageLabel->setText(text);
    else
        PendingMessage = text;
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
