// The main window's panels at the first-start font and at 12 points, at the smallest window
// and on a full-HD screen: no caption, field or button clipped, none outside its panel, none
// on top of another.
#include "CRxChannel.h"
#include "CRxWindow.h"
#include "DesignFont.h"
#include "Kestro.h"
#include "LayoutCheck.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QApplication>
#include <QFontDialog>
#include <QTest>
#include <gtest/gtest.h>

TEST(WindowLayout, PanelsShowEveryCaptionFieldAndButtonAtBothFontsAndSizes) {
    struct FontCase {
        const char* name;
        int size;
        DesignFont::Unit unit;
    };
    const FontCase fonts[] = {{"10px", 10, DesignFont::Pixels}, {"12pt", 12, DesignFont::Points}};
    const QSize sizes[] = {QSize(640, 577), QSize(1920, 1080)};
    for (const FontCase& font : fonts) {
        TempHome home;
        settings = Parameter();
        Kestro window;
        // As Font Settings leaves it.
        const DesignFont applied(font.size, font.unit);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
        for (const QSize& size : sizes) {
            const QString name = QStringLiteral("Kestro-%1-%2x%3")
                                     .arg(font.name)
                                     .arg(size.width())
                                     .arg(size.height());
            SCOPED_TRACE(name.toStdString());
            window.resize(size);
            QApplication::processEvents();
            EXPECT_GE(window.width(), size.width());
            saveGrab(&window, name);
            saveGrab(window.findChild<QWidget*>("SpectrumDisplay"), name + "-spectrum");
            QStringList faults = layoutFaults(window.centralWidget());
            faults += layoutFaults(pane->widget());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    settings = Parameter();
}
