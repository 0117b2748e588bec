// A stored PTT device that is missing now (adapter unplugged) stays the chosen one through the
// settings dialog, Save Settings and File/Exit, and is keyed once it appears.
#include "GeneralSettings.h"
#include "Parameter.h"
#include "SerialProbe.h"
#include "TempHome.h"
#include "TextDemo.h"
#include "TransmitWindow.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tab presses go where the keyboard sends them: to the widget that has the focus, round the
// whole focus chain (list and line edit of the PTT device included) for 25 presses.
void pressTab(QWidget* dialog, int times) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    for (int i = 0; i < times; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Tab);
    }
}

class StoredPtt : public TextDemo {
protected:
    void SetUp() override {
        TextDemo::SetUp();
        // Where the adapter's device node would be; nothing is there yet.
        Device = Home.file("ttyUSB7");
        Home.write(QStringLiteral("KestroConfig.xml"),
                   "<!DOCTYPE KestroConfiguration>\n<Parameters>\n <Operating>\n"
                   "  <PTT Device=\"" +
                       Device.toUtf8() +
                       "\"/>\n  <Timeoffset Value=\"-2\"/>\n </Operating>\n</Parameters>\n");
    }

    QByteArray storedDevice() const { return "<PTT Device=\"" + Device.toUtf8() + "\"/>"; }
    QString cannotOpen() const {
        return " - PTT device " + Device + " cannot be opened: transmitting without PTT";
    }

    // Through the dialog as the operator does it: look, tab about, Ok.
    void okGeneralSettings(Window& w, int tabs) {
        QString shown;
        whenShown<GeneralSettings>([&](GeneralSettings* d) {
            shown = d->SelectedDevice->text();
            pressTab(d, tabs);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        triggerAction(w, "General_Settings");
        EXPECT_EQ(shown.toStdString(), Device.toStdString());
    }

    // One short transmission from receiving; what the label said while it ran.
    QString transmit(Window& w) {
        QTest::keyClicks(w.entry(), "ptt");
        w.button()->click();
        EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
        const QString shown = w.message();
        w.button()->click();
        w.finish();
        EXPECT_EQ(w.state(), STATUS_RECEIVING);
        return shown;
    }

    // The transmission opened the device (starting unkeyed), keyed it and unkeyed it.
    void expectOpenedAndKeyed(Window& w) {
        EXPECT_EQ(transmit(w).toStdString(), "Transmitting BPSK");
        const int fd = settings.SerialPort;
        ASSERT_GE(fd, 0);
        EXPECT_EQ(SeenLines::requests(), (std::vector<LineRequest>{{fd, TIOCMBIC, BothLines},
                                                                   {fd, TIOCMBIS, BothLines},
                                                                   {fd, TIOCMBIC, BothLines}}));
        EXPECT_EQ(w.message().toStdString(), "Receiving BPSK");
    }

    QString Device;
};

} // namespace

TEST_F(StoredPtt, AMissingDeviceIsKeptByStartOkSaveSettingsAndExit) {
    const struct {
        const char* what;
        int tabs; // -1: the dialog is not opened
        const char* save;
    } cases[] = {
        {"start-up, Save Settings", -1, "SaveSettings"},
        {"plain Ok, Save Settings", 0, "SaveSettings"},
        {"Tab presses and Ok, Save Settings", 25, "SaveSettings"},
        {"plain Ok, File/Exit", 0, "fileExitAction"},
        {"Tab presses and Ok, File/Exit", 25, "fileExitAction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_FALSE(QFile::exists(Device));
        Window w;
        w.show();
        EXPECT_EQ(w.message().toStdString(), ("Ready" + cannotOpen()).toStdString());
        EXPECT_EQ(settings.PTTDevice.toStdString(), Device.toStdString());
        if (c.tabs >= 0) {
            okGeneralSettings(w, c.tabs);
            EXPECT_EQ(settings.PTTDevice.toStdString(), Device.toStdString());
            EXPECT_EQ(settings.SerialPort, -1);
        }
        triggerAction(w, c.save);
        EXPECT_TRUE(readFile(Home.file("KestroConfig.xml")).contains(storedDevice()))
            << readFile(Home.file("KestroConfig.xml")).toStdString();
        TearDown();
    }
}

TEST_F(StoredPtt, EveryTransmissionTriesTheDeviceAgainAndKeysItOnceItAppears) {
    // A pseudo terminal keys like a serial line until its far end goes away.
    SeenLines seen(SeenLines::PtyAsSerial);
    ProbeSink::Log log;
    Window w;
    w.probe = &log;
    w.show();
    okGeneralSettings(w, 25);
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);

    // Unplugged: the transmission goes on unkeyed and says so, every time.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(transmit(w).toStdString(), ("Transmitting BPSK" + cannotOpen()).toStdString());
        EXPECT_TRUE(SeenLines::requests().empty());
        EXPECT_EQ(settings.PTTDevice, Device);
    }

    // Plugged in, settings untouched: the next transmission keys it.
    auto plugIn = [this](const Pty& pty) {
        ::unlink(QFile::encodeName(Device).constData());
        return ::symlink(QFile::encodeName(pty.path).constData(),
                         QFile::encodeName(Device).constData()) == 0;
    };
    auto first = std::make_unique<Pty>();
    ASSERT_TRUE(plugIn(*first));
    log = ProbeSink::Log();
    expectOpenedAndKeyed(w);
    const int fd = settings.SerialPort;
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "put", "key", "close", "unkey"}));

    // Open now: the next transmission keys the same descriptor without reopening.
    SeenLines::requests().clear();
    transmit(w);
    EXPECT_EQ(SeenLines::requests(),
              (std::vector<LineRequest>{{fd, TIOCMBIS, BothLines}, {fd, TIOCMBIC, BothLines}}));

    // Pulled out while open, then plugged in again: the transmission after the failed one
    // keys the adapter that is back.
    first.reset();
    const QString lost = " - PTT " + Device + " could not be %1: Input/output error";
    EXPECT_EQ(transmit(w).toStdString(), ("Transmitting BPSK" + lost.arg("keyed")).toStdString());
    EXPECT_EQ(w.message().toStdString(), ("Receiving BPSK" + lost.arg("unkeyed")).toStdString());
    Pty second;
    ASSERT_TRUE(plugIn(second));
    SeenLines::requests().clear();
    expectOpenedAndKeyed(w);

    triggerAction(w, "SaveSettings");
    EXPECT_TRUE(readFile(Home.file("KestroConfig.xml")).contains(storedDevice()));
}
