#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules an exchange address follows: "https://" and a host, or "http://" and a loopback
// host (for tests and the offline demo), an optional port and at most one trailing slash;
// nothing else. Also decides where a redirect may lead. Pure functions, any thread.
class BaseUrlRules
{
public:
    // What is wrong with `url` as an exchange address, in a few words that never repeat
    // the address itself (it may hold a password); none when it is usable.
    static std::optional<std::string> problem(std::string_view url);
    // A usable address without its trailing slash.
    static std::string normalized(std::string_view url);
    // "localhost", an address of 127.0.0.0/8 in dotted-quad form, or ::1 (brackets allowed).
    static bool isLoopbackHost(std::string_view host);
    // Host names compared as DNS compares them, ignoring ASCII case.
    static bool sameHost(std::string_view a, std::string_view b);
    // Requests may use https towards any host and http only towards a loopback host.
    static bool allowsScheme(std::string_view scheme, std::string_view host);
};
