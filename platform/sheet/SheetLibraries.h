#pragma once
// The spreadsheet writer and the zip library, opened when a workbook is first saved or read rather than by the
// dynamic loader at the start of the program that links the books. Each throws ESheetError when its library is
// missing.

#include "RuntimeLibrary.h"

#include <xlsxwriter.h>
#include <zip.h>

#define VELMORA_SHEET_XLSX_FUNCTIONS(X)                                                                             \
    X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close) X(lxw_strerror)          \
    X(format_set_font_name) X(format_set_font_size) X(format_set_bold) X(format_set_italic) X(format_set_underline) \
    X(format_set_font_strikeout) X(format_set_align) X(format_set_left) X(format_set_top) X(format_set_num_format)  \
    X(worksheet_merge_range) X(worksheet_set_row_opt) X(worksheet_set_column_opt) X(worksheet_write_string)        \
    X(worksheet_write_number) X(worksheet_write_boolean) X(worksheet_write_formula_str)                            \
    X(worksheet_write_formula_num) X(worksheet_write_blank)
#define VELMORA_SHEET_ZIP_FUNCTIONS(X)                                                                              \
    X(zip_open) X(zip_discard) X(zip_get_num_entries) X(zip_fopen_index) X(zip_fopen) X(zip_fread) X(zip_fclose)    \
    X(zip_name_locate) X(zip_stat)

struct TSheetXlsxApi
{
    VELMORA_SHEET_XLSX_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

struct TSheetZipApi
{
    VELMORA_SHEET_ZIP_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

const TSheetXlsxApi &SheetXlsx();
const TSheetZipApi &SheetZip();
