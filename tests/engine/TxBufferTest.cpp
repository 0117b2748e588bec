/*
 * Exercises the transmit queue CTxBuffer. The tests cover its 1000-code limit, dropping of single
 * codes while it is full, backspace, and order across the index wrap after slot 999. They also
 * cover removal of end markers and Latin-1 conversion of text. The last tests check that inserting
 * text into a full queue waits in the event loop, ending when room appears, when the queue is
 * cleared or when the application quits.
 */
#include "CTxBuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Uses the single-code insert, which drops a code when the queue is full instead of waiting.
void fill(CTxBuffer& b, int n, int code = 'x') {
    for (int i = 0; i < n; ++i)
        b.insert(code);
}

// Takes codes until TX_EMPTY, so the queue is empty afterwards.
std::vector<int> drain(CTxBuffer& b) {
    std::vector<int> out;
    for (int c = b.getTxChar(); c != TX_EMPTY; c = b.getTxChar())
        out.push_back(c);
    return out;
}

} // namespace

TEST(TxBuffer, EmptyQueueAnswersEmptyAndStaysEmpty) {
    CTxBuffer b;
    EXPECT_EQ(b.getTxChar(), TX_EMPTY);
    EXPECT_EQ(b.count(), 0);
    // A backspace on an empty queue removes nothing and the count stays 0.
    b.insert(TX_BACKSPACE);
    EXPECT_EQ(b.count(), 0);
    b.insert('a');
    EXPECT_EQ(b.getTxChar(), 'a');
}

TEST(TxBuffer, FullQueueDropsSingleCodesUntilOneIsTaken) {
    CTxBuffer b;
    // 999 codes do not fill the queue. The 1000th makes it Filled, and the 1001st is lost.
    fill(b, 999);
    EXPECT_FALSE(b.Filled());
    b.insert('y');
    EXPECT_TRUE(b.Filled());
    b.insert('z'); // dropped
    EXPECT_EQ(b.count(), 1000);
    EXPECT_EQ(b.getTxChar(), 'x');
    EXPECT_FALSE(b.Filled());
    b.insert('z');
    // Of the 999 'x', one was taken, so 998 remain at indices 0..997, followed by 'y' and the 'z'
    // that fitted once room was made.
    std::vector<int> rest = drain(b);
    ASSERT_EQ(rest.size(), 1000u);
    EXPECT_EQ(rest[997], 'x');
    EXPECT_EQ(rest[998], 'y');
    EXPECT_EQ(rest[999], 'z');
}

TEST(TxBuffer, OrderSurvivesTheWrapAndBackspaceRemovesSlot999) {
    CTxBuffer b;
    fill(b, 998);
    EXPECT_EQ(drain(b).size(), 998u); // empties, indices back to 0
    // The 999 'a' occupy slots 0..998. Taking 500 leaves 499 of them.
    fill(b, 999, 'a');
    for (int i = 0; i < 500; ++i)
        b.getTxChar();
    b.insert('L'); // lands in slot 999; the write index wraps to 0
    b.insert(TX_BACKSPACE);
    // The backspace removed 'L' from slot 999, so 'M' takes slot 999 and 'N' goes to slot 0. The
    // result is 499 'a', then M and N: 501 codes.
    b.insert('M');
    b.insert('N');
    std::vector<int> out = drain(b);
    ASSERT_EQ(out.size(), 501u);
    EXPECT_EQ(out[498], 'a');
    EXPECT_EQ(out[499], 'M');
    EXPECT_EQ(out[500], 'N');
}

TEST(TxBuffer, DroppedEndMarkersLeaveTheOtherCodesInOrderAcrossTheWrap) {
    CTxBuffer b;
    // Two codes left in slots 996 and 997; what follows wraps from slot 999 to slot 0.
    fill(b, 998);
    for (int i = 0; i < 996; ++i)
        b.getTxChar();
    for (int code : std::vector<int>{TX_END, 'a', TX_END, 'b', 'c', TX_END, 'd'})
        b.insert(code);
    // The three end markers are removed. The two 'x' and the four letters remain, 6 codes in all,
    // still in order although they straddle slot 999 and slot 0.
    b.dropEnds();
    EXPECT_EQ(b.count(), 6);
    EXPECT_FALSE(b.containsEnd());
    b.insert('e');
    EXPECT_EQ(drain(b), (std::vector<int>{'x', 'x', 'a', 'b', 'c', 'd', 'e'}));

    b.insert(TX_END);
    // A queue that held only an end marker is empty afterwards.
    b.dropEnds();
    EXPECT_EQ(b.count(), 0);
    EXPECT_EQ(b.getTxChar(), TX_EMPTY);
}

TEST(TxBuffer, BackspaceAfterEverythingWasSentLeavesItEmpty) {
    CTxBuffer b;
    b.insert('a');
    b.insert('b');
    b.getTxChar();
    // The backspace removes 'b', the one code still waiting. The 'a' already taken is not brought
    // back.
    b.insert(TX_BACKSPACE);
    EXPECT_EQ(b.count(), 0);
    EXPECT_EQ(b.getTxChar(), TX_EMPTY);
    b.insert('c');
    EXPECT_EQ(drain(b), std::vector<int>{'c'});
}

TEST(TxBuffer, TextIsQueuedAsLatin1Codes) {
    CTxBuffer b;
    const QString text = QString("a") + QChar(0xff) + QChar(0x20ac) + QChar(8) + QChar(0xe9);
    // Characters outside Latin-1, such as U+20AC, are queued as 0. Positions past the end of the
    // string also give 0, so a length of 7 on 5 characters adds two zeros.
    b.insert(text, text.size() + 2); // past the end counts as 0
    EXPECT_EQ(drain(b), (std::vector<int>{'a', 255, 0, 8, 0xe9, 0, 0}));
    // The length argument limits how many characters are queued.
    b.insert(QStringLiteral("abc"), 2);
    EXPECT_EQ(drain(b), (std::vector<int>{'a', 'b'}));
}

TEST(TxBuffer, TextWaitsForRoomWithoutSpinningAndLosesNothing) {
    CTxBuffer b;
    fill(b, 1000);
    QTimer consumer;
    std::vector<int> taken;
    // Takes one code every 100 ms: each makes room for exactly one character of the text.
    QObject::connect(&consumer, &QTimer::timeout, [&] { taken.push_back(b.getTxChar()); });
    consumer.start(100);

    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpuStart = std::clock();
    // This call runs while the queue is full. The timer can only fire because the insert keeps
    // processing events while it waits.
    b.insert(QStringLiteral("HELLO"), 5);
    const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    consumer.stop();

    // Five characters need five timeouts, so at least about 400 ms pass.
    EXPECT_GE(wall.elapsed(), 400);
    // A CPU time under a quarter of the wall time shows that the insert sleeps between checks
    // rather than polling in a loop.
    EXPECT_LT(cpuMs, 0.25 * double(wall.elapsed())) << "the wait burns the processor";
    std::vector<int> rest = drain(b);
    // Nothing is lost: the 1000 queued codes plus the 5 characters are all either taken or left,
    // and the text comes last.
    ASSERT_EQ(taken.size() + rest.size(), 1005u);
    EXPECT_EQ(std::vector<int>(rest.end() - 5, rest.end()),
              (std::vector<int>{'H', 'E', 'L', 'L', 'O'}));
}

TEST(TxBuffer, ClearEndsTheWait) {
    CTxBuffer b;
    fill(b, 1000);
    // The clear, 150 ms into the wait, ends it. The text is not queued afterwards, so the count
    // stays 0.
    QTimer::singleShot(150, [&] { b.clear(); });
    b.insert(QStringLiteral("dropped"), 7);
    EXPECT_EQ(b.count(), 0);
}

TEST(TxBuffer, QuittingTheApplicationEndsTheWait) {
    CTxBuffer b;
    fill(b, 1000);
    bool returned = false;
    // The insert starts inside the running event loop, and the quit at 250 ms must make it return.
    // The 1000 codes queued before it stay.
    QTimer::singleShot(0, [&] {
        b.insert(QStringLiteral("abc"), 3);
        returned = true;
    });
    QTimer::singleShot(250, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_TRUE(returned);
    EXPECT_EQ(b.count(), 1000); // what was queued stays
}
