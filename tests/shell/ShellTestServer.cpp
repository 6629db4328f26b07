#include "ShellTestServer.h"

#include "client/BinanceAPI.h"

TestServer &shellTestServer()
{
    // Never destroyed: the client's request threads keep their connections open to
    // the end of the program.
    static TestServer *server = new TestServer;
    return *server;
}

std::shared_ptr<BinanceAPI> shellClient()
{
    return std::make_shared<BinanceAPI>(shellTestServer().baseURL());
}

TestServer &serverOfItsOwn()
{
    return *new TestServer;
}
