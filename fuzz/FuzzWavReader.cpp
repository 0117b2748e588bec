// Any bytes as a WAV file: the whole-file reader, and the demo source read past its end twice.
#include "FuzzFile.h"
#include "WavFile.h"
#include "WaveInput.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file(".wav", data, size);
    const QString path = file.path();
    std::vector<double> samples;
    int rate = 0;
    QString error;
    if (WavFile::read(path, &samples, &rate, &error)) {
        for (double s : samples)
            if (!(std::fabs(s) <= 1.01))
                std::abort();
    }
    WaveInput input(-1);
    QString message;
    if (input.open_Device_read(&message)) {
        std::vector<double> block(size + 7);
        for (int pass = 0; pass < 3; ++pass)
            if (input.getSamples(block.data(), int(block.size())) == 0)
                break;
        input.close_Device();
    }
    return 0;
}
