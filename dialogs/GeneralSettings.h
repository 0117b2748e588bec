#ifndef KESTRO_GENERALSETTINGS_H
#define KESTRO_GENERALSETTINGS_H

#include "Parameter.h"

#include <QDialog>
#include <QStringList>

class AudioDeviceList;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The operating settings on a working copy of `settings`: call sign, UTC offset, slashed
// zero, demo mode and file type, PTT device, sound devices and levels, contact log. Only the
// levels reach the devices at once; the rest waits for the caller to take getSettings().
class GeneralSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxUtcOffset = 14;

    using VolumeControl = int (*)(int deviceId, bool input, float volume);

    explicit GeneralSettings(QWidget* parent = nullptr, const char* name = nullptr,
                             bool modal = false, Qt::WindowFlags fl = {});
    ~GeneralSettings() override;

    // The working copy completed from the widgets.
    Parameter getSettings();
    // Copies into `target` only the fields this dialog edits, so that what changed elsewhere
    // while it was open (the receive state, the active channel) is not set back.
    static void applyEdits(const Parameter& edited, Parameter& target);

    // The serial devices offered under `root` (a directory path ending in '/').
    static QStringList serialDevices(const QString& root);

    // Seams for tests; each returns what it replaces, and nullptr restores the default.
    static VolumeControl setVolumeControl(VolumeControl control);
    static const AudioDeviceList* setDeviceList(const AudioDeviceList* devices);
    static QString setDeviceRoot(const QString& root);

    QLabel* CallsignL;
    QLineEdit* Callsign;
    QLabel* UTCL;
    QSpinBox* UTC;
    QRadioButton* SlashedZero;
    QFrame* frame3;
    QRadioButton* Demomode;
    QGroupBox* Fileformat;
    QButtonGroup* FileformatButtons;
    QRadioButton* Wav;
    QRadioButton* Text;
    QFrame* frame6;
    QLabel* textLabel1;
    QListWidget* AvailableDevices;
    QLineEdit* SelectedDevice;
    QFrame* frame7;
    QLabel* textLabel2;
    QLineEdit* QsoFile;
    QFrame* InputSection;
    QLabel* IHeader;
    QListWidget* InputDeviceList;
    QLabel* InputL;
    QSpinBox* Input;
    QFrame* OutputSection;
    QLabel* OHeader;
    QListWidget* OutputDeviceList;
    QLabel* OutputL;
    QSpinBox* Output;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    void init();
    void selectDemomode();
    void SelectOutputSource(int row);

protected slots:
    virtual void languageChange();

private slots:
    void SelectInputSource(int row);
    void setInputLevel(int value);
    void setOutputLevel(int value);
    void selectComPort(const QString& name);

private:
    void buildDeviceSection(QFrame* section, int top, QLabel*& header, QListWidget*& list,
                            QLabel*& levelLabel, QSpinBox*& level, const char* names[4]);
    // Without devices the list holds the line `none` only.
    void fillDeviceList(QListWidget* list, int count, const int* ids, int selected,
                        const QString& none);

    Parameter LocalSettings;
};

#endif
