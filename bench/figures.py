"""How the start-up benchmarks summarise a series of measurements."""

import statistics


def quantile(values, q):
    ordered = sorted(values)
    position = q * (len(ordered) - 1)
    low = int(position)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def describe(values, unit, digits=1):
    f = f"{{:.{digits}f}}"
    unit = f" {unit}" if unit else ""
    return (f"median {f.format(statistics.median(values))}{unit}"
            f"  IQR {f.format(quantile(values, 0.25))}..{f.format(quantile(values, 0.75))}"
            f"  min..max {f.format(min(values))}..{f.format(max(values))}")
