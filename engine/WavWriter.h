#ifndef KESTRO_WAVWRITER_H
#define KESTRO_WAVWRITER_H

#include <QFile>
#include <QString>
#include <QtGlobal>

// Writes a 16-bit mono WAV file at 11025 samples per second as the samples come, and fills in
// the sizes at the end. The RIFF sizes are 32-bit: samples that would pass them are refused.
class WavWriter {
public:
    // Sample bytes a 32-bit RIFF size can count after the 36 bytes of header it covers.
    static constexpr qint64 MaxDataBytes = 0xFFFFFFFFLL - 36 - 1;

    // maxDataBytes below MaxDataBytes only for tests of the limit.
    explicit WavWriter(qint64 maxDataBytes = MaxDataBytes);

    // Creates or truncates the file and writes a header for no samples.
    bool open(const QString& path, QString* error);
    // Scaled by 32767 and clipped to the 16-bit range.
    bool write(const double* samples, qint64 count, QString* error);
    // Writes the sizes; the file is complete only after this.
    bool close(QString* error);

private:
    bool fail(QString* error, const QString& why);

    QFile File;
    qint64 DataBytes = 0;
    qint64 Limit;
};

#endif
