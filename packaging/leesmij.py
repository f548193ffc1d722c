#!/usr/bin/env python3
"""The README as a web page, for the teacher's help: the screen-grab alert opens it in
the default browser, which shows Markdown as plain text. Headings get ids, so
README.html#clipping-and-the-screen lands on that section.

    leesmij.py README.md README.html
"""
import sys

import markdown

bron, doel = sys.argv[1], sys.argv[2]
with open(bron, encoding="utf-8") as f:
    tekst = f.read()
lichaam = markdown.markdown(tekst, extensions=["toc", "tables", "fenced_code"], output_format="html")
pagina = f"""<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Brimvel</title>
<style>
body {{ font-family: sans-serif; line-height: 1.5; max-width: 52em; margin: 2em auto; padding: 0 1em; color: #222; }}
code, pre {{ font-family: monospace; background: #f3f3f3; }}
pre {{ padding: 0.6em; overflow-x: auto; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }}
img {{ max-width: 100%; }}
</style>
</head>
<body>
{lichaam}
</body>
</html>
"""
with open(doel, "w", encoding="utf-8") as f:
    f.write(pagina)
