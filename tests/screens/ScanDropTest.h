#pragma once

#include <QObject>

// A scan or refresh whose exchange drops single requests: each is sent again at once and the
// run completes and stores its result, with no other request added.
class ScanDropTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void droppedRequestsAreSentAgain_data();
    void droppedRequestsAreSentAgain();
};
