// Every dialog and the contact form at the program's default font (10 pixels) and at 12
// points: no caption, field or button clipped, none outside its box, none on top of another;
// every caption beside or above its field, buttons clear of the dialog's edges, and the
// design's proportions kept at the larger font.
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
#include "QSOData.h"
#include "RenameMacro.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One font under which every dialog is built and checked; name only labels traces and grab files,
// while size and unit go to DesignFont.
struct FontCase {
    const char* name;
    int size;
    DesignFont::Unit unit;
};

// Order matters in the proportion test: the first entry's placement becomes the design and the
// second is compared against it, scaled by the ratio of their line heights.
const FontCase Fonts[] = {{"10px", 10, DesignFont::Pixels}, {"12pt", 12, DesignFont::Points}};

// A macro dialog handed the store as the main window hands it.
template <typename D> std::unique_ptr<QWidget> withStore(Macros* m) {
    // init runs before the dialog is returned, so the dialog has read the store before either test
    // shows it.
    auto d = std::make_unique<D>();
    d->init(m);
    return d;
}

// DemoMode must be set before construction because the dialog reads the global settings there; it
// is cleared again at once so the setting does not outlive this build.
std::unique_ptr<QWidget> generalSettings(bool demo) {
    settings.DemoMode = demo;
    auto d = std::make_unique<GeneralSettings>();
    settings.DemoMode = false;
    return d;
}

struct DialogCase {
    const char* name;
    // Every maker receives the shared store; dialogs that need none ignore it.
    std::function<std::unique_ptr<QWidget>(Macros*)> make;
    // Caption and field object-name pairs for captionFaults; an empty list, as for both ModeMenu
    // cases, leaves only the edge and proportion checks.
    QList<CaptionPair> captions;
    bool framedByPanel = false; // its edges are a panel's frame, not a dialog's
};

// Shared by both GeneralSettings cases, which differ only in demo mode.
const QList<CaptionPair> DeviceCaptions{
    {"CallsignL", "Callsign"},          {"UTCL", "UTC"},
    {"textLabel1", "AvailableDevices"}, {"textLabel2", "QsoFile"},
    {"IHeader", "InputDeviceList"},     {"InputL", "Input"},
    {"OHeader", "OutputDeviceList"},    {"OutputL", "Output"}};

// Both tests run every entry at both fonts.
const DialogCase Dialogs[] = {
    {"GeneralSettings", [](Macros*) { return generalSettings(false); }, DeviceCaptions},
    {"GeneralSettingsDemo", [](Macros*) { return generalSettings(true); }, DeviceCaptions},
    {"AddMacro",
     [](Macros* m) {
         // AddMacro takes the store through setKeywords, not init, so it cannot use withStore.
         auto d = std::make_unique<AddMacro>();
         d->setKeywords(m);
         return d;
     },
     {{"textLabel1", "MacroName"},
      {"textLabel2", "Position"},
      {"textLabel1_3", "Accelerator"},
      {"textLabel3", "MacroDefinition"},
      {"textLabel4", "MacroDisplay"},
      {"textLabel1_2", "KeywordDisplay"}}},
    {"EditMacro",
     withStore<EditMacro>,
     {{"textLabel1_3", "Accelerator"},
      {"textLabel1", "Position"},
      {"textLabel2", "Definition"},
      {"textLabel1_2", "Keywords"}}},
    {"DeleteMacro",
     withStore<DeleteMacro>,
     {{"MLabel", "MacroBox"}, {"DMacros", "Macrostodelete"}}},
    {"RenameMacro",
     withStore<RenameMacro>,
     {{"MHeader", "MacroBox"}, {"OName", "OldName"}, {"NName", "NewName"}}},
    {"AddRxWindow",
     [](Macros*) { return std::make_unique<AddRxWindow>(); },
     {{"RxWindowName", "TitleText"}, {"Modulation", "RxMode"}, {"RxFrequency", "Frequency"}}},
    {"ModeMenuRtty", [](Macros*) { return std::make_unique<ModeMenu>(RTTY); }, {}},
    {"ModeMenuBpsk", [](Macros*) { return std::make_unique<ModeMenu>(BPSK); }, {}},
    {"ContactForm",
     [](Macros*) { return std::make_unique<QSOData>(); },
     {{"RemoteCall", "RemoteCallsign"},
      {"Name", "OPName"},
      {"QTH", "QTHName"},
      {"Locator", "Loc"},
      {"Frequency", "QSOFrequency"},
      {"His", "HisRST"},
      {"Mine", "MineRST"},
      {"Date", "QsoDate"},
      {"Time", "QSOTime"}},
     true},
};

// Four macros so that the macro lists have rows to lay out; all get the same text, an empty
// accelerator and 99 as the last argument.
void fillStore(Macros& macros) {
    for (const char* name : {"CQ", "Answer", "Greeting and name", "73"})
        macros.insert(QString::fromLatin1(name), QStringLiteral("@TX@ text @RX@"), QString(), 99);
}

} // namespace

TEST(DialogLayout, EveryCaptionFieldAndButtonFitsInsideItsBoxAtBothFonts) {
    Macros macros;
    fillStore(macros);
    for (const FontCase& font : Fonts) {
        // applied lives through the whole inner loop, so every dialog of this pass is built under
        // the same font.
        const DesignFont applied(font.size, font.unit);
        for (const DialogCase& c : Dialogs) {
            SCOPED_TRACE(std::string(c.name) + " at " + font.name);
            // Reset before each build so a previous case, such as demo mode, cannot leak into this
            // dialog.
            settings = Parameter();
            std::unique_ptr<QWidget> dialog = c.make(&macros);
            dialog->show();
            // ASSERT ends the whole test here, so the remaining cases are skipped if a window
            // never shows.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            // Keeps a picture of the dialog named by case and font, for looking at a failure.
            saveGrab(dialog.get(), QStringLiteral("%1-%2").arg(c.name, font.name));
            const QStringList faults = layoutFaults(dialog.get());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    // Leaves the global settings at their defaults for later tests.
    settings = Parameter();
}

// Dialogs outer and fonts inner, so each dialog keeps its own design placement across both fonts.
TEST(DialogLayout, CaptionsStayByTheirFieldsAndTheDesignKeepsItsProportionsAtBothFonts) {
    Macros macros;
    fillStore(macros);
    for (const DialogCase& c : Dialogs) {
        Placement design;
        // Zero marks that no design has been taken yet for this dialog; the first font fills it
        // in.
        int designLine = 0;
        for (const FontCase& font : Fonts) {
            SCOPED_TRACE(std::string(c.name) + " at " + font.name);
            const DesignFont applied(font.size, font.unit);
            settings = Parameter();
            std::unique_ptr<QWidget> dialog = c.make(&macros);
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            QStringList faults = captionFaults(dialog.get(), c.captions);
            // The contact form's edges belong to a panel, so the dialog-edge check would not apply
            // to it.
            if (!c.framedByPanel)
                faults += edgeFaults(dialog.get());
            // Measured after DesignFont took effect; e.g. a line height of 12 at the first font
            // and 18 at the second gives a scale of 1.5, with 4 pixels of slack.
            const int line = QFontMetrics(QApplication::font()).height();
            if (designLine == 0) {
                design = placementOf(dialog.get());
                designLine = line;
            } else {
                // The design grows with the line height; a few pixels of it may go to rounding
                // and to what the style draws at a fixed size.
                faults += proportionFaults(design, placementOf(dialog.get()),
                                           double(line) / designLine, 4);
            }
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    // Leaves the global settings at their defaults for later tests.
    settings = Parameter();
}
