#!/usr/bin/env python3
"""Checks what tarnwick-cli --format json|jsonl|csv wrote (read from standard input) against
the JSON Schemas the package ships (data/share/schemas), then against the expectations given
as options. Prints what is wrong and exits 1, or exits 0. Needs Debian's python3-jsonschema.

    check_run_output.py document KIND [--end KEY=REGEX] [--member KEY=REGEX]
    check_run_output.py json|jsonl|csv [--function NAME] [--rows N] [--min-rows N]
        [--error CODE] [--error-text REGEX] [--text REGEX] [--statistics REGEX] [--cell HEADING=REGEX]
        [--parameter KEY=VALUE] [--columns A,B,...] [--result KEY=REGEX] [--summary KEY=REGEX]
        [--end KEY=REGEX]

--result holds when some typed row's value, written as JSON, matches; --summary and --end
match the summary's and the end's value so written ("sent=2", "reason=\"stopped\"").
"""
import argparse
import csv
import datetime
import io
import json
import os
import re
import sys

import jsonschema

SCHEMAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "share",
                       "schemas")

TIME = re.compile(r"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z\Z")


class Wrong(Exception):
    pass


def need(condition, what):
    if not condition:
        raise Wrong(what)


def validator(kind):
    """The validator of the document kind's schema, its references resolved among the
    package's schemas."""
    store = {}
    for name in os.listdir(SCHEMAS):
        with open(os.path.join(SCHEMAS, name), encoding="utf-8") as file:
            schema = json.load(file)
        store[schema["$id"]] = schema
    schema = store[f"https://tarnwick.invalid/schemas/2/{kind}.schema.json"]
    jsonschema.Draft202012Validator.check_schema(schema)
    resolver = jsonschema.RefResolver.from_schema(schema, store=store)
    return jsonschema.Draft202012Validator(schema, resolver=resolver)


def valid(document, kind, where):
    errors = sorted(validator(kind).iter_errors(document), key=lambda e: list(e.path))
    need(not errors, f"{where} breaks the {kind} schema: " +
         "; ".join(f"{list(e.path)}: {e.message}" for e in errors[:5]))


def moment(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%fZ")


def check_run(run):
    valid(run, "run", "the document")
    columns = run["columns"]
    for number, row in enumerate(run["rows"]):
        need(list(row) == columns, f"row {number} has the keys {list(row)}, not {columns}")
    need(len(run["results"]) == len(run["rows"]), "results and rows differ in number")
    need(moment(run["start"]) <= moment(run["end"]["time"]), "the run ends before it starts")
    need(run["end"]["code"] == run["error"]["code"], "end and error tell other codes")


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
    for pattern in args.result:
        key, wanted = pattern.split("=", 1)
        need(any(key in result and re.fullmatch(wanted, json.dumps(result[key]))
                 for result in run["results"]), f"no result has {key} matching {wanted!r}")
    for name, value, patterns in (("summary", run["summary"], args.summary),
                                  ("end", run["end"], args.end)):
        for pattern in patterns:
            key, wanted = pattern.split("=", 1)
            need(isinstance(value, dict) and key in value and
                 re.fullmatch(wanted, json.dumps(value[key])),
                 f"{name} {key} is {value.get(key) if isinstance(value, dict) else value!r}, "
                 f"not matching {wanted!r}")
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
        valid(line, "row", f"line {number}")
        need(line["function"] == run["function"], f"line {number} names another function")
        need(list(line["row"]) == run["columns"], f"the row of line {number} has other keys")
    need(len(lines) - 1 == len(run["rows"]),
         f"{len(lines) - 1} row lines for the {len(run['rows'])} rows of the run")


def check_document(data, args):
    need(data.endswith("}\n") and data.count("\n") == 1, "the document is not one line")
    document = json.loads(data)
    valid(document, args.kind, "the document")
    for name, value, patterns in (("end", document.get("end", {}), args.end),
                                  ("document", document, args.member)):
        for pattern in patterns:
            key, wanted = pattern.split("=", 1)
            need(key in value and re.fullmatch(wanted, json.dumps(value[key])),
                 f"{name} {key} is {value.get(key)!r}, not matching {wanted!r}")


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
    parser.add_argument("format", choices=["json", "jsonl", "csv", "document"])
    parser.add_argument("kind", nargs="?")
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
    parser.add_argument("--result", action="append", default=[])
    parser.add_argument("--summary", action="append", default=[])
    parser.add_argument("--end", action="append", default=[])
    parser.add_argument("--member", action="append", default=[])
    args = parser.parse_args()
    data = ""
    try:
        data = sys.stdin.buffer.read().decode("utf-8")  # not UTF-8 is a failure too
        {"json": check_json, "jsonl": check_json_lines, "csv": check_csv,
         "document": check_document}[args.format](data, args)
    except (Wrong, ValueError) as wrong:
        print(f"{args.format}: {wrong}\n{data[:2000]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
