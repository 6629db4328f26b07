// The main() of the GoogleTest programs that send requests: the HTTP session is open for the
// whole run, opened on the main thread before any test starts a thread.
#include "SanitizerDefaults.h"
#include "client/UrlSession.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const UrlSessionScope session;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
