#!/bin/bash
# Checks that the built program holds nothing made for tests: no test hook, failing-call switch,
# test CA or link-time wrapper names a symbol of it.
#
#   symbols_test.sh PROGRAM
# Exits 0 when none does, 1 when one does or the program's symbols cannot be read.
set -u

program=$1
symbols=$(nm -C "$program") || { echo "FAIL: nm cannot read $program"; exit 1; }
# A program without its symbol table would pass vacuously: its own entry point must show.
if ! grep -q 'tovmira::http_fetch' <<<"$symbols"; then
  echo "FAIL: $program holds no symbol table (tovmira::http_fetch not found)"
  exit 1
fi
found=$(grep -E '_for_tests|FailingCall|winhttp_call_fails|__wrap_|__real_|tovmira::testing::' \
        <<<"$symbols")
if [ -n "$found" ]; then
  echo "FAIL: $program holds symbols made for tests:"
  echo "$found"
  exit 1
fi
echo "ok:   $program holds no symbol made for tests"
