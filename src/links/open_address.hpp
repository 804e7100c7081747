#pragma once
// Opening an address in the browser so that a failure is not silent.
#include "host/host_services.hpp"

// Opens the address with the desktop's open action; when that fails, says
// so in the big box (ShowNotice: the clipboard keeps what it held). False
// when it failed.
bool open_address(HostServices& host, const Text& address);
