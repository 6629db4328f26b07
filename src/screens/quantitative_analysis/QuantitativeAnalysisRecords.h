#pragma once

// The quantitative analysis's records (QuantitativeFactorData, TechnicalIndicatorResult) are
// plain values shared with the Qt-free indicator engine that fills them.
#include "analysis/TechnicalRecords.h"
