#include "Input.h"

Input::Input(int pttDescriptor) : pttDescriptor(pttDescriptor) {}

Input::~Input() = default;
