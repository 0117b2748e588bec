/*
 * Builds and runs the main window. The constructor loads the configuration, takes ownership of the
 * application font and copies the settings into SaveParameters. It then creates the central
 * widget, the status bar fields, the three panels, the actions, the menus, their texts and the
 * signal connections, in that order, because each step uses what the earlier ones made. Resize
 * events of both the window and the central widget place the panels again, and the minimum size
 * and status bar height follow font changes. Exit and closing both refuse while transmitting and
 * stop reception; only Exit also saves the configuration and quits.
 */
#include "Kestro.h"

#include "AudioLibrary.h"
#include "CRecording.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CRxWindow.h"
#include "CTxBuffer.h"
#include "CTxDisplay.h"
#include "CTxWindow.h"
#include "ChannelColours.h"
#include "Clock.h"
#include "ControlPanel.h"
#include "DialogParts.h"
#include "ElidingLabel.h"
#include "FrequencySelect.h"
#include "MacroWindow.h"
#include "Macros.h"
#include "Palette.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

const char* const KestroVersion = "0.8.0.4";

namespace {
// The same text serves as the window title, the central widget's object name and the head of the
// About box.
QString caption() {
    return QStringLiteral("Pelmora ") + QLatin1String(KestroVersion);
}
} // namespace

Kestro::Kestro(QWidget* parent, const char* name, Qt::WindowFlags f) : QMainWindow(parent, f) {
    setObjectName(QString::fromLatin1(name));

    // Sound is marked available and the device list filled only when the audio library starts;
    // otherwise SoundAvailable keeps the value it already had.
    if (AudioLibrary::initialize()) {
        settings.SoundAvailable = 1;
        settings.setupDevices(PortAudioDeviceList());
    }

    SaveParameters = std::make_unique<Parameter>();
    MacroStore = std::make_unique<Macros>();

    // A missing configuration is only reported; the default values already in settings stay in
    // use.
    if (!read_config()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Pelmora "),
                        QStringLiteral("Kestro.config not found, using default values\n"
                                       "File will be generated if you save the settings"),
                        QMessageBox::Ok);
        box.exec();
    }

    // Reading the configuration makes the font it names; the window keeps it from here on.
    if (settings.Font == nullptr) {
        // The fallback is the application's font family at 10 pixels.
        settings.Font = new QFont(QApplication::font().family());
        settings.Font->setPixelSize(10);
    }
    // From here Font owns the object and settings.Font is only an alias to it, which the
    // destructor clears.
    Font.reset(settings.Font);
    QApplication::setFont(*settings.Font);

    *SaveParameters = settings;
    Modulator = nullptr;

    auto* central = new QWidget(this);
    central->setObjectName(caption());
    setCentralWidget(central);
    // The panels are placed again once the central widget has its new size.
    central->installEventFilter(this);
    // This needs the central widget, so it comes after setCentralWidget; event() calls it again on
    // font changes.
    applyMinimumSize();
    setWindowTitle(caption());

    apply_settings();

    // A message kept in PendingMessage while this label did not exist yet is shown once the label
    // is made.
    MessageLabel = new ElidingLabel(tr("Ready"), statusBar());
    if (!PendingMessage.isEmpty())
        showState({PendingMessage});
    IMDLabel = new QLabel(statusBar());
    ClockLabel = new QLabel(QStringLiteral("CLK ppm = 0"), statusBar());
    TimeLabel = new QLabel(statusBar());
    DateLabel = new QLabel(statusBar());
    // Stretch factors give the message field two of the six shares and each other field one.
    statusBar()->addPermanentWidget(MessageLabel, 2);
    statusBar()->addPermanentWidget(IMDLabel, 1);
    statusBar()->addPermanentWidget(ClockLabel, 1);
    statusBar()->addPermanentWidget(TimeLabel, 1);
    statusBar()->addPermanentWidget(DateLabel, 1);
    // fitStatusBar reads the size hint of all five labels, so it may run only after every label
    // exists.
    fitStatusBar();
    // A new font reaches the fields before the bar lays them out again.
    statusBar()->installEventFilter(this);

    // The clock is filled at once, then refreshed every 60000 ms, that is once a minute.
    setclock();
    auto* clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this, &Kestro::setclock);
    clockTimer->start(60000);

    RxDisplay = new CRxDisplay(central, "RxDisplay");
    // The default colours are made legible on the panes they are shown on.
    if (ChannelColors.empty())
        addDefaultColors(1);
    // The displays get the address of the window's vector itself, not a copy, so colours added
    // later reach them.
    RxDisplay->setColorList(&ChannelColors);
    TxDisplay = new CTxDisplay(central, "TxDisplay");
    Control = new ControlPanel(central, "Control");
    Control->Spectrum->setColorList(&ChannelColors);
    // The first channel is active before any channel change could point the scope at it.
    Control->Spectrum->setPhasePointer(settings.ActiveChannel->getPhasePointer());
    // The macro panel lives in the control panel, so it can be filled only after Control exists.
    refillMacroPanel();

    // The menus add the actions, languageChange sets texts on both, and makeConnections uses
    // actions and panels, so this order must hold.
    createActions();
    createMenus();
    languageChange();
    makeConnections();

    // The transmit timer is only connected here and not started.
    TxBuffer = std::make_unique<CTxBuffer>();
    TxDisplay->TxWindow->setTxBuffer(TxBuffer.get());
    TxTimer = new QTimer(this);
    connect(TxTimer, &QTimer::timeout, this, &Kestro::process_txdata);
}

Kestro::~Kestro() {
    // The transmitter is released before the rest of the window goes away.
    releaseTransmitter();
    // The record outlives the window; it must not keep the font that goes with it.
    if (settings.Font == Font.get())
        settings.Font = nullptr;
}

void Kestro::addDefaultColors(std::size_t count) {
    // A pane's rows and a tab's label show text in the channel's colour.
    const QColor grounds[] = {RxDisplay->paneGround(), RxDisplay->labelGround()};
    while (ChannelColors.size() < count) {
        // Palette indices step by 51 modulo 256: the first six channels take 0, 51, 102, 153, 204
        // and 255, and the seventh takes 50.
        QColor colour = color[(51 * ChannelColors.size()) % 256];
        // The colour is adjusted against the pane ground first and then, starting from that
        // result, against the label ground.
        for (const QColor& ground : grounds)
            colour = ChannelColours::readable(colour, ground, ChannelColours::TextContrast);
        ChannelColors.push_back(colour);
    }
}

void Kestro::createActions() {
    // Each entry pairs the member to fill with the object name the new action gets.
    struct Entry {
        QAction** action;
        const char* name;
    };
    const Entry entries[] = {
        {&Open_Demo_File, "Open_Demo_File"},
        {&fileExitAction, "fileExitAction"},
        {&helpContentsAction, "helpContentsAction"},
        {&helpIndexAction, "helpIndexAction"},
        {&helpAboutAction, "helpAboutAction"},
        {&add_Rx_Window, "add_Rx_Window"},
        {&General_Settings, "General_Settings"},
        {&AddMacros, "AddMacros"},
        {&EditMacros, "EditMacros"},
        {&DeleteMacros, "DeleteMacros"},
        {&RenameMacros, "RenameMacros"},
        {&FontSettings, "FontSettings"},
        {&ColorSettings, "ColorSettings"},
        {&SaveSettings, "SaveSettings"},
        {&Clear_Rx_Window, "Clear_Rx_Window"},
        {&Change_Rx_Mode, "Change_Rx_Mode"},
    };
    // Each action is parented to the window, so Qt deletes them all with it.
    for (const Entry& e : entries) {
        *e.action = new QAction(this);
        (*e.action)->setObjectName(QString::fromLatin1(e.name));
    }
}

// Menu titles start empty; languageChange gives them their text.
void Kestro::createMenus() {
    MenuBar = menuBar();
    MenuBar->setObjectName(QStringLiteral("menubar"));
    FileMenu = MenuBar->addMenu(QString());
    SettingsMenu = MenuBar->addMenu(QString());
    RxParamsMenu = MenuBar->addMenu(QString());
    MenuBar->addSeparator();
    HelpMenu = MenuBar->addMenu(QString());

    FileMenu->addAction(Open_Demo_File);
    FileMenu->addAction(add_Rx_Window);
    FileMenu->addSeparator();
    FileMenu->addSeparator();
    FileMenu->addAction(fileExitAction);

    SettingsMenu->addAction(General_Settings);
    SettingsMenu->addSeparator();
    SettingsMenu->addAction(AddMacros);
    SettingsMenu->addAction(EditMacros);
    SettingsMenu->addAction(DeleteMacros);
    SettingsMenu->addAction(RenameMacros);
    SettingsMenu->addSeparator();
    SettingsMenu->addAction(FontSettings);
    SettingsMenu->addAction(ColorSettings);
    SettingsMenu->addSeparator();
    SettingsMenu->addAction(SaveSettings);

    RxParamsMenu->addAction(Change_Rx_Mode);
    RxParamsMenu->addSeparator();
    RxParamsMenu->addAction(Clear_Rx_Window);

    HelpMenu->addAction(helpContentsAction);
    HelpMenu->addAction(helpIndexAction);
    HelpMenu->addSeparator();
    HelpMenu->addAction(helpAboutAction);
}

void Kestro::makeConnections() {
    connect(fileExitAction, &QAction::triggered, this, &Kestro::Exit);
    connect(helpIndexAction, &QAction::triggered, this, &Kestro::helpIndex);
    connect(helpContentsAction, &QAction::triggered, this, &Kestro::helpContents);
    connect(helpAboutAction, &QAction::triggered, this, &Kestro::helpAbout);
    connect(Open_Demo_File, &QAction::triggered, this, &Kestro::fileOpen);
    connect(add_Rx_Window, &QAction::triggered, this, &Kestro::addRxWindow);
    connect(General_Settings, &QAction::triggered, this, &Kestro::generalSettings);
    connect(AddMacros, &QAction::triggered, this, &Kestro::addMacro);
    connect(EditMacros, &QAction::triggered, this, &Kestro::editMacro);
    connect(DeleteMacros, &QAction::triggered, this, &Kestro::deleteMacro);
    connect(RenameMacros, &QAction::triggered, this, &Kestro::renameMacro);
    connect(ColorSettings, &QAction::triggered, this, &Kestro::chooseColor);
    connect(FontSettings, &QAction::triggered, this, &Kestro::FontSetup);
    connect(SaveSettings, &QAction::triggered, this, &Kestro::saveSettings);
    connect(helpAboutAction, &QAction::triggered, this, &Kestro::HelpAbout);
    connect(Change_Rx_Mode, &QAction::triggered, this, &Kestro::setRxMode);
    // Whenever the active channel changes, setChannelParams cuts this connection and connects the
    // new active channel instead.
    connect(Clear_Rx_Window, &QAction::triggered, settings.ActiveChannel,
            &CRxChannel::clearRxWindow);
    connect(TxDisplay, &CTxDisplay::startRx, this, &Kestro::startRx);
    connect(TxDisplay, &CTxDisplay::startTx, this, &Kestro::startTx);
    connect(MacroStore.get(), &Macros::StartRx, this, &Kestro::startRx);
    connect(MacroStore.get(), &Macros::StartTx, this, &Kestro::startTx);
    connect(RxDisplay, &CRxDisplay::startPlotting, Control->Spectrum, &SpectrumDisplay::startPlot);
    // A frequency picked on the spectrum sets the receive selector, and the connection at the end
    // of this group redraws the markers.
    connect(Control->Spectrum, &SpectrumDisplay::FrequencyChanged, RxDisplay->RxFreq,
            &FrequencySelect::setFrequency);
    connect(RxDisplay, &CRxDisplay::new_IMD, this, &Kestro::setIMD);
    connect(Control->MacroBox, &MacroWindow::callMacro, this, &Kestro::executeMacro);
    connect(RxDisplay, &CRxDisplay::newActiveChannel, this, &Kestro::setChannelParams);
    connect(RxDisplay, &CRxDisplay::activeModeChanged, this, &Kestro::followActiveMode);
    // The scope reads the phase values kept by the active channel's demodulator of the moment.
    connect(RxDisplay, &CRxDisplay::activeDemodulatorReplaced, this, [this] {
        Control->Spectrum->setPhasePointer(settings.ActiveChannel->getPhasePointer());
    });
    // Idle, no new spectrum comes to draw the markers where the channels now are.
    connect(RxDisplay, &CRxDisplay::newActiveChannel, Control->Spectrum,
            &SpectrumDisplay::redrawMarkers);
    connect(RxDisplay, &CRxDisplay::activeModeChanged, Control->Spectrum,
            &SpectrumDisplay::redrawMarkers);
    connect(RxDisplay, &CRxDisplay::activeFrequencyTuned, Control->Spectrum,
            &SpectrumDisplay::redrawMarkers);
    connect(Control->Spectrum, &SpectrumDisplay::FrequencyChanged, Control->Spectrum,
            &SpectrumDisplay::redrawMarkers);
    // The receive display reports a stop of reception, with its message, to receptionStopped.
    connect(RxDisplay, &CRxDisplay::receptionStopped, this, &Kestro::receptionStopped);
    connect(RxDisplay->RecordingBox->Record, &QRadioButton::toggled, this, &Kestro::recording);
}

void Kestro::languageChange() {
    // The menu shows an action's text; the short name goes to its tool tip.
    struct Texts {
        QAction* action;
        const char* text;
        const char* menuText;
        const char* accel; // nullptr: none set; "": explicitly none
    };
    const Texts texts[] = {
        {Open_Demo_File, "Open Demo File", "&Open Demo File", "Ctrl+O"},
        {add_Rx_Window, "add Rx Window", "&Add another RxWindow", nullptr},
        {fileExitAction, "Exit", "E&xit", ""},
        {General_Settings, "General Settings", nullptr, nullptr},
        {AddMacros, "Add Macro", nullptr, nullptr},
        {EditMacros, "Edit Macro", nullptr, nullptr},
        {DeleteMacros, "Delete Macro", nullptr, nullptr},
        {RenameMacros, "Rename Macro", nullptr, nullptr},
        {FontSettings, "Font Settings", nullptr, nullptr},
        {ColorSettings, "Color Settings", nullptr, nullptr},
        {SaveSettings, "Save Settings", nullptr, nullptr},
        {Change_Rx_Mode, nullptr, "Change Mode of active Rx Channel", nullptr},
        {Clear_Rx_Window, nullptr, "Clear active RX Channel", nullptr},
        {helpContentsAction, "Contents", "&Contents...", ""},
        {helpIndexAction, "Index", "&Index...", ""},
        {helpAboutAction, "About", "&About", ""},
    };
    for (const Texts& t : texts) {
        // An entry without menuText shows its short text, and one without text gets no tool tip:
        // Change_Rx_Mode shows its menu text only, while General_Settings uses "General Settings"
        // for both text and tip.
        const char* shown = t.menuText != nullptr ? t.menuText : t.text;
        t.action->setText(tr(shown));
        if (t.text != nullptr)
            t.action->setToolTip(tr(t.text));
        // An empty accelerator makes an empty key sequence, which clears any shortcut; nullptr
        // leaves the shortcut as it was.
        if (t.accel != nullptr)
            t.action->setShortcut(QKeySequence(tr(t.accel)));
    }
    FileMenu->setTitle(tr("&File"));
    SettingsMenu->setTitle(tr("&Settings"));
    RxParamsMenu->setTitle(tr("&RxParams"));
    HelpMenu->setTitle(tr("&Help"));
}

void Kestro::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    calculateSizeofComponents();
}

void Kestro::calculateSizeofComponents() {
    // For a window 600 pixels high, receive gets 216 rows, transmit 120 from row 216, and control
    // starts at row 336.
    const int W = width();
    const int H = height();
    const int rxHeight = 36 * H / 100;
    const int txHeight = 20 * H / 100;
    if (RxDisplay != nullptr)
        RxDisplay->setGeometry(0, 0, W, rxHeight);
    if (TxDisplay != nullptr)
        TxDisplay->setGeometry(0, rxHeight, W, txHeight);
    // The control panel ends at the central widget's edge, so that nothing of it is cut off.
    const int controlTop = rxHeight + txHeight;
    // The window's height includes the menu and status bars, so the control panel's 40 percent
    // share is cut back to what the central widget has left below row controlTop.
    const int controlHeight = std::min(40 * H / 100, centralWidget()->height() - controlTop);
    // If the central widget is shorter than controlTop, the negative height is raised to 0.
    if (Control != nullptr)
        Control->setGeometry(0, controlTop, W, std::max(controlHeight, 0));
}

bool Kestro::eventFilter(QObject* watched, QEvent* event) {
    // The central widget can change size while the window keeps its own, for instance when the
    // status bar grows.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        calculateSizeofComponents();
    // A layout request from the status bar comes after its fields change, such as with a new font.
    if (watched == statusBar() && event->type() == QEvent::LayoutRequest)
        fitStatusBar();
    return QMainWindow::eventFilter(watched, event);
}

void Kestro::applyMinimumSize() {
    // The panels are laid out in shares of the window, drawn up for the first-start font; a
    // larger font needs the window larger by its line height.
    const double f = DialogParts::fontScale(QApplication::font());
    // The configured minimum is scaled by the font: at a scale of 1.5 a minimum of 800 by 600
    // becomes 1200 by 900.
    QSize wanted(int(settings.MinimumWindowWidth * f), int(settings.MinimumWindowHeight * f));
    // A minimum beyond the screen would keep part of the window out of reach for good, and a
    // huge font would make it cost memory by the gigabyte.
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shown != nullptr) {
        const QSize area = shown->availableGeometry().size();
        const int bars = menuBar()->sizeHint().height() +
                         std::max(settings.StatusBarHeight, statusBar()->height());
        // The height left for the central widget is the screen's available height minus both bars,
        // never less than 1.
        wanted = wanted.boundedTo(QSize(area.width(), qMax(1, area.height() - bars)));
    }
    centralWidget()->setMinimumSize(wanted);
}

void Kestro::fitStatusBar() {
    // The configured height is the least; a larger font gets what the fields' text takes, and
    // the bar keeps 3 pixels above its fields and 2 below them.
    int text = 0;
    // All five labels are read here, so this must not run before the constructor has made them.
    for (const QLabel* field : std::initializer_list<const QLabel*>{
             MessageLabel, IMDLabel, ClockLabel, TimeLabel, DateLabel})
        text = std::max(text, field->sizeHint().height());
    const int height = std::max(settings.StatusBarHeight, text + 5);
    // With height and minimum already at the wanted value, nothing is set again, so repeated
    // layout requests do not resize the bar each time.
    if (statusBar()->height() == height && statusBar()->minimumHeight() == height)
        return;
    statusBar()->setFixedHeight(height);
    // The status bar's height is part of what applyMinimumSize subtracts from the screen, so the
    // minimum is worked out again.
    applyMinimumSize();
}

bool Kestro::event(QEvent* event) {
    // A new application font, whether or not the window's own font follows it.
    const QEvent::Type type = event->type();
    // centralWidget() is null until the constructor sets it, and applyMinimumSize dereferences it.
    if ((type == QEvent::ApplicationFontChange || type == QEvent::FontChange) &&
        centralWidget() != nullptr)
        applyMinimumSize();
    return QMainWindow::event(event);
}

void Kestro::setclock() {
    // Timeoffset is in hours; for example, 2 adds 7200 seconds.
    const QDateTime t = Clock::now().addSecs(qint64(settings.Timeoffset) * 3600);
    QString time = QString::asprintf(" %2d:%2d UTC", t.time().hour(), t.time().minute());
    // Only the minute gets a zero in place of its padding: 9 hours 7 minutes gives "  9: 7", which
    // becomes "  9:07"; the hour keeps its space.
    time.replace(QRegularExpression(QStringLiteral(": ")), QStringLiteral(":0"));
    TimeLabel->setText(time);
    TimeLabel->repaint();
    // The month is the locale's short name; the day is padded to two places and the year to four.
    const QString month = QLocale().monthName(t.date().month(), QLocale::ShortFormat);
    DateLabel->setText(
        QString::asprintf("%2d.  %s.%4d", t.date().day(), qPrintable(month), t.date().year()));
}

void Kestro::setIMD(float value) {
    // A value of exactly zero shows the bare label without a number.
    if (value == 0.0f)
        IMDLabel->setText(QStringLiteral(" IMD "));
    else
        IMDLabel->setText(QString::asprintf(" IMD = %6.2f dB", static_cast<double>(value)));
}

void Kestro::HelpAbout() {
    QMessageBox::about(this, tr("About..."),
                       caption() + QStringLiteral("\nA sound-card modem for keyboard contacts "
                                                  "in BPSK31, QPSK31, RTTY and MFSK16\n"));
    // The main window is activated again after the box closes.
    activateWindow();
}

void Kestro::helpIndex() {}

void Kestro::helpContents() {}

void Kestro::helpAbout() {}

// Exit and closeEvent both show this and then stay open.
void Kestro::showTransmittingRefusal() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Pelmora "),
                    QStringLiteral("You should stop transmitting before closing this window!"),
                    QMessageBox::Ok);
    box.exec();
}

// Does nothing when the receive display was never made.
void Kestro::stopReception() {
    if (RxDisplay == nullptr)
        return;
    RxDisplay->stop_process_loop();
    // The panes outlive the window's closing; their recordings must not wait for it.
    RxDisplay->stopRecordings();
}

void Kestro::Exit() {
    // While transmitting nothing is stopped or saved, and the application keeps running.
    if (settings.RxTxStatus == STATUS_TRANSMITTING) {
        showTransmittingRefusal();
        return;
    }
    stopReception();
    // settings is replaced by the copy in SaveParameters before it is written, so changes made to
    // settings since that copy was last taken are not saved.
    settings = *SaveParameters;
    save_config();
    QApplication::quit();
}

void Kestro::closeEvent(QCloseEvent* event) {
    if (settings.RxTxStatus == STATUS_TRANSMITTING) {
        showTransmittingRefusal();
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    stopReception();
    event->accept();
}

// With no active channel the switch is left as it is and nothing is recorded.
void Kestro::recording(bool on) {
    CRxChannel* active = settings.ActiveChannel;
    if (active == nullptr)
        return;
    active->record(on);
    // A file that could not be opened leaves the channel off; the switch follows it.
    if (on && !active->pane()->getRecordingState())
        RxDisplay->RecordingBox->Record->setChecked(false);
}
