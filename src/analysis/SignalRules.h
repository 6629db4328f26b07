#pragma once

#include <string>
#include <vector>

// Rules that turn the current indicator values and series of one quantitative analysis into
// the texts and scores of its results. Scores and StochRSI values are on a 0..1 scale.
namespace vantorel::technical {

std::string generateMACDSignal(double macd, double signal, double histogram);
std::string generateStochRSISignal(double k, double d, double stochRSI);
double calculateStochRSIStrength(double k, double d);

// Share of confirmed crossovers of the fast series over the slow one; every series ends at
// the last of the close prices.
double calculateMACDAccuracy(const std::vector<double> &macdHistory, const std::vector<double> &signalHistory,
                             const std::vector<double> &prices);
double calculateStochRSIAccuracy(const std::vector<double> &kHistory, const std::vector<double> &dHistory,
                                 const std::vector<double> &prices);

std::string getMACDRecommendation(const std::string &signal, double strength);
std::string getStochRSIRecommendation(const std::string &signal, double strength);
double calculateConfidence(double signalStrength, double accuracy);
std::string getRiskLevel(double signalStrength);

} // namespace vantorel::technical
