// Any bytes as KestroConfig.xml in a scratch home of their own, read into a window as at
// start-up, then written and read again. Checked: the three macro lists stay parallel, every
// value the reader bounds is within its bounds, a refused file is set aside whole, and what was
// read is written so that it reads again.
#include "ConfigFile.h"
#include "Parameter.h"
#include "ScratchHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace {

QApplication* App = nullptr;

void check(bool ok) {
    if (!ok)
        std::abort();
}

struct Result {
    ConfigFile::Outcome outcome = ConfigFile::Missing;
    QStringList names, definitions, accelerators;
    std::vector<QColor> colours;
    QString callsign;
};

Result readInto(QWidget& window) {
    Result r;
    // The reader makes the font; the window that would own it is not built here.
    delete settings.Font;
    settings = Parameter();
    settings.NumberOfInputDevices = 2;
    settings.NumberOfOutputDevices = 1;
    r.outcome = ConfigFile(window, r.colours, {&r.names, &r.definitions, &r.accelerators}).read();
    r.callsign = settings.Callsign;
    return r;
}

void checkBounds(const Result& r, const QWidget& window) {
    check(r.names.size() == r.definitions.size() && r.names.size() == r.accelerators.size());
    check(r.names.size() <= ConfigFile::MaxMacros);
    check(r.colours.size() <= size_t(ConfigFile::MaxColours));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    check(settings.MinimumWindowWidth >= 1 && settings.MinimumWindowWidth <= area.width());
    check(settings.MinimumWindowHeight >= 1 && settings.MinimumWindowHeight <= area.height());
    check(settings.StatusBarHeight >= 1 &&
          settings.StatusBarHeight <= qMax(20, area.height() / 10));
    check(window.width() <= area.width() && window.height() <= area.height());
    check(settings.DemoTypeNumber == 0 || settings.DemoTypeNumber == 1);
    check(settings.InputDevice >= -1 && settings.InputDevice < 2);
    check(settings.OutputDevice >= -1 && settings.OutputDevice < 1);
    check(settings.Callsign.size() <= ConfigFile::CallsignLength);
    check(settings.PTTDevice.size() <= ConfigFile::PathLength);
    check(settings.QsoFile.size() <= ConfigFile::PathLength);
    for (qsizetype i = 0; i < r.names.size(); ++i) {
        check(r.names[i].size() <= ConfigFile::MacroNameLength);
        check(r.accelerators[i].size() <= ConfigFile::MacroNameLength);
        check(r.definitions[i].size() <= ConfigFile::DefinitionLength);
    }
    if (settings.Font != nullptr) {
        const QFont& f = *settings.Font;
        check(f.family().size() <= ConfigFile::FamilyLength);
        if (f.pixelSize() > 0)
            check(f.pixelSize() >= ConfigFile::MinPixelSize &&
                  f.pixelSize() <= ConfigFile::MaxPixelSize);
        else
            check(f.pointSize() >= ConfigFile::MinPointSize &&
                  f.pointSize() <= ConfigFile::MaxPointSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    App = new QApplication(*argc, *argv);
    // The refusal boxes are closed as soon as they open.
    auto* closer = new QTimer(App);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer->start(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScratchHome home;
    check(home.isValid());
    const QString path = QDir(home.path()).filePath(QString::fromLatin1(ConfigFile::FileName));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    QWidget window;
    const Result first = readInto(window);
    checkBounds(first, window);
    if (first.outcome == ConfigFile::Refused) {
        check(!QFile::exists(path));
        QFile aside(path + QStringLiteral(".refused"));
        check(aside.open(QIODevice::ReadOnly) && aside.readAll() == original);
    }
    if (first.outcome == ConfigFile::Read) {
        // Written as the main window writes it, from what was read.
        std::vector<QColor> colours = first.colours;
        QStringList names = first.names, definitions = first.definitions,
                    accelerators = first.accelerators;
        settings.Callsign = first.callsign;
        if (settings.Font != nullptr)
            QApplication::setFont(*settings.Font);
        ConfigFile(window, colours, {&names, &definitions, &accelerators}).write();
        QWidget again;
        const Result second = readInto(again);
        check(second.outcome == ConfigFile::Read);
        checkBounds(second, again);
        check(second.names.size() == first.names.size());
        check(second.colours.size() == first.colours.size());
        check(second.callsign.size() <= first.callsign.size());
    }
    delete settings.Font;
    settings = Parameter();
    // Outside a running event loop what is deleted later is deleted only when asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
