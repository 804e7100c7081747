#pragma once
// The handlers of the main window's own events.
#include "host/host_services.hpp"

// Runs the update check, then fills the eleven boxes from the settings file.
void OnWindowCreated(HostServices& host);

// Writes the promotion code back to the settings file.
void OnWindowDestroying(HostServices& host);
