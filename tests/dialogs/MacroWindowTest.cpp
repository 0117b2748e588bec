/*
 * Tests MacroWindow, which shows one push button per macro inside its MacroButtons widget and
 * emits callMacro with the macro's index when a button is clicked or its shortcut pressed.
 * updateMacroWindow rebuilds the buttons from a Macros store. Buttons from an earlier build are
 * left to deferred deletion, so the tests flush DeferredDelete events before counting living
 * buttons and at teardown. The layout tests check button geometry against the font height from
 * settings and the width left beside the vertical scroll bar.
 */
#include "MacroWindow.h"
#include "CTxBuffer.h"
#include "Macros.h"
#include "Parameter.h"
#include "QStringPrinter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MacroPanel : public testing::Test {
protected:
    void SetUp() override { settings = Parameter(); }
    void TearDown() override {
        settings = Parameter();
        // Runs pending deleteLater calls so buttons dropped by a rebuild are gone before the next
        // test builds its own panel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Position size + 1 appends, so buttons follow the order of the add calls.
    void add(const QString& name, const QString& accelerator, const QString& text = "x") {
        Store.insert(name, text, accelerator, int(Store.Names.size()) + 1);
    }

    // Counts every QPushButton child, including ones scheduled for deletion but not yet destroyed,
    // so callers flush deferred deletes first.
    int livingButtons() const {
        return int(Panel.MacroButtons->findChildren<QPushButton*>().size());
    }

    Macros Store;
    MacroWindow Panel{nullptr, "MacroBox"};
};

} // namespace

// With no macros the vertical scroll bar still shows at 16 pixels wide while the horizontal one
// stays hidden.
TEST_F(MacroPanel, EmptyStoreShowsOnlyTheVerticalScrollBar) {
    Panel.resize(200, 150);
    Panel.updateMacroWindow(&Store);
    EXPECT_EQ(Panel.objectName(), "MacroBox");
    EXPECT_EQ(Panel.buttonCount(), 0);
    EXPECT_TRUE(Panel.isVisible());
    EXPECT_TRUE(Panel.verticalScrollBar()->isVisible());
    EXPECT_EQ(Panel.verticalScrollBar()->width(), 16);
    EXPECT_FALSE(Panel.horizontalScrollBar()->isVisible());
}

TEST_F(MacroPanel, ButtonsStandInStoreOrderAtLineHeightSteps) {
    QFont font(QApplication::font().family());
    font.setPixelSize(12);
    // settings.Font points at a local font, so it is reset to nullptr before that font goes out of
    // scope.
    settings.Font = &font;
    for (const char* name : {"CQ", "Reply", "Info", "Bye", "Log"})
        add(name, "");
    Panel.resize(200, 300);
    Panel.updateMacroWindow(&Store);
    const int h = QFontMetrics(font).height();
    const int w = 200 - 16;
    ASSERT_EQ(Panel.buttonCount(), 5);
    EXPECT_EQ(Panel.MacroButtons->width(), w);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QPushButton* b = Panel.button(i);
        EXPECT_EQ(b->text(), Store.Names[i]);
        // Buttons start 5 pixels in and step by line height + 12. For example, the third button (i
        // = 2) sits at y = 5 + 2(h + 12) and is (200 - 16) - 15 = 169 pixels wide and h + 10 high.
        EXPECT_EQ(b->geometry(), QRect(5, 5 + i * (h + 12), w - 15, h + 10));
        EXPECT_EQ(b->font().pixelSize(), 12);
    }
    settings.Font = nullptr;
}

// A key text is shown in parentheses even when it names no key. Button 3 has both an "&" mnemonic
// and F5, and only F5 is expected to trigger it.
TEST_F(MacroPanel, AcceleratorIsShownAndPressesTheButton) {
    add("CQ", "");
    add("Reply", "Ctrl+2");
    add("Odd", "no such key at all");
    add("&Mnemonic", "F5");
    Panel.resize(200, 200);
    Panel.updateMacroWindow(&Store);
    EXPECT_EQ(Panel.button(0)->text(), "CQ");
    EXPECT_TRUE(Panel.button(0)->shortcut().isEmpty());
    EXPECT_EQ(Panel.button(1)->text(), "Reply (Ctrl+2)");
    EXPECT_EQ(Panel.button(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
    EXPECT_EQ(Panel.button(2)->text(), "Odd (no such key at all)");
    // The macro's key wins over the caption's mnemonic.
    EXPECT_EQ(Panel.button(3)->shortcut(), QKeySequence(Qt::Key_F5));

    QSignalSpy calls(&Panel, &MacroWindow::callMacro);
    QTest::mouseClick(Panel.button(0), Qt::LeftButton);
    // Shortcuts reach the buttons only while the panel is the active window, so the test waits for
    // activation before sending keys.
    Panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
    QTest::keyClick(&Panel, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(&Panel, Qt::Key_F5);
    // Alt+M would add a fourth call if the mnemonic worked; the expected count of 3 with indices
    // 0, 1 and 3 shows it does nothing.
    QTest::keyClick(&Panel, Qt::Key_M, Qt::AltModifier);
    // A shortcut's click lands after its short animation.
    QTRY_COMPARE(calls.size(), 3);
    EXPECT_EQ(calls[0][0].toInt(), 0);
    EXPECT_EQ(calls[1][0].toInt(), 1);
    EXPECT_EQ(calls[2][0].toInt(), 3);
}

TEST_F(MacroPanel, RebuildWithFewerMacrosLeavesNoOldButton) {
    for (const char* name : {"A", "B", "C"})
        add(name, "F1");
    Panel.updateMacroWindow(&Store);
    Store.remove(0);
    Store.remove(0);
    Panel.updateMacroWindow(&Store);
    ASSERT_EQ(Panel.buttonCount(), 1);
    EXPECT_EQ(Panel.button(0)->text(), "C (F1)");
    // button() returns nullptr for an index past the last button rather than an old button.
    EXPECT_EQ(Panel.button(1), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(livingButtons(), 1);
}

// The click runs a 1500-character macro into a 1000-code buffer, so executeMacro waits inside the
// click handler. During that wait the macro is removed and the panel rebuilt, which schedules the
// clicked button for deletion. Draining starts 20 ms later so the old buttons can be deleted
// first, and the QPointer shows whether the pressed button was destroyed.
TEST_F(MacroPanel, RebuildWhileThePressedMacroWaitsForRoom) {
    add("long", "", QString(1500, QLatin1Char('a')));
    add("two", "", "two");
    CTxBuffer buffer;
    QString sent;
    QTimer consumer;
    QObject::connect(&consumer, &QTimer::timeout, [&] {
        for (int c = buffer.getTxChar(); c != TX_EMPTY; c = buffer.getTxChar())
            sent += QChar(char16_t(c));
    });
    QObject::connect(&Panel, &MacroWindow::callMacro,
                     [&](int i) { Store.executeMacro(i, &buffer); });
    Panel.resize(200, 200);
    Panel.updateMacroWindow(&Store);
    Panel.show();
    QPointer<QPushButton> pressed = Panel.button(0);
    // While the press waits: delete its macro, rebuild, let the old buttons go, then drain.
    QTimer::singleShot(0, [&] {
        Store.remove(0);
        Panel.updateMacroWindow(&Store);
        QTimer::singleShot(20, [&] { consumer.start(0); });
    });
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The consumer is stopped and the rest drained by hand, so no timer reads the buffer after the
    // test's locals go away.
    consumer.stop();
    for (int c = buffer.getTxChar(); c != TX_EMPTY; c = buffer.getTxChar())
        sent += QChar(char16_t(c));
    EXPECT_EQ(sent, QString(1500, QLatin1Char('a')));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pressed.isNull());
    ASSERT_EQ(Panel.buttonCount(), 1);
    EXPECT_EQ(Panel.button(0)->text(), "two");
}
