/*
 * Builds the general-settings dialog and keeps every edit in LocalSettings, a working copy of the
 * global settings taken by init(). The constructor lays out and wires the widgets, then calls
 * init(). init() fills them from the copy and lists serial ports and sound devices. List
 * selections and level changes write straight into the copy, and the levels also go at once to the
 * named audio device. getSettings() reads the remaining fields from the widgets, and applyEdits()
 * copies only the edited fields into another Parameter. The file-scope volume function, device
 * list and device root are shared by all instances and are swapped through the static setters.
 */
#include "GeneralSettings.h"

#include "AudioLibrary.h"
#include "DeviceVolume.h"
#include "DialogParts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Called by applyLevel; setVolumeControl maps null back to setVolume.
GeneralSettings::VolumeControl volumeControl = setVolume;
// Null means devices() answers from the PortAudio list.
const AudioDeviceList* deviceList = nullptr;
const QString DefaultDeviceRoot = QStringLiteral("/dev/");
// serialDevices searches here when called from init(); setDeviceRoot maps an empty root back to
// "/dev/".
QString deviceRoot = DefaultDeviceRoot;

const AudioDeviceList& devices() {
    // Built on the first call to devices(), even when a replacement list is set, and kept for the
    // life of the program.
    static const PortAudioDeviceList library;
    return deviceList != nullptr ? *deviceList : library;
}

// A width of zero or less keeps the default geometry, for widgets a layout places.
template <typename W> W* child(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = DialogParts::widget<W>(parent, name);
    if (w > 0)
        widget->setGeometry(x, y, w, h);
    return widget;
}

QFrame* panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* frame = child<QFrame>(parent, name, x, y, w, h);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// A radio button that a click switches on and off again.
QRadioButton* toggle(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* button = child<QRadioButton>(parent, name, x, y, w, h);
    // Without auto-exclusion, a second click unchecks the button and other radio buttons in the
    // same parent do not affect it.
    button->setAutoExclusive(false);
    return button;
}

QPushButton* rowButton(QWidget* parent, const char* name) {
    auto* button = child<QPushButton>(parent, name, 0, 0, 0, 0);
    // Reached by click only, never by Tab. With neither a default nor an auto-default button,
    // Return in a line edit presses neither.
    button->setMinimumSize(80, 40);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The level goes to the device the working copy names; without one it is only stored.
void applyLevel(int value, bool input, const Parameter& p) {
    // Example: input, InputDevice 2, three devices, ids {5, 7, 9}, level 40 gives volumeControl(9,
    // true, 0.4).
    const int selected = input ? p.InputDevice : p.OutputDevice;
    const int count = input ? p.NumberOfInputDevices : p.NumberOfOutputDevices;
    const int* ids = input ? p.InputDeviceIds.get() : p.OutputDeviceIds.get();
    // A selection of -1 or past the count, or a missing id array, skips the device; the callers
    // have already stored the level.
    if (selected >= 0 && selected < count && ids != nullptr)
        volumeControl(ids[selected], input, static_cast<float>(value) / 100.0f);
}

// Names compared with their runs of digits taken as numbers.
bool numericOrder(const QString& a, const QString& b) {
    // Both strings are walked together, with digit runs compared by value and other characters
    // compared one by one.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype si = i;
            const qsizetype sj = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            const qulonglong x = a.mid(si, i - si).toULongLong();
            const qulonglong y = b.mid(sj, j - sj).toULongLong();
            // Example: "ttyS2" against "ttyS10": the prefixes match, then 2 < 10 gives true. Equal
            // values, such as "01" and "1", go on past the run.
            if (x != y)
                return x < y;
            continue;
        }
        // Non-digits are compared by their UTF-16 code unit.
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // Once one side is used up, the shorter remainder sorts first ("ttyS" before "ttyS1"). Equal
    // remainders give false, so equal names compare false both ways, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// The entries of `dir` matching `pattern` (all when empty), device nodes included, with the
// numbers in their names in numeric order (ttyS2 before ttyS10).
QStringList entries(const QString& dir, const QString& pattern) {
    // An empty pattern means no name filter.
    const QStringList filters = pattern.isEmpty() ? QStringList() : QStringList{pattern};
    QStringList names =
        QDir(dir).entryList(filters, QDir::Files | QDir::System | QDir::CaseSensitive);
    std::sort(names.begin(), names.end(), numericOrder);
    for (QString& name : names)
        name.prepend(dir);
    return names;
}

// The row the operator (or the stored settings) selected in a list; null when none is.
const QListWidgetItem* chosen(const QListWidget* list) {
    // Uses the selection, not the current item, so a row that is current only because of focus
    // counts as no choice.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

GeneralSettings::GeneralSettings(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("GeneralSettings"));
    setModal(modal);
    setMinimumSize(650, 450);
    setSizeGripEnabled(true);
    setFocusPolicy(Qt::ClickFocus);

    CallsignL = child<QLabel>(this, "CallsignL", 40, 10, 50, 20);
    Callsign = child<QLineEdit>(this, "Callsign", 20, 40, 90, 22);
    UTCL = child<QLabel>(this, "UTCL", 170, 10, 132, 21);
    UTC = child<QSpinBox>(this, "UTC", 190, 40, 61, 21);
    // Offsets from -14 to 14 hours.
    UTC->setRange(-MaxUtcOffset, MaxUtcOffset);
    SlashedZero = toggle(this, "SlashedZero", 330, 40, 210, 20);
    QFont zeroFont = SlashedZero->font();
    zeroFont.setPointSize(10);
    SlashedZero->setFont(zeroFont);

    frame3 = panel(this, "frame3", 20, 90, 130, 120);
    Demomode = toggle(frame3, "Demomode", 10, 10, 103, 19);
    Fileformat = child<QGroupBox>(frame3, "Fileformat", 10, 30, 111, 71);
    // The group, owned by the dialog, gives Wav id 0 and Text id 1. These are the numbers init()
    // and getSettings() use for DemoTypeNumber.
    FileformatButtons = new QButtonGroup(this);
    Wav = child<QRadioButton>(Fileformat, "Wav", 10, 21, 91, 20);
    Text = child<QRadioButton>(Fileformat, "Text", 10, 41, 90, 20);
    FileformatButtons->addButton(Wav, 0);
    FileformatButtons->addButton(Text, 1);
    // Text is the default until init() checks the stored type.
    Text->setChecked(true);

    frame6 = panel(this, "frame6", 250, 70, 151, 160);
    textLabel1 = child<QLabel>(frame6, "textLabel1", 10, 9, 131, 21);
    AvailableDevices = child<QListWidget>(frame6, "AvailableDevices", 11, 39, 130, 61);
    SelectedDevice = child<QLineEdit>(frame6, "SelectedDevice", 10, 129, 131, 21);

    frame7 = panel(this, "frame7", 430, 80, 131, 111);
    textLabel2 = child<QLabel>(frame7, "textLabel2", 6, 10, 120, 30);
    QsoFile = child<QLineEdit>(frame7, "QsoFile", 11, 70, 110, 21);

    InputSection = panel(this, "InputSection", 30, 240, 160, 150);
    const char* inputNames[4] = {"IHeader", "InputDeviceList", "InputL", "Input"};
    // The four widget pointers are set through reference parameters, and the names become their
    // object names.
    buildDeviceSection(InputSection, 9, IHeader, InputDeviceList, InputL, Input, inputNames);
    QPalette grey = InputDeviceList->palette();
    // Only the input list gets the lighter base colour.
    grey.setColor(QPalette::Base, QColor(250, 250, 250));
    InputDeviceList->setPalette(grey);
    OutputSection = panel(this, "OutputSection", 250, 240, 160, 150);
    const char* outputNames[4] = {"OHeader", "OutputDeviceList", "OutputL", "Output"};
    buildDeviceSection(OutputSection, 10, OHeader, OutputDeviceList, OutputL, Output, outputNames);

    QBoxLayout* buttons = DialogParts::container(this, "ButtonRow", 90, 400, 408, 45, false);
    // The buttons are nearly as high as the row.
    buttons->setContentsMargins(11, 2, 11, 3);
    // The buttons are children of the row widget that holds the layout.
    QWidget* row = buttons->parentWidget();
    buttonOk = rowButton(row, "buttonOk");
    buttonCancel = rowButton(row, "buttonCancel");
    buttons->addWidget(buttonOk);
    buttons->addItem(new QSpacerItem(232, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(buttonCancel);

    // The size is set before languageChange gives the widgets their texts.
    resize(QSize(650, 450).expandedTo(minimumSizeHint()));
    languageChange();
    DialogParts::fitToFont(this);

    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Demomode, &QRadioButton::clicked, this, &GeneralSettings::selectDemomode);
    // valueChanged also fires when init() calls setValue with a different value, so opening the
    // dialog sends the stored levels to the devices.
    connect(Input, &QSpinBox::valueChanged, this, &GeneralSettings::setInputLevel);
    // The selection, not the current row: a list that gets the keyboard focus without a
    // current row makes its first row current, and that is no choice of the operator's.
    connect(InputDeviceList, &QListWidget::itemSelectionChanged, this, [this] {
        // The row number is the index into the id array, as fillDeviceList laid it out.
        if (const QListWidgetItem* item = chosen(InputDeviceList))
            SelectInputSource(InputDeviceList->row(item));
    });
    connect(Output, &QSpinBox::valueChanged, this, &GeneralSettings::setOutputLevel);
    connect(OutputDeviceList, &QListWidget::itemSelectionChanged, this, [this] {
        if (const QListWidgetItem* item = chosen(OutputDeviceList))
            SelectOutputSource(OutputDeviceList->row(item));
    });
    // Any chosen row, "None" included, is copied as text into SelectedDevice.
    connect(AvailableDevices, &QListWidget::itemSelectionChanged, this, [this] {
        if (const QListWidgetItem* item = chosen(AvailableDevices))
            selectComPort(item->text());
    });

    setTabOrder(Callsign, Demomode);
    setTabOrder(Demomode, Text);
    setTabOrder(Text, buttonOk);
    setTabOrder(buttonOk, buttonCancel);

    // Runs last so that each widget and connection exists when the stored values go in.
    init();
}

GeneralSettings::~GeneralSettings() = default;

void GeneralSettings::buildDeviceSection(QFrame* section, int top, QLabel*& header,
                                         QListWidget*& list, QLabel*& levelLabel, QSpinBox*& level,
                                         const char* names[4]) {
    // A vertical column at x 10 and y top, 140 by 126, inside the section frame.
    QBoxLayout* column = DialogParts::container(section, "Layout", 10, top, 140, 126, true);
    QWidget* box = column->parentWidget();
    header = child<QLabel>(box, names[0], 0, 0, 0, 0);
    header->setAlignment(Qt::AlignCenter);
    list = child<QListWidget>(box, names[1], 0, 0, 0, 0);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(header);
    column->addWidget(list);
    QBoxLayout* levelRow = DialogParts::nested(false);
    levelLabel = child<QLabel>(box, names[2], 0, 0, 0, 0);
    level = child<QSpinBox>(box, names[3], 0, 0, 0, 0);
    // applyLevel divides by 100, so 0..99 reaches the device as 0.0 to 0.99.
    level->setRange(0, 99);
    levelRow->addWidget(levelLabel);
    levelRow->addWidget(level);
    column->addLayout(levelRow);
}

void GeneralSettings::languageChange() {
    setWindowTitle(tr("Kestro General Settings"));
    CallsignL->setText(tr("Callsign"));
    UTCL->setText(tr("Time Offset to UTC"));
    SlashedZero->setText(tr("Display Zero as Slashed  Zero"));
    Demomode->setText(tr("Demomode"));
    Fileformat->setTitle(tr("Fileformat"));
    Wav->setText(tr("Wav"));
    Text->setText(tr("Text"));
    textLabel1->setText(tr("PTT Device"));
    // Leaves only "None". init() appends the ports afterwards, so a later call of this slot drops
    // them until init() runs again.
    AvailableDevices->clear();
    AvailableDevices->addItem(QStringLiteral("None"));
    textLabel2->setText(tr("QSO Datafile"));
    // A default name; init() replaces it with the stored file.
    QsoFile->setText(QStringLiteral("QSO.adif"));
    IHeader->setText(tr("Inputdevices"));
    InputL->setText(tr("Level"));
    OHeader->setText(tr("Outputdevices"));
    OutputL->setText(tr("Level"));
    buttonOk->setText(tr("&Ok"));
    buttonOk->setShortcut(QKeySequence(tr("Alt+O")));
    buttonCancel->setText(tr("&Cancel"));
    buttonCancel->setShortcut(QKeySequence());
}

void GeneralSettings::init() {
    // All later edits go to this copy; the global settings change only when a caller applies the
    // result of getSettings().
    LocalSettings = settings;
    Callsign->setText(LocalSettings.Callsign);
    UTC->setValue(LocalSettings.Timeoffset);
    SlashedZero->setChecked(LocalSettings.Slashed0);
    Demomode->setChecked(LocalSettings.DemoMode);
    // A stored number with no button (neither 0 nor 1) leaves whichever button was checked.
    if (QAbstractButton* type = FileformatButtons->button(LocalSettings.DemoTypeNumber))
        type->setChecked(true);
    Fileformat->setVisible(Demomode->isChecked());
    SelectedDevice->setText(LocalSettings.PTTDevice);

    // Filling the list must not replace the device shown in the line edit. The stored device
    // is the selected row; one that is gone stays in the line edit alone.
    {
        // The blocker lasts until the closing brace, so neither the fill nor setCurrentItem
        // reaches selectComPort.
        const QSignalBlocker quiet(AvailableDevices);
        AvailableDevices->addItems(serialDevices(deviceRoot));
        const QList<QListWidgetItem*> stored =
            AvailableDevices->findItems(LocalSettings.PTTDevice, Qt::MatchExactly);
        if (!stored.isEmpty())
            AvailableDevices->setCurrentItem(stored.first());
    }

    // Row i of each list will stand for ids[i].
    fillDeviceList(InputDeviceList, LocalSettings.NumberOfInputDevices,
                   LocalSettings.InputDeviceIds.get(), LocalSettings.InputDevice,
                   tr("no input device found"));
    fillDeviceList(OutputDeviceList, LocalSettings.NumberOfOutputDevices,
                   LocalSettings.OutputDeviceIds.get(), LocalSettings.OutputDevice,
                   tr("no output device found"));
    Output->setValue(LocalSettings.OutputVolume);
    Input->setValue(LocalSettings.InputVolume);
    QsoFile->setText(LocalSettings.QsoFile);
    // Shows the file-type box or the sound sections to match the demo state.
    selectDemomode();
}

void GeneralSettings::fillDeviceList(QListWidget* list, int count, const int* ids, int selected,
                                     const QString& none) {
    // 60 pixels scaled by the dialog's font factor, rounded.
    list->setFixedHeight(int(std::lround(60 * DialogParts::fontScale(this))));
    if (count <= 0 || ids == nullptr) {
        // Says why the list is empty; it stands for no device and can be neither selected
        // nor made current, so no row number ever reaches the settings.
        auto* note = new QListWidgetItem(none, list);
        // No flags: the row is neither enabled nor selectable.
        note->setFlags(Qt::NoItemFlags);
        // In the list's own text colour: a disabled row's grey is hard to read on the list.
        note->setForeground(list->palette().color(QPalette::Active, QPalette::Text));
        list->setWordWrap(true);
        return;
    }
    // Row i stands for entry i of the id array.
    for (int i = 0; i < count; ++i)
        list->addItem(devices().deviceName(ids[i]));
    // In the list's default single-selection mode this also selects the row, so the selection
    // handler writes the same index back.
    if (selected >= 0 && selected < count)
        list->setCurrentRow(selected);
}

QStringList GeneralSettings::serialDevices(const QString& root) {
    QStringList found;
    // Each pattern's matches are sorted on their own and appended in pattern order, for example
    // all ttyUSB nodes before any ttyACM node.
    const char* patterns[] = {"ttyUSB*", "ttyACM*", "ttyS*", "*usbserial*", "cu.*"};
    for (const char* pattern : patterns)
        found += entries(root, QString::fromLatin1(pattern));
    // Every entry of the usb/tts/ subdirectory, unfiltered.
    found += entries(root + QStringLiteral("usb/tts/"), QString());
    return found;
}

void GeneralSettings::selectDemomode() {
    const bool demo = Demomode->isChecked();
    Fileformat->setVisible(demo);
    InputSection->setVisible(!demo);
    OutputSection->setVisible(!demo);
}

void GeneralSettings::SelectInputSource(int row) {
    // Row i is entry i of InputDeviceIds.
    LocalSettings.InputDevice = row;
}

void GeneralSettings::SelectOutputSource(int row) {
    LocalSettings.OutputDevice = row;
}

void GeneralSettings::setInputLevel(int value) {
    LocalSettings.InputVolume = value;
    // The level is stored first, then sent to the selected device if there is one.
    applyLevel(value, true, LocalSettings);
}

void GeneralSettings::setOutputLevel(int value) {
    LocalSettings.OutputVolume = value;
    applyLevel(value, false, LocalSettings);
}

void GeneralSettings::selectComPort(const QString& name) {
    SelectedDevice->clear();
    SelectedDevice->setText(name);
}

Parameter GeneralSettings::getSettings() {
    LocalSettings.Callsign = Callsign->text();
    if (Demomode->isChecked()) {
        // checkedId is -1 only when no button is checked; Text starts checked and the group keeps
        // one checked.
        const int type = FileformatButtons->checkedId();
        // The chosen file stays while it still fits the mode and type.
        if (!LocalSettings.DemoMode || type != LocalSettings.DemoTypeNumber)
            LocalSettings.DemoFile = QStringLiteral("");
        LocalSettings.DemoMode = true;
        LocalSettings.DemoTypeNumber = type;
    } else {
        // DemoTypeNumber and DemoFile stay for the next time demo mode is turned on.
        LocalSettings.DemoMode = false;
    }
    LocalSettings.Timeoffset = UTC->value();
    LocalSettings.Slashed0 = SlashedZero->isChecked();
    LocalSettings.PTTDevice = SelectedDevice->text();
    LocalSettings.QsoFile = QsoFile->text();
    // Device indices and levels are already in the copy from the slots; a copy is returned.
    return LocalSettings;
}

// Device counts and id arrays are not copied, so the target keeps its own.
void GeneralSettings::applyEdits(const Parameter& edited, Parameter& target) {
    target.Callsign = edited.Callsign;
    target.DemoMode = edited.DemoMode;
    target.DemoTypeNumber = edited.DemoTypeNumber;
    target.DemoFile = edited.DemoFile;
    target.Timeoffset = edited.Timeoffset;
    target.Slashed0 = edited.Slashed0;
    target.PTTDevice = edited.PTTDevice;
    target.QsoFile = edited.QsoFile;
    target.InputDevice = edited.InputDevice;
    target.OutputDevice = edited.OutputDevice;
    target.InputVolume = edited.InputVolume;
    target.OutputVolume = edited.OutputVolume;
}

GeneralSettings::VolumeControl GeneralSettings::setVolumeControl(VolumeControl control) {
    const VolumeControl previous = volumeControl;
    // Null restores setVolume.
    volumeControl = control != nullptr ? control : setVolume;
    return previous;
}

const AudioDeviceList* GeneralSettings::setDeviceList(const AudioDeviceList* list) {
    const AudioDeviceList* previous = deviceList;
    // Null needs no mapping here because devices() falls back to PortAudio.
    deviceList = list;
    return previous;
}

QString GeneralSettings::setDeviceRoot(const QString& root) {
    const QString previous = deviceRoot;
    // An empty root restores "/dev/".
    deviceRoot = root.isEmpty() ? DefaultDeviceRoot : root;
    return previous;
}
