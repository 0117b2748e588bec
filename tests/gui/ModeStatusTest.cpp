// The status line follows the active channel's mode at once, keeping the note it carries.
#include "AddRxWindow.h"
#include "CRxWindow.h"
#include "ModeMenu.h"
#include "Parameter.h"
#include "SerialProbe.h"
#include "TempHome.h"
#include "TransmitWindow.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ModeStatus : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        settings.DemoMode = true;
        settings.DemoTypeNumber = 0;
        settings.DemoFile = QStringLiteral(KESTRO_TEST_DATA "/../../data/demo-bpsk31.wav");
    }
    void TearDown() override {
        settings.RxTxStatus = STATUS_IDLE;
        settings = Parameter();
    }

    // RxParams/Change Mode of active Rx Channel: a click on the mode's row, then Ok.
    static void changeMode(Kestro& w, Mode mode) {
        whenShown<ModeMenu>([=](ModeMenu* d) {
            clickRow(d->RxMode, mode);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        triggerAction(w, "Change_Rx_Mode");
    }
    // The receive ticks, faster than the display's timer runs them.
    static bool receiveUntil(Window& w, const QString& text) {
        for (int i = 0; i < 200; ++i) {
            if (paneText(settings.ActiveChannel).contains(text))
                return true;
            QMetaObject::invokeMethod(w.display(), "process_rxdata");
        }
        return paneText(settings.ActiveChannel).contains(text);
    }
    static void tick(Window& w, int times) {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(w.display(), "process_rxdata");
    }

    TempHome Home;
};

} // namespace

TEST_F(ModeStatus, ModeChangesShowTheNewModeAtOnceWithTheNoteKept) {
    // A pseudo terminal has no modem lines: every keying leaves a note on the status line.
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    SeenLines lines(SeenLines::System);
    settings.PTTDevice = pty.path;
    const QString note = " - PTT " + pty.path + " could not be %1: Inappropriate ioctl for device";
    const QString unkeyed = note.arg("unkeyed");
    ProbeSink::Log log;
    Window w;
    w.probe = &log;
    w.show();

    // Idle: the line says so whatever the channel's mode.
    EXPECT_EQ(w.message().toStdString(), ("Ready" + unkeyed).toStdString());
    changeMode(w, QPSK);
    EXPECT_EQ(w.message().toStdString(), ("Ready" + unkeyed).toStdString());
    changeMode(w, BPSK);

    // One transmission, back to receiving the demo WAV with the unkeying's note.
    w.button()->click();
    QTest::keyClicks(w.entry(), "de test");
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    w.button()->click();
    w.finish();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_TRUE(receiveUntil(w, "BPSK31 demo at 1000 Hz"))
        << paneText(settings.ActiveChannel).toStdString();
    EXPECT_EQ(w.message().toStdString(), ("Receiving BPSK" + unkeyed).toStdString());

    const struct {
        Mode mode;
        const char* shown;
    } cases[] = {{QPSK, "Receiving QPSK"},
                 {RTTY, "Receiving RTTY"},
                 {RTTY2, "Receiving RTTY2"},
                 {MFSK16, "Receiving MFSK16"},
                 {BPSK, "Receiving BPSK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        changeMode(w, c.mode);
        EXPECT_EQ(settings.ActiveChannel->getModulationType(), c.mode);
        EXPECT_EQ(w.message().toStdString(), (c.shown + unkeyed).toStdString());
        // Reception goes on in the new mode and leaves the line as it is.
        tick(w, 3);
        EXPECT_EQ(w.message().toStdString(), (c.shown + unkeyed).toStdString());
    }

    // A new channel becomes the active one: its mode, the same note.
    whenShown<AddRxWindow>([](AddRxWindow* d) {
        clickRow(d->RxMode, RTTY2);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    triggerAction(w, "add_Rx_Window");
    EXPECT_EQ(w.message().toStdString(), ("Receiving RTTY2" + unkeyed).toStdString());

    // While transmitting, the line names the transmission's mode, whatever the channel's.
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    const std::string transmitting = ("Transmitting RTTY" + note.arg("keyed")).toStdString();
    EXPECT_EQ(w.message().toStdString(), transmitting);
    changeMode(w, MFSK16);
    EXPECT_EQ(w.message().toStdString(), transmitting);
    w.button()->click();
    w.finish();
    EXPECT_EQ(w.message().toStdString(), ("Receiving MFSK16" + unkeyed).toStdString());
}
