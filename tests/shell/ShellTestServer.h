#pragma once

#include "support/TestServer.h"

// The one loopback server of the shell tests; the client's base URL points at it.
TestServer &shellTestServer();
