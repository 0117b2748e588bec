// Channel commands: new channel, mode, colour, and what follows the active channel.

#include "Kestro.h"

#include "AddRxWindow.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "ControlPanel.h"
#include "FrequencySelect.h"
#include "ModeMenu.h"
#include "Parameter.h"
#include "QSOData.h"
#include "SpectrumDisplay.h"

#include <QAction>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

void Kestro::addRxWindow() {
    AddRxWindow dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int n = settings.NumberOfRxChannels;
    // Colours restored from the configuration file are kept; missing ones come from the
    // palette, so that entry n exists whatever the list held.
    addDefaultColors(std::size_t(n) + 1);
    RxDisplay->addRxWindow(dialog.Frequency->value(), Mode(dialog.RxMode->currentRow()),
                           dialog.TitleText->text());
    CRxChannel* active = settings.ActiveChannel;
    active->setWindowColor(ChannelColors[std::size_t(n)]);
    settings.NumberOfRxChannels = n + 1;
    RxDisplay->RxFreq->setAFCWide(active->getAFCWide());
}

void Kestro::chooseColor() {
    CRxChannel* active = settings.ActiveChannel;
    if (active == nullptr)
        return;
    const std::size_t id = std::size_t(active->getID());
    const QColor initial = id < ChannelColors.size() ? ChannelColors[id] : QColor();
    const QColor chosen = QColorDialog::getColor(initial, this);
    // The dialog ran modally: the receive loop may have gone on, but not the shut-down.
    if (!chosen.isValid() || settings.ActiveChannel == nullptr)
        return;
    // The operator's choice is shown as chosen.
    active->setWindowColor(chosen);
    addDefaultColors(id + 1);
    ChannelColors[id] = chosen;
    RxDisplay->repaint();
    Control->Spectrum->redrawMarkers();
}

void Kestro::setRxMode() {
    // The dialog shows this channel's mode and options and its answer goes to the same
    // channel, even if a trigger makes another one active meanwhile.
    CRxChannel* channel = settings.ActiveChannel;
    if (channel == nullptr)
        return;
    ModeMenu dialog(channel->getModulationType());
    if (auto* options = static_cast<ExtraParameter*>(channel->getParameter(PARAM_EXTRA)))
        dialog.setParameter(*options);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int row = dialog.RxMode->currentRow();
    if (row >= 0) {
        channel->setMode(Mode(row));
        // The form logs the active channel's mode.
        if (channel == settings.ActiveChannel && Control->QsoForm != nullptr)
            Control->QsoForm->setChannelMode(row);
    }
    ExtraParameter options = dialog.getParameter();
    channel->setParameter(PARAM_EXTRA, &options);
    // The RTTY shift places the second marker.
    Control->Spectrum->redrawMarkers();
}

void Kestro::setChannelParams() {
    CRxChannel* active = settings.ActiveChannel;
    Control->Spectrum->setPhasePointer(active != nullptr ? active->getPhasePointer() : nullptr);
    disconnect(Clear_Rx_Window, &QAction::triggered, nullptr, nullptr);
    if (active == nullptr)
        return;
    // The receive display has already swapped the contact record for the new channel's.
    if (Control->QsoForm != nullptr) {
        Control->QsoForm->init();
        Control->QsoForm->setChannelMode(active->getModulationType());
    }
    connect(Clear_Rx_Window, &QAction::triggered, active, &CRxChannel::clearRxWindow);
    followActiveMode();
}
