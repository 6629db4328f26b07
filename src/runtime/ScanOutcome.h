#pragma once

#include <string>

// How a scan's worker ended: with its result, with an error for the model to publish, or
// cut short because the application is going away (nothing more is published).
struct ScanOutcome
{
    enum class Kind
    {
        finished,
        failed,
        stopped,
    };

    Kind kind = Kind::finished;
    std::string error; // the failure's description, when failed

    static ScanOutcome finishedScan() { return {Kind::finished, {}}; }
    static ScanOutcome failedScan(std::string error) { return {Kind::failed, std::move(error)}; }
    static ScanOutcome stoppedScan() { return {Kind::stopped, {}}; }
};
