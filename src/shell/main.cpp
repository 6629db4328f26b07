// Checks the exchange connection once and reports it.
#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"

int main()
{
    BinanceAPI api;
    const bool connected = api.checkConnection();
    vantorel::logLine(connected ? "已连接: " : "未连接: ", BinanceAPI::baseURL());
    return connected ? 0 : 1;
}
