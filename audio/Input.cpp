/*
 * Common base that keeps the outcome of the last keying of the serial lines.
 */
#include "Input.h"

#include "SerialLines.h"

Input::Input(int pttDescriptor) : pttDescriptor(pttDescriptor) {}

Input::~Input() = default;

void Input::keyLines(bool on) {
    PttFailure = pttDescriptor >= 0 ? SerialLines::key(pttDescriptor, on) : 0;
}
