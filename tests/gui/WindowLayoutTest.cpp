// The main window's panels and status bar at the first-start font and at 12 points, at the
// smallest window and on a full-HD screen: no caption, field or button clipped, none outside
// its panel, none on top of another; the status bar as high as its text needs, never lower
// than the configured height.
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
#include <QLabel>
#include <QStatusBar>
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
            // A status bar grown for the font makes the window taller through the window
            // system; the bar stands at the bottom once that has arrived.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return window.statusBar()->geometry().bottom() == window.height() - 1; }));
            EXPECT_GE(window.width(), size.width());
            saveGrab(&window, name);
            saveGrab(window.findChild<QWidget*>("SpectrumDisplay"), name + "-spectrum");
            saveGrab(window.statusBar(), name + "-statusbar");
            QStringList faults = layoutFaults(window.centralWidget());
            faults += layoutFaults(pane->widget());
            faults += layoutFaults(macroBox->widget());
            faults += layoutFaults(window.statusBar());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            // The default height is enough for the first-start font.
            if (points == 0) {
                EXPECT_EQ(window.statusBar()->height(), 20);
            }
            // The panels share the window's height and the status bar takes its own below.
            const int H = window.height();
            EXPECT_EQ(window.findChild<QWidget*>("RxDisplay")->height(), 36 * H / 100);
            EXPECT_EQ(window.findChild<QWidget*>("TxDisplay")->height(), 20 * H / 100);
            EXPECT_LE(window.findChild<QWidget*>("Control")->geometry().bottom(),
                      window.centralWidget()->height() - 1);
        }
    }
    settings = Parameter();
}

TEST(WindowLayout, StatusBarKeepsItsConfiguredHeightUnlessTheFontNeedsMore) {
    struct Case {
        int configured;
        int points; // 0: the first-start font
        int height; // the bar's height when the configured one is enough, else 0
    };
    const Case cases[] = {{20, 0, 20}, {20, 12, 0}, {40, 12, 40}, {40, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configured << " px at " << c.points << " pt");
        const DesignFont restored;
        TempHome home;
        home.write(QStringLiteral("KestroConfig.xml"),
                   QByteArray("<Parameters><WindowsParameter><StatusBarHeight Value=\"") +
                       QByteArray::number(c.configured) +
                       "\"/></WindowsParameter><Operating><Timeoffset Value=\"-2\"/>"
                       "</Operating></Parameters>");
        settings = Parameter();
        Kestro window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A font set while the window runs, as Font Settings sets it.
        if (c.points > 0) {
            QFont chosen(QApplication::font().family());
            chosen.setPointSize(c.points);
            QApplication::setFont(chosen);
        }
        // The font reaches the fields in one round of the event loop, the bar's new layout
        // in the next.
        QApplication::processEvents();
        QApplication::processEvents();
        const QStatusBar* bar = window.statusBar();
        if (c.height > 0)
            EXPECT_EQ(bar->height(), c.height);
        else
            EXPECT_GT(bar->height(), c.configured);
        for (const QLabel* field : bar->findChildren<const QLabel*>()) {
            SCOPED_TRACE(field->text().toStdString());
            // A whole line of the field's font, descenders included, inside the bar.
            EXPECT_GE(field->contentsRect().height(), field->fontMetrics().height());
            EXPECT_TRUE(bar->rect().contains(field->geometry()));
        }
    }
    settings = Parameter();
}
