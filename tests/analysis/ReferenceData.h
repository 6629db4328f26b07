#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Named number lists written by reference/make_reference.py ("name count values...").
class ReferenceData
{
public:
    explicit ReferenceData(const std::string &fileName)
    {
        const std::string path = std::string(VANTOREL_ANALYSIS_REFERENCE_DIR) + "/" + fileName;
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("missing reference file " + path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            size_t count = 0;
            fields >> name >> count;
            std::vector<double> values;
            std::string token;
            while (fields >> token)
                values.push_back(token == "nan" ? NAN : std::strtod(token.c_str(), nullptr));
            if (values.size() != count)
                throw std::runtime_error("malformed reference entry " + name);
            m_entries[name] = std::move(values);
        }
    }

    const std::vector<double> &operator[](const std::string &name) const
    {
        const auto found = m_entries.find(name);
        if (found == m_entries.end())
            throw std::runtime_error("no reference entry " + name);
        return found->second;
    }

private:
    std::map<std::string, std::vector<double>> m_entries;
};

// The reference comes from a different summation order (numpy, scipy); agreement to 1e-9
// relative is far beyond any digit the screens print.
inline bool nearlyEqual(double actual, double expected, double tolerance = 1e-9)
{
    if (std::isinf(expected) || std::isnan(expected))
        return actual == expected || (std::isnan(actual) && std::isnan(expected));
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}
