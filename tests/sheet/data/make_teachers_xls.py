#!/usr/bin/python3
"""Writes teachers.xls, the Excel 97-2003 workbook the reader tests read.

Run with Debian's python3 and python3-xlwt: python3 make_teachers_xls.py
"""
import datetime
import os

import xlwt

book = xlwt.Workbook(encoding="utf-8")

teachers = book.add_sheet("教师")
for column, head in enumerate(["教师编号", "姓名", "出生年份", "性别"]):
    teachers.write(0, column, head)
teachers.write(1, 0, "T01")
teachers.write(1, 1, "王芳")
teachers.write(1, 2, 1985)
teachers.write(1, 3, "女")
# Row 3 is left blank.
teachers.write(3, 0, "T02")
teachers.write(3, 1, " 张伟 ")
teachers.write(3, 2, 1990.0)
teachers.write(3, 3, "男")
teachers.write(4, 0, 7)
teachers.write(4, 1, 2.5)
teachers.write(4, 2, datetime.date(2024, 9, 1), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
teachers.write(4, 3, True)

assignments = book.add_sheet("任课")
assignments.write(0, 0, "科目")
assignments.write(0, 1, "周课时")
assignments.write(1, 0, "语文")
assignments.write(1, 1, 6)

book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "teachers.xls"))
