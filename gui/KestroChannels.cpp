// Channel commands: new channel, mode, colour, and what follows the active channel.

#include "Kestro.h"

#include "CRxChannel.h"
#include "Parameter.h"

#include <QAction>

void Kestro::addRxWindow() {}
void Kestro::chooseColor() {}
void Kestro::setRxMode() {}

void Kestro::setChannelParams() {
    CRxChannel* active = settings.ActiveChannel;
    disconnect(Clear_Rx_Window, &QAction::triggered, nullptr, nullptr);
    if (active != nullptr)
        connect(Clear_Rx_Window, &QAction::triggered, active, &CRxChannel::clearRxWindow);
}
