#pragma once

#include "support/LocalExchange.h"

// The exchange the client's base URL points at for the whole test process (default
// options). Tests that change its faults clear them again.
LocalExchange &sharedExchange();
