// Channel commands: new channel, mode, colour, and what follows the active channel.

#include "Kestro.h"

#include "CRxChannel.h"
#include "ControlPanel.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"

#include <QAction>

void Kestro::addRxWindow() {}
void Kestro::chooseColor() {}
void Kestro::setRxMode() {
    // A new demodulator brings its own phase values; the old ones went with the old one.
    if (settings.ActiveChannel != nullptr)
        Control->Spectrum->setPhasePointer(settings.ActiveChannel->getPhasePointer());
}

void Kestro::setChannelParams() {
    CRxChannel* active = settings.ActiveChannel;
    Control->Spectrum->setPhasePointer(active != nullptr ? active->getPhasePointer() : nullptr);
    disconnect(Clear_Rx_Window, &QAction::triggered, nullptr, nullptr);
    if (active != nullptr)
        connect(Clear_Rx_Window, &QAction::triggered, active, &CRxChannel::clearRxWindow);
}
