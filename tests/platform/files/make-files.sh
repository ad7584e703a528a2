#!/bin/sh
# Makes the office files the rich-text and spreadsheet tests read, with the word processor and spreadsheet
# programs themselves: LibreOffice 7.4 (soffice) and AbiWord 3.0. Not part of the build; run it by hand from
# this folder when a file is to be made again, and commit the files:
#   sh make-files.sh
# The sources are the flat documents and the HTML page beside this script.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="-env:UserInstallation=file://$work/profile"

# Writer: the flat text document to RTF.
soffice $profile --headless --convert-to rtf --outdir "$work" "$here/source/writer.fodt"
cp "$work/writer.rtf" "$here/writer-lists-tables.rtf"
# AbiWord: the HTML page to RTF.
abiword --to=rtf --to-name="$here/abiword-formatting.rtf" "$here/source/abiword.html"
# Calc: the flat spreadsheet to .xlsx and .xls.
soffice $profile --headless --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$work" "$here/source/calc.fods"
soffice $profile --headless --convert-to xls:"MS Excel 97" --outdir "$work" "$here/source/calc.fods"
cp "$work/calc.xlsx" "$here/calc-formulas.xlsx"
cp "$work/calc.xls" "$here/calc-formulas.xls"
# A crafted workbook, no program's: cells at the far corner of the grid and one row past it.
python3 "$here/source/far-cells.py" "$here"
