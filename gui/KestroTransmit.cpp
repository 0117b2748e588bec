// Switching between receiving and transmitting, the transmit loop and the PTT device.

#include "Kestro.h"

void Kestro::startRx() {}
void Kestro::startTx() {}
void Kestro::process_txdata() {}
void Kestro::stopTx() {}
void Kestro::apply_settings() {}
