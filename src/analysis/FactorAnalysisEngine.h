#pragma once

#include "FactorRecords.h"
#include "FactorStatistics.h"

#include <string>
#include <vector>

// The factor analysis's statistics over the aligned rows: per-factor results, window IC
// analysis, correlation matrix and effectiveness scores. Factors are visited in the order of
// `names`, and every list of one analysis follows it. Pure functions of their inputs.
namespace vantorel::factor {

// A factor's values by row; every row has a volume, the other factors may have gaps, and an
// unknown name has no values.
FactorSeries getFactorValues(const std::vector<FactorData> &rows, const std::string &name);
// Returns of the rows' prices.
std::vector<double> calculateReturns(const std::vector<FactorData> &rows);

std::vector<FactorAnalysisResult> generateAdvancedFactorAnalysisResults(const std::vector<FactorData> &rows,
                                                                        const std::vector<std::string> &names,
                                                                        const std::vector<double> &returns);
std::vector<ICIRAnalysis> generateICIRAnalysis(const std::vector<FactorData> &rows,
                                               const std::vector<std::string> &names,
                                               const std::vector<double> &returns);
std::vector<CorrelationData> generateAdvancedCorrelationMatrix(const std::vector<FactorData> &rows,
                                                               const std::vector<std::string> &names);
std::vector<FactorEffectiveness> generateFactorEffectiveness(const std::vector<std::string> &names,
                                                             const std::vector<FactorAnalysisResult> &results,
                                                             const std::vector<ICIRAnalysis> &icirAnalysis);

struct FactorAnalysisOutcome
{
    std::vector<FactorAnalysisResult> factorResults;
    std::vector<ICIRAnalysis> icirAnalysis;
    std::vector<CorrelationData> correlationMatrix;
    std::vector<FactorEffectiveness> factorEffectiveness;
    bool operator==(const FactorAnalysisOutcome &) const = default;
};

// Everything the statistics step publishes, computed in its order.
FactorAnalysisOutcome performStatisticalAnalysis(const std::vector<FactorData> &rows,
                                                 const std::vector<std::string> &names);

// The order in which a selection of factor names is visited: the six known names in the
// order the panel offers them, then any other names in byte order. Duplicates are dropped.
std::vector<std::string> visitingOrder(const std::vector<std::string> &selection);

} // namespace vantorel::factor
