#include "ExchangeLossNotice.h"

ExchangeLossNotice &ExchangeLossNotice::instance()
{
    // Made on first use and kept to the program's end; it holds nothing but its connections.
    static ExchangeLossNotice *notice = new ExchangeLossNotice;
    return *notice;
}

void ExchangeLossNotice::announce(const std::string &baseURL)
{
    emit instance().exchangeLost(QString::fromStdString(baseURL));
}
