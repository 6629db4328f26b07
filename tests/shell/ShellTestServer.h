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

// The one loopback server of the shell tests; the client's base URL points at it.
TestServer &shellTestServer();
