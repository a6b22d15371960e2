#!/usr/bin/env python3
"""Checks what tarnwick-cli --format json|jsonl|csv wrote (read from standard input) against
the schema of README.md, then against the expectations given as options. Prints what is wrong
and exits 1, or exits 0.

    check_run_output.py json|jsonl|csv [--function NAME] [--rows N] [--min-rows N]
        [--error CODE] [--error-text REGEX] [--text REGEX] [--statistics REGEX] [--cell HEADING=REGEX]
        [--parameter KEY=VALUE] [--columns A,B,...]
"""
import argparse
import csv
import datetime
import io
import json
import re
import sys

FUNCTIONS = {"Ping", "TraceRoute", "Finger", "WhoIs", "NSLookUp", "Quote Of The Day", "Time",
             "NetScanner", "DBScanner"}
RUN_KEYS = ["type", "function", "parameters", "columns", "rows", "text", "statistics", "error",
            "start", "end"]
TIME = re.compile(r"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z\Z")


class Wrong(Exception):
    pass


def need(condition, what):
    if not condition:
        raise Wrong(what)


def strings(value):
    return isinstance(value, str)


def check_row(row, columns, where):
    need(isinstance(row, dict), f"{where} is no object")
    need(list(row) == columns, f"{where} has the keys {list(row)}, not the columns {columns}")
    need(all(strings(cell) for cell in row.values()), f"{where} has a cell that is no string")


def moment(text, key):
    need(strings(text) and TIME.match(text), f"{key} is no UTC time: {text!r}")
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%fZ")


def check_run(run):
    need(isinstance(run, dict), "the document is no object")
    need(list(run) == RUN_KEYS, f"the document's keys are {list(run)}, not {RUN_KEYS}")
    need(run["type"] == "run", "type is not run")
    need(run["function"] in FUNCTIONS, f"function {run['function']!r} is none of the nine")
    parameters = run["parameters"]
    need(isinstance(parameters, dict) and all(strings(k) and strings(v)
                                              for k, v in parameters.items()),
         "parameters is no object of strings")
    columns = run["columns"]
    need(isinstance(columns, list) and all(strings(c) for c in columns),
         "columns is no list of strings")
    need(isinstance(run["rows"], list), "rows is no list")
    for number, row in enumerate(run["rows"]):
        check_row(row, columns, f"row {number}")
    need(strings(run["text"]) and strings(run["statistics"]), "text or statistics is no string")
    error = run["error"]
    need(isinstance(error, dict) and list(error) == ["code", "text"], "error is no {code, text}")
    need(type(error["code"]) is int and strings(error["text"]), "error has the wrong types")
    need(moment(run["start"], "start") <= moment(run["end"], "end"), "the run ends before it starts")


def check_expectations(run, args):
    if args.function is not None:
        need(run["function"] == args.function, f"function is {run['function']!r}")
    if args.rows is not None:
        need(len(run["rows"]) == args.rows, f"{len(run['rows'])} rows, not {args.rows}")
    if args.min_rows is not None:
        need(len(run["rows"]) >= args.min_rows, f"{len(run['rows'])} rows, fewer than {args.min_rows}")
    if args.error is not None:
        need(run["error"]["code"] == args.error, f"error code {run['error']['code']}")
        need((run["error"]["text"] != "") == (args.error != 0),
             f"error text {run['error']['text']!r} for code {args.error}")
    for name, text, pattern in (("text", run["text"], args.text),
                                ("statistics", run["statistics"], args.statistics),
                                ("error text", run["error"]["text"], args.error_text)):
        if pattern is not None:
            need(re.search(pattern, text), f"{name} {text!r} does not match {pattern!r}")
    if args.columns is not None:
        need(run["columns"] == args.columns.split(","), f"columns are {run['columns']}")
    for cell in args.cell:
        heading, pattern = cell.split("=", 1)
        need(any(re.fullmatch(pattern, row.get(heading, "")) for row in run["rows"]),
             f"no row has {heading} matching {pattern!r}")
    for parameter in args.parameter:
        key, value = parameter.split("=", 1)
        need(run["parameters"].get(key) == value,
             f"parameter {key} is {run['parameters'].get(key)!r}, not {value!r}")


def check_json(data, args):
    run = json.loads(data)
    need(data.endswith("}\n") and data.count("\n") == 1, "the document is not one line")
    check_run(run)
    check_expectations(run, args)


def check_json_lines(data, args):
    need(data.endswith("\n"), "the last line has no line end")
    lines = [json.loads(line) for line in data.splitlines()]
    need(lines, "no lines")
    run = lines[-1]
    check_run(run)
    check_expectations(run, args)
    for number, line in enumerate(lines[:-1]):
        need(isinstance(line, dict) and list(line) == ["type", "function", "row"]
             and line["type"] == "row", f"line {number} is no row line")
        need(line["function"] == run["function"], f"line {number} names another function")
        check_row(line["row"], run["columns"], f"the row of line {number}")
    need(len(lines) - 1 == len(run["rows"]),
         f"{len(lines) - 1} row lines for the {len(run['rows'])} rows of the run")


def check_csv(data, args):
    table = list(csv.reader(io.StringIO(data, newline="")))
    need(table, "no heading line")
    heading = table[0]
    if args.columns is not None:
        need(heading == args.columns.split(","), f"the heading is {heading}")
    for number, row in enumerate(table[1:]):
        need(len(row) == len(heading), f"row {number} has {len(row)} cells")
    rows = [dict(zip(heading, row)) for row in table[1:]]
    if args.rows is not None:
        need(len(rows) == args.rows, f"{len(rows)} rows, not {args.rows}")
    if args.min_rows is not None:
        need(len(rows) >= args.min_rows, f"{len(rows)} rows, fewer than {args.min_rows}")
    for cell in args.cell:
        key, pattern = cell.split("=", 1)
        need(any(re.fullmatch(pattern, row.get(key, "")) for row in rows),
             f"no row has {key} matching {pattern!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("format", choices=["json", "jsonl", "csv"])
    parser.add_argument("--function")
    parser.add_argument("--rows", type=int)
    parser.add_argument("--min-rows", type=int)
    parser.add_argument("--error", type=int)
    parser.add_argument("--error-text")
    parser.add_argument("--text")
    parser.add_argument("--statistics")
    parser.add_argument("--columns")
    parser.add_argument("--cell", action="append", default=[])
    parser.add_argument("--parameter", action="append", default=[])
    args = parser.parse_args()
    data = ""
    try:
        data = sys.stdin.buffer.read().decode("utf-8")  # not UTF-8 is a failure too
        {"json": check_json, "jsonl": check_json_lines, "csv": check_csv}[args.format](data, args)
    except (Wrong, ValueError) as wrong:
        print(f"{args.format}: {wrong}\n{data[:2000]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
