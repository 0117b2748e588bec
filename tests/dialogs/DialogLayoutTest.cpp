// Every dialog at the program's default font (10 pixels) and at 12 points: no caption, field
// or button clipped, none outside its box, none on top of another.
#include "AddMacro.h"
#include "AddRxWindow.h"
#include "DeleteMacro.h"
#include "DesignFont.h"
#include "EditMacro.h"
#include "GeneralSettings.h"
#include "LayoutCheck.h"
#include "Macros.h"
#include "ModeMenu.h"
#include "Parameter.h"
#include "RenameMacro.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct FontCase {
    const char* name;
    int size;
    DesignFont::Unit unit;
};

const FontCase Fonts[] = {{"10px", 10, DesignFont::Pixels}, {"12pt", 12, DesignFont::Points}};

// A macro dialog handed the store as the main window hands it.
template <typename D> std::unique_ptr<QDialog> withStore(Macros* m) {
    auto d = std::make_unique<D>();
    d->init(m);
    return d;
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(Macros*)> make;
};

const DialogCase Dialogs[] = {
    {"GeneralSettings", [](Macros*) { return std::make_unique<GeneralSettings>(); }},
    {"GeneralSettingsDemo",
     [](Macros*) {
         settings.DemoMode = true;
         auto d = std::make_unique<GeneralSettings>();
         settings.DemoMode = false;
         return d;
     }},
    {"AddMacro",
     [](Macros* m) {
         auto d = std::make_unique<AddMacro>();
         d->setKeywords(m);
         return d;
     }},
    {"EditMacro", withStore<EditMacro>},
    {"DeleteMacro", withStore<DeleteMacro>},
    {"RenameMacro", withStore<RenameMacro>},
    {"AddRxWindow", [](Macros*) { return std::make_unique<AddRxWindow>(); }},
    {"ModeMenuRtty", [](Macros*) { return std::make_unique<ModeMenu>(RTTY); }},
    {"ModeMenuBpsk", [](Macros*) { return std::make_unique<ModeMenu>(BPSK); }},
};

} // namespace

TEST(DialogLayout, EveryCaptionFieldAndButtonFitsInsideItsBoxAtBothFonts) {
    Macros macros;
    for (const char* name : {"CQ", "Answer", "Greeting and name", "73"})
        macros.insert(QString::fromLatin1(name), QStringLiteral("@TX@ text @RX@"), QString(), 99);
    for (const FontCase& font : Fonts) {
        const DesignFont applied(font.size, font.unit);
        for (const DialogCase& c : Dialogs) {
            SCOPED_TRACE(std::string(c.name) + " at " + font.name);
            settings = Parameter();
            std::unique_ptr<QDialog> dialog = c.make(&macros);
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            saveGrab(dialog.get(), QStringLiteral("%1-%2").arg(c.name, font.name));
            const QStringList faults = layoutFaults(dialog.get());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    settings = Parameter();
}
