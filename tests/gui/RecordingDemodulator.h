#ifndef KESTRO_TEST_RECORDINGDEMODULATOR_H
#define KESTRO_TEST_RECORDINGDEMODULATOR_H

#include "CDemodulator.h"

#include <QByteArray>
#include <complex>
#include <vector>

// Stands in for a real demodulator: remembers how it was set up and what every block held,
// and emits queued characters as if it had decoded them.
class RecordingDemodulator : public CDemodulator {
    Q_OBJECT
public:
    struct Block {
        std::vector<double> samples; // as many as the Init block size
        std::vector<double> spectrum;
    };

    bool Init(double SampleRate, int BlockSize) override {
        InitRate = SampleRate;
        InitBlockSize = BlockSize;
        return true;
    }
    void ProcessInput(double* samples, double* spectrum) override {
        Blocks.push_back({std::vector<double>(samples, samples + InitBlockSize),
                          std::vector<double>(spectrum, spectrum + 2048)});
        Order.push_back(this);
        const QByteArray text = Decoded;
        Decoded.clear();
        for (char c : text)
            emit newSymbol(c);
    }
    int getSquelchValue() override { return SquelchValue; }
    float getIMD() override { return IMD; }
    std::complex<float>* getPhasePointer() override { return Phase; }

    double InitRate = 0.0;
    int InitBlockSize = 0;
    std::vector<Block> Blocks;
    QByteArray Decoded;
    int SquelchValue = 0;
    float IMD = 0.0f;
    std::complex<float> Phase[20] = {};

    // Every ProcessInput call of every instance, in the order they came.
    static inline std::vector<const RecordingDemodulator*> Order;
};

#endif
