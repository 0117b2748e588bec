// Settings commands: demo file, general settings, font, and the configuration file.

#include "Kestro.h"

#include "Clock.h"
#include "ConfigFile.h"
#include "GeneralSettings.h"
#include "Macros.h"
#include "Parameter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>

namespace {
// The configuration file reads and writes the macro store's three parallel lists.
ConfigFile::MacroLists listsOf(Macros* store) {
    if (store == nullptr)
        return {};
    return {&store->Names, &store->Definitions, &store->Accelerators};
}
} // namespace

bool Kestro::read_config() {
    // Without a stored offset the machine's own zone is the best first guess.
    settings.Timeoffset = Clock::hoursToUtc();
    return ConfigFile(*this, ChannelColors, listsOf(MacroStore.get())).read();
}

void Kestro::save_config() {
    ConfigFile(*this, ChannelColors, listsOf(MacroStore.get())).write();
}

void Kestro::saveSettings() {
    *SaveParameters = settings;
    save_config();
}

void Kestro::fileOpen() {
    const QString name = QFileDialog::getOpenFileName(
        this, QString(), QString(), settings.DemoFileFilter[qBound(0, settings.DemoTypeNumber, 1)]);
    if (!name.isEmpty())
        settings.DemoFile = name;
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
    const QFont chosen = QFontDialog::getFont(&ok, font(), this);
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
