#ifndef KESTRO_RECEIVELOOP_H
#define KESTRO_RECEIVELOOP_H

#include "ModemCatalog.h"
#include "ReceiveChain.h"

#include <memory>
#include <vector>

class CDemodulator;

// Runs a recording through demodulators in blocks as reception does.
class ReceiveLoop {
public:
    static constexpr int BlockSize = ModemCatalog::BlockSize;

    ReceiveLoop();
    ~ReceiveLoop();

    // demodulator is lent; its mode picks the block it is fed.
    void add(CDemodulator* demodulator, Mode mode);
    void processBlock(const double* samples);
    // Whole recording in blocks; a partial last block is completed with zeros.
    void run(const std::vector<double>& samples);

private:
    class Channel;

    ReceiveChain Chain;
    std::vector<std::unique_ptr<Channel>> Channels;
    double Input[BlockSize] = {};
};

#endif
