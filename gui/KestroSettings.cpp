// Settings commands: demo file, general settings, font, and the configuration file.

#include "Kestro.h"

#include "Clock.h"
#include "ConfigFile.h"
#include "GeneralSettings.h"
#include "Macros.h"
#include "Parameter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>

namespace {
// The configuration file reads and writes the macro store's three parallel lists.
ConfigFile::MacroLists listsOf(Macros* store) {
    if (store == nullptr)
        return {};
    return {&store->Names, &store->Definitions, &store->Accelerators};
}
} // namespace

bool Kestro::read_config() {
    StartDirectory = QDir::currentPath();
    // Without a stored offset the machine's own zone is the best first guess.
    settings.Timeoffset = Clock::hoursToUtc();
    switch (ConfigFile(*this, ChannelColors, listsOf(MacroStore.get())).read()) {
    case ConfigFile::Missing:
        return false;
    case ConfigFile::RefusedInPlace:
        KeepConfigFile = true;
        break;
    case ConfigFile::Read:
    case ConfigFile::Refused:
        break;
    }
    // A refused file has had its own box.
    return true;
}

void Kestro::save_config() {
    if (KeepConfigFile) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Kestro"),
                        QStringLiteral("Could not write KestroConfig.xml in home directory\n"
                                       "The file refused at start is kept as it is.\n"),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    ConfigFile(*this, ChannelColors, listsOf(MacroStore.get())).write();
}

void Kestro::saveSettings() {
    *SaveParameters = settings;
    save_config();
}

void Kestro::fileOpen() {
    // Where the last demo file was chosen, else where the program was started: the home,
    // which the configuration made current, seldom holds a recording.
    const QString start = DemoFolder.isEmpty() ? StartDirectory : DemoFolder;
    const QString name = QFileDialog::getOpenFileName(
        this, QString(), start, settings.DemoFileFilter[qBound(0, settings.DemoTypeNumber, 1)]);
    if (name.isEmpty())
        return;
    settings.DemoFile = name;
    DemoFolder = QFileInfo(name).absolutePath();
}

void Kestro::generalSettings() {
    {
        GeneralSettings dialog(this);
        if (dialog.exec() == QDialog::Accepted) {
            GeneralSettings::applyEdits(dialog.getSettings(), settings);
            // A new UTC offset shows at once, not with the next minute.
            setclock();
        }
    }
    apply_settings();
}

void Kestro::FontSetup() {
    bool ok = false;
    // The application font, not the window's: set before the event loop ran, it never
    // reached the window itself, which was made first.
    const QFont chosen = QFontDialog::getFont(&ok, QApplication::font(), this);
    if (!ok)
        return;
    // The saved parameters share this object, so the font survives File/Exit's restore.
    if (settings.Font == nullptr) {
        Font = std::make_unique<QFont>(chosen);
        settings.Font = Font.get();
    }
    settings.Font->setFamily(chosen.family());
    if (chosen.pixelSize() > 0)
        settings.Font->setPixelSize(chosen.pixelSize());
    else
        settings.Font->setPointSize(chosen.pointSize());
    QApplication::setFont(chosen);
}
