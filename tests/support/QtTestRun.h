#pragma once

#include <QObject>
#include <QTest>

#include <memory>
#include <string>

class BinanceAPI;
class LocalExchange;

// The one main() of every QtTest program: an application object (offscreen unless the
// environment names a platform), the preferences store in a temporary folder of the program's
// own, every registered test class run in name order. The environment's exchange address
// points at a closed port, so a client made without an address fails at once instead of
// reaching a real exchange. A first argument "Class" or "Class::function" runs that class
// (or function) alone.
namespace vantorel::test {

using TestFactory = std::unique_ptr<QObject> (*)();

// Registers a test class with the program's main(); use VANTOREL_TEST.
struct TestRegistration
{
    TestRegistration(const char *name, TestFactory make);
};

// Registers a function main() runs once the application object exists, before the tests.
struct TestSetup
{
    explicit TestSetup(void (*setUp)());
};

// Removes every stored preference of the program's own store.
void clearPreferences();

} // namespace vantorel::test

// A wait on a condition returns as soon as the condition holds; on a busy machine it may
// take far longer than QtTest's default bound of 5 s, so these tests allow a minute.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 60000)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, 60000)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 60000)

#define VANTOREL_TEST(Class)                                                                                     \
    namespace {                                                                                                  \
    const ::vantorel::test::TestRegistration registration##Class(                                                \
        #Class, []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); });                         \
    }
