#!/usr/bin/env python3
"""The yardstick for tovmira-report: the same report written as an analyst would in Python.

Fetches a fund's one-file history with requests, reads it into pandas and computes per weekday
the rise share with its Wilson interval, the mean daily change with its Student-t interval, the
chi-square and Kruskal-Wallis tests (scipy) and a weekly plan of 100 per weekday with its XIRR.
query_bench --python runs it against the benchmark's local fake service and times it.

    weekday_report.py URL     (needs python3-pandas, python3-scipy and python3-requests)
"""
import json
import math
import re
import sys

import pandas as pd
import requests
from scipy import optimize, stats


def wilson(k, n, z=1.959964):
    if n == 0:
        return (math.nan, math.nan)
    p = k / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z / (1 + z * z / n) * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n))
    return (centre - half, centre + half)


def xirr(flows):
    start = flows[0][0]

    def npv(rate):
        return sum(amount / (1 + rate) ** ((day - start).days / 365) for day, amount in flows)

    try:
        return optimize.brentq(npv, -0.9999, 100)
    except ValueError:
        return math.nan


def main(url):
    text = requests.get(url, timeout=30).text
    trend = json.loads(re.search(r"var Data_netWorthTrend = (\[.*?\]);", text, re.S).group(1))
    days = pd.DataFrame(trend)
    days["date"] = pd.to_datetime(days["x"], unit="ms") + pd.Timedelta(hours=8)
    days["date"] = days["date"].dt.normalize()
    days = days.sort_values("date").reset_index(drop=True)
    days["change"] = days["equityReturn"].astype(float)
    days.loc[0, "change"] = math.nan  # the oldest record has no change
    rounded = days["change"].round(2)
    days["rise"] = rounded > 0
    days["fall"] = rounded < 0
    days["weekday"] = days["date"].dt.weekday
    days["value"] = (1 + days["change"].fillna(0) / 100).cumprod()

    report = {"weekdays": []}
    groups = []
    table = []
    for weekday in range(5):
        one = days[days["weekday"] == weekday]
        rises, falls = int(one["rise"].sum()), int(one["fall"].sum())
        changes = one["change"].dropna()
        groups.append(changes.to_list())
        if rises + falls:
            table.append([rises, falls])
        mean = changes.mean()
        half = stats.t.ppf(0.975, len(changes) - 1) * changes.std() / math.sqrt(len(changes))
        buys = one[~one["date"].dt.to_period("W").duplicated()]
        units = (100 / buys["value"]).sum()
        flows = [(d, -100.0) for d in buys["date"]] + [
            (days["date"].iloc[-1], units * days["value"].iloc[-1])
        ]
        report["weekdays"].append({
            "weekday": weekday + 1,
            "rise_share": 100 * rises / (rises + falls) if rises + falls else None,
            "rise_share_interval": [100 * x for x in wilson(rises, rises + falls)],
            "mean_change": mean,
            "mean_change_interval": [mean - half, mean + half],
            "plan_return": 100 * (units * days["value"].iloc[-1] / (100 * len(buys)) - 1),
            "plan_annual": 100 * xirr(flows),
        })
    chi2, p, df, _ = stats.chi2_contingency(table, correction=False)
    h, kw_p = stats.kruskal(*groups)
    report["rise_fall_test"] = {"statistic": chi2, "df": df, "p": p}
    report["change_test"] = {"statistic": h, "df": 4, "p": kw_p}
    json.dump(report, sys.stdout, default=float)
    print()


if __name__ == "__main__":
    main(sys.argv[1])
