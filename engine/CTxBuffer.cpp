/*
 * A ring buffer of character codes, filled by text producers and emptied one code at a time by the
 * modulator through getTxChar. Count, ReadIndex and WriteIndex describe the queued run, and both
 * indices go back to 0 whenever the queue empties. The text insert blocks while the queue is full
 * by running a nested event loop in waitForRoom. wake ends the innermost such loop when a code is
 * taken, ends are dropped or the queue is cleared. Clears counts clears, so that waits begun
 * before a clear also end with false.
 */
#include "CTxBuffer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

int CTxBuffer::getTxChar() {
    // An empty queue gives TX_EMPTY and leaves the indices untouched.
    if (Count < 1)
        return TX_EMPTY;
    const int code = Codes[ReadIndex];
    --Count;
    // Taking the last code resets both indices, so the next write starts again at slot 0.
    if (Count == 0) {
        ReadIndex = 0;
        WriteIndex = 0;
    } else {
        ReadIndex = (ReadIndex + 1) % Size;
    }
    // A code was taken, so a slot is free; wake only ends the wait if the queue is no longer full.
    wake(WakeRoom);
    return code;
}

void CTxBuffer::insert(int code) {
    // A backspace removes the newest queued code by stepping WriteIndex back, wrapping from 0 to
    // Size - 1. On an empty queue Count goes to -1 and is clamped back to 0.
    if (code == TX_BACKSPACE) {
        --Count;
        if (Count < 1) {
            Count = 0;
            WriteIndex = 0;
            ReadIndex = 0;
        } else {
            WriteIndex = WriteIndex == 0 ? Size - 1 : WriteIndex - 1;
        }
        return;
    }
    // With all 1000 slots used, the code is dropped.
    if (Count > Size - 1)
        return;
    Codes[WriteIndex] = code;
    ++Count;
    WriteIndex = (WriteIndex + 1) % Size;
}

void CTxBuffer::insert(const QString& text, int n) {
    for (int i = 0; i < n; ++i) {
        while (Filled()) {
            // A false wait abandons the rest of the text; the characters already queued stay.
            if (!waitForRoom())
                return;
        }
        int code = 0;
        // Positions past the end of the text queue 0, and characters above 0xff also become 0. For
        // example, n = 4 with "hi" queues 'h', 'i', 0, 0.
        if (i < text.size()) {
            const char16_t unicode = text.at(i).unicode();
            code = unicode <= 0xff ? static_cast<int>(unicode) : 0;
        }
        // Stored directly: 8 is a character here, not a backspace.
        Codes[WriteIndex] = code;
        ++Count;
        WriteIndex = (WriteIndex + 1) % Size;
    }
}

bool CTxBuffer::containsEnd() const {
    for (int i = 0; i < Count; ++i)
        if (Codes[(ReadIndex + i) % Size] == TX_END)
            return true;
    return false;
}

void CTxBuffer::dropEnds() {
    const int before = Count;
    int kept = 0;
    // The codes are compacted in place: kept never exceeds i, so no write overtakes a read.
    for (int i = 0; i < before; ++i) {
        const int code = Codes[(ReadIndex + i) % Size];
        if (code != TX_END)
            Codes[(ReadIndex + kept++) % Size] = code;
    }
    // With no marker found, the indices stay as they are and no waiter is woken.
    if (kept == before)
        return;
    Count = kept;
    WriteIndex = (ReadIndex + kept) % Size;
    if (Count == 0) {
        ReadIndex = 0;
        WriteIndex = 0;
    }
    wake(WakeRoom);
}

void CTxBuffer::clear() {
    Count = 0;
    WriteIndex = 0;
    ReadIndex = 0;
    // Only the innermost wait is exited here; the outer ones see the changed Clears when they
    // resume.
    ++Clears;
    wake(WakeCleared);
}

bool CTxBuffer::waitForRoom() {
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown())
        return false;
    // A local loop sleeps until the consumer makes room, the queue is cleared, the 100 ms
    // timer fires or the application quits (which ends every running loop with 0).
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(WakeTimeout); });
    timer.start(100);
    const unsigned clearsBefore = Clears;
    // The enclosing wait is restored afterwards, so nested waits unwind in order.
    QEventLoop* const outer = Waiting; // a macro may start another wait meanwhile
    Waiting = &loop;
    const int reason = loop.exec();
    Waiting = outer;
    // An application quit ends the loop with 0 and a clear ends it with WakeCleared; both give
    // false, as does any clear during the wait.
    return (reason == WakeTimeout || reason == WakeRoom) && Clears == clearsBefore;
}

void CTxBuffer::wake(WakeReason reason) {
    if (Waiting != nullptr && (reason == WakeCleared || !Filled()))
        Waiting->exit(reason);
}
