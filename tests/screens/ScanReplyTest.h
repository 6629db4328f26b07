#pragma once

#include <QObject>

// A scan or refresh against an exchange that answers, badly in places: most requests of a kind
// that decides the matches without a usable reply fail the run, which then stores nothing; a
// few leave their contracts out.
class ScanReplyTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void endpointWithoutUsableReply_data();
    void endpointWithoutUsableReply();
};
