#ifndef KESTRO_CTXBUFFER_H
#define KESTRO_CTXBUFFER_H

#include <QString>

class QEventLoop;

constexpr int TX_END = -1;
// Not queued: the PSK modulators hand it out after TX_END, asking for a steady carrier.
constexpr int TX_POSTAMBLE = -2;
constexpr int TX_EMPTY = -3;
constexpr int TX_BACKSPACE = 8;

// Queue of character codes between the text producers and the running modulator.
class CTxBuffer {
public:
    static constexpr int Size = 1000;

    CTxBuffer() = default;
    CTxBuffer(const CTxBuffer&) = delete;
    CTxBuffer& operator=(const CTxBuffer&) = delete;

    bool Filled() const { return Count > Size - 1; }
    int getTxChar();
    void insert(int code);
    // Queues the first n characters as Latin-1 codes, waiting while the queue is full.
    void insert(const QString& text, int n);
    void clear();

    int count() const { return Count; }
    // True while an end marker is queued and not yet taken.
    bool containsEnd() const;
    // Drops every queued end marker, keeping the other codes in their order.
    void dropEnds();

    // Sleeps in the event loop up to 100 ms, or until a code is taken; false when the wait
    // must end (cleared, quitting, no event loop).
    bool waitForRoom();

private:
    enum WakeReason { WakeTimeout = 1, WakeRoom = 2, WakeCleared = 3 };

    void wake(WakeReason reason);

    int Codes[Size] = {};
    int Count = 0;
    int WriteIndex = 0;
    int ReadIndex = 0;
    QEventLoop* Waiting = nullptr; // innermost running wait
    unsigned Clears = 0;           // ends every wait that began before a clear
};

#endif
