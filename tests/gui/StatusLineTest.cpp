// A status note longer than its field ends in an ellipsis inside the field and shows whole as
// the tooltip; a note that fits shows as it is.
#include "CLedButton.h"
#include "DesignFont.h"
#include "ElidingLabel.h"
#include "Kestro.h"
#include "LayoutCheck.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QAccessible>
#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

TEST(StatusLine, ALongNoteIsCutWithAnEllipsisInItsFieldAndShownWholeInTheTooltip) {
    const QString note = QStringLiteral("No Outputdevice available or Outputdevice not selected");
    const QString whole = QStringLiteral("Ready - ") + note;
    const struct {
        QSize size;
        int points; // 0: the first-start font
        bool cut;
    } cases[] = {{{640, 577}, 0, true},
                 {{640, 577}, 12, true},
                 {{1920, 1080}, 0, false},
                 {{1920, 1080}, 12, false}};
    for (const auto& c : cases) {
        const QString name =
            QStringLiteral("Kestro-note-%1-%2x%3")
                .arg(c.points == 0 ? QStringLiteral("10px") : QStringLiteral("%1pt").arg(c.points))
                .arg(c.size.width())
                .arg(c.size.height());
        SCOPED_TRACE(name.toStdString());
        const DesignFont restored;
        TempHome home;
        settings = Parameter();
        settings.DemoFile = QStringLiteral(KESTRO_TEST_DATA "/../../data/demo-bpsk31.wav");
        Kestro window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A font chosen while the window runs.
        std::optional<DesignFont> chosen;
        if (c.points > 0) {
            chosen.emplace(c.points, DesignFont::Points);
            QApplication::processEvents();
        }
        window.resize(c.size);
        QTest::qWait(50);

        // Receiving the demo file, then a transmit start that finds no sound card output.
        auto* button = window.findChild<CLedButton*>("RXTX");
        button->click();
        ASSERT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
        settings.DemoMode = false;
        settings.OutputDevice = -1;
        {
            ModalCatcher box;
            button->click();
            ASSERT_EQ(box.text(), note);
        }
        QApplication::processEvents();
        saveGrab(window.statusBar(), name + "-statusbar");
        saveGrab(&window, name);

        const QList<ElidingLabel*> labels = window.statusBar()->findChildren<ElidingLabel*>();
        ASSERT_EQ(labels.size(), 1);
        ElidingLabel* field = labels.first();
        EXPECT_EQ(field->text(), whole);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), whole);

        const QString shown = field->shownText();
        EXPECT_EQ(field->isCut(), c.cut) << shown.toStdString();
        EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->contentsRect().width());
        if (c.cut) {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
            EXPECT_GT(shown.size(), 8) << "more than the state is left";
            EXPECT_EQ(field->toolTip(), whole);
        } else {
            EXPECT_EQ(shown, whole);
            EXPECT_TRUE(field->toolTip().isEmpty());
        }
        // The fields stand side by side in the bar; none reaches under the next.
        QList<QLabel*> fields = window.statusBar()->findChildren<QLabel*>();
        std::sort(fields.begin(), fields.end(),
                  [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        for (int i = 0; i + 1 < fields.size(); ++i)
            EXPECT_LT(fields[i]->geometry().right(), fields[i + 1]->x())
                << fields[i]->text().toStdString();
        EXPECT_LE(fields.last()->geometry().right(), window.statusBar()->width());

        // A note that fits at this width shows whole again, without a tooltip.
        settings.DemoMode = true;
        button->click();
        ASSERT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
        EXPECT_EQ(field->text(), QStringLiteral("Receiving BPSK"));
        EXPECT_FALSE(field->isCut());
        EXPECT_TRUE(field->toolTip().isEmpty());
        settings.RxTxStatus = STATUS_IDLE;
    }
    settings = Parameter();
}
