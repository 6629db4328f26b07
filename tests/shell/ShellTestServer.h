#pragma once

#include "support/TestServer.h"

#include <string>

// A canned reply with the given status and body.
inline TestServer::Reply replyOf(int status, std::string body)
{
    TestServer::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

#include <memory>

class BinanceAPI;

// The loopback server of the shell tests, started on first use.
TestServer &shellTestServer();
// A client of shellTestServer(), for a model's options.
std::shared_ptr<BinanceAPI> shellClient();
// A new loopback server, for a test whose exchange may pause all requests to it (a 429 or
// 418 reply): its address is no other test's. Never destroyed, so the address is never
// given to a later server.
TestServer &serverOfItsOwn();
