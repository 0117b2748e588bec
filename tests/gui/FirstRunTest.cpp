// The README's first run, step by step, through the window's own menus and buttons in a fresh
// home, started in the source tree as `make run` starts it.
#include "CLedButton.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CRxWindow.h"
#include "CTxWindow.h"
#include "FakeDeviceList.h"
#include "GeneralSettings.h"
#include "Kestro.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "RecordingReader.h"
#include "TempHome.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class FirstRun : public testing::Test {
protected:
    void SetUp() override { settings = Parameter(); }
    void TearDown() override {
        settings.RxTxStatus = STATUS_IDLE;
        settings = Parameter();
    }

    // Chooses `typed` in File/Open Demo File as an operator types it; returns where the dialog
    // opened and the patterns it offered.
    static QString openDemoFile(Kestro& w, const QString& typed, QStringList* filters) {
        QString folder;
        whenShown<QFileDialog>([&](QFileDialog* d) {
            folder = d->directory().absolutePath();
            *filters = d->nameFilters();
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            QMetaObject::invokeMethod(d, "accept");
        });
        triggerAction(w, "Open_Demo_File");
        return folder;
    }
    static QString pane(CRxChannel* channel) {
        QString all;
        for (int row = 0; row <= channel->pane()->currentRow(); ++row)
            all += channel->pane()->rowText(row);
        return all;
    }
    // The receive ticks run faster than the display's timer would run them.
    static bool receiveUntil(Kestro& w, const QString& text) {
        auto* display = w.findChild<CRxDisplay*>(QStringLiteral("RxDisplay"));
        for (int i = 0; i < 200; ++i) {
            if (pane(settings.ActiveChannel).contains(text))
                return true;
            QMetaObject::invokeMethod(display, "process_rxdata");
            QApplication::processEvents();
        }
        return pane(settings.ActiveChannel).contains(text);
    }

    TempHome Home{TempHome::WithoutConfig};
    const QString Tree = QDir(QStringLiteral(KESTRO_TEST_DATA "/../..")).canonicalPath();
};

} // namespace

TEST_F(FirstRun, EveryStepOfTheReadmeDoesWhatItSays) {
    QDir::setCurrent(Tree);
    // Step 1: the first start says the file was not found.
    auto catcher = std::make_unique<ModalCatcher>();
    Kestro w;
    w.show();
    EXPECT_EQ(catcher->count(), 1);
    EXPECT_TRUE(catcher->text().startsWith("Kestro.config not found"))
        << qPrintable(catcher->text());
    catcher.reset();
    auto* button = w.findChild<CLedButton*>(QStringLiteral("RXTX"));

    // Step 2: demo mode on, WAV; the file dialog opens where data/ is.
    bool demo = false;
    bool wav = false;
    whenShown<GeneralSettings>([&](GeneralSettings* d) {
        demo = d->Demomode->isChecked();
        wav = d->Wav->isChecked();
        d->reject();
    });
    triggerAction(w, "General_Settings");
    EXPECT_TRUE(demo);
    EXPECT_TRUE(wav);
    QStringList filters;
    EXPECT_EQ(openDemoFile(w, QStringLiteral("data/demo-bpsk31.wav"), &filters), Tree);
    EXPECT_EQ(filters, QStringList{"*.wav"});
    EXPECT_EQ(QFileInfo(settings.DemoFile).canonicalFilePath(), Tree + "/data/demo-bpsk31.wav");
    EXPECT_EQ(button->text(), "RX");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "TX");
    EXPECT_TRUE(receiveUntil(w, "BPSK31 demo at 1000 Hz"))
        << qPrintable(pane(settings.ActiveChannel));

    // Step 3: Text drops the WAV file; the dialog opens beside it and offers *.out.
    whenShown<GeneralSettings>([&](GeneralSettings* d) {
        clickRadio(d->Text);
        d->buttonOk->click();
    });
    triggerAction(w, "General_Settings");
    EXPECT_EQ(settings.DemoTypeNumber, 1);
    EXPECT_TRUE(settings.DemoFile.isEmpty());
    EXPECT_EQ(openDemoFile(w, QStringLiteral("demo-bpsk31.out"), &filters), Tree + "/data");
    EXPECT_EQ(filters, QStringList{"*.out"});
    EXPECT_EQ(QFileInfo(settings.DemoFile).canonicalFilePath(), Tree + "/data/demo-bpsk31.out");
    QTest::keyClicks(w.findChild<CTxWindow*>(QStringLiteral("TxWindow")), "cq de test k");
    QTest::mouseClick(button, Qt::LeftButton); // reads TX
    EXPECT_EQ(settings.RxTxStatus, STATUS_TRANSMITTING);
    EXPECT_EQ(button->text(), "RX");
    QTest::mouseClick(button, Qt::LeftButton); // reads RX
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.RxTxStatus == STATUS_RECEIVING; }, 60000));
    EXPECT_EQ(button->text(), "TX");
    EXPECT_TRUE(receiveUntil(w, "text demo at 1000 Hz"))
        << qPrintable(pane(settings.ActiveChannel));
    // The text file from its start, right after the line sent: nothing heard before the turn.
    const QString seen = pane(settings.ActiveChannel);
    const qsizetype sent = seen.lastIndexOf(QStringLiteral("cq de test k"));
    ASSERT_GE(sent, 0) << qPrintable(seen);
    EXPECT_TRUE(
        seen.mid(sent).startsWith(QStringLiteral("cq de test kCQ de KESTRO: BPSK31 text demo")))
        << qPrintable(seen);

    // The transmission is in ~/Demo.out, which the dialog can choose and the decoder reads.
    std::vector<double> samples;
    int rate = 0;
    QString error;
    ASSERT_TRUE(readRecording(Home.file("Demo.out"), &samples, &rate, &error)) << qPrintable(error);
    EXPECT_GT(samples.size(), 4096u);
    EXPECT_EQ(openDemoFile(w, Home.file("Demo.out"), &filters), Tree + "/data");
    EXPECT_EQ(QFileInfo(settings.DemoFile).canonicalFilePath(),
              QFileInfo(Home.file("Demo.out")).canonicalFilePath());

    // Step 4 on a machine without a sound device, whatever this one has.
    const FakeDeviceList noDevices({});
    settings.setupDevices(noDevices);
    QStringList inputs;
    QStringList outputs;
    whenShown<GeneralSettings>([&](GeneralSettings* d) {
        clickRadio(d->Demomode);
        inputs = rows(d->InputDeviceList);
        outputs = rows(d->OutputDeviceList);
        clickRow(d->AvailableDevices, 0);
        d->buttonOk->click();
    });
    triggerAction(w, "General_Settings");
    EXPECT_FALSE(settings.DemoMode);
    EXPECT_EQ(settings.PTTDevice, "None");
    EXPECT_EQ(inputs, QStringList{"no input device found"});
    EXPECT_EQ(outputs, QStringList{"no output device found"});
    // Reception goes on from the demo file.
    EXPECT_EQ(button->text(), "TX");
    triggerAction(w, "Clear_Rx_Window");
    EXPECT_TRUE(receiveUntil(w, "text demo at 1000 Hz"))
        << qPrintable(pane(settings.ActiveChannel));
    // "TX" starts a transmission, which needs the sound card: a box says it has none.
    {
        ModalCatcher box;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(box.count(), 1);
        EXPECT_EQ(box.caption(), "Pelmora ");
        EXPECT_EQ(box.text(), "No Outputdevice available or Outputdevice not selected");
    }
    EXPECT_EQ(settings.RxTxStatus, STATUS_IDLE);
    EXPECT_EQ(button->text(), "RX");
    EXPECT_FALSE(w.findChild<CRxDisplay*>(QStringLiteral("RxDisplay"))->isReceiving());
    // "RX" now opens the sound card for reception.
    {
        ModalCatcher box;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(box.count(), 1);
        EXPECT_EQ(box.caption(), "Kestro");
        EXPECT_EQ(box.text(), "No Inputdevice available or Inputdevice not selected");
    }
    EXPECT_EQ(button->text(), "RX");
    EXPECT_EQ(w.statusBar()->findChildren<QLabel*>()[0]->text(),
              "Ready - No Inputdevice available or Inputdevice not selected");
    w.findChild<CRxDisplay*>(QStringLiteral("RxDisplay"))->stop_process_loop();
}

TEST_F(FirstRun, DemoModeSavedOffTheNextStartReceivesFromTheSoundCard) {
    QDir::setCurrent(Tree);
    {
        auto firstStart = std::make_unique<ModalCatcher>();
        Kestro w;
        w.show();
        firstStart.reset();
        whenShown<GeneralSettings>([](GeneralSettings* d) {
            clickRadio(d->Demomode);
            d->buttonOk->click();
        });
        triggerAction(w, "General_Settings");
        triggerAction(w, "SaveSettings");
        triggerAction(w, "fileExitAction");
    }
    settings = Parameter();
    ModalCatcher box;
    Kestro again;
    again.show();
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(settings.DemoMode);
    auto* button = again.findChild<CLedButton*>(QStringLiteral("RXTX"));
    EXPECT_EQ(button->text(), "RX");
    QTest::mouseClick(button, Qt::LeftButton);
    // No device was chosen: the sound card says so, where the demo source would have read.
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.caption(), "Kestro");
    EXPECT_EQ(box.text(), "No Inputdevice available or Inputdevice not selected");
    EXPECT_EQ(button->text(), "RX");
}
