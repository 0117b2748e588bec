/*
 * Tests the main window's settings commands against a temporary home: reading KestroConfig.xml
 * before the window is built, writing it on Save and Exit, and the message boxes shown when a file
 * cannot be read or written. Menu actions are fired by object name, and the dialogs they open are
 * driven from whenShown callbacks that are registered before the action runs. ModalCatcher counts
 * and records message boxes. Because settings and the application font are global, the fixture
 * resets both around each test. The PTT test uses a pseudo terminal and records modem-control
 * requests instead of sending them.
 */
#include "DialogParts.h"
#include "FixedClock.h"
#include "GeneralSettings.h"
#include "Kestro.h"
#include "Macros.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "SerialProbe.h"
#include "TempHome.h"
#include "TransmitWindow.h"
#include "TypeText.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const char* const FirstStartText =
    "Kestro.config not found, using default values\nFile will be generated if you save the "
    "settings";

// The global settings object is read and written by the window and the tests alike, so a fresh
// Parameter is the only reset.
void resetSettings() {
    settings = Parameter();
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fires the action found by its object name, the same way choosing the menu entry would.
void trigger(Kestro& w, const char* action) {
    w.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

class SettingsCommands : public testing::Test {
protected:
    // The font command changes the application font, so it is saved here and put back in TearDown.
    void SetUp() override {
        resetSettings();
        AppFont = QApplication::font();
    }
    void TearDown() override {
        resetSettings();
        QApplication::setFont(AppFont);
    }
    QFont AppFont;
};

// A file size limit makes the write fail half-way, the way a full disk does.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // test process; only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, so no write can pass the old limit while
    // SIGXFSZ is still ignored.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

} // namespace

// A missing file and one that is not well-formed XML both give the same single box and the
// defaults: 640 pixels minimum width, demo mode and one color.
TEST_F(SettingsCommands, FirstStartWithoutAUsableFileShowsTheBoxAndUsesDefaults) {
    const struct {
        const char* what;
        const char* contents; // nullptr: no file
    } cases[] = {{"missing", nullptr}, {"not well-formed", "<Parameters><Mode>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetSettings();
        TempHome home(TempHome::WithoutConfig);
        if (c.contents != nullptr)
            home.write(QStringLiteral("KestroConfig.xml"), c.contents);
        ModalCatcher catcher;
        Kestro w;
        EXPECT_EQ(catcher.count(), 1);
        EXPECT_EQ(catcher.caption(), "Pelmora ");
        EXPECT_EQ(catcher.text(), FirstStartText);
        EXPECT_EQ(settings.MinimumWindowWidth, 640);
        EXPECT_TRUE(settings.DemoMode);
        EXPECT_EQ(w.colorList().size(), 1u);
    }
}

TEST_F(SettingsCommands, StoredSettingsAreReadBeforeTheWindowIsBuilt) {
    TempHome home(TempHome::WithoutConfig);
    home.write(QStringLiteral("KestroConfig.xml"),
               "<!DOCTYPE KestroConfiguration><Parameters><WindowsParameter>"
               "<MinimumWindowWidth Value=\"700\"/><StatusBarHeight Value=\"26\"/>"
               "<Font Name=\"DejaVu Sans\" Size=\"12\"/></WindowsParameter>"
               "<Colors><Color r=\"10\" g=\"20\" b=\"30\"/></Colors>"
               "<Operating><Callsign>DK2QQ</Callsign><Timeoffset Value=\"5\"/></Operating>"
               "</Parameters>");
    ModalCatcher catcher;
    Kestro w;
    EXPECT_EQ(catcher.count(), 0);
    // The stored minimum, grown for the 12-pixel font past the 800-pixel wide offscreen
    // screen, is held at the screen's width.
    EXPECT_EQ(settings.MinimumWindowWidth, 700);
    EXPECT_EQ(w.centralWidget()->minimumWidth(), 800);
    EXPECT_EQ(w.statusBar()->height(), 26);
    // The font's Size attribute is applied as a pixel size.
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    ASSERT_EQ(w.colorList().size(), 1u);
    EXPECT_EQ(w.colorList()[0], QColor(10, 20, 30));
    EXPECT_EQ(settings.Callsign, "DK2QQ");
    EXPECT_EQ(settings.Timeoffset, 5);
}

// Timeoffset is minus the zone's offset in hours, with halves rounded away from zero: 19800
// seconds is 5.5 hours and gives -6; -34200 seconds is -9.5 hours and gives 10.
TEST_F(SettingsCommands, WithoutAStoredOffsetTheMachinesZoneGivesIt) {
    const struct {
        int secondsAhead;
        int offset;
    } cases[] = {{0, 0},           {3600, -1},  {-3 * 3600, 3},        {13 * 3600, -13},
                 {14 * 3600, -14}, {19800, -6}, {-9 * 3600 - 1800, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAhead);
        resetSettings();
        // Fixes the clock's time and zone, so only the case's offset decides the result.
        FixedClock clock(
            QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::OffsetFromUTC, c.secondsAhead));
        TempHome home(TempHome::WithoutConfig);
        // A well-formed file without a Timeoffset, so no first-start box and the zone has to
        // supply the value.
        home.write(QStringLiteral("KestroConfig.xml"), "<Parameters/>");
        Kestro w;
        EXPECT_EQ(settings.Timeoffset, c.offset);
    }
}

// Exit puts back the settings last saved, so the unsaved callsign is dropped, while the window
// width written is the size at exit.
TEST_F(SettingsCommands, SaveSettingsWritesWhatExitLaterRestores) {
    TempHome home;
    Kestro w;
    w.resize(820, 640);
    settings.Callsign = QStringLiteral("SAVED");
    trigger(w, "SaveSettings");
    EXPECT_TRUE(readFile(home.file("KestroConfig.xml")).contains("SAVED"));

    settings.Callsign = QStringLiteral("NOT SAVED");
    w.resize(900, 700);
    trigger(w, "fileExitAction");
    const QByteArray text = readFile(home.file("KestroConfig.xml"));
    EXPECT_TRUE(text.contains("<Callsign>SAVED</Callsign>"));
    EXPECT_TRUE(text.contains("<WindowWidth Value=\"900\"/>"));
    EXPECT_EQ(settings.Callsign, "SAVED");
}

// Names, definitions and accelerators, including an empty accelerator, are saved and read back in
// order by a new window.
TEST_F(SettingsCommands, SavedMacrosComeBackInTheNextWindowsStore) {
    TempHome home;
    {
        Kestro w;
        Macros* store = w.macroStore();
        store->Names = QStringList{"CQ", "Bye"};
        store->Definitions = QStringList{"cq cq de @CALLSIGN@ @TX@", "73 @RX@"};
        store->Accelerators = QStringList{"F1", ""};
        trigger(w, "SaveSettings");
    }
    Kestro again;
    const Macros* store = again.macroStore();
    EXPECT_EQ(store->Names, (QStringList{"CQ", "Bye"}));
    EXPECT_EQ(store->Definitions, (QStringList{"cq cq de @CALLSIGN@ @TX@", "73 @RX@"}));
    EXPECT_EQ(store->Accelerators, (QStringList{"F1", ""}));
}

TEST_F(SettingsCommands, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
    TempHome home;
    const QString path = home.file("KestroConfig.xml");
    const QByteArray old = readFile(path);
    Kestro w;
    // A 400-character callsign makes the output pass the 200-byte limit set below.
    settings.Callsign = QString(400, QLatin1Char('X'));
    ModalCatcher catcher;
    {
        FileSizeLimit limit(200);
        trigger(w, "SaveSettings");
    }
    EXPECT_EQ(catcher.caption(), "Kestro");
    EXPECT_EQ(catcher.text(), "Could not write KestroConfig.xml in home directory\n");
    // The old file is unchanged byte for byte, so the new content never overwrote it in place.
    EXPECT_EQ(readFile(path), old);
    // Only the config file remains, so no partial or temporary file is left beside it.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"KestroConfig.xml"});
}

// /proc refuses new files; a home that does not exist cannot be entered. Each gives its own text
// in a box with caption "Kestro".
TEST_F(SettingsCommands, WritesIntoPlacesThatTakeNoFileAreRefusedWithABox) {
    const struct {
        const char* home;
        const char* text;
    } cases[] = {
        {"/proc", "Could not write KestroConfig.xml in home directory\n"},
        {"/nonexistent/kestro-home", "Could not switch to  home directory \n"},
    };
    TempHome home;
    Kestro w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        // HOME is changed after the window exists, so Save looks up the home directory when it
        // runs.
        qputenv("HOME", c.home);
        ModalCatcher catcher;
        trigger(w, "SaveSettings");
        EXPECT_EQ(catcher.caption(), "Kestro");
        EXPECT_EQ(catcher.text(), c.text);
    }
    // Puts HOME back on the temporary home for what follows.
    qputenv("HOME", home.path().toLocal8Bit());
}

TEST_F(SettingsCommands, OpenDemoFileOffersThePatternOfTheFileType) {
    TempHome home;
    Kestro w;
    // Creates an empty file so there is something to pick in the accepted dialog below.
    QFile(home.file("signal.out")).open(QIODevice::WriteOnly);
    const struct {
        int type;
        const char* pattern;
    } cases[] = {{0, "*.wav"}, {1, "*.out"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        settings.DemoTypeNumber = c.type;
        settings.DemoFile = QStringLiteral("before");
        QStringList filters;
        whenShown<QFileDialog>([&](QFileDialog* d) {
            filters = d->nameFilters();
            d->reject();
        });
        trigger(w, "Open_Demo_File");
        EXPECT_EQ(filters, QStringList{c.pattern});
        // Rejecting the dialog keeps the previous demo file.
        EXPECT_EQ(settings.DemoFile, "before");
    }

    whenShown<QFileDialog>([&](QFileDialog* d) {
        // Typed as a whole path: selectFile races with the dialog still listing its folder.
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(home.file("signal.out"));
        QMetaObject::invokeMethod(d, "accept");
    });
    trigger(w, "Open_Demo_File");
    // Compared after canonicalization, so a different spelling of the same path still counts as
    // the file chosen.
    EXPECT_EQ(QFileInfo(settings.DemoFile).canonicalFilePath(),
              QFileInfo(home.file("signal.out")).canonicalFilePath());
}

TEST_F(SettingsCommands, ChosenFontBecomesTheApplicationFontAndIsStored) {
    TempHome home;
    Kestro w;
    // The settings hold a pointer to the font; choosing a font has to change that object, not
    // replace the pointer.
    QFont* shared = settings.Font;
    whenShown<QFontDialog>([](QFontDialog* d) { d->reject(); });
    trigger(w, "FontSettings");
    // Rejecting leaves the font at its default pixel size of 10.
    EXPECT_EQ(settings.Font->pixelSize(), 10);

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    whenShown<QFontDialog>([&](QFontDialog* d) {
        d->setCurrentFont(chosen);
        d->accept();
    });
    trigger(w, "FontSettings");
    EXPECT_EQ(settings.Font, shared);
    EXPECT_EQ(settings.Font->pointSize(), 14);
    EXPECT_EQ(QApplication::font().pointSize(), 14);

    // The saved copy shares the font: Exit's restore keeps it.
    trigger(w, "fileExitAction");
    EXPECT_TRUE(readFile(home.file("KestroConfig.xml")).contains("Size=\"14\""));
}

TEST_F(SettingsCommands, GeneralSettingsOkTakesTheEditsAndCancelDropsThem) {
    TempHome home;
    Kestro w;
    w.show();
    // In both cases "/P" is typed after the stored callsign, so Ok gives "DL1AAA/P" and Cancel
    // keeps "DL1AAA".
    settings.Callsign = QStringLiteral("DL1AAA");
    const struct {
        const char* button;
        const char* callsign;
    } cases[] = {{"buttonCancel", "DL1AAA"}, {"buttonOk", "DL1AAA/P"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        settings.RxTxStatus = STATUS_IDLE;
        whenShown<GeneralSettings>([&](GeneralSettings* d) {
            typeText(d->Callsign, QStringLiteral("/P"));
            // Meanwhile elsewhere: reception started under the open dialog.
            settings.RxTxStatus = STATUS_RECEIVING;
            QTest::mouseClick(d->findChild<QPushButton*>(c.button), Qt::LeftButton);
        });
        trigger(w, "General_Settings");
        EXPECT_EQ(settings.Callsign, c.callsign);
        EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
    }
}

TEST_F(SettingsCommands, OkAfterATransmissionEndedUnderTheDialogLeavesTheSystemReceiving) {
    TempHome home;
    // Demo type 1 with a file of two zero samples, so a transmission ends soon and no audio device
    // is needed.
    home.write(QStringLiteral("silence.txt"), "0\n0\n");
    settings.DemoTypeNumber = 1;
    settings.DemoFile = home.file("silence.txt");
    Window w;
    w.show();
    w.button()->click();
    QTest::keyClicks(w.entry(), "short");
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    w.button()->click();

    whenShown<GeneralSettings>([&](GeneralSettings* d) {
        typeText(d->Callsign, QStringLiteral("DL9ZZ"));
        // The transmission ends while the dialog is still open, and the status is already
        // receiving before Ok is pressed.
        w.finish();
        EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    trigger(w, "General_Settings");
    EXPECT_EQ(settings.Callsign, "DL9ZZ");
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
    // Ok leaves the demo file as it was.
    EXPECT_EQ(settings.DemoFile, home.file("silence.txt"));
    EXPECT_TRUE(w.display()->isReceiving());

    // Receiving for real: the next click transmits, and Exit is not refused.
    w.button()->click();
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    w.button()->click();
    w.finish();
    ModalCatcher catcher;
    trigger(w, "fileExitAction");
    // No box: Exit is not refused once a transmission has ended, and it writes the file.
    EXPECT_EQ(catcher.count(), 0);
    EXPECT_TRUE(readFile(home.file("KestroConfig.xml")).contains("<Parameters>"));
}

// SeenLines answers every modem-control request with success and records it, so the pseudo
// terminal is only used as a device path.
TEST_F(SettingsCommands, PttDeviceIsOpenedAfterOkAndOpenedAgainAfterCancel) {
    TempHome home;
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    SeenLines lines;
    Window w;
    // -1 means no PTT device is open yet.
    ASSERT_EQ(settings.SerialPort, -1);

    whenShown<GeneralSettings>([&](GeneralSettings* d) {
        d->SelectedDevice->setText(pty.path);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    trigger(w, "General_Settings");
    EXPECT_EQ(settings.PTTDevice, pty.path);
    ASSERT_GE(settings.SerialPort, 0);
    const int opened = settings.SerialPort;
    ASSERT_FALSE(SeenLines::requests().empty());
    // TIOCMBIC clears the listed bits, so the last request drops both DTR and RTS and the device
    // starts unkeyed.
    EXPECT_EQ(SeenLines::requests().back(), (LineRequest{opened, TIOCMBIC, BothLines}))
        << "starts unkeyed";

    SeenLines::requests().clear();
    whenShown<GeneralSettings>([&](GeneralSettings* d) {
        d->SelectedDevice->setText(QStringLiteral("None"));
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    trigger(w, "General_Settings");
    EXPECT_EQ(settings.PTTDevice, pty.path);
    ASSERT_GE(settings.SerialPort, 0);
    // Cancel drops the "None" entry, yet the device is opened again: exactly one request, clearing
    // both lines on the new descriptor.
    ASSERT_EQ(SeenLines::requests().size(), 1u);
    EXPECT_EQ(SeenLines::requests()[0], (LineRequest{settings.SerialPort, TIOCMBIC, BothLines}));
}

TEST_F(SettingsCommands, AFontChosenInPointsComesBackAtThatSizeInTheNextWindow) {
    TempHome home;
    {
        Kestro w;
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSize(12);
        whenShown<QFontDialog>([&](QFontDialog* d) {
            d->setCurrentFont(chosen);
            d->accept();
        });
        trigger(w, "FontSettings");
        trigger(w, "fileExitAction");
    }
    // Settings and the application font are reset so the size can only come from the file written
    // at Exit.
    resetSettings();
    QApplication::setFont(AppFont);
    Kestro again;
    EXPECT_EQ(QApplication::font().pointSize(), 12);
    int shown = 0;
    whenShown<QFontDialog>([&](QFontDialog* d) {
        shown = d->currentFont().pointSize();
        d->reject();
    });
    trigger(again, "FontSettings");
    EXPECT_EQ(shown, 12);
}

// Each case stores out-of-range sizes or positions. The window must still fit the screen, keep its
// status bar within a tenth of the screen height, overlap the screen, and paint an image of its
// own size.
TEST_F(SettingsCommands, HugeWindowSizesInTheFileGiveAWindowThatFitsTheScreenAndPaints) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const char* cases[] = {
        "<WindowWidth Value=\"2147483647\"/><WindowHeight Value=\"2147483647\"/>",
        "<MinimumWindowWidth Value=\"2147483647\"/><MinimumWindowHeight Value=\"2147483647\"/>",
        "<StatusBarHeight Value=\"1000000\"/>",
        "<Xpos Value=\"100000\"/><Ypos Value=\"100000\"/>",
    };
    for (const char* inner : cases) {
        SCOPED_TRACE(inner);
        resetSettings();
        TempHome home(TempHome::WithoutConfig);
        home.write(QStringLiteral("KestroConfig.xml"),
                   QByteArray("<Parameters><WindowsParameter>") + inner +
                       "</WindowsParameter></Parameters>");
        ModalCatcher catcher;
        Kestro w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(catcher.count(), 0);
        EXPECT_LE(w.centralWidget()->minimumWidth(), screen.width());
        EXPECT_LE(w.centralWidget()->minimumHeight(), screen.height());
        EXPECT_LE(w.statusBar()->height(), screen.height() / 10);
        EXPECT_LE(w.width(), screen.width());
        EXPECT_TRUE(screen.intersects(w.frameGeometry()));
        const QImage shot = w.grab().toImage();
        // The grab being as large as the window, scaled by the pixel ratio, shows that the window
        // paints at its clamped size.
        EXPECT_EQ(shot.size(), w.size() * shot.devicePixelRatio());
    }
}

TEST_F(SettingsCommands, ARefusedFileIsKeptAsideAndExitWritesTheDefaultsBesideIt) {
    TempHome home(TempHome::WithoutConfig);
    // One hundred thousand nested elements after a valid callsign; the file is refused as a whole,
    // so the callsign is not taken either.
    const QByteArray deep = "<Parameters><Operating><Callsign>DL1X</Callsign></Operating>" +
                            QByteArray("<a>").repeated(100000) +
                            QByteArray("</a>").repeated(100000) + "</Parameters>";
    home.write(QStringLiteral("KestroConfig.xml"), deep);
    ModalCatcher catcher;
    Kestro w;
    EXPECT_EQ(catcher.count(), 1) << "the refusal only, not also the first-start box";
    EXPECT_EQ(catcher.caption(), "Kestro");
    const QString aside = home.file(QStringLiteral("KestroConfig.xml.refused"));
    EXPECT_TRUE(catcher.text().contains("nested more than 16 levels"))
        << qPrintable(catcher.text());
    EXPECT_TRUE(catcher.text().contains(aside)) << qPrintable(catcher.text());
    EXPECT_EQ(settings.Callsign, QString());
    trigger(w, "fileExitAction");
    // Exit writes the defaults into KestroConfig.xml and leaves the refused file beside it
    // unchanged.
    EXPECT_EQ(readFile(aside), deep);
    EXPECT_TRUE(readFile(home.file("KestroConfig.xml")).contains("<Parameters>"));
}

TEST_F(SettingsCommands, AConfigurationFifoIsNamedAtStartAndLeftAlone) {
    TempHome home(TempHome::WithoutConfig);
    const QString fifo = home.file(QStringLiteral("KestroConfig.xml"));
    // A FIFO with that name, so any read or write would block rather than touch a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ModalCatcher catcher;
    Kestro w;
    EXPECT_EQ(catcher.count(), 1);
    EXPECT_TRUE(catcher.text().contains(fifo + " is not read: it is not a regular file"))
        << qPrintable(catcher.text());
    trigger(w, "fileExitAction");
    // Exit shows a second box and leaves the FIFO in place instead of writing a regular file
    // there.
    EXPECT_EQ(catcher.count(), 2);
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}
