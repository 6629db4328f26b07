/*
 * Builds a deterministic synthetic futures market for tests: a fixed list of contracts and, for
 * each one, klines, tickers, funding, open interest and long/short ratios derived on demand. The
 * constructor first writes a ContractPlan per contract: seeded majors, planted edge cases, special
 * contracts the scans should leave out or keep only in part, and generated ordinary ones. It then
 * orders them and has Impl::buildModel turn each plan into a ContractModel holding a per-day
 * random walk, anchor corrections, window volumes and the 24-hour ticker. Every query reads only
 * that model, the seed and the fixed now, and draws its randomness from hashes of (seed, stream,
 * symbol key, time), so the same options always give the same bytes. A price is exp(logBase + walk
 * + correction), stored as integer ticks and rendered as fixed-point text. The market is written
 * only during construction and is read-only afterwards.
 */
#include "SyntheticMarket.h"

#include "SyntheticMarketIndicators.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

namespace {

// Every kline interval must be a whole multiple of this step; coarser candles are summed from
// these base candles in klines().
constexpr int64_t kStep = 15 * SyntheticMarket::kMinute; // the base candle every interval is made of
constexpr int64_t kFiveMinutes = 5 * SyntheticMarket::kMinute;
constexpr int64_t kFundingPeriod = 8 * SyntheticMarket::kHour;
// 24 hours divided by 15 minutes; a day path therefore has 97 points, with the last one shared
// with the next day's first.
constexpr int kStepsPerDay = 96;
// The window opens at t0 - 95 steps, so its 96 candles end with the open candle at t0.
constexpr int kWindowCandles = 96; // the 24-hour ticker's 15-minute candles, the open one last
constexpr int64_t kPerpetualDeliveryDate = 4'133'404'800'000;
constexpr double kPi = 3.14159265358979323846;

// Salt of each independent random stream.
enum Stream : uint64_t {
    // Each value is shifted into the top byte of the seed (see streamHash and param), so two
    // streams asked about the same symbol and time draw unrelated numbers; starting at 1 keeps
    // every stream's seed distinct from the bare seed.
    kDayStep = 1,
    kIntraday,
    kWick,
    kVolume,
    kTaker,
    kFunding,
    kOpenInterest,
    kPositionRatio,
    kAccountRatio,
    kParams,
    kGap,
    kPattern,
    kMark,
};

// Scrambles a 64-bit value with an add, xor-shifts and multiplies by odd constants; every step can
// be inverted, so distinct inputs give distinct outputs.
uint64_t mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Nests mix so that argument order matters: hashOf(a, b) and hashOf(b, a) are different draws. The
// zero defaults let callers key a draw by two to four values.
uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c = 0, uint64_t d = 0)
{
    return mix(a ^ mix(b ^ mix(c ^ mix(d))));
}

// Keeps the top 53 bits and scales them by 2^-53, giving an exactly representable double in [0, 1)
// that never reaches 1.
double uniformOf(uint64_t h)
{
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

// Box–Muller on two uniforms taken from one hash, the second through a further mix. The 1e-300
// floor keeps log away from zero, which bounds the result to about ±37.
double normalOf(uint64_t h)
{
    const double u1 = std::max(uniformOf(h), 1e-300);
    const double u2 = uniformOf(mix(h));
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

// Xors in each byte and multiplies, so the key depends only on the symbol text: a contract draws
// the same data wherever it sits in the list. An empty symbol returns the starting constant.
uint64_t symbolKey(std::string_view symbol)
{
    uint64_t h = 1469598103934665603ULL;
    for (const char c : symbol) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// Rounds toward negative infinity, where '/' truncates toward zero: floorTo(-1, 15) is -15 and
// floorTo(29, 15) is 15.
int64_t floorTo(int64_t t, int64_t unit)
{
    int64_t q = t / unit;
    if (t % unit != 0 && t < 0)
        --q;
    return q * unit;
}

// Exact integer power; callers pass at most 8, well within int64.
int64_t pow10(int exponent)
{
    int64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// A fixed-point amount as text with exactly `decimals` decimals.
std::string fixedText(int64_t units, int decimals)
{
    // Example: fixedText(-1234, 2) gives magnitude 1234 and scale 100, then "-12" and the fraction
    // "34", so "-12.34"; fixedText(5, 3) gives "0.005".
    const bool negative = units < 0;
    // Negating through unsigned arithmetic also covers INT64_MIN, whose magnitude has no int64
    // counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    const uint64_t scale = static_cast<uint64_t>(pow10(decimals));
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        text += '.';
        // Left-pads the fraction with zeros: with 3 decimals a remainder of 5 becomes "005".
        text += std::string(static_cast<size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

// Decimals of a price text: about six significant digits, at least two decimals.
int priceDecimalsFor(double price)
{
    // Expects a positive price. 67123.4 has magnitude 4, so 5 - 4 = 1, which is clamped up to 2;
    // 0.4931 has magnitude -1, giving 6; 0.001 would give 8, which is clamped down to 7.
    const int magnitude = static_cast<int>(std::floor(std::log10(price)));
    return std::clamp(5 - magnitude, 2, 7);
}

// Civil date of a day number (days since 1970-01-01), Howard Hinnant's algorithm.
void civilFromDays(int64_t days, int &year, int &month, int &day)
{
    // Moves the epoch so that each 400-year era holds 146097 days and the counted year starts in
    // March, putting any leap day last; months 11 and 12 of that count become January and February
    // of the next calendar year.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Inverse of civilFromDays: the first day of the epoch gives 0, and month/day pairs are counted
// from March in the same way.
int64_t daysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The quarterly delivery (last Friday of March, June, September, December, 08:00 UTC)
// after `afterMs`.
int64_t nextQuarterlyDelivery(int64_t afterMs)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // The day of afterMs, floored so that negative times land on the day they fall in.
    civilFromDays(floorTo(afterMs, SyntheticMarket::kDay) / SyntheticMarket::kDay, year, month, day);
    for (int step = 0; step < 12; ++step) {
        // Starts at the last month of afterMs's quarter: month 5 gives ((5-1)/3+1)*3 = 6. Each
        // step adds three months, and the next line wraps months above 12 into later years.
        int quarterMonth = ((month - 1) / 3 + 1) * 3 + 3 * step;
        const int y = year + (quarterMonth - 1) / 12;
        quarterMonth = (quarterMonth - 1) % 12 + 1;
        const int64_t firstOfNext = quarterMonth == 12 ? daysFromCivil(y + 1, 1, 1) : daysFromCivil(y, quarterMonth + 1, 1);
        // The last day of the quarter month, walked back to the nearest Friday (weekday 5 in this
        // count, where day 0 is weekday 4).
        int64_t last = firstOfNext - 1;
        while ((last + 4) % 7 != 5) // 1970-01-01 was a Thursday (4)
            --last;
        const int64_t delivery = last * SyntheticMarket::kDay + 8 * SyntheticMarket::kHour;
        // Strictly later, so a time on or after this quarter's delivery moves to the next quarter;
        // calling it again with a delivery time therefore yields the following delivery.
        if (delivery > afterMs)
            return delivery;
    }
    // Returned only if none of the 12 quarters tried lies after afterMs.
    return afterMs + 90 * SyntheticMarket::kDay;
}

// Two digits each for year, month and day of the UTC day holding ms; used as the suffix of
// delivery contract symbols.
std::string yymmdd(int64_t ms)
{
    int year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(floorTo(ms, SyntheticMarket::kDay) / SyntheticMarket::kDay, year, month, day);
    return fmt::format("{:02d}{:02d}{:02d}", year % 100, month, day);
}

// Generic contracts take real names first; the list runs in the exchange's listing order.
const char *const kRealBases[] = {
    "ATOM", "ONT", "IOTA", "BAT", "VET", "NEO", "QTUM", "IOST", "THETA", "ALGO", "ZIL", "KNC", "ZRX", "COMP",
    "OMG", "DOGE", "SXP", "KAVA", "BAND", "RLC", "WAVES", "MKR", "SNX", "DOT", "DEFI", "YFI", "BAL", "CRV",
    "TRB", "RUNE", "SUSHI", "EGLD", "SOL", "ICX", "STORJ", "BLZ", "UNI", "AVAX", "FTM", "ENJ", "FLM", "REN",
    "KSM", "NEAR", "AAVE", "FIL", "RSR", "LRC", "MATIC", "OCEAN", "BEL", "AXS", "ALPHA", "ZEN", "SKL", "GRT",
    "1INCH", "CHZ", "SAND", "ANKR", "LIT", "UNFI", "REEF", "RVN", "SFP", "XEM", "COTI", "CHR", "MANA", "ALICE",
    "HBAR", "ONE", "LINA", "STMX", "DENT", "CELR", "HOT", "MTL", "OGN", "NKN", "1000SHIB", "BAKE", "GTC",
    "BTCDOM", "IOTX", "C98", "MASK", "ATA", "DYDX", "1000XEC", "GALA", "CELO", "AR", "ARPA", "CTSI", "LPT",
    "ENS", "PEOPLE", "ROSE", "DUSK", "FLOW", "IMX", "API3", "GMT", "APE", "WOO", "JASMY", "OP", "INJ", "STG",
    "SPELL", "1000LUNC", "LDO", "ICP", "APT", "QNT", "FET", "FXS", "HOOK", "MAGIC", "T", "HIGH", "MINA",
    "ASTR", "PHB", "GMX", "CFX", "STX", "BNX", "ACH", "SSV", "CKB", "PERP", "TRU", "LQTY", "ID", "ARB", "JOE",
    "TLM", "LEVER", "RDNT", "HFT", "XVS", "BLUR", "EDU", "SUI", "1000PEPE", "1000FLOKI", "UMA", "NMR", "MAV",
    "XVG", "WLD", "PENDLE", "ARKM", "AGLD", "YGG", "BNT", "OXT", "SEI", "CYBER", "HIFI", "ARK", "BICO",
    "LOOM", "BIGTIME", "BOND", "ORBS", "WAXP", "BSV", "RIF", "POLYX", "GAS", "POWR", "TIA", "CAKE", "MEME",
    "TWT", "TOKEN", "ORDI", "STEEM", "ILV", "NTRN", "KAS", "BEAMX", "1000BONK", "PYTH", "SUPER", "USTC",
    "ONG", "ETHW", "JTO", "1000SATS", "AUCTION", "1000RATS", "ACE", "MOVR", "NFP", "AI", "XAI", "WIF",
    "MANTA", "ONDO", "LSK", "ALT", "JUP", "ZETA", "RONIN", "DYM", "OM", "PIXEL", "STRK", "GLM", "PORTAL",
    "TON", "AXL", "MYRO", "METIS", "AEVO", "VANRY", "BOME", "ETHFI", "ENA", "W", "TNSR", "SAGA", "TAO",
    "OMNI", "REZ", "BB", "NOT", "TURBO", "IO", "ZK", "MEW", "LISTA", "ZRO", "RENDER", "BANANA",
};

// What one contract's data grow from, decided while the list is built.
struct ContractPlan
{
    // Exchange fields of the contract; its symbol also keys every random draw through symbolKey.
    SyntheticContract contract;
    // The price at now before rounding to ticks; it also sets logBase, the level the walk is
    // centred on.
    double lastPrice = 1;
    int64_t turnoverCents = 0;       // the 24-hour quoteVolume
    // With changeDaily, it pins the window open at last / (1 + change24) and midnight at last / (1
    // + changeDaily).
    double change24 = 0;             // last / open24 - 1
    double changeDaily = 0;          // last / dailyOpen - 1
    bool fixedAnchors = true;        // anchors at open24, daily open and now
    // When set, these 100 closes replace the three-pin scheme: the last is pinned at now and the
    // others at four-hour boundaries going back.
    std::vector<double> fourHourCloses; // when set, the last 100 four-hour closes instead
    // Standard deviation of the daily log step of the walk; the 15-minute noise is scaled from it.
    double sigmaDay = 0.03;
    // Funding rate in units of 1e-8 reported for the next funding time only; other times draw
    // seeded rates.
    std::optional<int64_t> nextFundingE8;
    // Long/short ratio reported for the latest 5-minute position-ratio sample only.
    std::optional<double> latestPositionRatio;
    // The candle that opens at midnight gets an open price of 0.
    bool zeroDailyOpen = false;
    // Turns on missing samples in open-interest, ratio and funding histories (see gapAt and
    // fundingHistory).
    bool historyGaps = false;
};

// A time the price must pass through exactly; correction is the log gap between the bare walk and
// that price, and correctionAt interpolates it linearly between anchors.
struct Anchor
{
    int64_t t = 0;
    double logPrice = 0;
    double correction = 0;
};

// One 15-minute candle in fixed-point units: prices in ticks, base volume in units of the
// quantity precision, quote volume in 1e-5.
struct BaseCandle
{
    int64_t openTime = 0;
    int64_t open = 0;
    int64_t high = 0;
    int64_t low = 0;
    int64_t close = 0;
    // Base volume in units of 10^-quantityDecimals, derived from the quote volume and an estimated
    // average price.
    int64_t base = 0;
    int64_t quote = 0;
    int64_t takerBase = 0;
    int64_t takerQuote = 0;
    int64_t trades = 0;
};

// Quote volumes are counted in 1e-5 units, so a turnover in cents becomes cents × 1000.
constexpr int kQuoteDecimals = 5;

// One contract's generated state: its walk, anchors and the ticker made from them. Built
// while the market is constructed, read-only afterwards.
struct ContractModel
{
    // symbolKey of the symbol; with the seed and a stream it selects every draw for this contract.
    uint64_t key = 0;
    int decimals = 2;
    int quantityDecimals = 3;
    double logBase = 0;
    double sigmaDay = 0.03;
    int64_t firstDay = 0; // day number of wDay[0]
    // The walk at 00:00 of each day firstDay + i; today's entry is 0 and the last entry is
    // tomorrow's.
    std::vector<double> wDay;
    // Sorted by time and unique in time, as correctionAt's upper_bound needs.
    std::vector<Anchor> anchors;
    double rawQuotePerStep = 0; // quote volume of an ordinary 15-minute candle
    int64_t turnoverCents = 0;
    // Quote volume of each window candle in 1e-5 units; the 96 entries add up to exactly
    // turnoverCents × 1000.
    std::array<int64_t, kWindowCandles> windowQuote{};
    std::optional<int64_t> nextFundingE8;
    std::optional<double> latestPositionRatio;
    bool zeroDailyOpen = false;
    bool historyGaps = false;
    // Centre of the seeded funding rates, in 1e-8 units.
    double fundingBias = 0;
    // Centre, on the logit scale, of the seeded long share of the position ratio; accountMu plays
    // the same role for accounts.
    double positionMu = 0;
    double accountMu = 0;
    // Typical open interest in whole base units, derived from turnover and price.
    double openInterestBase = 0;
    double avgTradeValue = 1000;
    int64_t lastTradeId = 0;
    // Price at now in ticks; the open candle closes at it and the ticker reports it as the last
    // price.
    int64_t lastTicks = 0;
    SyntheticTicker ticker;
};

} // namespace

// Built once in the constructor; every query method reads it as const.
struct SyntheticMarket::Impl
{
    uint64_t seed = 0;
    int64_t now = 0;
    // With midnight, derived once from now; baseCandles never goes beyond t0.
    int64_t t0 = 0;       // open time of the current 15-minute candle
    int64_t midnight = 0; // open time of the current daily candle
    std::vector<SyntheticContract> contracts;
    std::vector<ContractModel> models;
    std::map<std::string, size_t, std::less<>> index;

    // Salts the seed with the stream in its top byte, then keys the draw by the contract and up to
    // two more values such as a time slot.
    uint64_t streamHash(const ContractModel &m, Stream stream, uint64_t a, uint64_t b = 0) const
    {
        return hashOf(seed ^ (static_cast<uint64_t>(stream) << 56), m.key, a, b);
    }
    // One fixed uniform per contract and parameter number; the numbers in use are 1–6 while
    // planning, 20–23 in buildModel, 30–31 for ratios and 40 for open interest.
    double param(uint64_t key, int which) const
    {
        return uniformOf(hashOf(seed ^ (static_cast<uint64_t>(kParams) << 56), key, static_cast<uint64_t>(which)));
    }

    // Random walk W of one contract at the 97 points 00:00 ... 24:00 of a day: daily
    // steps, joined inside the day by a Brownian bridge of 15-minute steps.
    std::array<double, kStepsPerDay + 1> dayPath(const ContractModel &m, int64_t dayNumber) const
    {
        // Clamps the day into the stored range, so days before firstDay repeat its value and days
        // after tomorrow repeat tomorrow's.
        const auto wAt = [&](int64_t d) {
            const int64_t i = std::clamp<int64_t>(d - m.firstDay, 0, static_cast<int64_t>(m.wDay.size()) - 1);
            return m.wDay[static_cast<size_t>(i)];
        };
        const double start = wAt(dayNumber);
        const double end = wAt(dayNumber + 1);
        std::array<double, kStepsPerDay + 1> sums{};
        // Intraday noise is 0.8 of the per-step share of the daily sigma.
        const double sigma = m.sigmaDay / std::sqrt(static_cast<double>(kStepsPerDay)) * 0.8;
        for (int k = 1; k <= kStepsPerDay; ++k)
            sums[k] = sums[k - 1] + sigma * normalOf(streamHash(m, kIntraday, static_cast<uint64_t>(dayNumber), k));
        std::array<double, kStepsPerDay + 1> path{};
        for (int i = 0; i <= kStepsPerDay; ++i) {
            const double f = static_cast<double>(i) / kStepsPerDay;
            // A Brownian bridge: at i = 0, f is 0 and sums[0] is 0, giving start; at i = 96, f is
            // 1 and the noise cancels, giving end. Adjacent days therefore meet exactly at
            // midnight.
            path[i] = start + f * (end - start) + sums[i] - f * sums[kStepsPerDay];
        }
        return path;
    }

    // t must lie on the 15-minute grid; the index (t - day) / kStep then falls in 0..95.
    double walkAtGrid(const ContractModel &m, int64_t t) const
    {
        const int64_t day = floorTo(t, kDay);
        return dayPath(m, day / kDay)[static_cast<size_t>((t - day) / kStep)];
    }

    // Interpolates linearly between grid points: five minutes past a point gives f = 1/3.
    double walkAt(const ContractModel &m, int64_t t) const
    {
        const int64_t grid = floorTo(t, kStep);
        const double w0 = walkAtGrid(m, grid);
        if (grid == t)
            return w0;
        const double f = static_cast<double>(t - grid) / kStep;
        return w0 + f * (walkAtGrid(m, grid + kStep) - w0);
    }

    // Holds the first correction before the first anchor and the last one after the last anchor.
    double correctionAt(const ContractModel &m, int64_t t) const
    {
        const auto &a = m.anchors;
        if (a.empty())
            return 0;
        if (t <= a.front().t)
            return a.front().correction;
        if (t >= a.back().t)
            return a.back().correction;
        // The first anchor strictly after t; at an anchor's own time, prev is that anchor and f is
        // 0, so the pinned price comes out exactly.
        const auto next = std::upper_bound(a.begin(), a.end(), t, [](int64_t v, const Anchor &x) { return v < x.t; });
        const auto prev = next - 1;
        const double f = static_cast<double>(t - prev->t) / static_cast<double>(next->t - prev->t);
        return prev->correction + f * (next->correction - prev->correction);
    }

    // Price times 10^decimals, rounded: a log price of log(12.34) with 2 decimals gives 1234
    // ticks.
    int64_t ticksOf(const ContractModel &m, double logPrice) const
    {
        return std::llround(std::exp(logPrice) * static_cast<double>(pow10(m.decimals)));
    }

    // Log prices at the grid points from..to (inclusive), one day path per day.
    std::vector<double> gridLogPrices(const ContractModel &m, int64_t from, int64_t to) const
    {
        // Returns one value per grid point from `from` through `to`, and nothing when to < from.
        std::vector<double> out;
        if (to < from)
            return out;
        out.reserve(static_cast<size_t>((to - from) / kStep + 1));
        int64_t cachedDay = INT64_MIN;
        std::array<double, kStepsPerDay + 1> path{};
        for (int64_t t = from; t <= to; t += kStep) {
            const int64_t day = floorTo(t, kDay);
            // A day path costs 96 normal draws, so it is computed once per day rather than once
            // per point.
            if (day != cachedDay) {
                path = dayPath(m, day / kDay);
                cachedDay = day;
            }
            out.push_back(m.logBase + path[static_cast<size_t>((t - day) / kStep)] + correctionAt(m, t));
        }
        return out;
    }

    double logPriceAt(const ContractModel &m, int64_t t) const
    {
        // Any time at or after now is held at now's price, so funding and sample times never look
        // into the future.
        if (t >= now)
            return m.logBase + walkAt(m, now) + correctionAt(m, now);
        return m.logBase + walkAt(m, t) + correctionAt(m, t);
    }

    int64_t rawStepQuote(const ContractModel &m, int64_t openTime) const
    {
        // exp(0.6·Z − 0.18) has mean 1, because the mean of exp(0.6·Z) is exp(0.18), so ordinary
        // candles average rawQuotePerStep. The noise is keyed by step index, so a candle has the
        // same volume in every query.
        const double noise = std::exp(0.6 * normalOf(streamHash(m, kVolume, static_cast<uint64_t>(openTime / kStep))) - 0.18);
        return std::llround(m.rawQuotePerStep * noise * static_cast<double>(pow10(kQuoteDecimals)));
    }

    // The 15-minute candles with open times from..to (grid points, to <= t0).
    std::vector<BaseCandle> baseCandles(const ContractModel &m, int64_t from, int64_t to) const
    {
        std::vector<BaseCandle> out;
        if (to < from)
            return out;
        // Reaches one step past `to` for closes, but stops at t0; every candle before t0 thus has
        // its next point at logs[i + 1].
        const std::vector<double> logs = gridLogPrices(m, from, std::min(to + kStep, t0));
        const double sigma = m.sigmaDay / std::sqrt(static_cast<double>(kStepsPerDay));
        const double quantityScale = static_cast<double>(pow10(m.quantityDecimals));
        const double priceScale = static_cast<double>(pow10(m.decimals));
        const int64_t windowStart = t0 - (kWindowCandles - 1) * kStep;
        for (int64_t t = from, i = 0; t <= to; t += kStep, ++i) {
            BaseCandle k;
            k.openTime = t;
            k.open = ticksOf(m, logs[static_cast<size_t>(i)]);
            k.close = t == t0 ? m.lastTicks : ticksOf(m, logs[static_cast<size_t>(i + 1)]);
            // Planted zero open of the daily candle, for the kZeroOpen contract.
            if (m.zeroDailyOpen && t == midnight)
                k.open = 0;
            const uint64_t step = static_cast<uint64_t>(t / kStep);
            const double upper = static_cast<double>(std::max(k.open, k.close));
            const double lower = static_cast<double>(std::min(k.open, k.close));
            // The high is the larger body end raised by a half-normal wick of 0.7 per-step sigma,
            // and never below the body.
            k.high = std::max<int64_t>(std::llround(upper * (1 + 0.7 * sigma * std::fabs(normalOf(streamHash(m, kWick, step, 1))))),
                              std::max(k.open, k.close));
            k.low = std::min<int64_t>(std::llround(lower * (1 - 0.7 * sigma * std::fabs(normalOf(streamHash(m, kWick, step, 2))))),
                             std::min(k.open, k.close));
            // A wide lower wick on a small price could cross zero; low is clamped at 0.
            k.low = std::max<int64_t>(k.low, 0);
            // Window candles use the planted shares, so the ticker's turnover comes out exact;
            // older candles use seeded noise.
            k.quote = t >= windowStart ? m.windowQuote[static_cast<size_t>((t - windowStart) / kStep)] : rawStepQuote(m, t);
            // The OHLC average stands in for the volume-weighted price; when it is not positive,
            // the close is used instead, and base volume becomes 0 if both are zero.
            double vwap = static_cast<double>(k.open + k.high + k.low + k.close) / 4.0 / priceScale;
            if (vwap <= 0)
                vwap = static_cast<double>(k.close) / priceScale;
            const double quote = static_cast<double>(k.quote) / static_cast<double>(pow10(kQuoteDecimals));
            k.base = vwap > 0 ? std::llround(quote / vwap * quantityScale) : 0;
            // Taker buys take between 40% and 60% of the candle, with the same share for base and
            // quote.
            const double taker = 0.4 + 0.2 * uniformOf(streamHash(m, kTaker, step));
            k.takerBase = std::llround(static_cast<double>(k.base) * taker);
            k.takerQuote = std::llround(static_cast<double>(k.quote) * taker);
            // Any candle with volume reports at least one trade.
            k.trades = k.quote > 0 ? std::max<int64_t>(1, std::llround(quote / m.avgTradeValue)) : 0;
            out.push_back(k);
        }
        return out;
    }

    SyntheticKline render(const ContractModel &m, const BaseCandle &k, int64_t intervalMs) const
    {
        SyntheticKline out;
        out.openTime = k.openTime;
        out.openPrice = fixedText(k.open, m.decimals);
        out.highPrice = fixedText(k.high, m.decimals);
        out.lowPrice = fixedText(k.low, m.decimals);
        out.closePrice = fixedText(k.close, m.decimals);
        out.volume = fixedText(k.base, m.quantityDecimals);
        // Close time is the last millisecond of the interval: a 1h candle opening at 0 closes at
        // 3599999.
        out.closeTime = k.openTime + intervalMs - 1;
        out.quoteAssetVolume = fixedText(k.quote, kQuoteDecimals);
        out.numberOfTrades = k.trades;
        out.takerBuyBaseAssetVolume = fixedText(k.takerBase, m.quantityDecimals);
        out.takerBuyQuoteAssetVolume = fixedText(k.takerQuote, kQuoteDecimals);
        return out;
    }

    void buildModel(const ContractPlan &plan, ContractModel &m) const;
    int64_t fundingE8At(const ContractModel &m, int64_t eventTime) const;
    // Gapped contracts always miss the slots between 30 and 24 hours ago, plus about a fifth of
    // the other 5-minute slots.
    bool gapAt(const ContractModel &m, int64_t t) const
    {
        if (!m.historyGaps)
            return false;
        if (t >= now - 30 * kHour && t < now - 24 * kHour)
            return true;
        return uniformOf(streamHash(m, kGap, static_cast<uint64_t>(t / kFiveMinutes))) < 0.2;
    }
    // Walks back from the latest period boundary for `limit` slots, stopping at the retention
    // horizon or the listing. Gapped slots still use up a slot, so fewer than `limit` times may
    // come back. The result is in ascending order.
    std::vector<int64_t> sampleTimes(const SyntheticContract &c, const ContractModel &m, int64_t periodMs, int limit) const
    {
        std::vector<int64_t> times;
        const int64_t latest = floorTo(now, periodMs);
        for (int j = 0; j < limit; ++j) {
            const int64_t t = latest - j * periodMs;
            if (t < now - kHistoryRetention || t < c.onboardDate)
                break;
            if (!gapAt(m, t))
                times.push_back(t);
        }
        std::reverse(times.begin(), times.end());
        return times;
    }
    // Two slow waves, of 2.7 days and 9 hours with a per-contract phase, plus noise per 5-minute
    // slot, multiply the base level; the result is in quantity units.
    int64_t openInterestUnits(const ContractModel &m, int64_t t) const
    {
        const double phase = 2 * kPi * param(m.key, 40);
        const double x = 0.12 * std::sin(2 * kPi * static_cast<double>(t) / (2.7 * kDay) + phase) +
                         0.04 * std::sin(2 * kPi * static_cast<double>(t) / (9.0 * kHour) + 3 * phase) +
                         0.015 * normalOf(streamHash(m, kOpenInterest, static_cast<uint64_t>(t / kFiveMinutes)));
        return std::llround(m.openInterestBase * std::exp(x) * static_cast<double>(pow10(m.quantityDecimals)));
    }
    std::vector<SyntheticRatioSample> ratioHistory(const SyntheticContract &c, const ContractModel &m, int64_t periodMs,
                                                   int limit, bool position) const;
};

void SyntheticMarket::Impl::buildModel(const ContractPlan &plan, ContractModel &m) const
{
    const SyntheticContract &c = plan.contract;
    m.key = symbolKey(c.symbol);
    m.decimals = c.pricePrecision;
    m.quantityDecimals = c.quantityPrecision;
    m.sigmaDay = plan.sigmaDay;
    m.turnoverCents = plan.turnoverCents;
    m.nextFundingE8 = plan.nextFundingE8;
    m.latestPositionRatio = plan.latestPositionRatio;
    m.zeroDailyOpen = plan.zeroDailyOpen;
    m.historyGaps = plan.historyGaps;
    m.logBase = std::log(plan.lastPrice);
    // Centre of 8000e-8 with a per-contract spread of 15000e-8.
    m.fundingBias = 8000 + 15000 * normalOf(hashOf(seed, m.key, kFunding, 1));
    m.positionMu = 0.1 + 0.35 * normalOf(hashOf(seed, m.key, kPositionRatio, 1));
    m.accountMu = 0.15 + 0.4 * normalOf(hashOf(seed, m.key, kAccountRatio, 1));
    m.avgTradeValue = 300 + 2700 * param(m.key, 20);
    // Seeded between 1e8 and 4.1e9; the ticker's firstId is counted back from it.
    m.lastTradeId = 100'000'000 + static_cast<int64_t>(4'000'000'000.0 * param(m.key, 21));

    // The walk, stored per day from before the listing to tomorrow, zero today.
    const int64_t today = midnight / kDay;
    // At least one day before the listing day and two days before today, so every candle since the
    // listing has stored days on both sides.
    m.firstDay = std::min(floorTo(c.onboardDate, kDay) / kDay - 1, today - 2);
    // Covers firstDay through tomorrow inclusive, so the count is today + 1 - firstDay + 1.
    const size_t days = static_cast<size_t>(today + 1 - m.firstDay + 1);
    m.wDay.assign(days, 0.0);
    const size_t todayIndex = static_cast<size_t>(today - m.firstDay);
    const auto dayStep = [&](int64_t dayNumber) {
        return m.sigmaDay * normalOf(hashOf(seed ^ (static_cast<uint64_t>(kDayStep) << 56), m.key, static_cast<uint64_t>(dayNumber)));
    };
    // The walk is zero today and built outward from there: tomorrow's value is one step, and each
    // earlier day subtracts that day's step going backwards.
    m.wDay[todayIndex + 1] = dayStep(today + 1);
    for (size_t i = todayIndex; i > 0; --i)
        m.wDay[i - 1] = m.wDay[i] - dayStep(m.firstDay + static_cast<int64_t>(i));

    // Anchors: exact prices the path must pass through.
    const double scale = static_cast<double>(pow10(m.decimals));
    // Rounds to the price tick, keeping at least one tick so that log stays finite.
    const auto rounded = [&](double price) { return static_cast<double>(std::max<int64_t>(1, std::llround(price * scale))) / scale; };
    std::vector<std::pair<int64_t, double>> pins;
    const int64_t windowOpen = t0 - (kWindowCandles - 1) * kStep;
    // Pins close n-1-k at now when k is 0, and otherwise at the four-hour boundary k-1 periods
    // before the current four-hour open.
    if (!plan.fourHourCloses.empty()) {
        const int64_t fourHours = 4 * kHour;
        const int64_t currentOpen = floorTo(now, fourHours);
        const size_t n = plan.fourHourCloses.size();
        for (size_t k = 0; k < n; ++k) {
            const double close = plan.fourHourCloses[n - 1 - k];
            const int64_t t = k == 0 ? now : currentOpen - static_cast<int64_t>(k - 1) * fourHours;
            pins.emplace_back(t, close);
        }
    } else {
        // Example: withGain(..., 1.1, 1.0, 1.5) sets change24 = 1.5/1.1 - 1, so the window-open
        // pin is 1.5 / (1.5/1.1) = 1.1.
        const double last = rounded(plan.lastPrice);
        pins.emplace_back(windowOpen, rounded(last / (1 + plan.change24)));
        pins.emplace_back(midnight, rounded(last / (1 + plan.changeDaily)));
        pins.emplace_back(now, last);
    }
    // Orders the pins by time, as correctionAt requires; pins at equal times become neighbours, so
    // the check below can keep just one of them.
    std::sort(pins.begin(), pins.end());
    for (size_t i = 0; i < pins.size(); ++i) {
        if (i + 1 < pins.size() && pins[i + 1].first == pins[i].first)
            continue; // the later pin of one time wins
        Anchor a;
        a.t = pins[i].first;
        a.logPrice = std::log(pins[i].second);
        // Chosen so that logBase + walk + correction equals the anchor's log price at its time.
        a.correction = a.logPrice - m.logBase - walkAt(m, a.t);
        m.anchors.push_back(a);
    }
    // Taken after the anchors exist, so it equals the now pin rounded to ticks.
    m.lastTicks = ticksOf(m, logPriceAt(m, now));

    // Volumes: ordinary candles scatter around turnover / 96; the ticker's window holds
    // exactly the planted turnover.
    m.rawQuotePerStep = static_cast<double>(plan.turnoverCents) / 100.0 / kWindowCandles;
    // The elapsed part of the open candle; its weight shrinks in proportion to that part, with a
    // floor of 1% so it never gets nothing.
    const double fraction = static_cast<double>(now - t0) / kStep;
    std::array<double, kWindowCandles> weights{};
    double total = 0;
    for (int i = 0; i < kWindowCandles; ++i) {
        weights[i] = std::max(1.0, static_cast<double>(rawStepQuote(m, windowOpen + i * kStep)));
        if (i == kWindowCandles - 1)
            weights[i] *= std::max(fraction, 0.01);
        total += weights[i];
    }
    // Largest-remainder split: each candle first gets the floor of its exact share, then the
    // leftover units go one at a time to the largest remainders, ties to the lower index. Example:
    // a target of 10 over three equal weights gives 3, 3, 3, and the spare unit goes to index 0.
    const int64_t target = plan.turnoverCents * pow10(kQuoteDecimals - 2);
    int64_t assigned = 0;
    std::array<std::pair<double, int>, kWindowCandles> remainders{};
    for (int i = 0; i < kWindowCandles; ++i) {
        const double exact = static_cast<double>(target) * weights[i] / total;
        m.windowQuote[i] = static_cast<int64_t>(std::floor(exact));
        assigned += m.windowQuote[i];
        remainders[i] = {exact - std::floor(exact), i};
    }
    std::sort(remainders.begin(), remainders.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (int i = 0; assigned < target; i = (i + 1) % kWindowCandles, ++assigned)
        ++m.windowQuote[static_cast<size_t>(remainders[i].second)];

    const double lastPrice = static_cast<double>(m.lastTicks) / scale;
    // Between 0.3 and 0.8 of a day's turnover, converted to base units at the last price; the 1e-9
    // floor avoids dividing by zero.
    m.openInterestBase = static_cast<double>(plan.turnoverCents) / 100.0 * (0.3 + 0.5 * param(m.key, 22)) /
                         std::max(lastPrice, 1e-9);

    // Contracts without market data keep a default ticker; the walk, anchors and volumes above are
    // still built for them.
    if (!c.hasMarketData())
        return;
    // The 24-hour ticker, from the window's candles.
    const std::vector<BaseCandle> window = baseCandles(m, windowOpen, t0);
    SyntheticTicker &t = m.ticker;
    t.symbol = c.symbol;
    // The window's first candle opens at the window-open pin, unless four-hour closes replaced the
    // pins.
    const int64_t open = window.front().open;
    int64_t high = 0;
    int64_t low = INT64_MAX;
    int64_t base = 0;
    int64_t trades = 0;
    for (const BaseCandle &k : window) {
        high = std::max(high, k.high);
        low = std::min(low, k.low);
        base += k.base;
        trades += k.trades;
    }
    t.lastPrice = fixedText(m.lastTicks, m.decimals);
    t.openPrice = fixedText(open, m.decimals);
    t.priceChange = fixedText(m.lastTicks - open, m.decimals);
    const double change = open > 0 ? static_cast<double>(m.lastTicks - open) / static_cast<double>(open) * 100.0 : 0.0;
    t.priceChangePercent = fmt::format("{:.3f}", change);
    t.highPrice = fixedText(high, m.decimals);
    t.lowPrice = fixedText(low, m.decimals);
    t.volume = fixedText(base, m.quantityDecimals);
    // Reports the planted turnover to the cent, not a sum of rounded candles.
    t.quoteVolume = fixedText(m.turnoverCents, 2);
    const double baseAmount = static_cast<double>(base) / static_cast<double>(pow10(m.quantityDecimals));
    // Turnover divided by base volume, in ticks; with no base volume it falls back to the last
    // price.
    t.weightedAvgPrice =
        fixedText(baseAmount > 0 ? std::llround(static_cast<double>(m.turnoverCents) / 100.0 / baseAmount * scale) : m.lastTicks,
                  m.decimals);
    // Between one quantity unit and about five whole units.
    t.lastQty = fixedText(1 + static_cast<int64_t>(param(m.key, 23) * static_cast<double>(pow10(m.quantityDecimals)) * 5),
                          m.quantityDecimals);
    t.openTime = now - kDay;
    t.closeTime = now;
    t.count = trades;
    t.lastId = m.lastTradeId;
    // Chosen so that lastId - firstId + 1 equals the trade count.
    t.firstId = m.lastTradeId - trades + 1;
}

// Rates are in 1e-8 units, so 10000 is 0.0001. The planted rate applies only at the next funding
// boundary after now, which history never reaches.
int64_t SyntheticMarket::Impl::fundingE8At(const ContractModel &m, int64_t eventTime) const
{
    if (m.nextFundingE8 && eventTime == floorTo(now, kFundingPeriod) + kFundingPeriod)
        return *m.nextFundingE8;
    const uint64_t n = static_cast<uint64_t>(eventTime / kFundingPeriod);
    // About 55% of the periods report the common 0.0001 rate.
    if (uniformOf(streamHash(m, kFunding, n, 1)) < 0.55)
        return 10000;
    int64_t value = std::llround(m.fundingBias + 25000 * normalOf(streamHash(m, kFunding, n, 2)));
    value = std::clamp<int64_t>(value, -90000, 120000);
    // Clamped to [-0.0009, 0.0012]; a draw of exactly zero becomes 0.0001, so only a planted rate
    // can be 0.
    return value == 0 ? 10000 : value;
}

std::vector<SyntheticRatioSample> SyntheticMarket::Impl::ratioHistory(const SyntheticContract &c, const ContractModel &m,
                                                                      int64_t periodMs, int limit, bool position) const
{
    std::vector<SyntheticRatioSample> out;
    const int64_t latest5 = floorTo(now, kFiveMinutes);
    for (const int64_t t : sampleTimes(c, m, periodMs, limit)) {
        SyntheticRatioSample s;
        s.symbol = c.symbol;
        s.timestamp = t;
        // The planted ratio shows only when a sample falls on the latest 5-minute boundary. With r
        // = 0.8 the long share is round(0.8/1.8 × 10000) = 4444, and the short share is 5556.
        if (position && m.latestPositionRatio && t == latest5) {
            const double r = *m.latestPositionRatio;
            const int64_t longE4 = std::llround(r / (1 + r) * 10000);
            s.longShortRatio = fmt::format("{:.4f}", r);
            s.longAccount = fixedText(longE4, 4);
            s.shortAccount = fixedText(10000 - longE4, 4);
        } else {
            const double mu = position ? m.positionMu : m.accountMu;
            const Stream stream = position ? kPositionRatio : kAccountRatio;
            const double phase = 2 * kPi * param(m.key, position ? 30 : 31);
            const double x = mu + 0.25 * std::sin(2 * kPi * static_cast<double>(t) / (1.9 * kDay) + phase) +
                             0.1 * std::sin(2 * kPi * static_cast<double>(t) / (7.0 * kHour) + 2 * phase) +
                             0.06 * normalOf(streamHash(m, stream, static_cast<uint64_t>(t / kFiveMinutes)));
            // Logistic long share in 1e-4 units, kept between 10% and 90%; the ratio text is built
            // from the rounded shares so that all three texts agree.
            const int64_t longE4 = std::clamp<int64_t>(std::llround(10000.0 / (1 + std::exp(-x))), 1000, 9000);
            s.longAccount = fixedText(longE4, 4);
            s.shortAccount = fixedText(10000 - longE4, 4);
            s.longShortRatio = fmt::format("{:.4f}", static_cast<double>(longE4) / static_cast<double>(10000 - longE4));
        }
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

// Closes of a trend whose last three candles dip; `slope` per candle, `dip` the total fall.
std::vector<double> dipCloses(double p0, double slope, double dip, uint64_t noiseKey, int decimals)
{
    const double scale = static_cast<double>(pow10(decimals));
    std::vector<double> closes(100);
    for (int i = 0; i <= 96; ++i)
        closes[i] = p0 * (1 + slope * i) * (1 + 0.004 * normalOf(hashOf(noiseKey, kPattern, static_cast<uint64_t>(i))));
    for (int j = 1; j <= 3; ++j)
        closes[96 + j] = closes[96] * (1 - dip * j / 3.0);
    for (double &c : closes)
        c = static_cast<double>(std::max<int64_t>(1, std::llround(c * scale))) / scale;
    return closes;
}

// The buying-opportunity test the planted series are built to meet or just miss: StochRSI below 5
// and MACD above 0.
bool passes(const synthetic_indicators::StochRsiMacd &v)
{
    return v.stochRSI < 5 && v.macd > 0;
}

} // namespace

SyntheticMarket::SyntheticMarket(Options options) : m_impl(std::make_unique<Impl>())
{
    Impl &impl = *m_impl;
    impl.seed = options.seed;
    impl.now = options.nowMs;
    // Fixed for the market's life; every query works relative to these three times.
    impl.t0 = floorTo(impl.now, kStep);
    impl.midnight = floorTo(impl.now, kDay);
    const int64_t now = impl.now;
    const uint64_t seed = options.seed;

    // Uses the same key as m.key in buildModel, so planning draws and model draws come from one
    // stream.
    const auto param = [&](const std::string &symbol, int which) { return impl.param(symbolKey(symbol), which); };
    // Maps u in [0, 1) geometrically: u = 0.5 between 0.001 and 500 gives sqrt(0.5), about 0.707.
    const auto logUniform = [](double u, double lo, double hi) { return std::exp(std::log(lo) + u * (std::log(hi) - std::log(lo))); };

    // A contract with seeded ordinary data; callers override what they plant.
    const auto plan = [&](const std::string &base, const std::string &quote, double price, double turnover) {
        ContractPlan p;
        SyntheticContract &c = p.contract;
        c.symbol = base + quote;
        c.pair = c.symbol;
        c.contractType = "PERPETUAL";
        c.status = "TRADING";
        c.baseAsset = base;
        c.quoteAsset = quote;
        c.deliveryDate = kPerpetualDeliveryDate;
        const int64_t earliest = 1'575'158'400'000; // 2019-12-01
        const int64_t latest = now - 90 * kDay;
        // Seeded onto a whole hour between the earliest listing time and 90 days before now; the
        // kDay floor keeps the span positive when now is early.
        c.onboardDate = floorTo(earliest + static_cast<int64_t>(param(c.symbol, 1) * static_cast<double>(std::max<int64_t>(latest - earliest, kDay))), kHour);
        // A price or turnover of 0 means "seeded"; a positive value is planted as given.
        p.lastPrice = price > 0 ? price : logUniform(param(c.symbol, 2), 0.001, 500);
        c.pricePrecision = priceDecimalsFor(p.lastPrice);
        // Whole digits plus one, clamped to 0..3: 67123.4 gives 3, 12.34 gives 2 and 0.4931 gives
        // 0.
        c.quantityPrecision = std::clamp(static_cast<int>(std::floor(std::log10(p.lastPrice))) + 1, 0, 3);
        const double volume = turnover > 0 ? turnover : logUniform(param(c.symbol, 3), 2e5, 8e8);
        p.turnoverCents = std::llround(volume * 100);
        // Seeded changes within ±12% over 24 hours and ±10% since midnight.
        p.change24 = -0.12 + 0.24 * param(c.symbol, 4);
        p.changeDaily = -0.10 + 0.20 * param(c.symbol, 5);
        p.sigmaDay = 0.015 + 0.03 * param(c.symbol, 6);
        return p;
    };
    const auto perpetual = [&](const std::string &symbol, double price, double turnover) {
        // Drops the last four characters, so "BTCUSDT" becomes base "BTC" with quote "USDT".
        return plan(symbol.substr(0, symbol.size() - 4), "USDT", price, turnover);
    };
    // Recomputes precisions for the new price, and sets the changes so that the pins land exactly
    // on open24, dailyOpen and last.
    const auto withGain = [](ContractPlan p, double open24, double dailyOpen, double last) {
        p.lastPrice = last;
        p.contract.pricePrecision = priceDecimalsFor(last);
        p.contract.quantityPrecision = std::clamp(static_cast<int>(std::floor(std::log10(last))) + 1, 0, 3);
        p.change24 = last / open24 - 1;
        p.changeDaily = last / dailyOpen - 1;
        return p;
    };
    // Planted four-hour series are searched over a few noise variants, so every seed finds one.
    constexpr uint64_t kVariants = 64;
    // A four-hour series that passes the buying-opportunity test, around `price` at its end.
    const auto withPassingPattern = [&](ContractPlan p) {
        // A 0.004 rise per candle over 96 candles ends at 1.384 × p0, and a 3% dip then lands near
        // 1.34 × p0, close to the requested price.
        const double p0 = p.lastPrice / 1.34;
        for (uint64_t variant = 0; variant < kVariants && p.fourHourCloses.empty(); ++variant) {
            const uint64_t key = hashOf(seed, symbolKey(p.contract.symbol), variant);
            // Dips are tried in this order for each noise variant; the first series that passes is
            // kept.
            for (const double dip : {0.03, 0.04, 0.05, 0.025, 0.06, 0.02, 0.08}) {
                std::vector<double> closes = dipCloses(p0, 0.004, dip, key, p.contract.pricePrecision);
                if (passes(synthetic_indicators::buyingIndicators(closes))) {
                    p.fourHourCloses = std::move(closes);
                    break;
                }
            }
        }
        if (p.fourHourCloses.empty())
            throw std::logic_error("no passing four-hour series for " + p.contract.symbol);
        // The last close becomes the last price, so the now pin, the ticker and the series agree.
        p.lastPrice = p.fourHourCloses.back();
        return p;
    };

    std::vector<ContractPlan> majors;
    const struct Major { const char *symbol; double price; double turnover; int64_t onboard; } kMajors[] = {
        {"BTCUSDT", 67123.4, 12.3e9, 1'569'398'400'000}, {"ETHUSDT", 3512.35, 6.5e9, 1'574'822'400'000},
        {"BCHUSDT", 456.78, 1.8e8, 1'576'195'200'000},   {"XRPUSDT", 0.4931, 4.2e8, 1'578'009'600'000},
        {"EOSUSDT", 0.812, 3.5e7, 1'578'009'600'000},    {"LTCUSDT", 81.23, 1.6e8, 1'578'441'600'000},
        {"TRXUSDT", 0.11623, 6e7, 1'578'614'400'000},    {"ETCUSDT", 27.345, 1.5e8, 1'578'873'600'000},
        {"LINKUSDT", 15.123, 3.1e8, 1'579'046'400'000},  {"XLMUSDT", 0.10234, 2.5e7, 1'579'219'200'000},
        {"ADAUSDT", 0.4321, 2.5e8, 1'579'478'400'000},   {"XMRUSDT", 145.67, 2.2e7, 1'579'564'800'000},
        {"DASHUSDT", 28.12, 1.8e7, 1'579'737'600'000},   {"ZECUSDT", 22.45, 1.5e7, 1'579'824'000'000},
        {"XTZUSDT", 0.845, 1.2e7, 1'579'996'800'000},    {"BNBUSDT", 601.25, 1.1e9, 1'581'292'800'000},
    };
    // Majors keep their listed prices and turnovers, and fixed listing times instead of seeded
    // ones.
    for (const Major &m : kMajors) {
        ContractPlan p = perpetual(m.symbol, m.price, m.turnover);
        p.contract.onboardDate = m.onboard;
        majors.push_back(std::move(p));
    }

    // Planted contracts, in the order they appear among the ordinary ones.
    std::vector<ContractPlan> planted;
    // Planted contracts keep their order here among themselves in the final list.
    const auto add = [&](ContractPlan p) { planted.push_back(std::move(p)); };
    using P = PlantedSymbols;
    {
        // Contracts whose turnover is set just below a threshold pass 0 here and then overwrite
        // turnoverCents with the exact cents.
        ContractPlan p = perpetual(P::kHoldingsTurnoverAt, 0, 10'000'000.00);
        p.latestPositionRatio = 0.8;
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kFundingTurnoverAt, 0, 50'000'000.00);
        p.nextFundingE8 = -500000;
        add(p);
    }
    add(withPassingPattern(perpetual(P::kBuyingMatch, 2.5, 8e7)));
    {
        ContractPlan p = perpetual(P::kVolumeAt, 12.34, 1'000'000'000.00);
        add(p);
    }
    add(withGain(perpetual(P::kGainerFirst, 0, 5e7), 1.1, 1.0, 1.5));
    {
        ContractPlan p = perpetual(P::kHoldingsTurnoverBelow, 0, 0);
        p.turnoverCents = 999'999'999; // 9999999.99
        p.latestPositionRatio = 0.8;
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kFundingTurnoverBelow, 0, 0);
        p.turnoverCents = 4'999'999'999; // 49999999.99
        p.nextFundingE8 = -500000;
        add(p);
    }
    add(withPassingPattern(perpetual(P::kBuyingTurnoverAt, 0.8, 20'000'000.00)));
    {
        ContractPlan p = perpetual(P::kVolumeBelow, 3.21, 0);
        p.turnoverCents = 99'999'999'999; // 999999999.99
        add(p);
    }
    add(withGain(perpetual(P::kGainerTieFirst, 0, 4e7), 2.1, 2.0, 2.8));
    {
        ContractPlan p = perpetual(P::kHoldingsRatioBelow, 0, 2.5e7);
        p.latestPositionRatio = 0.9999;
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kFundingRateAt, 0, 8e7);
        p.nextFundingE8 = -100000;
        add(p);
    }
    {
        ContractPlan p = withPassingPattern(perpetual(P::kBuyingTurnoverBelow, 1.7, 0));
        p.turnoverCents = 1'999'999'999; // 19999999.99
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kVolumeZeroFunding, 45.6, 2e9);
        p.nextFundingE8 = 0;
        add(p);
    }
    add(withGain(perpetual(P::kGainerTieSecond, 0, 3e7), 2.2, 2.0, 2.8));
    {
        ContractPlan p = perpetual(P::kHoldingsRatioAt, 0, 3e7);
        p.latestPositionRatio = 1.0;
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kFundingRateBelow, 0, 7e7);
        p.nextFundingE8 = -100010;
        add(p);
    }
    {
        // The smallest last close whose StochRSI reaches 5.5: a near miss of the threshold with
        // room for another implementation's rounding.
        ContractPlan base = perpetual(P::kBuyingStochRsiNearMiss, 3.3, 6e7);
        const double scale = static_cast<double>(pow10(base.contract.pricePrecision));
        std::optional<ContractPlan> found;
        for (uint64_t variant = 0; variant < kVariants && !found; ++variant) {
            ContractPlan p = base;
            p.contract.symbol = base.contract.symbol + std::to_string(variant); // another noise key
            p = withPassingPattern(p);
            p.contract.symbol = base.contract.symbol;
            std::vector<double> closes = p.fourHourCloses;
            // Binary search over the last close in ticks: lo starts where StochRSI is below 5, and
            // hi is 1.2 × closes[96], which must reach 5.5 or the variant is skipped.
            int64_t lo = std::llround(closes.back() * scale);
            int64_t hi = std::llround(closes[96] * scale * 1.2);
            const auto at = [&](int64_t ticks) {
                closes.back() = static_cast<double>(ticks) / scale;
                return synthetic_indicators::buyingIndicators(closes);
            };
            if (at(hi).stochRSI < 5.5)
                continue;
            // Keeps at(lo) below 5.5 and at(hi) at or above it until they are one tick apart, so
            // hi is the smallest reaching close when StochRSI rises with that close.
            while (hi - lo > 1) {
                const int64_t mid = lo + (hi - lo) / 2;
                (at(mid).stochRSI >= 5.5 ? hi : lo) = mid;
            }
            const auto reached = at(hi);
            // Accepted only if the value stays below 6 and MACD stays positive, so the series
            // fails the test through StochRSI alone.
            if (reached.stochRSI >= 5.5 && reached.stochRSI < 6 && reached.macd > 0) {
                p.fourHourCloses = closes;
                p.lastPrice = closes.back();
                found = p;
            }
        }
        if (!found)
            throw std::logic_error("no StochRSI near miss");
        add(*found);
    }
    {
        ContractPlan p = perpetual(P::kVolumeNegativeFunding, 78.9, 1.5e9);
        p.nextFundingE8 = -20000;
        add(p);
    }
    add(withGain(perpetual(P::kGainerFourth, 0, 6e7), 4.2, 4.0, 5.2));
    {
        ContractPlan p = perpetual(P::kFundingTieFirst, 0, 9e7);
        p.nextFundingE8 = -250000;
        add(p);
    }
    // MACD a hair above and below zero: the dip size where MACD crosses a small margin.
    const auto withMacdMargin = [&](ContractPlan p, bool above) {
        const double p0 = p.lastPrice / 1.34;
        // The margin is 0.02% of the starting price, in the same units as MACD.
        const double margin = 2e-4 * p0;
        for (uint64_t variant = 0; variant < kVariants; ++variant) {
            const uint64_t key = hashOf(seed, symbolKey(p.contract.symbol), variant);
            const auto at = [&](double dip) {
                return synthetic_indicators::buyingIndicators(dipCloses(p0, 0.004, dip, key, p.contract.pricePrecision));
            };
            double lo = 0.0;
            double hi = 0.9;
            const double target = above ? margin : -margin;
            // Bisection needs MACD above the target with no dip and at or below it with a 0.9 dip;
            // variants for which that does not hold are skipped.
            if (!(at(lo).macd > target) || at(hi).macd > target)
                continue;
            for (int i = 0; i < 80; ++i) {
                const double mid = (lo + hi) / 2;
                (at(mid).macd > target ? lo : hi) = mid;
            }
            // Above keeps the dip whose MACD is just over +margin, below the one whose MACD is
            // just under -margin; either must still have StochRSI below 5.
            const double dip = above ? lo : hi;
            const auto v = at(dip);
            if (v.stochRSI < 5 && (above ? v.macd > 0 : v.macd < 0)) {
                p.fourHourCloses = dipCloses(p0, 0.004, dip, key, p.contract.pricePrecision);
                p.lastPrice = p.fourHourCloses.back();
                return p;
            }
        }
        throw std::logic_error("no MACD margin series for " + p.contract.symbol);
    };
    add(withMacdMargin(perpetual(P::kBuyingMacdNearMiss, 5.5, 5e7), false));
    add(withGain(perpetual(P::kGainerSixth, 0, 3.5e7), 6.3, 6.0, 7.2));
    {
        ContractPlan p = perpetual(P::kFundingTieSecond, 0, 6.5e7);
        p.nextFundingE8 = -250000;
        add(p);
    }
    add(withMacdMargin(perpetual(P::kBuyingMacdJustAbove, 4.4, 4.5e7), true));
    add(withGain(perpetual(P::kGainerSeventh, 0, 2.5e7), 10.5, 10.0, 11.8));
    {
        ContractPlan p = perpetual(P::kBuyingDowntrend, 7.7, 5.5e7);
        for (uint64_t variant = 0; variant < kVariants && p.fourHourCloses.empty(); ++variant) {
            const uint64_t key = hashOf(seed, symbolKey(p.contract.symbol), variant);
            for (const double dip : {0.03, 0.05, 0.08, 0.12, 0.02}) {
                // Starting at last / 0.62: a 0.004 fall per candle over 96 candles leaves 0.616 of
                // the start, close to the requested price. The series must fail the test through
                // MACD below 0 while StochRSI is under 5.
                std::vector<double> closes = dipCloses(p.lastPrice / 0.62, -0.004, dip, key, p.contract.pricePrecision);
                const auto v = synthetic_indicators::buyingIndicators(closes);
                if (v.stochRSI < 5 && v.macd < 0) {
                    p.fourHourCloses = std::move(closes);
                    break;
                }
            }
        }
        if (p.fourHourCloses.empty())
            throw std::logic_error("no downtrend series");
        p.lastPrice = p.fourHourCloses.back();
        add(p);
    }
    {
        ContractPlan p = withGain(perpetual(P::kGainerZeroFunding, 0, 4.5e7), 0.9, 0.5, 0.8);
        p.nextFundingE8 = 0;
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kNewListing, 0.25, 3e7);
        // Listed 3 days and 5 hours before now, floored to the hour, so its history is short.
        p.contract.onboardDate = floorTo(now - 3 * kDay - 5 * kHour, kHour);
        add(p);
    }
    add(withGain(perpetual(P::kGainerFalling24h, 0, 3e7), 3.0, 1.0, 1.7));
    add(withGain(perpetual(P::kGainerDownSinceOpen, 0, 3e7), 1.0, 1.3, 1.2));
    {
        ContractPlan p = withGain(perpetual(P::kZeroOpen, 0, 2.2e7), 0.8, 0.85, 0.9);
        p.zeroDailyOpen = true;
        add(p);
    }
    {
        ContractPlan p = perpetual(P::kHistoryGaps, 1.2345, 1.5e8);
        p.historyGaps = true;
        add(p);
    }

    // Contracts the scans must leave out, or that only some scans keep.
    std::vector<ContractPlan> special;
    {
        ContractPlan p = withPassingPattern(plan("BTC", "USDC", 67080.5, 1.25e9));
        p.contract.onboardDate = 1'705'536'000'000;
        p.latestPositionRatio = 0.5;
        special.push_back(p);
    }
    {
        ContractPlan p = plan("ETH", "USDC", 3510.2, 1.5e8);
        p.contract.onboardDate = 1'705'536'000'000;
        p.nextFundingE8 = -300000;
        special.push_back(p);
    }
    for (const auto &[base, price] : std::vector<std::pair<std::string, double>>{{"SOL", 152.3}, {"BNB", 600.8}, {"XRP", 0.4929}, {"DOGE", 0.14321}}) {
        ContractPlan p = plan(base, "USDC", price, 0);
        // A seeded listing moved 400 days later, but never later than 100 days before now.
        p.contract.onboardDate = std::min(now - 100 * kDay, p.contract.onboardDate + 400 * kDay);
        special.push_back(p);
    }
    {
        ContractPlan p = perpetual(P::kUsdcInSymbol, 1.0001, 3e8);
        // A change of zero puts the window-open pin at the last price.
        p.change24 = 0;
        p.latestPositionRatio = 0.6;
        special.push_back(p);
    }
    const int64_t currentDelivery = nextQuarterlyDelivery(now);
    const int64_t nextDelivery = nextQuarterlyDelivery(currentDelivery);
    for (const auto &[base, price, delivery, type] :
         std::vector<std::tuple<std::string, double, int64_t, std::string>>{
             {"BTC", 67900.0, currentDelivery, "CURRENT_QUARTER"}, {"ETH", 3550.5, currentDelivery, "CURRENT_QUARTER"},
             {"BTC", 69210.0, nextDelivery, "NEXT_QUARTER"}, {"ETH", 3601.2, nextDelivery, "NEXT_QUARTER"}}) {
        ContractPlan p = plan(base, "USDT", price, base == "BTC" && type == "CURRENT_QUARTER" ? 2e9 : 0);
        // Delivery symbols take the pair plus "_" and the YYMMDD of their delivery day.
        p.contract.symbol = base + "USDT_" + yymmdd(delivery);
        p.contract.pair = base + "USDT";
        p.contract.contractType = type;
        p.contract.deliveryDate = delivery;
        p.contract.onboardDate = delivery - 180 * kDay;
        if (base == "BTC" && type == "CURRENT_QUARTER")
            p = withPassingPattern(p);
        special.push_back(p);
    }
    {
        ContractPlan p = withPassingPattern(perpetual(P::kSettling, 0.95, 9e7));
        p.contract.status = "SETTLING";
        p.latestPositionRatio = 0.5;
        p.nextFundingE8 = -400000;
        special.push_back(p);
    }
    {
        ContractPlan p = withGain(perpetual(P::kGainerSettling, 0, 2.5e7), 0.95, 0.8, 1.0);
        p.contract.status = "SETTLING";
        special.push_back(p);
    }
    for (const char *symbol : {"NEWCOINUSDT", "UPCOMINGUSDT"}) {
        ContractPlan p = perpetual(symbol, 0, 1e6);
        p.contract.status = "PENDING_TRADING";
        // Listed two days after now; klines returns nothing for these, since onboardDate > now.
        p.contract.onboardDate = floorTo(now + 2 * kDay, kHour);
        special.push_back(p);
    }
    {
        ContractPlan p = perpetual("DELISTEDUSDT", 0, 1e6);
        p.contract.status = "CLOSE";
        special.push_back(p);
    }

    // Ordinary contracts fill the list up to the asked size.
    std::vector<std::string> taken;
    for (const auto *group : {&majors, &planted, &special})
        for (const ContractPlan &p : *group)
            taken.push_back(p.contract.symbol);
    // Reserved now because it is appended only after all the others.
    taken.push_back(P::kVolumeLate);
    const int fixedCount = static_cast<int>(taken.size());
    // When the requested size is no larger than the fixed contracts, no generic ones are added.
    const int genericCount = std::max(0, options.contracts - fixedCount);
    std::vector<ContractPlan> generic;
    const auto isTaken = [&](const std::string &symbol) { return std::find(taken.begin(), taken.end(), symbol) != taken.end(); };
    for (const char *base : kRealBases) {
        if (static_cast<int>(generic.size()) >= genericCount)
            break;
        const std::string symbol = std::string(base) + "USDT";
        // Real names already used by a major, planted or special contract are skipped.
        if (!isTaken(symbol)) {
            generic.push_back(perpetual(symbol, 0, 0));
            taken.push_back(symbol);
        }
    }
    for (uint64_t n = 0; static_cast<int>(generic.size()) < genericCount; ++n) {
        const uint64_t h = hashOf(seed, 0x6e616d65, n);
        std::string base;
        // Made-up bases of 3 to 5 letters, each letter taken from five bits of the hash.
        const int length = 3 + static_cast<int>(h % 3);
        for (int i = 0; i < length; ++i)
            base += static_cast<char>('A' + (h >> (8 + 5 * i)) % 26);
        const std::string symbol = base + "USDT";
        // Skips taken names and any name containing "USDC", which the special USDC contracts use.
        // The loop ends only once enough unused names have been found.
        if (isTaken(symbol) || symbol.find("USDC") != std::string::npos)
            continue;
        generic.push_back(perpetual(symbol, 0, 0));
        taken.push_back(symbol);
    }

    // Exchange order: majors, then planted and special contracts spread among ordinary
    // ones, the rest, and last a high-volume contract beyond the first 200.
    std::vector<ContractPlan> stream;
    // After every third planted contract one special one follows: P0 P1 P2 S0 P3 P4 P5 S1 … Once
    // the planted ones run out, the rest of the specials follow in order.
    for (size_t i = 0, s = 0; i < planted.size() || s < special.size(); ++i) {
        if (i < planted.size())
            stream.push_back(planted[i]);
        if (i % 3 == 2 && s < special.size())
            stream.push_back(special[s++]);
        if (i >= planted.size() && s < special.size())
            stream.push_back(special[s++]);
    }
    std::vector<ContractPlan> ordered = majors;
    size_t g = 0;
    for (ContractPlan &p : stream) {
        ordered.push_back(std::move(p));
        // Each planted or special contract is followed by up to two ordinary ones, so they sit
        // among them rather than in a block.
        for (int k = 0; k < 2 && g < generic.size(); ++k)
            ordered.push_back(generic[g++]);
    }
    for (; g < generic.size(); ++g)
        ordered.push_back(generic[g]);
    ordered.push_back(perpetual(P::kVolumeLate, 23.45, 3e9));

    // Sized first so that buildModel can fill each model in place; models, contracts and index all
    // share the position in `ordered`.
    impl.models.resize(ordered.size());
    for (size_t i = 0; i < ordered.size(); ++i) {
        impl.buildModel(ordered[i], impl.models[i]);
        impl.contracts.push_back(ordered[i].contract);
        // emplace keeps the first position if a symbol repeats.
        impl.index.emplace(ordered[i].contract.symbol, i);
    }
}

SyntheticMarket::~SyntheticMarket() = default;

uint64_t SyntheticMarket::seed() const
{
    return m_impl->seed;
}

int64_t SyntheticMarket::nowMs() const
{
    return m_impl->now;
}

const std::vector<SyntheticContract> &SyntheticMarket::contracts() const
{
    return m_impl->contracts;
}

const SyntheticContract *SyntheticMarket::find(std::string_view symbol) const
{
    // std::less<> allows lookup by string_view without building a string.
    const auto it = m_impl->index.find(symbol);
    return it == m_impl->index.end() ? nullptr : &m_impl->contracts[it->second];
}

// The pointers refer to the market's own list and stay valid for its life, as it never changes
// after construction.
std::vector<const SyntheticContract *> SyntheticMarket::tradingPerpetuals() const
{
    std::vector<const SyntheticContract *> out;
    for (const SyntheticContract &c : m_impl->contracts)
        if (c.isTradingPerpetual())
            out.push_back(&c);
    return out;
}

// An unknown interval gives 0, which klines rejects.
int64_t SyntheticMarket::klineIntervalMs(std::string_view interval)
{
    static const std::map<std::string, int64_t, std::less<>> kIntervals = {
        {"15m", 15 * kMinute}, {"30m", 30 * kMinute}, {"1h", kHour},     {"2h", 2 * kHour},  {"4h", 4 * kHour},
        {"6h", 6 * kHour},     {"8h", 8 * kHour},     {"12h", 12 * kHour}, {"1d", kDay},
    };
    const auto it = kIntervals.find(interval);
    return it == kIntervals.end() ? 0 : it->second;
}

// Includes 5m, which klines cannot use because it is finer than the 15-minute base step.
int64_t SyntheticMarket::dataPeriodMs(std::string_view period)
{
    static const std::map<std::string, int64_t, std::less<>> kPeriods = {
        {"5m", 5 * kMinute}, {"15m", 15 * kMinute}, {"30m", 30 * kMinute}, {"1h", kHour}, {"2h", 2 * kHour},
        {"4h", 4 * kHour},   {"6h", 6 * kHour},     {"12h", 12 * kHour},   {"1d", kDay},
    };
    const auto it = kPeriods.find(period);
    return it == kPeriods.end() ? 0 : it->second;
}

// The contract must be an element of this market's list (from contracts(), find or
// tradingPerpetuals); when its computed index is not below the size, this throws invalid_argument.
static size_t indexOf(const std::vector<SyntheticContract> &contracts, const SyntheticContract &contract)
{
    const size_t i = static_cast<size_t>(&contract - contracts.data());
    if (i >= contracts.size())
        throw std::invalid_argument("contract of another market");
    return i;
}

// A copy of the ticker built once in buildModel.
SyntheticTicker SyntheticMarket::ticker(const SyntheticContract &contract) const
{
    return m_impl->models[indexOf(m_impl->contracts, contract)].ticker;
}

SyntheticPremiumIndex SyntheticMarket::premiumIndex(const SyntheticContract &contract) const
{
    const Impl &impl = *m_impl;
    const ContractModel &m = impl.models[indexOf(impl.contracts, contract)];
    const double last = static_cast<double>(m.lastTicks) / static_cast<double>(pow10(m.decimals));
    const uint64_t minute = static_cast<uint64_t>(impl.now / kMinute);
    // Mark and index prices jitter 0.02% around the last price, keyed by the minute of now, so
    // they are fixed for the market's life.
    const double mark = last * (1 + 0.0002 * normalOf(impl.streamHash(m, kMark, minute, 1)));
    const double index = last * (1 + 0.0002 * normalOf(impl.streamHash(m, kMark, minute, 2)));
    SyntheticPremiumIndex p;
    p.symbol = contract.symbol;
    p.markPrice = fmt::format("{:.8f}", mark);
    p.indexPrice = fmt::format("{:.8f}", index);
    p.estimatedSettlePrice = fmt::format("{:.8f}", index * (1 + 0.00005 * normalOf(impl.streamHash(m, kMark, minute, 3))));
    p.time = impl.now;
    if (contract.isDelivery())
        return p; // delivery contracts have no funding: empty rate texts, next funding time 0
    // The next 8-hour boundary after now, the only time at which a planted nextFundingE8 is
    // reported.
    const int64_t next = floorTo(impl.now, kFundingPeriod) + kFundingPeriod;
    p.lastFundingRate = fixedText(impl.fundingE8At(m, next), 8);
    p.interestRate = "0.00010000";
    p.nextFundingTime = next;
    return p;
}

std::vector<SyntheticKline> SyntheticMarket::klines(const SyntheticContract &contract, int64_t intervalMs, int limit) const
{
    const Impl &impl = *m_impl;
    const ContractModel &m = impl.models[indexOf(impl.contracts, contract)];
    std::vector<SyntheticKline> out;
    // Returns nothing for a non-positive limit, an interval that is not a multiple of 15 minutes,
    // or a contract listed after now.
    if (limit <= 0 || intervalMs <= 0 || intervalMs % kStep != 0 || contract.onboardDate > impl.now)
        return out;
    const int64_t lastOpen = floorTo(impl.now, intervalMs);
    // Example: 1h with limit 3 at 10:20 gives lastOpen 10:00 and firstOpen 08:00, i.e. ten base
    // candles grouped 4, 4 and 2, the last group open.
    const int64_t firstOpen = std::max(lastOpen - static_cast<int64_t>(limit - 1) * intervalMs, floorTo(contract.onboardDate, intervalMs));
    // Starts at the first base candle after the listing, so the first bucket may hold fewer
    // candles than the interval.
    const int64_t from = std::max(firstOpen, floorTo(contract.onboardDate, kStep));
    const std::vector<BaseCandle> base = impl.baseCandles(m, from, impl.t0);
    BaseCandle current;
    bool open = false;
    for (const BaseCandle &k : base) {
        const int64_t bucket = floorTo(k.openTime, intervalMs);
        // A base candle in a new bucket closes the running candle before starting the next one.
        if (open && bucket != current.openTime) {
            out.push_back(impl.render(m, current, intervalMs));
            open = false;
        }
        if (!open) {
            current = k;
            current.openTime = bucket;
            open = true;
            continue;
        }
        current.high = std::max(current.high, k.high);
        current.low = std::min(current.low, k.low);
        // The bucket keeps its first open and takes the last candle's close, the extreme high and
        // low, and the summed volumes and trades.
        current.close = k.close;
        current.base += k.base;
        current.quote += k.quote;
        current.takerBase += k.takerBase;
        current.takerQuote += k.takerQuote;
        current.trades += k.trades;
    }
    if (open)
        out.push_back(impl.render(m, current, intervalMs));
    return out;
}

std::vector<SyntheticFundingEvent> SyntheticMarket::fundingHistory(const SyntheticContract &contract, int limit) const
{
    const Impl &impl = *m_impl;
    const ContractModel &m = impl.models[indexOf(impl.contracts, contract)];
    std::vector<SyntheticFundingEvent> out;
    if (contract.isDelivery())
        return out;
    const int64_t latest = floorTo(impl.now, kFundingPeriod);
    // Unlike sampleTimes, only the events kept count toward limit, so gaps do not shorten the
    // result; a non-positive limit returns nothing.
    for (int j = 0; static_cast<int>(out.size()) < limit; ++j) {
        const int64_t t = latest - j * kFundingPeriod;
        // History ends at the last funding boundary at or before the listing time.
        if (t < contract.onboardDate)
            break;
        // Gapped contracts drop about a quarter of their funding events.
        if (m.historyGaps && uniformOf(impl.streamHash(m, kGap, static_cast<uint64_t>(t / kFundingPeriod), 7)) < 0.25)
            continue;
        SyntheticFundingEvent e;
        e.symbol = contract.symbol;
        e.fundingRate = fixedText(impl.fundingE8At(m, t), 8);
        // The event time lands 0 to 5 ms after the boundary.
        e.fundingTime = t + static_cast<int64_t>(impl.streamHash(m, kFunding, static_cast<uint64_t>(t / kFundingPeriod), 3) % 6);
        e.markPrice = fmt::format("{:.8f}", std::exp(impl.logPriceAt(m, t)));
        out.push_back(std::move(e));
    }
    // Collected newest first, returned in ascending time.
    std::reverse(out.begin(), out.end());
    return out;
}

SyntheticOpenInterest SyntheticMarket::openInterest(const SyntheticContract &contract) const
{
    const Impl &impl = *m_impl;
    const ContractModel &m = impl.models[indexOf(impl.contracts, contract)];
    SyntheticOpenInterest o;
    // Evaluated at the current 5-minute slot, so it matches that slot's entry in the history.
    o.openInterest = fixedText(impl.openInterestUnits(m, floorTo(impl.now, kFiveMinutes)), m.quantityDecimals);
    o.symbol = contract.symbol;
    o.time = impl.now;
    return o;
}

std::vector<SyntheticOpenInterestSample> SyntheticMarket::openInterestHistory(const SyntheticContract &contract,
                                                                              int64_t periodMs, int limit) const
{
    const Impl &impl = *m_impl;
    const ContractModel &m = impl.models[indexOf(impl.contracts, contract)];
    std::vector<SyntheticOpenInterestSample> out;
    const double quantityScale = static_cast<double>(pow10(m.quantityDecimals));
    for (const int64_t t : impl.sampleTimes(contract, m, periodMs, limit)) {
        const int64_t units = impl.openInterestUnits(m, t);
        SyntheticOpenInterestSample s;
        s.symbol = contract.symbol;
        // Units rescaled to 8 decimals: 12345 units at 3 decimals become 12345000, i.e.
        // "12.34500000".
        s.sumOpenInterest = fixedText(units * pow10(8 - m.quantityDecimals), 8);
        s.sumOpenInterestValue =
            fmt::format("{:.8f}", static_cast<double>(units) / quantityScale * std::exp(impl.logPriceAt(m, t)));
        // A constant 250 times the base open interest, the same for every sample.
        s.cmcCirculatingSupply = fmt::format("{:.2f}", m.openInterestBase * 250.0);
        s.timestamp = t;
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<SyntheticRatioSample> SyntheticMarket::positionRatioHistory(const SyntheticContract &contract,
                                                                        int64_t periodMs, int limit) const
{
    // Position and account ratios share ratioHistory; only position samples can carry the planted
    // latest ratio.
    return m_impl->ratioHistory(contract, m_impl->models[indexOf(m_impl->contracts, contract)], periodMs, limit, true);
}

std::vector<SyntheticRatioSample> SyntheticMarket::accountRatioHistory(const SyntheticContract &contract,
                                                                       int64_t periodMs, int limit) const
{
    return m_impl->ratioHistory(contract, m_impl->models[indexOf(m_impl->contracts, contract)], periodMs, limit, false);
}
