#pragma once

// The factor analysis's records (FactorData, FactorAnalysisResult, ConfidenceInterval,
// CorrelationData, ICIRAnalysis, FactorEffectiveness) are plain values shared with the
// Qt-free statistics engine that fills them.
#include "analysis/FactorRecords.h"
