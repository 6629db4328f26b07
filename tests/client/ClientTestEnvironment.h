#pragma once

#include "support/TestServer.h"

#include <functional>
#include <string>
#include <vector>

// The one loopback server of the client tests; the client's base URL points at it.
TestServer &testServer();

// Runs `action` and returns the console lines it wrote, without their newlines.
std::vector<std::string> consoleLinesOf(const std::function<void()> &action);
