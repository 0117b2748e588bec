// The main window's panels at the first-start font and at 12 points, at the smallest window
// and on a full-HD screen: no caption, field or button clipped, none outside its panel, none
// on top of another.
#include "CRxChannel.h"
#include "CRxWindow.h"
#include "DesignFont.h"
#include "Kestro.h"
#include "LayoutCheck.h"
#include "MacroWindow.h"
#include "Macros.h"
#include "Parameter.h"
#include "TempHome.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QTest>
#include <gtest/gtest.h>

TEST(WindowLayout, PanelsShowEveryCaptionFieldAndButtonAtBothFontsAndSizes) {
    // The first-start font, and 12 points chosen in Font Settings.
    const int pointSizes[] = {0, 12};
    const QSize sizes[] = {QSize(640, 577), QSize(1920, 1080)};
    for (const int points : pointSizes) {
        const QString fontName = points == 0 ? QStringLiteral("10px") : QStringLiteral("12pt");
        const DesignFont restored; // whatever the dialog leaves behind
        TempHome home;
        settings = Parameter();
        Kestro window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (points > 0) {
            QFont chosen(QApplication::font().family());
            chosen.setPointSize(points);
            whenShown<QFontDialog>([&](QFontDialog* d) {
                d->setCurrentFont(chosen);
                d->accept();
            });
            window.findChild<QAction*>("FontSettings")->trigger();
            ASSERT_EQ(QApplication::font().pointSize(), points);
            // The new font reaches the widgets through the event loop.
            QApplication::processEvents();
        }
        // Full rows of the widest and of ordinary characters.
        CRxWindow* pane = settings.ActiveChannel->pane();
        for (const char* row :
             {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
              "cq cq de dl2abc dl2abc pse k = ur rst 599 599 name is Hans qth Hamburg 73 k",
              "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"}) {
            for (const char* c = row; *c != 0; ++c)
                pane->updateRx(*c);
            pane->updateRx('\n');
        }
        // A few macros as an operator names them, one with its key.
        Macros* macros = window.macroStore();
        for (const char* name : {"CQ", "Answer", "73"})
            macros->insert(QString::fromLatin1(name), QStringLiteral("text"), QString(), 99);
        macros->insert(QStringLiteral("Brag"), QStringLiteral("text"), QStringLiteral("F5"), 99);
        auto* macroBox = window.findChild<MacroWindow*>("MacroBox");
        macroBox->updateMacroWindow(macros);
        for (const QSize& size : sizes) {
            const QString name = QStringLiteral("Kestro-%1-%2x%3")
                                     .arg(fontName)
                                     .arg(size.width())
                                     .arg(size.height());
            SCOPED_TRACE(name.toStdString());
            window.resize(size);
            QTest::qWait(50); // the panels settle through posted layout requests
            EXPECT_GE(window.width(), size.width());
            saveGrab(&window, name);
            saveGrab(window.findChild<QWidget*>("SpectrumDisplay"), name + "-spectrum");
            QStringList faults = layoutFaults(window.centralWidget());
            faults += layoutFaults(pane->widget());
            faults += layoutFaults(macroBox->widget());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    settings = Parameter();
}
