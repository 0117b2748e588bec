#ifndef KESTRO_KESTRO_H
#define KESTRO_KESTRO_H

#include "ModemCatalog.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

class CModulator;
class ControlPanel;
class CRxDisplay;
class CTxDisplay;
class CTxBuffer;
class ElidingLabel;
class Input;
class Macros;
class Parameter;
class QAction;
class QFont;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

using ColorList = std::vector<QColor>;

extern const char* const KestroVersion;

// The main window: owns the saved parameters, the transmit buffer, the application font and
// the channel colours, places the three panels, and carries the menus, the status bar and its
// clock.
class Kestro : public QMainWindow {
    Q_OBJECT
public:
    Kestro(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = Qt::Window);
    ~Kestro() override;

    const ColorList& colorList() const { return ChannelColors; }
    Macros* macroStore() const { return MacroStore.get(); }

public slots:
    virtual void fileOpen();
    virtual void Exit();
    virtual void helpIndex();
    virtual void helpContents();
    virtual void helpAbout();
    virtual void addRxWindow();
    virtual void generalSettings();
    virtual void chooseColor();

protected slots:
    virtual void languageChange();
    void setclock();
    void setIMD(float value);
    void startRx();
    void startTx();
    void process_txdata();
    void FontSetup();
    void stopTx();
    void apply_settings();
    void setChannelParams();
    void setRxMode();
    void saveSettings();
    void executeMacro(int index);
    void addMacro();
    void editMacro();
    void deleteMacro();
    void renameMacro();
    void recording(bool on);
    void HelpAbout();
    void receptionStopped(const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void calculateSizeofComponents();
    // Opens the PTT device named in settings; a path that is no serial line is refused.
    void selectPTTDevice();
    // The sink of a new transmission, as settings ask for.
    virtual Input* createSink();
    bool read_config();
    void save_config();

private:
    void createActions();
    void createMenus();
    void makeConnections();
    void showTransmittingRefusal();
    void stopReception();
    // The message label: the state the window is in, followed by what went wrong on the way.
    void showState(const QStringList& notes = QStringList());
    // The label names the active channel's mode as it is now, with the notes it shows.
    void followActiveMode();
    void showMessage(const QString& note);
    // Opens the PTT device; what the operator should know about it, or nothing.
    QString openPTTDevice();
    // Opens the chosen PTT device again when it could not be opened or its line went away.
    QString retryPTTDevice();
    // What the operator should know of a keying's outcome (an errno); nothing when it worked.
    QString pttNote(bool on, int error) const;
    // The RX/TX button goes idle and the label says why.
    void showIdle(const QString& message);
    void reportDeviceStop(const QString& message);
    void offerBlock(int count);
    void abandonTransmission();
    void releaseTransmitter();
    void refillMacroPanel();
    // The configured minimum, grown with the font.
    void applyMinimumSize();
    // The configured height, or what the fields' text needs at the current font.
    void fitStatusBar();
    // Palette colours for the channels up to `count` that have none yet.
    void addDefaultColors(std::size_t count);

    CRxDisplay* RxDisplay = nullptr;
    CTxDisplay* TxDisplay = nullptr;
    ControlPanel* Control = nullptr;
    QMenuBar* MenuBar = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* SettingsMenu = nullptr;
    QMenu* RxParamsMenu = nullptr;
    QMenu* HelpMenu = nullptr;

    QAction* Open_Demo_File = nullptr;
    QAction* fileExitAction = nullptr;
    QAction* helpContentsAction = nullptr;
    QAction* helpIndexAction = nullptr;
    QAction* helpAboutAction = nullptr;
    QAction* add_Rx_Window = nullptr;
    QAction* General_Settings = nullptr;
    QAction* AddMacros = nullptr;
    QAction* EditMacros = nullptr;
    QAction* DeleteMacros = nullptr;
    QAction* RenameMacros = nullptr;
    QAction* FontSettings = nullptr;
    QAction* ColorSettings = nullptr;
    QAction* SaveSettings = nullptr;
    QAction* Clear_Rx_Window = nullptr;
    QAction* Change_Rx_Mode = nullptr;

    std::unique_ptr<Parameter> SaveParameters;
    std::unique_ptr<Macros> MacroStore;
    // The application font that settings.Font points to while the window lives.
    std::unique_ptr<QFont> Font;
    CModulator* Modulator = nullptr;
    std::unique_ptr<CTxBuffer> TxBuffer;
    double TxBlock[ModemCatalog::BlockSize] = {};
    int LastPutResult = 0;
    Input* Sound = nullptr;
    QElapsedTimer SinkIdle;      // since the sink last took a block
    int PTTDescriptor = -1;      // the PTT device this window opened
    QString PTTName;             // its path
    int TransmitMode = 0;        // of the running transmission
    QStringList CarriedNotes;    // for the label after the switch back to receive
    QStringList ShownNotes;      // on the label now
    bool PTTPending = false;     // the device changed during a transmission
    QString PendingMessage;      // for the message label, before it exists
    bool KeepConfigFile = false; // refused at start and still in place: never written over
    QString StartDirectory;      // current when the program started, before the home was
    QString DemoFolder;          // of the demo file chosen last
    ElidingLabel* MessageLabel = nullptr;
    QTimer* TxTimer = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* IMDLabel = nullptr;
    QLabel* ClockLabel = nullptr;
    ColorList ChannelColors;
};

#endif
