#!/usr/bin/env python3
"""Writes the reference data files the analysis tests compare against.

Run with Debian's python3-numpy and python3-scipy:  python3 make_reference.py
The outputs (*.txt beside this script) are committed; the tests only read them.

Every value is computed here independently of the C++ code, with numpy/scipy where a
library routine exists, and follows the program's definitions where they differ from the
textbook ones:
- EMA: seeded with the simple mean of the first `period` values (not pandas' adjust=False
  seed of the first value); the recursion runs through scipy.signal.lfilter.
- RSI: Wilder's smoothing seeded with simple means of the first `period` gains and losses;
  exactly 100 whenever the average loss is 0 (also for a flat stretch).
- StochRSI: RSI scaled into the range of the 14 RSI values ending with it, starting at RSI
  position 14 (the window ending at position 13 is never used); 0.5 for a flat window.
  The buying-opportunity scan multiplies by 100; the quantitative analysis does not.
- Spearman: ordinal ranks (scipy rankdata method="ordinal": ties get consecutive ranks,
  the earlier position the lower one), not averaged ranks.
- erf: the Abramowitz-Stegun 7.1.26 approximation, checked here against scipy's erf to
  its documented 1.5e-7; p-values use it through the normal distribution function.
- Skewness and kurtosis divide the sum of standardised powers by n, but standardise with
  the SAMPLE deviation (n - 1). From scipy's biased moments g1, g2 (population deviation):
  skew = g1 * ((n-1)/n)^1.5 and kurtosis = (g2 + 3) * ((n-1)/n)^2 - 3.
- Factor values pair with the return of their own row (return i runs from row i to i + 1);
  rows where a factor has no value are skipped, for IC, the rank correlation, IR (rolling
  windows of 20 consecutive pairs), the window ICs (non-overlapping windows of 20 pairs),
  the IC decay (value at row i with the return of row i + lag) and the Sharpe ratio; the
  correlation matrix pairs two factors on the rows where both have a value. The t test's
  sample size is the number of values the factor has. Drawdowns count only peaks above 0.
- Fisher interval via numpy's arctanh/tanh, correlations clamped to [-1, 1].

File format: one entry per line, "name count value value ...", values in %.17g, "nan"
for a row without a factor value.
"""

import math
import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view
from scipy import signal, special, stats

HERE = os.path.dirname(os.path.abspath(__file__))


def write(path, entries):
    with open(os.path.join(HERE, path), "w") as out:
        for name, values in entries:
            values = list(np.atleast_1d(np.asarray(values, dtype=float)))
            text = " ".join("nan" if math.isnan(v) else "%.17g" % v for v in values)
            out.write(f"{name} {len(values)} {text}".rstrip() + "\n")


# ---------------------------------------------------------------- indicator series

def ema(values, period):
    values = np.asarray(values, dtype=float)
    if period <= 0 or len(values) < period:
        return np.array([])
    k = 2.0 / (period + 1)
    seed = values[:period].mean()
    rest = values[period:]
    # y[i] = k x[i] + (1 - k) y[i-1], starting from the seed.
    tail, _ = signal.lfilter([k], [1, -(1 - k)], rest, zi=[(1 - k) * seed])
    return np.concatenate([[seed], tail])


def sma(values, period):
    values = np.asarray(values, dtype=float)
    if period <= 0 or len(values) < period:
        return np.array([])
    return sliding_window_view(values, period).mean(axis=1)


def rsi(prices, period):
    prices = np.asarray(prices, dtype=float)
    if period <= 0 or len(prices) <= period:
        return np.array([])
    change = np.diff(prices)
    gains = np.maximum(change, 0)
    losses = np.maximum(-change, 0)
    a = (period - 1) / period
    seed_gain = gains[:period].mean()
    seed_loss = losses[:period].mean()
    avg_gain, _ = signal.lfilter([1 / period], [1, -a], gains[period:], zi=[a * seed_gain])
    avg_loss, _ = signal.lfilter([1 / period], [1, -a], losses[period:], zi=[a * seed_loss])
    avg_gain = np.concatenate([[seed_gain], avg_gain])
    avg_loss = np.concatenate([[seed_loss], avg_loss])
    out = np.full(len(avg_gain), 100.0)
    falling = avg_loss != 0
    out[falling] = 100 - 100 / (1 + avg_gain[falling] / avg_loss[falling])
    return out


def stochastic(rsi_values, window=14):
    if len(rsi_values) <= window:
        return np.array([])
    windows = sliding_window_view(rsi_values, window)[1:]  # the first window is never used
    low, high = windows.min(axis=1), windows.max(axis=1)
    current = rsi_values[window:]
    out = np.full(len(current), 0.5)
    spread = high != low
    out[spread] = (current[spread] - low[spread]) / (high[spread] - low[spread])
    return out


def crossover_accuracy(fast, slow, prices, minimum, without):
    n = len(prices)
    if len(fast) <= minimum or len(slow) <= minimum or n <= minimum:
        return 0.5
    # Lay both series on the kline axis (they end at the last kline).
    a = np.full(n, np.nan)
    b = np.full(n, np.nan)
    a[n - len(fast):] = fast
    b[n - len(slow):] = slow
    common = min(len(fast), len(slow))
    crossings, confirmed = 0, 0
    for t in range(n - common + 1, n - 1):
        up = a[t] > b[t] and a[t - 1] <= b[t - 1]
        down = a[t] < b[t] and a[t - 1] >= b[t - 1]
        if up or down:
            crossings += 1
            rose = prices[t + 1] > prices[t]
            confirmed += rose if up else not rose
    return without if crossings == 0 else confirmed / crossings


def technical_reference(prices):
    e12, e26 = ema(prices, 12), ema(prices, 26)
    macd_line = e12[14:] - e26  # both on klines 25 .. N-1
    signal_line = ema(macd_line, 9)
    histogram = macd_line[len(macd_line) - len(signal_line):] - signal_line
    m, s, h = macd_line[-1], signal_line[-1], histogram[-1]
    macd_strength = min(1.0, abs(h) / (abs(m) + 0.001))
    macd_accuracy = crossover_accuracy(macd_line, signal_line, prices, 10, 0.5)

    r = rsi(prices, 14)
    st = stochastic(r)
    k_line = sma(st, 3)
    d_line = sma(k_line, 3)
    k, d = k_line[-1], d_line[-1]
    stoch_strength = min(1.0, (abs(k - d) + max(abs(k - 0.5), abs(d - 0.5)) / 0.5) / 2)
    stoch_accuracy = crossover_accuracy(k_line, d_line, prices, 5, 0.6)
    return [
        ("prices", prices),
        ("ema12", e12), ("ema26", e26), ("macdLine", macd_line), ("signalLine", signal_line),
        ("histogram", histogram), ("rsi14", r), ("stochRSI", st), ("percentK", k_line), ("percentD", d_line),
        ("sma5", sma(prices, 5)),
        ("macdResult", [m, macd_strength, macd_accuracy, macd_strength * 0.4 + macd_accuracy * 0.6]),
        ("stochResult", [st[-1], stoch_strength, stoch_accuracy, stoch_strength * 0.4 + stoch_accuracy * 0.6]),
    ]


def random_walk(rng, count, start, scale):
    return start * np.exp(np.cumsum(rng.normal(0, scale, count)))


def make_technical():
    rng = np.random.default_rng(20240611)
    rising = 100 + 0.5 * np.arange(40)            # RSI 100, flat StochRSI windows
    walk = rising[-1] * np.exp(np.cumsum(rng.normal(0, 0.01, 160)))
    prices = np.round(np.concatenate([rising, walk]), 4)
    write("technical.txt", technical_reference(prices))


def make_scan():
    rng = np.random.default_rng(7)
    entries = []
    walk = np.round(random_walk(rng, 100, 30, 0.02), 5)
    # A long rise, then a mild fall over the last candles: MACD still above 0, StochRSI 0.
    dip = np.concatenate([50 + 0.4 * np.arange(90) + rng.normal(0, 0.3, 90), 86 - 0.6 * np.arange(1, 11)])
    dip = np.round(dip, 4)
    for name, closes in (("walk", walk), ("dip", dip), ("short30", walk[:30])):
        r = rsi(closes, 14)
        st = stochastic(r) * 100
        macd = ema(closes, 12)[-1] - ema(closes, 26)[-1]
        entries.append((name + "Closes", closes))
        entries.append((name + "Expected", [st[-1], macd]))
    write("scan.txt", entries)


# ---------------------------------------------------------------- factor statistics

def erf_as(x):
    x = np.asarray(x, dtype=float)
    sign = np.where(x < 0, -1.0, 1.0)
    a = np.abs(x)
    t = 1 / (1 + 0.3275911 * a)
    y = 1 - (((((1.061405429 * t - 1.453152027) * t + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t) * np.exp(-a * a)
    return sign * y


grid = np.linspace(-6, 6, 2001)
assert np.max(np.abs(erf_as(grid) - special.erf(grid))) < 1.5e-7


def pearson(x, y):
    x, y = np.asarray(x, float), np.asarray(y, float)
    if len(x) != len(y) or len(x) < 2 or np.ptp(x) == 0 or np.ptp(y) == 0:
        return 0.0
    return float(stats.pearsonr(x, y)[0])


def spearman(x, y):
    if len(x) != len(y) or len(x) < 2:
        return 0.0
    return pearson(stats.rankdata(x, method="ordinal"), stats.rankdata(y, method="ordinal"))


def ttest(r, n):
    if n <= 2:
        return 0.0, 1.0
    r = min(1.0, max(-1.0, r))
    t = r * math.sqrt((n - 2) / (1 - r * r)) if abs(r) < 1 else math.copysign(math.inf, r)
    p = 2 * (1 - 0.5 * (1 + float(erf_as(abs(t) / math.sqrt(2)))))
    return t, p


def fisher(r, n):
    r = min(1.0, max(-1.0, r))
    if n <= 3:
        return r, r
    z = np.arctanh(r) if abs(r) < 1 else math.copysign(math.inf, r)
    delta = 1.96 / math.sqrt(n - 3)
    return float(np.tanh(z - delta)), float(np.tanh(z + delta))


def pairs(values, returns, lag=0):
    rows = np.arange(len(values))
    keep = ~np.isnan(values) & (rows + lag < len(returns))
    return values[keep], returns[rows[keep] + lag]


def window_ics(fx, rx, stride):
    if len(fx) < 20:
        return np.array([])
    fw = sliding_window_view(fx, 20)[::stride]
    rw = sliding_window_view(rx, 20)[::stride]
    return np.array([pearson(a, b) for a, b in zip(fw, rw)])


def ratio(values):
    if len(values) < 2:
        return 0.0
    sd = np.std(values, ddof=1)
    return float(np.mean(values) / sd) if sd > 0 else 0.0


def skewness(x):
    n = len(x)
    if n < 3 or np.std(x, ddof=1) == 0:
        return 0.0
    return float(stats.skew(x, bias=True) * ((n - 1) / n) ** 1.5)


def kurtosis(x):
    n = len(x)
    if n < 4 or np.std(x, ddof=1) == 0:
        return 0.0
    return float((stats.kurtosis(x, fisher=True, bias=True) + 3) * ((n - 1) / n) ** 2 - 3)


def drawdown(values):
    if len(values) < 2:
        return 0.0
    peaks = np.maximum.accumulate(values)
    positive = peaks > 0
    if not positive.any():
        return 0.0
    return float(np.max((peaks[positive] - values[positive]) / peaks[positive]))


def part_ic_positional(compact, returns):
    """The literal positional pairing; for a factor without gaps it must equal ours."""
    if len(compact) != len(returns) + 1:
        return 0.0
    return pearson(compact[:-1], returns)


def make_factor():
    rng = np.random.default_rng(99)
    n = 200
    price = np.round(random_walk(rng, n, 2000, 0.004), 2)
    returns = np.diff(price) / price[:-1]
    noise = rng.normal(0, 1, n)
    volume = np.round(5000 + 800 * np.concatenate([returns, [0]]) * 100 + 300 * noise, 3)
    open_interest = np.round(1e6 + np.cumsum(rng.normal(0, 2000, n)), 1)
    open_interest[rng.choice(n, 17, replace=False)] = np.nan      # rows with no matching sample
    open_interest[n - 1] = np.nan
    funding = np.round(rng.choice([-0.0001, 0.0001, 0.0002, 0.0003], n), 6)  # many ties
    account = np.round(1 + 0.3 * np.sin(np.arange(n) / 7) + 0.05 * rng.normal(0, 1, n), 4)
    volatility = np.round(0.2 + np.abs(rng.normal(0, 0.5, n)), 6)
    factors = [("成交量", volume), ("持仓量", open_interest), ("资金费率", funding),
               ("大户账户数多空比", account), ("波动率", volatility)]

    entries = [("price", price)]
    for index, (name, values) in enumerate(factors):
        entries.append((f"factor{index}", values))

    for index, (name, values) in enumerate(factors):
        fx, rx = pairs(values, returns)
        present = values[~np.isnan(values)]
        if not np.isnan(values).any():
            assert part_ic_positional(present, returns) == pearson(fx, rx)
        ic = pearson(fx, rx)
        rolling = window_ics(fx, rx, 1)
        ir = ratio(rolling) if len(rolling) else 0.0
        t, p = ttest(ic, len(present))
        signed = np.where(fx > 0, rx, -rx)
        sharpe = ratio(signed)
        entries.append((f"result{index}", [ic, ir, t, p, spearman(fx, rx), sharpe, drawdown(present)]))

        monthly = window_ics(fx, rx, 20)
        decay = [pearson(*pairs(values, returns, lag)) for lag in (1, 5, 10, 20)]
        std = float(np.std(monthly, ddof=1)) if len(monthly) > 1 else 0.0
        mean = float(np.mean(monthly))
        entries.append((f"monthlyIC{index}", monthly))
        entries.append((f"icir{index}", [mean, std, mean / std if std > 0 else 0.0, skewness(monthly),
                                         kurtosis(monthly), float(np.mean(monthly > 0))]))
        entries.append((f"decay{index}", decay))

    for i, (_, a) in enumerate(factors):
        for j, (_, b) in enumerate(factors):
            both = ~np.isnan(a) & ~np.isnan(b)
            r = 1.0 if i == j else pearson(a[both], b[both])
            k = int(both.sum())
            lower, upper = fisher(r, k)
            entries.append((f"matrix{i}_{j}", [r, ttest(r, k)[1], lower, upper]))
    write("factor.txt", entries)


if __name__ == "__main__":
    make_technical()
    make_scan()
    make_factor()
