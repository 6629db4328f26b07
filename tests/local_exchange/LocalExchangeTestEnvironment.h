#pragma once

#include "support/LocalExchange.h"

// The exchange of the whole test process (default options), started on first use. Tests
// that change its faults clear them again.
inline LocalExchange &sharedExchange()
{
    // Never destroyed: the client's request threads keep their connections open to
    // the end of the program.
    static LocalExchange *exchange = new LocalExchange;
    return *exchange;
}
