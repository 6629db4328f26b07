#pragma once

#include <QObject>

// The largest preferences file the snapshot store writes and reads: a save that would pass the
// size limit is refused, and a file past it is refused unread.
class HoldingsStoreSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveThatWouldPassTheSizeLimitIsRefused_data();
    void saveThatWouldPassTheSizeLimitIsRefused();
    void oversizedStoreIsRefusedUnparsed_data();
    void oversizedStoreIsRefusedUnparsed();
};
