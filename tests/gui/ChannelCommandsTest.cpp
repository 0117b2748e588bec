#include "AddRxWindow.h"
#include "CRxChannel.h"
#include "CRxWindow.h"
#include "Kestro.h"
#include "ModalCatcher.h"
#include "ModeMenu.h"
#include "MyTabBar.h"
#include "Palette.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"
#include "TempHome.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ChannelCommands : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        Window = std::make_unique<Kestro>();
        Window->resize(900, 700);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    void TearDown() override {
        Window.reset();
        settings = Parameter();
    }

    QAction* action(const char* name) { return Window->findChild<QAction*>(name); }
    MyTabBar* tabs() { return Window->findChild<MyTabBar*>(); }
    QString message() { return Window->statusBar()->findChildren<QLabel*>()[0]->text(); }

    // Adds a channel through the menu, typing title and frequency and clicking the mode.
    void addChannel(const QString& title, int mode, int frequency) {
        whenShown<AddRxWindow>([=](AddRxWindow* d) {
            d->TitleText->setFocus();
            d->TitleText->selectAll();
            QTest::keyClicks(d->TitleText, title);
            clickRow(d->RxMode, mode);
            d->Frequency->setFocus();
            d->Frequency->selectAll();
            QTest::keyClicks(d->Frequency, QString::number(frequency));
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        action("add_Rx_Window")->trigger();
    }
    void addDefaultChannel() {
        whenShown<AddRxWindow>(
            [](AddRxWindow* d) { QTest::mouseClick(d->buttonOk, Qt::LeftButton); });
        action("add_Rx_Window")->trigger();
    }

    TempHome Home;
    std::unique_ptr<Kestro> Window;
};

} // namespace

TEST_F(ChannelCommands, AddedChannelHasTheTypedModeFrequencyAndTitleAndIsActive) {
    CRxChannel* first = settings.ActiveChannel;
    addChannel(QStringLiteral("Beacon"), RTTY, 1500);

    CRxChannel* added = settings.ActiveChannel;
    ASSERT_NE(added, first);
    EXPECT_EQ(first->getNextChannel(), added);
    EXPECT_EQ(added->getID(), 1);
    EXPECT_EQ(added->getModulationType(), RTTY);
    EXPECT_DOUBLE_EQ(added->getRxFrequency(), 1500.0);
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(1), "Beacon");
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_TRUE(added->pane()->isVisible());
    EXPECT_FALSE(first->pane()->isVisible());
    EXPECT_EQ(settings.NumberOfRxChannels, 2);
    EXPECT_EQ(message(), "Receiving RTTY");

    // The next dialog proposes the next number.
    QString proposed;
    whenShown<AddRxWindow>([&](AddRxWindow* d) {
        proposed = d->TitleText->text();
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    action("add_Rx_Window")->trigger();
    EXPECT_EQ(proposed, "Rx 3");
}

TEST_F(ChannelCommands, FirstSixAddedChannelsTakePaletteEntriesFiftyOneApart) {
    const int entries[] = {51, 102, 153, 204, 255, 50};
    for (int i = 0; i < 6; ++i) {
        addDefaultChannel();
        EXPECT_EQ(settings.ActiveChannel->getID(), i + 1);
    }
    const ColorList& colours = Window->colorList();
    ASSERT_EQ(colours.size(), 7u);
    EXPECT_EQ(colours[0], color[0]);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(colours[std::size_t(i + 1)], color[std::size_t(entries[i])]);
    }
    EXPECT_EQ(color[255], QColor(255, 255, 255));
    const QLineEdit* row = settings.ActiveChannel->pane()->findChild<QLineEdit*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->palette().color(QPalette::Text), color[50]);
    EXPECT_EQ(settings.NumberOfRxChannels, 7);
}

TEST_F(ChannelCommands, CancelledDialogsChangeNothing) {
    CRxChannel* channel = settings.ActiveChannel;
    whenShown<AddRxWindow>([](AddRxWindow* d) {
        clickRow(d->RxMode, QPSK);
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    action("add_Rx_Window")->trigger();
    EXPECT_EQ(tabs()->count(), 1);
    EXPECT_EQ(Window->colorList().size(), 1u);
    EXPECT_EQ(settings.NumberOfRxChannels, 1);
    EXPECT_EQ(settings.ActiveChannel, channel);

    whenShown<ModeMenu>([](ModeMenu* d) {
        clickRow(d->RxMode, RTTY);
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    action("Change_Rx_Mode")->trigger();
    EXPECT_EQ(channel->getModulationType(), BPSK);

    whenShown<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(Qt::red);
        d->reject();
    });
    action("ColorSettings")->trigger();
    EXPECT_EQ(Window->colorList()[0], color[0]);
}

TEST_F(ChannelCommands, ModeChangeTakesTheRttyOptionsAndTheNextDialogShowsThem) {
    CRxChannel* channel = settings.ActiveChannel;
    bool optionsHidden = false;
    whenShown<ModeMenu>([&](ModeMenu* d) {
        optionsHidden = d->Parity->isHidden() && d->Stopbits->isHidden();
        clickRow(d->RxMode, RTTY);
        clickRadio(d->Even);
        clickRadio(d->Two);
        clickRadio(d->Reverse);
        d->RTTYSpacing->setFocus();
        d->RTTYSpacing->selectAll();
        QTest::keyClicks(d->RTTYSpacing, QStringLiteral("85"));
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    action("Change_Rx_Mode")->trigger();
    EXPECT_TRUE(optionsHidden) << "a BPSK channel has no RTTY options to show";
    ASSERT_EQ(channel->getModulationType(), RTTY);
    EXPECT_EQ(channel->getPhasePointer(), nullptr);
    auto* options = static_cast<ExtraParameter*>(channel->getParameter(PARAM_EXTRA));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->reverse, 0);
    EXPECT_EQ(options->parity, 2);
    EXPECT_EQ(options->spacing, 85);
    EXPECT_EQ(options->stopbits, 2);

    // RTTY to the second receiver: the dialog carries the options to the new demodulator.
    ExtraParameter shown;
    whenShown<ModeMenu>([&](ModeMenu* d) {
        shown = d->getParameter();
        clickRow(d->RxMode, RTTY2);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    action("Change_Rx_Mode")->trigger();
    EXPECT_EQ(shown.parity, 2);
    EXPECT_EQ(shown.spacing, 85);
    ASSERT_EQ(channel->getModulationType(), RTTY2);
    options = static_cast<ExtraParameter*>(channel->getParameter(PARAM_EXTRA));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->reverse, 0);
    EXPECT_EQ(options->parity, 2);
    EXPECT_EQ(options->spacing, 85);
    EXPECT_EQ(options->stopbits, 2);
}

TEST_F(ChannelCommands, ChosenColourGoesToListPaneAndTabLabel) {
    addDefaultChannel();
    const QColor chosen(200, 0, 0);
    QColor offered;
    whenShown<QColorDialog>([&](QColorDialog* d) {
        offered = d->currentColor();
        d->setCurrentColor(chosen);
        d->accept();
    });
    action("ColorSettings")->trigger();
    EXPECT_EQ(offered, color[51]);
    EXPECT_EQ(Window->colorList()[1], chosen);
    const QLineEdit* row = settings.ActiveChannel->pane()->findChild<QLineEdit*>();
    EXPECT_EQ(row->palette().color(QPalette::Text), chosen);

    const QImage tab = tabs()->grab(tabs()->tabRect(1)).toImage();
    int reddish = 0;
    for (int y = 0; y < tab.height(); ++y)
        for (int x = 0; x < tab.width(); ++x) {
            const QColor p = tab.pixelColor(x, y);
            reddish += (p.red() > 150 && p.green() < 60 && p.blue() < 60) ? 1 : 0;
        }
    EXPECT_GT(reddish, 5) << "the label is drawn in the chosen colour";
}

TEST_F(ChannelCommands, TabClickShowsTheNewChannelsModeWhateverTheState) {
    addChannel(QStringLiteral("Rx 2"), MFSK16, 1200);
    CRxChannel* second = settings.ActiveChannel;
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(0).center());
    EXPECT_EQ(settings.ActiveChannel, settings.FirstRxChannel);
    EXPECT_EQ(message(), "Receiving BPSK");

    settings.RxTxStatus = STATUS_TRANSMITTING;
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(1).center());
    EXPECT_EQ(settings.ActiveChannel, second);
    EXPECT_EQ(message(), "Receiving MFSK16");
    settings.RxTxStatus = STATUS_IDLE;

    // "Clear active RX Channel" follows the active channel.
    second->updateRx('a');
    settings.FirstRxChannel->updateRx('b');
    action("Clear_Rx_Window")->trigger();
    EXPECT_EQ(second->pane()->rowText(0), "");
    EXPECT_EQ(settings.FirstRxChannel->pane()->rowText(0), "b");
}

TEST_F(ChannelCommands, CommandsDoNothingWithoutAnActiveChannel) {
    // As during shut-down, after File/Exit restored the parameters saved before any channel.
    CRxChannel* channel = settings.ActiveChannel;
    settings.ActiveChannel = nullptr;
    ModalCatcher catcher;
    action("ColorSettings")->trigger();
    action("Change_Rx_Mode")->trigger();
    QTest::qWait(30);
    EXPECT_FALSE(catcher.caught());
    settings.ActiveChannel = channel;
}

TEST_F(ChannelCommands, ModeChangePointsThePhaseScopeAtTheNewDemodulatorOrOff) {
    auto* scope = Window->findChild<SpectrumDisplay*>("SpectrumDisplay");
    CRxChannel* channel = settings.ActiveChannel;
    for (int mode : {QPSK, MFSK16, BPSK}) {
        SCOPED_TRACE(mode);
        whenShown<ModeMenu>([=](ModeMenu* d) {
            clickRow(d->RxMode, mode);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        action("Change_Rx_Mode")->trigger();
        ASSERT_EQ(channel->getModulationType(), mode);
        EXPECT_EQ(scope->phasePointer(), channel->getPhasePointer());
        EXPECT_EQ(scope->phasePointer() == nullptr, mode == MFSK16);
    }
}
