#ifndef KESTRO_FUZZFILE_H
#define KESTRO_FUZZFILE_H

#include <QString>
#include <cstddef>
#include <cstdint>

// Writes the fuzzer's input to one scratch file of this process and names it as the demo file.
QString writeDemoFile(const char* suffix, const uint8_t* data, size_t size);

#endif
