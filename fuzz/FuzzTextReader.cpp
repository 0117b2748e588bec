// Any bytes as a text demo file, read in a loop and once through; every value must lie in the
// sound card's range.
#include "FuzzFile.h"
#include "TextInput.h"

#include <QtGlobal>
#include <cmath>
#include <cstdlib>
#include <vector>

// The reader's warnings would drown the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file(".out", data, size);
    for (bool looping : {true, false}) {
        TextInput input(-1);
        input.setLooping(looping);
        QString message;
        if (!input.open_Device_read(&message))
            continue;
        std::vector<double> block(size + 3);
        for (int pass = 0; pass < 2; ++pass) {
            const int got = input.getSamples(block.data(), int(block.size()));
            for (int i = 0; i < got; ++i)
                if (!(std::fabs(block[i]) <= 1.0))
                    std::abort();
        }
        input.close_Device();
    }
    return 0;
}
