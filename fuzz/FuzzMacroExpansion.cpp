// Any bytes as a macro text, the values its keywords stand for, the text of a file it names
// and the operator's state, expanded into the transmit buffer. Checked: only a "@TX@" or
// "@RX@" written in the macro itself switches, never one inside a call sign, a name or a file;
// each switch needs one such tag; edits on the store keep its three lists parallel.
#include "CTxBuffer.h"
#include "Macros.h"
#include "Parameter.h"
#include "ScratchHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

QApplication* App = nullptr;
CTxBuffer* Buffer = nullptr;

void check(bool ok) {
    if (!ok)
        std::abort();
}

// The parts of the input, split at zero bytes: text, call sign, their call, their name,
// file name, file text; the first byte picks the state and the store edits.
QList<QByteArray> parts(const uint8_t* data, size_t size) {
    QList<QByteArray> out =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    while (out.size() < 7)
        out.append(QByteArray());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    App = new QApplication(*argc, *argv);
    Buffer = new CTxBuffer();
    // The warnings are closed as they open, and a full buffer is drained, as the modulator would.
    auto* pump = new QTimer(App);
    QObject::connect(pump, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        while (Buffer->count() > 0)
            Buffer->getTxChar();
    });
    pump->start(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096)
        return 0;
    const QList<QByteArray> p = parts(data + 1, size - 1);
    const uint8_t control = data[0];
    const QString text = QString::fromUtf8(p[0]);
    // The file the macro names is written here, and goes with the folder.
    const ScratchHome home;
    settings = Parameter();
    settings.Callsign = QString::fromUtf8(p[1]);
    settings.CurrentQso = std::make_shared<QsoInfo>();
    settings.CurrentQso->RemoteCallsign = QString::fromUtf8(p[2]);
    settings.CurrentQso->Name = QString::fromUtf8(p[3]);
    const BUTTONSTATUS states[] = {STATUS_IDLE, STATUS_RECEIVING, STATUS_TRANSMITTING};
    settings.RxTxStatus = states[control % 3];
    const QString fileName = QString::fromUtf8(p[4]);
    if (!fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))) {
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly))
            file.write(p[5]);
    }

    Macros store;
    int tx = 0;
    int rx = 0;
    // A switch changes the state as the main window's slots would.
    QObject::connect(&store, &Macros::StartTx, [&] {
        ++tx;
        settings.RxTxStatus = STATUS_TRANSMITTING;
    });
    QObject::connect(&store, &Macros::StartRx, [&] {
        ++rx;
        settings.RxTxStatus = STATUS_RECEIVING;
    });
    store.insert(QStringLiteral("m"), text, QString(), 1);
    store.insert(QStringLiteral("n"), QString::fromUtf8(p[6]), QString(), int(control >> 2) % 4);
    check(store.Names.size() == store.Definitions.size() &&
          store.Names.size() == store.Accelerators.size());
    const int index = store.Definitions.indexOf(text);
    store.executeMacro(index, Buffer);

    check(tx <= int(text.count(QStringLiteral("@TX@"))));
    check(rx <= int(text.count(QStringLiteral("@RX@"))));
    store.remove(int(control >> 4) % 3);
    check(store.Names.size() == store.Definitions.size() &&
          store.Names.size() == store.Accelerators.size());
    Buffer->clear();
    settings = Parameter();
    // Outside a running event loop what is deleted later is deleted only when asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
