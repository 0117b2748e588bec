// Settings commands: demo file, general settings, font, and saving the settings.

#include "Kestro.h"

void Kestro::fileOpen() {}
void Kestro::generalSettings() {}
void Kestro::FontSetup() {}
void Kestro::saveSettings() {}
