#!/usr/bin/python3
"""Validates documents that kuvo-online-check printed with --json against its schema.

    validate-json.py SCHEMA DOCUMENT...

Prints every violation with its document and the place of the member (exit code 1),
or that the schema itself is not a valid JSON Schema (exit code 2). Uses Debian's
python3-jsonschema; the schema's "$schema" chooses the draft.
"""
import json
import sys

import jsonschema


def place(error):
    return "".join(f"[{p}]" if isinstance(p, int) else f".{p}" for p in error.absolute_path) or "."


def main(schema_path, documents):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    try:
        validator_class.check_schema(schema)
    except jsonschema.SchemaError as error:
        print(f"{schema_path}: not a valid JSON Schema: {error.message}")
        return 2
    validator = validator_class(schema)
    failed = False
    for path in documents:
        try:
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as error:
            print(f"{path}: no JSON document: {error}")
            failed = True
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: list(map(str, e.path))):
            print(f"{path}: {place(error)}: {error.message}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
