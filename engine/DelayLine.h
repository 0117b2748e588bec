#ifndef KESTRO_DELAYLINE_H
#define KESTRO_DELAYLINE_H

// Ring delay lines of the FIR filters: the newest sample is written one slot before the last,
// so the filter reads the line forwards from there with a single wrap.

// Writes x one entry before pos (wrapping) and returns the new position.
template <typename T> inline int pushNewest(T* line, int size, int pos, T x) {
    pos = pos == 0 ? size - 1 : pos - 1;
    line[pos] = x;
    return pos;
}

// Sum of coef[i] times the entry i steps older than the newest, at pos.
template <typename T> inline T firOutput(const double* coef, const T* line, int size, int pos) {
    const int head = size - pos;
    T sum{};
    for (int i = 0; i < head; ++i)
        sum += coef[i] * line[pos + i];
    for (int i = head; i < size; ++i)
        sum += coef[i] * line[i - head];
    return sum;
}

#endif
